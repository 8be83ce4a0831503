// The editor grid: binding, Apply, Undo, the column and gap removers, and the pointer gestures.
#include "seqpanel/SeqEditorCtrl.h"

#include <QMouseEvent>

#include <new>

#include "model/align/AlignmentStore.h"
#include "seqpanel/AlignmentListElementEditable.h"
#include "seqpanel/EditListElementProperties.h"

CSeqEditorCtrl::CSeqEditorCtrl(QWidget* parent) : CBaseListCtrl(parent) {
    // The grid starts with edit properties; GetEditSettings casts them back and returns null if
    // m_pSettings ever holds another kind.
    m_pSettings = std::make_unique<CEditListElementProperties>();
    m_pSettings->SetFont(font());
    m_pSettings->SetAreaSelectionStyle(CListElementProperties::STYLE_RECTANGLE);
    setMouseTracking(true);
}

CEditListElementProperties* CSeqEditorCtrl::GetEditSettings() const {
    return dynamic_cast<CEditListElementProperties*>(m_pSettings.get());
}

std::vector<CAlignmentListElementEditable*> CSeqEditorCtrl::EditableRows(bool paintedOnly) const {
    std::vector<CAlignmentListElementEditable*> rows;
    for (int i = 0; i < CountRows(); ++i) {
        auto* row = dynamic_cast<CAlignmentListElementEditable*>(GetRow(i));
        // With paintedOnly, only rows whose m_bSavedVisible is set are kept. Gap removal and
        // gestures act only on these rows, while Apply, Undo and the state queries cover every
        // editable row.
        if (row && (!paintedOnly || row->m_bSavedVisible))
            rows.push_back(row);
    }
    return rows;
}

int CSeqEditorCtrl::SetAlignmentStore(CAlignmentStore* host) {
    // The old rows go before the new store is bound; the host is handed the shared settings and a
    // single editable row bound to it. The result is always 0, even for a null host.
    RemoveAllRows();
    m_pHostStore = host;
    CEditListElementProperties* settings = GetEditSettings();
    if (host)
        host->SetProperies(settings);
    if (settings) {
        auto* row = new CAlignmentListElementEditable(settings);
        row->SetAlignmentStore(host);
        AppendRow(row);
    }
    InvalidateCells(true);
    return 0;
}

CAlignmentStore* CSeqEditorCtrl::GetWorkingStore() const {
    // Only row 0 is asked for the working store, and it gives null when that row is missing or not
    // editable.
    auto* row = dynamic_cast<CAlignmentListElementEditable*>(GetRow(0));
    return row ? row->GetWorkingStore() : nullptr;
}

bool CSeqEditorCtrl::IsModified() const {
    for (CAlignmentListElementEditable* row : EditableRows(false))
        if (row->GetSession().IsPending())
            return true;
    return false;
}

void CSeqEditorCtrl::MarkWorkingStoreSaved() {
    if (auto* row = dynamic_cast<CAlignmentListElementEditable*>(GetRow(0)))
        row->GetSession().MarkSaved();
}

bool CSeqEditorCtrl::HasUnsavedChanges() const {
    for (CAlignmentListElementEditable* row : EditableRows(false))
        if (row->GetSession().HasUnsavedChanges())
            return true;
    return false;
}

bool CSeqEditorCtrl::HasRowsNotShown() const {
    for (CAlignmentListElementEditable* row : EditableRows(false))
        if (row->GetSession().HasRowsNotShown())
            return true;
    return false;
}

bool CSeqEditorCtrl::ApplyEdits() {
    bool done = true;
    try {
        // Every row applies its edits before any row commits to its host. A bad_alloc at any point
        // returns false, but rows already committed stay committed, and the redraw happens either
        // way.
        for (CAlignmentListElementEditable* row : EditableRows(false))
            row->Apply();
        for (CAlignmentListElementEditable* row : EditableRows(false)) {
            CAlignmentEditSession& session = row->GetSession();
            // A row without a store of its own (added unbound) has nothing to hand back.
            if (session.GetHostStore())
                session.CommitToHost();
            else if (session.IsPending())
                done = false;
        }
    } catch (const std::bad_alloc&) {
        done = false;
    }
    InvalidateCells(true);
    return done;
}

void CSeqEditorCtrl::Undo() {
    for (CAlignmentListElementEditable* row : EditableRows(false))
        row->RevertToHost();
    InvalidateCells(true);
}

void CSeqEditorCtrl::RemoveGappedColumns() {
    for (CAlignmentListElementEditable* row : EditableRows(true))
        row->GetSession().RemoveGappedColumns();
    InvalidateCells(true);
}

void CSeqEditorCtrl::RemoveSelectedGaps() {
    for (CAlignmentListElementEditable* row : EditableRows(true)) {
        row->GetSession().RemoveSelectedGaps();
        // Gap removal is followed by a Recalculate, unlike RemoveGappedColumns.
        row->GetSession().Recalculate();
    }
    InvalidateCells(true);
}

// The alignment argument is ignored: the new row has no store, so its pending edits make
// ApplyEdits return false.
CBaseListElement* CSeqEditorCtrl::AddAlignment(CAlignment*) {
    CEditListElementProperties* settings = GetEditSettings();
    if (!settings)
        return nullptr;
    auto* row = new CAlignmentListElementEditable(settings);
    AppendRow(row);
    return row;
}

CListCtrlOwner* CSeqEditorCtrl::GetNotifyOwner() {
    QWidget* frame = parentWidget();
    // The owner is the grandparent widget: the grid sits inside a frame, which sits inside the
    // owner.
    return frame ? dynamic_cast<CListCtrlOwner*>(frame->parentWidget()) : nullptr;
}

// ---- gestures ----

CEditGestures::SKeys CSeqEditorCtrl::Keys(const QMouseEvent* event) {
    CEditGestures::SKeys keys;
    keys.shift = event->modifiers() & Qt::ShiftModifier;
    keys.ctrl = event->modifiers() & Qt::ControlModifier;
    return keys;
}

void CSeqEditorCtrl::Run(const std::vector<CEditGestures::EStep>& steps, const QPoint& point) {
    using G = CEditGestures;
    // The steps run in order at the same point; any step not handled here goes to every painted
    // editable row.
    for (G::EStep step : steps) {
        switch (step) {
        case G::BEGIN_BAND: BeginBand(point); break;
        case G::MOVE_BAND: MoveBand(point); break;
        case G::END_BAND: EndBand(); break;
        case G::SHOW_HOVER: ShowHoverText(point); break;
        case G::REDRAW: InvalidateCells(true); break;
        case G::NOTIFY_OWNER:
            if (CListCtrlOwner* owner = GetNotifyOwner())
                owner->UpdateButtons(false);
            break;
        default:
            for (CAlignmentListElementEditable* row : EditableRows(true))
                row->Perform(step, point.x(), point.y());
            break;
        }
    }
}

void CSeqEditorCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        CBaseListCtrl::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    CEditGestures::SPointer pointer;
    // The first painted row with a gap under the pointer decides both flags; the marked-gap test
    // compares the cell's kind bits under MARK_KIND_MASK with MARKED_GAP.
    for (CAlignmentListElementEditable* row : EditableRows(true)) {
        if (row->IsGapAt(point.x(), point.y())) {
            pointer.onGap = true;
            pointer.onMarkedGap = row->IsCellAt(point.x(), point.y(), CAlignmentStore::MARK_KIND_MASK,
                                                CAlignmentStore::MARKED_GAP);
            break;
        }
    }
    const bool normal = m_pSettings->GetSymbolSelectionMode() == CListElementProperties::MODE_NORMAL;
    Run(m_gestures.Press(pointer, Keys(event), normal), point);
}

void CSeqEditorCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is on, so moves arrive even with no button held, and m_gestures decides
    // whether they mean anything.
    Run(m_gestures.Move(Keys(event)), event->position().toPoint());
}

void CSeqEditorCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        CBaseListCtrl::mouseReleaseEvent(event);
        return;
    }
    Run(m_gestures.Release(), event->position().toPoint());
}

void CSeqEditorCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        CBaseListCtrl::mouseDoubleClickEvent(event);
        return;
    }
    Run(m_gestures.DoubleClick(), event->position().toPoint());
}
