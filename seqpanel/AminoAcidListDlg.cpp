// The sequence viewer window: toolbar, search, grid, buttons, status line, and their commands.
#include "seqpanel/AminoAcidListDlg.h"

#include <QFrame>

#include "app/document/SeqPanelHost.h"
#include "seqpanel/AminoAcidListCtrl.h"
#include "seqpanel/SVHiddenVisibleDialog.h"
#include "seqpanel/SVOptionsDialog.h"
#include "seqpanel/SeqFlatButton.h"
#include "seqpanel/SeqIcons.h"
#include "seqpanel/SeqNotifyButton.h"

CAminoAcidListDlg::CAminoAcidListDlg(CSeqPanelHost* host, QWidget* parent)
    : CBaseSeqDialog(host, parent, "Sequence viewer") {
    // The whole window is built here, so the dialog is complete once the constructor returns.
    OnInitDialog();
}

CAminoAcidListDlg::~CAminoAcidListDlg() = default;

CAminoAcidListCtrl* CAminoAcidListDlg::GetGrid() const { return static_cast<CAminoAcidListCtrl*>(m_pListCtrl); }

bool CAminoAcidListDlg::OnInitDialog() {
    // While m_bBuilt is false, Layout, UpdateButtons and UpdateModeButtons return at once and
    // never touch controls that do not exist yet.
    m_bBuilt = false;
    BuildToolbar({});
    // Deselect all starts out enabled; the first UpdateButtons ties it to a visible row that holds
    // a user mark.
    GetToolbarButton(ID_DESELECT_ALL)->SetEnabled(true);
    m_pOK = AddPushButton("OK", "okButton", IDOK, [this] { OnOK(); });
    m_pApply = AddPushButton("Apply", "applyButton", ID_APPLY, [this] { OnApply(); });
    m_pCancel = AddPushButton("Cancel", "cancelButton", IDCANCEL, [this] { OnCancel(); });
    BuildSearchStatusAndFrame();
    // The grid is a child of m_pFrame, which Layout sizes. The grid's GetNotifyOwner reaches this
    // window as the frame's parent.
    auto* grid = new CAminoAcidListCtrl(m_pFrame);
    grid->setObjectName("sequenceGrid");
    m_pListCtrl = grid;
    FinishBuilding();

    // The options window edits the grid's own settings record, so what it changes is what the grid
    // measures and paints with.
    m_pOptions = new CSVOptionsDialog(this, grid->GetSettings());
    m_pOptions->setObjectName("sequenceOptions");
    m_pVisibility = new SVHiddenVisibleDialog(this);
    // The rows the visibility window lists are about to go: it lets go of them first.
    connect(grid, &CBaseListCtrl::rowsReplaced, m_pVisibility, [this] { m_pVisibility->DetachRows(); });

    m_pOK->setFocus();
    setWindowIcon(SeqIcon(128));
    return true;
}

void CAminoAcidListDlg::Layout() {
    if (!m_bBuilt)
        return;
    // The frame spans the full width between GridTop and GridBottom; an inverted span gives it
    // zero height rather than a negative one.
    m_pFrame->setGeometry(0, GridTop(), width(), std::max(0, GridBottom() - GridTop()));
    LayoutControls();
}

void CAminoAcidListDlg::OnShowOrHide() {
    CBaseSeqDialog::OnShowOrHide();
    m_pOK->setEnabled(true);
}

void CAminoAcidListDlg::UpdateButtons(bool applied) {
    if (!m_bBuilt)
        return;
    // With no visible rows, the selection and mode buttons are all disabled, while Options and
    // Hide/Show stay enabled.
    const bool rows = m_pListCtrl->HasVisibleRows();
    GetToolbarButton(ID_SELECT_ALL)->SetEnabled(rows && !m_pListCtrl->AllUserSelected());
    GetToolbarButton(ID_DESELECT_ALL)->SetEnabled(rows && m_pListCtrl->HasUserSelection());
    // Unapplied means a change by the user, so OK and Apply are both enabled. Applied only
    // disables Apply and leaves OK as it was.
    if (!applied) {
        m_pOK->setEnabled(true);
        m_pApply->setEnabled(true);
    } else {
        m_pApply->setEnabled(false);
    }
    for (int id : {ID_NORMAL, ID_OR, ID_XOR, ID_RECTANGLE, ID_LINES, ID_COLUMNS, ID_HEADERS})
        GetToolbarButton(id)->SetEnabled(rows);
    GetToolbarButton(ID_OPTIONS)->SetEnabled(true);
    GetToolbarButton(ID_HIDE_SHOW)->SetEnabled(true);
    UpdateModeButtons();
}

void CAminoAcidListDlg::UpdateModeButtons() {
    if (!m_bBuilt)
        return;
    CheckSharedModeButtons();
}

void CAminoAcidListDlg::RefreshWindow() {
    UpdateButtons(false);
    CBaseSeqDialog::RefreshWindow();
}

void CAminoAcidListDlg::OnRowsFilled() {
    // A new scene is no change of the user's: Apply stays as it was left.
    UpdateButtons(true);
    // The visibility window is refilled only while it is shown; the rowsReplaced connection has
    // already detached it from the old rows.
    if (m_pVisibility && m_pVisibility->isVisible())
        m_pVisibility->SetRows(m_pListCtrl);
}

void CAminoAcidListDlg::OnApply() {
    // Apply turns the marks into the selection, and the cells are repainted without a new layout
    // before the host hears of the change.
    m_pListCtrl->Apply();
    m_pListCtrl->InvalidateCells();
    UpdateButtons(true);
    if (m_pHost)
        m_pHost->OnSceneChanged(this);
}

void CAminoAcidListDlg::OnOK() {
    // OK commits only while Apply is still enabled, that is while marks are pending. Unlike Apply,
    // it also tells the host that display properties changed.
    if (m_pApply && m_pApply->isEnabled()) {
        m_pListCtrl->Apply();
        if (m_pHost) {
            m_pHost->OnDisplayPropertiesChanged();
            m_pHost->OnSceneChanged(this);
        }
    }
    CBaseSeqDialog::OnOK();
}

void CAminoAcidListDlg::OnCancel() {
    // The pending marks go, in rows that are hidden too.
    m_pListCtrl->ClearAllMarks();
    CBaseDialog::OnCancel();
}
