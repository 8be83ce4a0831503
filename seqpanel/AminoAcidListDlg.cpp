// The sequence viewer window: toolbar, search, grid, buttons, status line, and their commands.
#include "seqpanel/AminoAcidListDlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "app/document/SeqPanelHost.h"
#include "seqpanel/AminoAcidListCtrl.h"
#include "seqpanel/EditEx.h"
#include "seqpanel/SVHiddenVisibleDialog.h"
#include "seqpanel/SVOptionsDialog.h"
#include "seqpanel/SeqFlatButton.h"
#include "seqpanel/SeqIcons.h"
#include "seqpanel/SeqNotifyButton.h"

namespace {
struct CToolbarEntry {
    int id;
    int icon;
    int disabledIcon;
    const char* description;
    bool groupEnd;  // a 10-pixel gap follows
};

// In the order of the member array: Normal, XOR, OR, Rectangle, Lines, Columns, Options,
// Hide or show elements, Hide or show headers, Select all, Deselect all. The screen order differs.
const CToolbarEntry TOOLBAR[CAminoAcidListDlg::TOOLBAR_BUTTONS] = {
    {CAminoAcidListDlg::ID_NORMAL, 1050, 0, "Normal selection mode", false},
    {CAminoAcidListDlg::ID_XOR, 1052, 0, "XOR selection mode", true},
    {CAminoAcidListDlg::ID_OR, 1051, 0, "OR selection mode", false},
    {CAminoAcidListDlg::ID_RECTANGLE, 1053, 0, "Rectangle area selection mode", false},
    {CAminoAcidListDlg::ID_LINES, 1055, 0, "Lines selection mode", false},
    {CAminoAcidListDlg::ID_COLUMNS, 1056, 0, "Columns selection mode", true},
    {CAminoAcidListDlg::ID_OPTIONS, 1064, 0, "Options", false},
    {CAminoAcidListDlg::ID_HIDE_SHOW, 1067, 0, "Hide or show elements", true},
    {CAminoAcidListDlg::ID_HEADERS, 1058, 0, "Hide or show headers of elements", true},
    {CAminoAcidListDlg::ID_SELECT_ALL, 1059, 1061, "Select all", false},
    {CAminoAcidListDlg::ID_DESELECT_ALL, 1060, 1063, "Deselect all", true},
};
// Left to right on the screen (indices into TOOLBAR).
const int SCREEN_ORDER[CAminoAcidListDlg::TOOLBAR_BUTTONS] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10};

constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 24;
constexpr int STATUS_HEIGHT = 18;
} // namespace

CAminoAcidListDlg::CAminoAcidListDlg(CSeqPanelHost* host, QWidget* parent)
    : CBaseSeqDialog(host, parent, "Sequence viewer") {
    OnInitDialog();
}

CAminoAcidListDlg::~CAminoAcidListDlg() {
    // The windows that hold row pointers go before the grid and its rows.
    delete m_pVisibility;
    delete m_pOptions;
}

CAminoAcidListCtrl* CAminoAcidListDlg::GetGrid() const { return static_cast<CAminoAcidListCtrl*>(m_pListCtrl); }

seqpanel::CFlatButton* CAminoAcidListDlg::GetToolbarButton(int id) const {
    for (int i = 0; i < TOOLBAR_BUTTONS; ++i)
        if (TOOLBAR[i].id == id)
            return m_pButtons[i];
    return nullptr;
}

bool CAminoAcidListDlg::OnInitDialog() {
    m_bLayoutReady = false;
    int x = m_nMargin;
    for (int k = 0; k < TOOLBAR_BUTTONS; ++k) {
        const int i = SCREEN_ORDER[k];
        auto* button = new seqpanel::CFlatButton(this);
        button->SetDlgCtrlID(TOOLBAR[i].id);
        button->setObjectName(QString("toolbarButton%1").arg(TOOLBAR[i].id));
        button->SetImages(SeqIcon(TOOLBAR[i].icon), TOOLBAR[i].disabledIcon ? SeqIcon(TOOLBAR[i].disabledIcon) : QIcon());
        button->SetDescription(TOOLBAR[i].description);
        button->move(x, m_nMargin);
        const int id = TOOLBAR[i].id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnToolbarCommand(id); });
        m_pButtons[i] = button;
        x += ::CFlatButton::SIZE + (TOOLBAR[i].groupEnd ? 10 : 0);
    }
    GetToolbarButton(ID_DESELECT_ALL)->SetEnabled(true);
    m_nToolbarBottom = m_nMargin + ::CFlatButton::SIZE + 3;

    m_pOK = new seqpanel::CNotifyButton("OK", this);
    m_pApply = new seqpanel::CNotifyButton("Apply", this);
    m_pCancel = new seqpanel::CNotifyButton("Cancel", this);
    // Names let a test of the whole program find the controls of a window it only knows as an interface.
    m_pOK->setObjectName("okButton");
    m_pApply->setObjectName("applyButton");
    m_pCancel->setObjectName("cancelButton");
    m_pOK->SetDlgCtrlID(IDOK);
    m_pApply->SetDlgCtrlID(ID_APPLY);
    m_pCancel->SetDlgCtrlID(IDCANCEL);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    m_pSearch = new CEditEx(this);
    m_pSearch->setGeometry(x, m_nMargin, 100, m_nToolbarBottom - 2 * m_nMargin);
    m_pStatus = new QLabel("Status:none", this);
    m_pStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pFrame = new QFrame(this);
    m_pFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* grid = new CAminoAcidListCtrl(m_pFrame);
    grid->setObjectName("sequenceGrid");
    m_pSearch->setObjectName("sequenceSearch");
    m_pStatus->setObjectName("statusLine");
    m_pListCtrl = grid;

    m_bLayoutReady = true;
    UpdateModeButtons();
    resize(500, 400);
    Layout();
    UpdateButtons(true);

    m_pOptions = new CSVOptionsDialog(this, grid->GetSettings());
    m_pOptions->setObjectName("sequenceOptions");
    m_pVisibility = new SVHiddenVisibleDialog(this);
    // The rows the visibility window lists are about to go: it lets go of them first.
    connect(grid, &CBaseListCtrl::rowsReplaced, m_pVisibility, [this] { m_pVisibility->DetachRows(); });

    m_pOK->setDefault(false);
    m_pOK->setFocus();
    setWindowIcon(SeqIcon(128));
    return true;
}

void CAminoAcidListDlg::Layout() {
    if (!m_bLayoutReady)
        return;
    const int w = width();
    const int h = height();
    m_nBottomPanelHeight = 48;
    m_pFrame->setGeometry(0, m_nToolbarBottom, w, std::max(0, h - m_nBottomPanelHeight - m_nToolbarBottom));
    m_pListCtrl->setGeometry(m_pFrame->contentsRect());
    m_pSearch->setGeometry(m_pSearch->x(), m_pSearch->y(), std::max(10, w - m_nMargin - m_pSearch->x()),
                           m_pSearch->height());
    int x = w / 2 - (5 + BUTTON_WIDTH) * 3 / 2;
    for (QWidget* button : {static_cast<QWidget*>(m_pOK), static_cast<QWidget*>(m_pApply),
                            static_cast<QWidget*>(m_pCancel)}) {
        button->setGeometry(x, h - m_nBottomPanelHeight + 3, BUTTON_WIDTH, BUTTON_HEIGHT);
        x += 80;
    }
    m_pStatus->setGeometry(0, h - STATUS_HEIGHT, w, STATUS_HEIGHT);
}

void CAminoAcidListDlg::resizeEvent(QResizeEvent* event) {
    CBaseSeqDialog::resizeEvent(event);
    Layout();
}

void CAminoAcidListDlg::OnShowOrHide() {
    UpdateButtons(true);
    m_pOK->setEnabled(true);
    UpdateModeButtons();
}

void CAminoAcidListDlg::showEvent(QShowEvent* event) {
    CBaseSeqDialog::showEvent(event);
    OnShowOrHide();
    // Centred on the owner, or on the screen.
    const QRect area = parentWidget() ? parentWidget()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    m_pOK->setFocus();
    raise();
    activateWindow();
}

void CAminoAcidListDlg::hideEvent(QHideEvent* event) {
    CBaseSeqDialog::hideEvent(event);
    OnShowOrHide();
}

void CAminoAcidListDlg::UpdateButtons(bool applied) {
    if (!m_bLayoutReady)
        return;
    const bool rows = m_pListCtrl->HasVisibleRows();
    GetToolbarButton(ID_SELECT_ALL)->SetEnabled(rows && !m_pListCtrl->AllUserSelected());
    GetToolbarButton(ID_DESELECT_ALL)->SetEnabled(rows && m_pListCtrl->HasUserSelection());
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
    if (!m_bLayoutReady)
        return;
    CheckSharedModeButtons();
}

void CAminoAcidListDlg::SetStatusText(const char* text) {
    if (text && m_pStatus)
        m_pStatus->setText(QString::fromLatin1(text));
}

void CAminoAcidListDlg::SelectSequenceText(const char* text) {
    m_pListCtrl->SelectSequenceText(text);
    UpdateButtons(false);
}

void CAminoAcidListDlg::RefreshWindow() {
    UpdateButtons(false);
    CBaseSeqDialog::RefreshWindow();
}

void CAminoAcidListDlg::OnRowsFilled() {
    // A new scene is no change of the user's: Apply stays as it was left.
    UpdateButtons(true);
    if (m_pVisibility && m_pVisibility->isVisible())
        m_pVisibility->SetRows(m_pListCtrl);
}

bool CAminoAcidListDlg::OnNotify(QWidget* from, int id, int code) {
    if (code == NOTIFY_CODE_HOVER && id >= ID_NORMAL && id <= ID_DESELECT_ALL) {
        auto* button = dynamic_cast<seqpanel::CFlatButton*>(from);
        m_pStatus->setText(button ? QString::fromStdString(button->GetDescription()) : QString());
        return true;
    }
    return CBaseSeqDialog::OnNotify(from, id, code);
}

void CAminoAcidListDlg::OnToolbarCommand(int id) {
    seqpanel::CFlatButton* button = GetToolbarButton(id);
    if (!button || !button->isEnabled())
        return;
    if (id == ID_OPTIONS)
        m_pOptions->show();
    else
        OnSharedToolbarCommand(id);
}

void CAminoAcidListDlg::OnApply() {
    m_pListCtrl->Apply();
    m_pListCtrl->InvalidateCells();
    UpdateButtons(true);
    if (m_pHost)
        m_pHost->OnSceneChanged(this);
}

void CAminoAcidListDlg::OnOK() {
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
