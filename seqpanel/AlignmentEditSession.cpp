// The editing session: binding, the gesture operations on the working copy, pending changes, Undo
// and the hand-back to the application's store.
#include "seqpanel/AlignmentEditSession.h"

#include <algorithm>
#include <cstring>

#include "model/Chain.h"
#include "model/Residue.h"
#include "model/formats/AlignmentReadNotes.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"

namespace {
using S = CAlignmentStore;
constexpr int STATE_NORMAL = S::MARK_STATE_NORMAL;
constexpr int MODE_NORMAL = 1;

// A cell no mark was ever given (as a reader leaves it) looks and acts as a normal one.
int Comparable(int word) {
    return (word & S::MARK_MASK) == 0 ? word | (S::MARK_STATE_NORMAL << S::MARK_SHIFT) : word;
}
} // namespace

// Cheap whole-store tests come first (size, name, schemes), so the cell loops below only run on
// two stores of the same shape, and every index they use is valid in both.
bool SameAlignment(const CAlignmentStore& a, const CAlignmentStore& b) {
    if (a.GetRowsNum() != b.GetRowsNum() || a.GetColsNum() != b.GetColsNum() ||
        std::strcmp(a.GetName(), b.GetName()) != 0 || a.GetPrimaryColorScheme() != b.GetPrimaryColorScheme() ||
        a.GetSecondaryColorSchemesCount() != b.GetSecondaryColorSchemesCount())
        return false;
    // Secondary schemes are compared by pointer, as the primary scheme is above: two stores match
    // only when they use the very same scheme objects, in the same order.
    for (int i = 0; i < a.GetSecondaryColorSchemesCount(); ++i)
        if (a.GetSecondaryColorScheme(i) != b.GetSecondaryColorScheme(i))
            return false;
    for (int r = 0; r < a.GetRowsNum(); ++r) {
        const char* idA = a.GetSequenceIDPointer(r);
        const char* idB = b.GetSequenceIDPointer(r);
        // An ID present on one side and missing on the other counts as a difference; strcmp only
        // runs once the first test has ruled out exactly one null, so it never sees a null.
        if ((idA == nullptr) != (idB == nullptr) || (idA && std::strcmp(idA, idB) != 0))
            return false;
        // Example: a cell as a reader left it (mark bits zero) and the same cell after an edit
        // marked it normal compare equal through Comparable, so resetting marks alone does not
        // make a freshly bound store pending.
        for (int c = 0; c < a.GetColsNum(); ++c)
            if (Comparable(a.GetSymbol(c, r)) != Comparable(b.GetSymbol(c, r)))
                return false;
    }
    return true;
}

CAlignmentEditSession::CAlignmentEditSession()
    : m_pWorking(std::make_unique<CAlignmentStore>()), m_pBaseline(std::make_unique<CAlignmentStore>()) {}

CAlignmentEditSession::~CAlignmentEditSession() = default;

// Fresh stores are made before copying, so nothing of an earlier binding survives; with a null
// host both stay empty. The -1s mean no gap operation or drag has begun under this binding.
void CAlignmentEditSession::Bind(CAlignmentStore* host) {
    m_pHost = host;
    m_pWorking = std::make_unique<CAlignmentStore>();
    m_pBaseline = std::make_unique<CAlignmentStore>();
    if (host) {
        m_pWorking->AssignFrom(host);
        m_pBaseline->AssignFrom(host);
    }
    // After the copy the shared scheme may still be working from another store, so it is pointed
    // at the working copy here.
    RebindScheme();
    m_bModified = false;
    m_bSaved = false;
    m_nStartColumn = m_nDisplacementColumn = m_nDisplacementRow = -1;
}

void CAlignmentEditSession::RebindScheme() {
    // Schemes are shared singletons: the one the working copy uses recomputes its tables from it.
    if (CAbstractPrimaryColorScheme* scheme = m_pWorking->GetPrimaryColorScheme())
        scheme->SetAlignmentStore(m_pWorking.get());
}

// Judged by content alone: an Undo, or edits that return the grid to its bound state, make this
// false again.
bool CAlignmentEditSession::IsPending() const { return !SameAlignment(*m_pWorking, *m_pBaseline); }

void CAlignmentEditSession::MarkSaved() {
    // The file stays known after Undo, which copies the baseline in again.
    m_pBaseline->SetKnownFiles(m_pWorking->GetKnownFiles());
    m_bSaved = true;
    m_savedRows = RowsFingerprint(*m_pWorking);
}

bool CAlignmentEditSession::HasUnsavedChanges() const {
    // Before any save m_bSaved is false, so every pending change counts as unsaved. Example: save,
    // edit, then edit back to the saved rows: the working copy still differs from the baseline,
    // but its fingerprint equals m_savedRows, so nothing is unsaved.
    return IsPending() && !(m_bSaved && RowsFingerprint(*m_pWorking) == m_savedRows);
}

void CAlignmentEditSession::RevertToHost() {
    // Only the working copy changes; the baseline stays as it was, so Undo can be repeated and
    // gives the same result each time.
    m_pWorking->AssignFrom(m_pBaseline.get());
    RebindScheme();
    m_bModified = false;
}

void CAlignmentEditSession::CommitSelection() {
    m_bModified = false;
    CChain* chain = m_pWorking->GetChain();
    if (!chain)
        return;
    int row = -1;
    // row starts at -1 and is passed to GetConformity; the cells of the row it is left holding
    // decide each residue's selection.
    m_pWorking->GetConformity(row);
    const int residues = chain->CountResidues();
    for (int c = 0; c < m_pWorking->GetColsNum(); ++c) {
        const int word = m_pWorking->GetSymbol(c, row);
        if ((word & S::KIND_MASK) == S::KIND_GAP)
            continue;
        const int index = m_pWorking->Alignment2ChainIndex(c);
        // Gap cells and columns that map outside the chain leave their residue's selection
        // untouched, so only residues the alignment shows change.
        if (index < 0 || index >= residues)
            continue;
        CResidue* residue = chain->GetResidue(index);
        if (!residue)
            continue;
        // The mark bits shifted down give the cell's state; only MARK_STATE_SELECTED selects, and
        // every other state deselects.
        if (((word & S::MARK_MASK) >> S::MARK_SHIFT) == S::MARK_STATE_SELECTED)
            residue->Select();
        else
            residue->Deselect();
    }
}

bool CAlignmentEditSession::CommitToHost() {
    if (!m_pHost)
        return false;
    // Host first, then the baseline from the same working copy, so IsPending is false straight
    // after a commit. UpdateSymbolsProperties runs last, on the working copy.
    m_pHost->AssignFrom(m_pWorking.get());
    m_pBaseline->AssignFrom(m_pWorking.get());
    m_pWorking->UpdateSymbolsProperties(0);
    return true;
}

bool CAlignmentEditSession::SelectStoreCells(int c0, int r0, int c1, int r1, int mode, int state, bool gapsOnly) {
    return m_pWorking->SelectUnitArea(c0, r0, c1, r1, mode, state, gapsOnly);
}

bool CAlignmentEditSession::ResetMarks(int state, bool gapsOnly) {
    // Covers every column of store rows 0 and 1, the two rows the editor shows; any further rows
    // keep their marks.
    return SelectStoreCells(0, 0, m_pWorking->GetColsNum() - 1, 1, MODE_NORMAL, state, gapsOnly);
}

void CAlignmentEditSession::BeginGapOperation(int column, int line) {
    m_pWorking->SetGapOperationStart(column, line);
    // Remembered as the left bound that MoveFragmentationPoint measures a drag's push from.
    m_nStartColumn = column;
}

void CAlignmentEditSession::ExtendGapSelection(int column, int line) {
    m_pWorking->SetGapSelectionEnd(column, line);
    m_bModified = true;
}

void CAlignmentEditSession::MoveGapRun(int column, int line) {
    m_pWorking->MoveSelectedSubChainToPosition(column, line);
    m_bModified = true;
}

void CAlignmentEditSession::SelectGapRun() { m_pWorking->SelectSubChainFromPointLastMousePoint(); }

bool CAlignmentEditSession::IsCellAt(int column, int line, int mask, int value) const {
    return m_pWorking->IsElementSatisfyCondition(column, line, mask, value);
}

bool CAlignmentEditSession::IsGapAt(int column, int line) const {
    return IsCellAt(column, line, S::KIND_MASK, S::KIND_GAP);
}

void CAlignmentEditSession::BeginDisplacement(int column, int line) {
    m_pWorking->StartDisplacement(column, line);
    m_nDisplacementColumn = column;
    m_nDisplacementRow = line;
}

void CAlignmentEditSession::MoveFragmentationPoint(int column) {
    // Example: 10 columns, a start column of 4 and a drag row whose columns 7 to 9 are gaps gives
    // trailing 3, so a drag to column 9 is held at 4 + 3 = 7. The count stops before column 0.
    // With two rows or fewer, or a drag left of the start, the column passes unchanged.
    if (HasRowsNotShown() && column > m_nStartColumn) {
        // Only the row's trailing gaps can take the push: counted as the store counts them.
        const int row = m_nDisplacementRow;
        int trailing = 0;
        for (int c = m_pWorking->GetColsNum() - 1; c >= 1 && IsGapAt(c, row); --c)
            ++trailing;
        column = std::min(column, m_nStartColumn + trailing);
    }
    // Always the row where the drag began, whatever row the pointer is over now.
    m_pWorking->SetChainFragmentationPointEnd(column, m_nDisplacementRow);
    m_bModified = true;
}

void CAlignmentEditSession::EndDisplacement(int column, int line) {
    m_pWorking->EndDisplacement(column, line);
    m_bModified = true;
}

void CAlignmentEditSession::RemoveGappedColumns() {
    m_pWorking->RemoveGappedColumns();
    m_bModified = true;
}

void CAlignmentEditSession::RemoveSelectedGaps() {
    m_pWorking->RemoveSelectedGaps();
    m_bModified = true;
}

void CAlignmentEditSession::Recalculate() { m_pWorking->RecalculateCAlignment(); }

void CAlignmentEditSession::Perform(CEditGestures::EStep step, int column, int line, bool valid) {
    using G = CEditGestures;
    switch (step) {
    // Both reset steps return marks to normal across the two shown rows; the gap step passes
    // gapsOnly, so only gap cells are touched.
    case G::RESET_RESIDUE_MARKS: ResetMarks(STATE_NORMAL, false); break;
    case G::RESET_GAP_MARKS: ResetMarks(STATE_NORMAL, true); break;
    // Position steps with valid false are skipped entirely, leaving the session's remembered start
    // column and drag cell as they were.
    case G::BEGIN_GAP_OPERATION: if (valid) BeginGapOperation(column, line); break;
    case G::EXTEND_GAP_SELECTION: if (valid) ExtendGapSelection(column, line); break;
    case G::MOVE_GAP_RUN: if (valid) MoveGapRun(column, line); break;
    case G::SELECT_GAP_RUN: SelectGapRun(); break;
    case G::BEGIN_DISPLACEMENT: if (valid) BeginDisplacement(column, line); break;
    // The drag keeps to the row where it began, wherever the pointer is now.
    case G::MOVE_FRAGMENTATION_POINT: if (valid) MoveFragmentationPoint(column); break;
    // A release off the drag's row or in the label column still ends the drag, so a block on left
    // moves never outlives it.
    case G::END_DISPLACEMENT:
        if (valid && line == m_nDisplacementRow)
            EndDisplacement(column, line);
        else
            EndDisplacement(m_nDisplacementColumn, m_nDisplacementRow);
        break;
    case G::RECALCULATE: Recalculate(); break;
    default: break;
    }
}
