// The interface operations both sequence windows share, on their grid and its settings, and the
// controls both windows are built of.
#include "seqpanel/BaseSeqDialog.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>

#include "seqpanel/EditEx.h"
#include "seqpanel/SVHiddenVisibleDialog.h"
#include "seqpanel/SVOptionsDialog.h"
#include "seqpanel/SeqFlatButton.h"
#include "seqpanel/SeqIcons.h"
#include "seqpanel/SeqNotifyButton.h"

namespace {
// Gap around the toolbar and the search box, and the left offset of the first toolbar button.
constexpr int MARGIN = 3;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 24;
constexpr int BUTTON_STEP = 80;    // from one push button's left edge to the next one's
constexpr int BOTTOM_STRIP = 48;   // below the grid: the push buttons and the status line
constexpr int STATUS_HEIGHT = 18;
constexpr int GROUP_GAP = 10;      // after the last button of a toolbar group
} // namespace

// Creates no controls. Derived windows call BuildToolbar, then AddPushButton,
// BuildSearchStatusAndFrame and FinishBuilding. The search box needs m_nToolbarRight and
// m_nGridTop from BuildToolbar.
CBaseSeqDialog::CBaseSeqDialog(CSeqPanelHost* host, QWidget* parent, const char* caption)
    : CBaseDialog(caption, false, false, WINDOW_STYLE, parent), m_pHost(host) {
    setSizeGripEnabled(false);
}

// Disconnecting first keeps grid signals such as rowsReplaced from reaching a window that is being
// destroyed. The visibility and options dialogs are deleted here explicitly.
CBaseSeqDialog::~CBaseSeqDialog() {
    if (m_pListCtrl)
        m_pListCtrl->disconnect(this);
    delete m_pVisibility;
    delete m_pOptions;
}

// ---- building and layout ----

void CBaseSeqDialog::BuildToolbar(std::initializer_list<CToolbarEntry> own) {
    // Left to right; the viewer has these alone, the editor adds its own after them.
    static const CToolbarEntry shared[] = {
        {ID_NORMAL, 1050, 0, "Normal selection mode", false},
        {ID_OR, 1051, 0, "OR selection mode", false},
        {ID_XOR, 1052, 0, "XOR selection mode", true},
        {ID_RECTANGLE, 1053, 0, "Rectangle area selection mode", false},
        {ID_LINES, 1055, 0, "Lines selection mode", false},
        {ID_COLUMNS, 1056, 0, "Columns selection mode", true},
        {ID_OPTIONS, 1064, 0, "Options", false},
        {ID_HIDE_SHOW, 1067, 0, "Hide or show elements", true},
        {ID_HEADERS, 1058, 0, "Hide or show headers of elements", true},
        {ID_SELECT_ALL, 1059, 1061, "Select all", false},
        {ID_DESELECT_ALL, 1060, 1063, "Deselect all", true},
    };
    // The shared entries come first, so the derived window's own buttons follow ID_DESELECT_ALL.
    std::vector<CToolbarEntry> entries(std::begin(shared), std::end(shared));
    entries.insert(entries.end(), own.begin(), own.end());
    // Each button advances by CFlatButton::SIZE, plus GROUP_GAP after a group end. The first three
    // buttons sit at 3, 3 + SIZE and 3 + 2 * SIZE, and the next group starts 10 pixels further on.
    int x = MARGIN;
    for (const CToolbarEntry& entry : entries) {
        auto* button = new seqpanel::CFlatButton(this);
        button->SetDlgCtrlID(entry.id);
        button->setObjectName(QString("toolbarButton%1").arg(entry.id));
        button->SetImages(SeqIcon(entry.icon), entry.disabledIcon ? SeqIcon(entry.disabledIcon) : QIcon());
        button->SetDescription(entry.description);
        button->move(x, MARGIN);
        const int id = entry.id;
        // The id is captured by value, so each button routes its own command through
        // OnToolbarCommand, which rechecks the enabled state.
        connect(button, &QPushButton::clicked, this, [this, id] { OnToolbarCommand(id); });
        m_toolbar.push_back(button);
        x += ::CFlatButton::SIZE + (entry.groupEnd ? GROUP_GAP : 0);
    }
    // The search box starts where the toolbar ends, and the grid starts 3 pixels below the
    // buttons.
    m_nToolbarRight = x;
    m_nGridTop = MARGIN + ::CFlatButton::SIZE + 3;
}

// Buttons are laid out in the order they are added, from left to right.
seqpanel::CNotifyButton* CBaseSeqDialog::AddPushButton(const char* text, const char* name, int id,
                                                       std::function<void()> onClick) {
    auto* button = new seqpanel::CNotifyButton(text, this);
    // Names let a test of the whole program find the controls of a window it only knows as an interface.
    button->setObjectName(name);
    button->SetDlgCtrlID(id);
    connect(button, &QPushButton::clicked, this, std::move(onClick));
    m_pushButtons.push_back(button);
    return button;
}

// The search box starts 100 pixels wide. LayoutControls later stretches it to the right edge. Its
// height fills the toolbar strip less both margins.
void CBaseSeqDialog::BuildSearchStatusAndFrame() {
    m_pSearch = new CEditEx(this);
    m_pSearch->setObjectName("sequenceSearch");
    m_pSearch->setGeometry(m_nToolbarRight, MARGIN, 100, m_nGridTop - 2 * MARGIN);
    m_pStatus = new QLabel("Status:none", this);
    m_pStatus->setObjectName("statusLine");
    m_pStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pFrame = new QFrame(this);
    m_pFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

// m_bBuilt is set before the first Layout call. The window then starts at 500 by 400 with every
// button in the applied state.
void CBaseSeqDialog::FinishBuilding() {
    m_bBuilt = true;
    UpdateModeButtons();
    resize(500, 400);
    Layout();
    UpdateButtons(true);
}

// The grid area ends BOTTOM_STRIP (48) pixels above the window's bottom, leaving room for the push
// buttons and the status line.
int CBaseSeqDialog::GridBottom() const { return height() - BOTTOM_STRIP; }

// Push buttons are centred as a group: with width 500 and three buttons, x starts at 250 - 240 / 2
// = 130, giving buttons at 130, 210 and 290, each 75 wide. The search box never gets narrower than
// 10 pixels. The grid fills the frame's contents rectangle.
void CBaseSeqDialog::LayoutControls() {
    const int w = width();
    const int h = height();
    m_pListCtrl->setGeometry(m_pFrame->contentsRect());
    m_pSearch->setGeometry(m_pSearch->x(), m_pSearch->y(), std::max(10, w - MARGIN - m_pSearch->x()),
                           m_pSearch->height());
    int x = w / 2 - BUTTON_STEP * static_cast<int>(m_pushButtons.size()) / 2;
    for (QWidget* button : m_pushButtons) {
        button->setGeometry(x, h - BOTTOM_STRIP + 3, BUTTON_WIDTH, BUTTON_HEIGHT);
        x += BUTTON_STEP;
    }
    m_pStatus->setGeometry(0, h - STATUS_HEIGHT, w, STATUS_HEIGHT);
}

// Every resize lays the controls out again.
void CBaseSeqDialog::resizeEvent(QResizeEvent* event) {
    CBaseDialog::resizeEvent(event);
    Layout();
}

// Showing and hiding both reset the buttons to the applied state and refresh the mode check marks.
void CBaseSeqDialog::OnShowOrHide() {
    UpdateButtons(true);
    UpdateModeButtons();
}

// Centres on the parent's frame, or on the screen's available area without a parent. If neither
// gives a valid rectangle, the position is left alone. Needs m_pOK to exist.
void CBaseSeqDialog::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    OnShowOrHide();
    const QRect area = parentWidget() ? parentWidget()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    m_pOK->setFocus();
    raise();
    activateWindow();
}

void CBaseSeqDialog::hideEvent(QHideEvent* event) {
    CBaseDialog::hideEvent(event);
    OnShowOrHide();
}

// ---- status, toolbar and shared commands ----

void CBaseSeqDialog::SetStatusText(const char* text) {
    // A null text or a missing status label leaves the line unchanged.
    if (text && m_pStatus)
        m_pStatus->setText(QString::fromLatin1(text));
}

// The search only marks cells. The model changes at Apply, so the buttons show pending changes.
void CBaseSeqDialog::SelectSequenceText(const char* text) {
    m_pListCtrl->SelectSequenceText(text);
    UpdateButtons(false);
}

// Measures the rows and scroll bars again, then repaints at once.
void CBaseSeqDialog::RefreshWindow() {
    if (m_pListCtrl)
        m_pListCtrl->InvalidateCells(true);
    repaint();
}

void CBaseSeqDialog::OnRowsFilled() { UpdateButtons(true); }

// Linear search by control id; returns null when no toolbar button has it. CheckSharedModeButtons
// and the Select-all case dereference the result, so the shared ids must have been built.
seqpanel::CFlatButton* CBaseSeqDialog::GetToolbarButton(int id) const {
    for (seqpanel::CFlatButton* button : m_toolbar)
        if (button->GetDlgCtrlID() == id)
            return button;
    return nullptr;
}

// Only ids of toolbar buttons are handled here. If the sender is not a flat button, the status
// text is cleared. Every other notification goes to the base dialog.
bool CBaseSeqDialog::OnNotify(QWidget* from, int id, int code) {
    // The pointer over a toolbar button: its description in the status line.
    if (code == NOTIFY_CODE_HOVER && GetToolbarButton(id)) {
        auto* button = dynamic_cast<seqpanel::CFlatButton*>(from);
        m_pStatus->setText(button ? QString::fromStdString(button->GetDescription()) : QString());
        return true;
    }
    return CBaseDialog::OnNotify(from, id, code);
}

// Unknown and disabled buttons are ignored. The shared commands get the first chance, and the
// derived window handles the rest.
void CBaseSeqDialog::OnToolbarCommand(int id) {
    seqpanel::CFlatButton* button = GetToolbarButton(id);
    if (!button || !button->isEnabled())
        return;
    if (!OnSharedToolbarCommand(id))
        OnOwnToolbarCommand(id);
}

// Mode 2 checks OR, 3 checks XOR and anything else checks Normal. Style 4 checks Rectangle, 5
// checks Columns and anything else checks Lines. A disabled button is always shown unchecked.
void CBaseSeqDialog::CheckSharedModeButtons() {
    const int mode = m_pListCtrl->GetSymbolSelectionMode();
    const int checkedMode = mode == 2 ? ID_OR : mode == 3 ? ID_XOR : ID_NORMAL;
    for (int id : {ID_NORMAL, ID_OR, ID_XOR})
        GetToolbarButton(id)->SetCheck(id == checkedMode && GetToolbarButton(id)->isEnabled() ? 1 : 0);
    const int style = m_pListCtrl->GetAreaSelectionStyle();
    const int checkedStyle = style == 4 ? ID_RECTANGLE : style == 5 ? ID_COLUMNS : ID_LINES;
    for (int id : {ID_RECTANGLE, ID_LINES, ID_COLUMNS})
        GetToolbarButton(id)->SetCheck(id == checkedStyle && GetToolbarButton(id)->isEnabled() ? 1 : 0);
    seqpanel::CFlatButton* headers = GetToolbarButton(ID_HEADERS);
    headers->SetCheck(m_pListCtrl->GetShowCaptions() && headers->isEnabled() ? 1 : 0);
}

bool CBaseSeqDialog::OnSharedToolbarCommand(int id) {
    switch (id) {
    case ID_OPTIONS:
        m_pOptions->show();
        return true;
    case ID_NORMAL:
    case ID_OR:
    case ID_XOR:
        // This gives modes 1, 2 and 3 only if ID_NORMAL, ID_OR and ID_XOR are consecutive,
        // matching how CheckSharedModeButtons reads 2 and 3.
        m_pListCtrl->SetSymbolSelectionMode(id - ID_NORMAL + 1);
        UpdateModeButtons();
        return true;
    case ID_RECTANGLE:
    case ID_LINES:
    case ID_COLUMNS: {
        const int style = id == ID_RECTANGLE ? CListElementProperties::STYLE_RECTANGLE
                          : id == ID_LINES   ? CListElementProperties::STYLE_LINES
                                             : CListElementProperties::STYLE_COLUMNS;
        m_pListCtrl->SetAreaSelectionStyle(style);
        UpdateModeButtons();
        return true;
    }
    case ID_HIDE_SHOW:
        // The rows are handed over before showing, so the dialog lists the grid's current rows.
        m_pVisibility->SetRows(m_pListCtrl);
        m_pVisibility->show();
        return true;
    case ID_HEADERS:
        m_pListCtrl->SetShowCaptions(!m_pListCtrl->GetShowCaptions());
        UpdateModeButtons();
        return true;
    case ID_SELECT_ALL:
        // Marks stay pending until Apply. The two toolbar buttons are flipped at once rather than
        // through UpdateButtons.
        m_pListCtrl->SelectAll();
        UpdateButtons(false);
        GetToolbarButton(ID_SELECT_ALL)->SetEnabled(false);
        GetToolbarButton(ID_DESELECT_ALL)->SetEnabled(true);
        return true;
    case ID_DESELECT_ALL:
        // Applies immediately when DeselectAll reports a positive count. With no row taking part
        // nothing is applied.
        if (m_pListCtrl->DeselectAll() > 0)
            OnApply();
        return true;
    default:
        return false;
    }
}

// Each grid setting change is followed by UpdateModeButtons, so the toolbar check marks follow it.
void CBaseSeqDialog::SetShowHeaders(bool show) {
    m_pListCtrl->SetShowCaptions(show);
    UpdateModeButtons();
}

bool CBaseSeqDialog::GetShowHeaders() { return m_pListCtrl->GetShowCaptions(); }

// Passes on the grid's result, which is false for an offset out of range.
bool CBaseSeqDialog::SetRowOffset(int offset) {
    const bool done = m_pListCtrl->SetRowOffset(offset);
    UpdateModeButtons();
    return done;
}

int CBaseSeqDialog::GetRowOffset() { return m_pListCtrl->GetRowOffset(); }

bool CBaseSeqDialog::SetFirstColumn(int column) {
    const bool done = m_pListCtrl->SetFirstColumn(column);
    UpdateModeButtons();
    return done;
}

int CBaseSeqDialog::GetFirstColumn() { return m_pListCtrl->GetFirstColumn(); }

void CBaseSeqDialog::SetSymbolSelectionMode(int mode) {
    m_pListCtrl->SetSymbolSelectionMode(mode);
    UpdateModeButtons();
}

int CBaseSeqDialog::GetSymbolSelectionMode() { return m_pListCtrl->GetSymbolSelectionMode(); }

void CBaseSeqDialog::SetAreaSelectionStyle(int style) {
    m_pListCtrl->SetAreaSelectionStyle(style);
    UpdateModeButtons();
}

int CBaseSeqDialog::GetAreaSelectionStyle() { return m_pListCtrl->GetAreaSelectionStyle(); }

int CBaseSeqDialog::HighlightResidue(CResidue* residue) { return m_pListCtrl->HighlightResidue(residue); }

// The alignment store is ignored and 0 is returned.
int CBaseSeqDialog::SetAlignmentStore(CAlignmentStore*) { return 0; }

// The collection forms reset the buttons through OnRowsFilled. The single-row forms leave them as
// they are.
void CBaseSeqDialog::AddAlignments(CVector_CAlignment* alignments) {
    m_pListCtrl->AddAlignments(alignments);
    OnRowsFilled();
}

void CBaseSeqDialog::AddAlignment(CAlignment* alignment) { m_pListCtrl->AddAlignment(alignment); }

void CBaseSeqDialog::AddMolecules(CVector_CNode* molecules) {
    m_pListCtrl->AddMolecules(molecules);
    OnRowsFilled();
}

void CBaseSeqDialog::AddMolecule(CMolecule* molecule) { m_pListCtrl->AddMolecule(molecule); }

void CBaseSeqDialog::SetAlignments(CVector_CAlignment* alignments) {
    m_pListCtrl->SetAlignments(alignments);
    OnRowsFilled();
}

void CBaseSeqDialog::SetAlignment(CAlignment* alignment) { m_pListCtrl->SetAlignment(alignment); }

void CBaseSeqDialog::SetMolecules(CVector_CNode* molecules) {
    m_pListCtrl->SetMolecules(molecules);
    OnRowsFilled();
}

void CBaseSeqDialog::SetMolecule(CMolecule* molecule) { m_pListCtrl->SetMolecule(molecule); }

// Does nothing with its argument.
void CBaseSeqDialog::Reserved(int) {}

// This window is never run modally; -1 is returned.
int CBaseSeqDialog::DoModal() { return -1; }

// Restores a minimized or maximized window and brings it to the front.
void CBaseSeqDialog::Show() {
    showNormal();
    raise();
    activateWindow();
}

// Unlike RefreshWindow, there is no relayout, and the repaint happens only while the window is
// visible. Always returns 1.
int CBaseSeqDialog::Refresh() {
    m_pListCtrl->InvalidateCells();
    if (isVisible())
        repaint();
    return 1;
}

namespace {
using S = CListElementProperties;
} // namespace

// The colour setters only store the value in the grid's settings. Nothing repaints until Refresh
// or another redraw.
void CBaseSeqDialog::SetBackgroundColor(COLORREF c) { m_pListCtrl->GetSettings()->SetColor(S::BACKGROUND, c); }
void CBaseSeqDialog::SetUnselectedColor(COLORREF c) { m_pListCtrl->GetSettings()->SetColor(S::UNSELECTED, c); }
void CBaseSeqDialog::SetAppliedColor(COLORREF c) { m_pListCtrl->GetSettings()->SetColor(S::APPLIED, c); }
void CBaseSeqDialog::SetUserSelectionColor(COLORREF c) {
    m_pListCtrl->GetSettings()->SetColor(S::USER_SELECTION, c);
}
void CBaseSeqDialog::SetUserSelectionOfAppliedColor(COLORREF c) {
    m_pListCtrl->GetSettings()->SetColor(S::USER_SELECTION_OF_APPLIED, c);
}
void CBaseSeqDialog::SetSymbolForegroundColor(COLORREF c) {
    m_pListCtrl->GetSettings()->SetColor(S::SYMBOL_FOREGROUND, c);
}
void CBaseSeqDialog::SetSelectedHeaderColor(COLORREF c) {
    m_pListCtrl->GetSettings()->SetColor(S::SELECTED_HEADER, c);
}
COLORREF CBaseSeqDialog::GetBackgroundColor() { return m_pListCtrl->GetSettings()->GetColor(S::BACKGROUND); }
COLORREF CBaseSeqDialog::GetUnselectedColor() { return m_pListCtrl->GetSettings()->GetColor(S::UNSELECTED); }
COLORREF CBaseSeqDialog::GetAppliedColor() { return m_pListCtrl->GetSettings()->GetColor(S::APPLIED); }
COLORREF CBaseSeqDialog::GetUserSelectionColor() { return m_pListCtrl->GetSettings()->GetColor(S::USER_SELECTION); }
COLORREF CBaseSeqDialog::GetUserSelectionOfAppliedColor() {
    return m_pListCtrl->GetSettings()->GetColor(S::USER_SELECTION_OF_APPLIED);
}
COLORREF CBaseSeqDialog::GetSymbolForegroundColor() {
    return m_pListCtrl->GetSettings()->GetColor(S::SYMBOL_FOREGROUND);
}
COLORREF CBaseSeqDialog::GetSelectedHeaderColor() {
    return m_pListCtrl->GetSettings()->GetColor(S::SELECTED_HEADER);
}
