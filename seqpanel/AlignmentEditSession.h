// One editing session of the sequence editor, without a window: a private working copy of the
// application's alignment store, the gesture operations on it by cell, and the hand-back. The
// application's store is only written by CommitToHost; Undo copies it in again. What was bound or
// last committed is kept as the baseline, so "changes pending" means the working copy differs from it,
// whatever the gestures did (a drag that moved nothing changes nothing).
#pragma once

#include <memory>

#include "model/align/AlignmentStore.h"
#include "seqpanel/EditGestures.h"

class CAlignmentEditSession {
public:
    CAlignmentEditSession();
    ~CAlignmentEditSession();

    // Takes the host's store (null: an empty working copy). The working copy and the baseline become
    // copies of it; the primary colour scheme is told it now colours the working copy.
    void Bind(CAlignmentStore* host);
    CAlignmentStore* GetWorkingStore() const { return m_pWorking.get(); }
    CAlignmentStore* GetHostStore() const { return m_pHost; }
    const CAlignmentStore* GetBaseline() const { return m_pBaseline.get(); }

    // Set by every gesture step that may edit the grid or its gap marks; cleared by Bind, Revert, Commit.
    bool IsModified() const { return m_bModified; }
    // The working copy differs from the store as bound or last committed: cells (with their marks),
    // rows, IDs, name or colour schemes.
    bool IsPending() const;
    // The working copy was written to a file: what the file holds counts as kept, and the file is known
    // to the baseline too (CAlignmentStore::GetKnownFiles).
    void MarkSaved();
    // Changes pending that no file holds: IsPending, and the working copy's rows (names and cells,
    // which is what a file holds) are not those of the last save since the binding.
    bool HasUnsavedChanges() const;
    // Undo: the working copy becomes the store as bound or last committed again.
    void RevertToHost();
    // Marks the residues of the aligned chain selected where their conformity-row cells are user-selected
    // and deselects the others the alignment covers; cell marks stay.
    void CommitSelection();
    // The host's store becomes a copy of the working copy, and the aligned chain's residues get the
    // insert and delete flags of the edited alignment. False (nothing written) without a host.
    bool CommitToHost();

    // ---- cell operations (column, line: line 0 and 1 are store rows 0 and 1)
    bool SelectStoreCells(int c0, int r0, int c1, int r1, int mode, int state, bool gapsOnly);
    bool ResetMarks(int state, bool gapsOnly);
    void BeginGapOperation(int column, int line);
    void ExtendGapSelection(int column, int line);
    void MoveGapRun(int column, int line);
    void SelectGapRun();
    bool IsCellAt(int column, int line, int mask, int value) const;
    bool IsGapAt(int column, int line) const;
    void BeginDisplacement(int column, int line);
    // Moves the split point of the drag's row to the column. The editor shows two rows: in an alignment
    // of more than two a drag never widens the grid (the rows not shown would gain columns), it stops at
    // the row's trailing gaps.
    void MoveFragmentationPoint(int column);
    void EndDisplacement(int column, int line);
    void RemoveGappedColumns();
    void RemoveSelectedGaps();
    void Recalculate();
    // More rows than the editor shows.
    bool HasRowsNotShown() const { return m_pWorking->GetRowsNum() > 2; }

    // Runs one row step of a gesture at a cell; steps that are not row steps do nothing. valid is false
    // when the point is not over a cell (the label column): position steps are then refused.
    void Perform(CEditGestures::EStep step, int column, int line, bool valid);

private:
    void RebindScheme();

    std::unique_ptr<CAlignmentStore> m_pWorking;
    std::unique_ptr<CAlignmentStore> m_pBaseline;
    CAlignmentStore* m_pHost = nullptr;
    bool m_bModified = false;
    // Whether the working copy was saved since the binding, and the fingerprint of its rows then.
    bool m_bSaved = false;
    uint64_t m_savedRows = 0;
    int m_nStartColumn = -1;        // column of the last gap-operation start
    int m_nDisplacementColumn = -1;  // cell where the last fragmentation drag began
    int m_nDisplacementRow = -1;
};

// True when the two stores hold the same alignment: size, IDs, name, every cell word (marks included;
// a cell never marked counts as a normal one) and the colour schemes.
bool SameAlignment(const CAlignmentStore& a, const CAlignmentStore& b);
