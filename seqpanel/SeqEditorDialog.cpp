// The sequence editor window: toolbar, search, grid, scores panel, buttons, status line, commands,
// binding, Apply, Undo and Save.
#include "seqpanel/SeqEditorDialog.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include <sys/stat.h>

#include "app/document/SeqPanelHost.h"
#include "app/files/NativePath.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentFile.h"
#include "seqpanel/AlignmentSaveFormat.h"
#include "seqpanel/EditEx.h"
#include "seqpanel/EditorScores.h"
#include "seqpanel/PanelPrompts.h"
#include "seqpanel/SVEditorOptionsDialog.h"
#include "seqpanel/SVHiddenVisibleDialog.h"
#include "seqpanel/SeqEditorCtrl.h"
#include "seqpanel/SeqFlatButton.h"
#include "seqpanel/SeqIcons.h"
#include "seqpanel/SeqNotifyButton.h"

namespace {
using D = CSeqEditorDialog;

struct CToolbarEntry {
    int id;
    int icon;
    int disabledIcon;
    const char* description;
    bool groupEnd;  // a 10-pixel gap follows
};

// Left to right.
const CToolbarEntry TOOLBAR[D::TOOLBAR_BUTTONS] = {
    {D::ID_NORMAL, 1050, 0, "Normal selection mode", false},
    {D::ID_OR, 1051, 0, "OR selection mode", false},
    {D::ID_XOR, 1052, 0, "XOR selection mode", true},
    {D::ID_RECTANGLE, 1053, 0, "Rectangle area selection mode", false},
    {D::ID_LINES, 1055, 0, "Lines selection mode", false},
    {D::ID_COLUMNS, 1056, 0, "Columns selection mode", true},
    {D::ID_OPTIONS, 1064, 0, "Options", false},
    {D::ID_HIDE_SHOW, 1067, 0, "Hide or show elements", true},
    {D::ID_HEADERS, 1058, 0, "Hide or show headers of elements", true},
    {D::ID_SELECT_ALL, 1059, 1061, "Select all", false},
    {D::ID_DESELECT_ALL, 1060, 1063, "Deselect all", true},
    {D::ID_HELP, 2020, 0, "Help", true},
    {D::ID_REMOVE_GAPPED_COLUMNS, 2022, 0, "Remove gapped columns", true},
    {D::ID_REMOVE_SELECTED_GAPS, 2024, 0, "Remove selected gaps", true},
    {D::ID_CALCULATE, 2023, 0, "Calculate", false},
};

constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 24;
constexpr int STATUS_HEIGHT = 18;
constexpr const char* HELP_TEXT = "\nGaps operations:\n  Shift+drag \t\t= selection\n  Drag selected gaps \t= move\n"
                                  "Non-gap operations:\n  Drag \t\t\t= selection\n  Ctrl+drag \t\t= fragment/defragment "
                                  "sequence\n  ";
} // namespace

CSeqEditorDialog::CSeqEditorDialog(CSeqPanelHost* host, QWidget* parent)
    : CBaseSeqDialog(host, parent, "Sequence editor") {
    OnInitDialog();
}

CSeqEditorDialog::~CSeqEditorDialog() {
    // The windows that hold row or store pointers go before the grid and its rows, and the grid no
    // longer reaches them.
    m_pListCtrl->disconnect(this);
    delete m_pVisibility;
    delete m_pOptions;
}

CSeqEditorCtrl* CSeqEditorDialog::GetGrid() const { return static_cast<CSeqEditorCtrl*>(m_pListCtrl); }

seqpanel::CFlatButton* CSeqEditorDialog::GetToolbarButton(int id) const {
    for (int i = 0; i < TOOLBAR_BUTTONS; ++i)
        if (TOOLBAR[i].id == id)
            return m_pButtons[i];
    return nullptr;
}

bool CSeqEditorDialog::OnInitDialog() {
    m_bBuilt = false;
    int x = m_nMargin;
    for (int i = 0; i < TOOLBAR_BUTTONS; ++i) {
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
    m_nGridTop = m_nMargin + ::CFlatButton::SIZE + 3;

    struct {
        seqpanel::CNotifyButton** button;
        const char* text;
        const char* name;
        int id;
    } pushButtons[] = {{&m_pOK, "OK", "okButton", IDOK},
                       {&m_pUndo, "Undo", "undoButton", ID_UNDO},
                       {&m_pApply, "Apply", "applyButton", ID_APPLY},
                       {&m_pCancel, "Cancel", "cancelButton", IDCANCEL},
                       {&m_pSave, "Save...", "saveButton", ID_SAVE}};
    for (auto& entry : pushButtons) {
        *entry.button = new seqpanel::CNotifyButton(entry.text, this);
        // Names let a test of the whole program find the controls of a window it only knows as an interface.
        (*entry.button)->setObjectName(entry.name);
        (*entry.button)->SetDlgCtrlID(entry.id);
    }
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pUndo, &QPushButton::clicked, this, [this] { OnUndo(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pSave, &QPushButton::clicked, this, [this] { OnSave(); });

    m_pSearch = new CEditEx(this);
    m_pSearch->setObjectName("sequenceSearch");
    m_pSearch->setGeometry(x + 10, m_nMargin, 100, m_nGridTop - 2 * m_nMargin);
    m_pStatus = new QLabel("Status:none", this);
    m_pStatus->setObjectName("statusLine");
    m_pStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pFrame = new QFrame(this);
    m_pFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* grid = new CSeqEditorCtrl(m_pFrame);
    grid->setObjectName("sequenceGrid");
    m_pListCtrl = grid;

    m_pScores = new QPlainTextEdit(this);
    m_pScores->setObjectName("scoresPanel");
    m_pScores->setReadOnly(true);
    QFont scoresFont = font();
    scoresFont.setFamily("Arial");
    m_pScores->setFont(scoresFont);
    QPalette white = m_pScores->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_pScores->setPalette(white);
    m_pScores->hide();

    m_bBuilt = true;
    UpdateModeButtons();
    resize(500, 400);
    Layout();
    UpdateButtons(true);

    m_pOptions = new CSVEditorOptionsDialog(this, grid->GetSettings());
    m_pOptions->setObjectName("editorOptions");
    for (int k = 0; k < EDITOR_SCORE_COUNT; ++k)
        m_pOptions->AddScoreName(EditorScoreName(k));
    m_pVisibility = new SVHiddenVisibleDialog(this);
    // Windows holding the rows or the working copy let go of them before the grid replaces its rows.
    connect(grid, &CBaseListCtrl::rowsReplaced, this, [this] {
        m_pVisibility->DetachRows();
        m_pOptions->SetWorkingStore(nullptr);
    });

    m_pOK->setFocus();
    setWindowIcon(SeqIcon(128));
    return true;
}

void CSeqEditorDialog::Layout() {
    if (!m_bBuilt)
        return;
    const int w = width();
    const int h = height();
    const int panel = m_bScoresShown ? SCORES_PANEL_SIZE : 0;
    const int gridHeight = std::max(0, h - m_nBottomStrip - m_nGridTop);
    if (m_pOptions && m_pOptions->IsScoresPanelAtBottom()) {
        const int frameHeight = std::max(0, gridHeight - panel);
        m_pFrame->setGeometry(0, m_nGridTop, w, frameHeight);
        m_pScores->setGeometry(0, m_nGridTop + frameHeight, w, panel);
    } else {
        m_pFrame->setGeometry(0, m_nGridTop, std::max(0, w - panel), gridHeight);
        m_pScores->setGeometry(w - panel, m_nGridTop, panel, gridHeight);
    }
    m_pListCtrl->setGeometry(m_pFrame->contentsRect());
    m_pSearch->setGeometry(m_pSearch->x(), m_pSearch->y(), std::max(10, w - m_nMargin - m_pSearch->x()),
                           m_pSearch->height());
    int x = w / 2 - 200;
    for (QWidget* button : {static_cast<QWidget*>(m_pOK), static_cast<QWidget*>(m_pUndo),
                            static_cast<QWidget*>(m_pApply), static_cast<QWidget*>(m_pCancel),
                            static_cast<QWidget*>(m_pSave)}) {
        button->setGeometry(x, h - m_nBottomStrip + 3, BUTTON_WIDTH, BUTTON_HEIGHT);
        x += 80;
    }
    m_pStatus->setGeometry(0, h - STATUS_HEIGHT, w, STATUS_HEIGHT);
}

void CSeqEditorDialog::resizeEvent(QResizeEvent* event) {
    CBaseSeqDialog::resizeEvent(event);
    Layout();
}

void CSeqEditorDialog::showEvent(QShowEvent* event) {
    CBaseSeqDialog::showEvent(event);
    UpdateButtons(true);
    UpdateModeButtons();
    const QRect area = parentWidget() ? parentWidget()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    m_pOK->setFocus();
    raise();
    activateWindow();
}

void CSeqEditorDialog::hideEvent(QHideEvent* event) {
    CBaseSeqDialog::hideEvent(event);
    UpdateButtons(true);
    UpdateModeButtons();
}

// ---- binding ----

int CSeqEditorDialog::SetAlignmentStore(CAlignmentStore* store) {
    if (GetGrid()->IsModified()) {
        if (m_pHost && m_pHost->IsProgramEnding()) {
            // Nothing outlives the program but files, so applying is no way out here; Cancel, and a
            // save that did not happen, keep the program running with the edits.
            const auto answer = PanelMessage(m_pHost, this, QMessageBox::Question, "Sequence editor",
                                             "The edited alignment has changes that were not applied.\n"
                                             "Save it to a file before the program ends?",
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                             QMessageBox::Yes);
            if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !OnSave()))
                return -1;
        } else {
            // The working copy goes with the binding: the user may keep the edits in a file first.
            const auto answer = PanelMessage(m_pHost, this, QMessageBox::Question, "Sequence editor",
                                             "The edited alignment has changes that were not applied.\n"
                                             "Save it to a file before it is replaced?",
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            if (answer == QMessageBox::Yes)
                OnSave();
        }
    }
    return Bind(store);
}

int CSeqEditorDialog::Bind(CAlignmentStore* store) {
    CSeqEditorCtrl* grid = GetGrid();
    m_pHostStore = store;
    const int result = grid->SetAlignmentStore(store);
    m_pOptions->SetWorkingStore(grid->GetWorkingStore());
    UpdateButtons(true);
    UpdateScores();
    repaint();
    return result;
}

void CSeqEditorDialog::OnRowsFilled() {
    m_pOptions->SetWorkingStore(GetGrid()->GetWorkingStore());
    UpdateButtons(false);
}

// ---- buttons and status ----

void CSeqEditorDialog::UpdateButtons(bool) {
    if (!m_bBuilt)
        return;
    const bool rows = m_pListCtrl->HasVisibleRows();
    const bool pending = GetGrid()->IsModified();
    GetToolbarButton(ID_SELECT_ALL)->SetEnabled(rows && !m_pListCtrl->AllUserSelected());
    GetToolbarButton(ID_DESELECT_ALL)->SetEnabled(rows && m_pListCtrl->HasUserSelection());
    m_pOK->setEnabled(pending);
    m_pApply->setEnabled(pending);
    for (int id : {ID_NORMAL, ID_OR, ID_XOR, ID_RECTANGLE, ID_LINES, ID_COLUMNS, ID_HEADERS})
        GetToolbarButton(id)->SetEnabled(rows);
    for (int id : std::initializer_list<int>{ID_OPTIONS, ID_HIDE_SHOW, ID_HELP, ID_REMOVE_GAPPED_COLUMNS,
                                             ID_REMOVE_SELECTED_GAPS, ID_CALCULATE})
        GetToolbarButton(id)->SetEnabled(true);
    m_pUndo->setEnabled(rows && pending);
    UpdateModeButtons();
    // The scores follow the alignment on screen.
    if (m_bScoresShown)
        UpdateScores();
}

void CSeqEditorDialog::UpdateModeButtons() {
    if (!m_bBuilt)
        return;
    CheckSharedModeButtons();
    GetToolbarButton(ID_CALCULATE)->SetCheck(m_bScoresShown ? 1 : 0);
}

void CSeqEditorDialog::SetStatusText(const char* text) {
    if (text && m_pStatus)
        m_pStatus->setText(QString::fromLatin1(text));
}

bool CSeqEditorDialog::OnNotify(QWidget* from, int id, int code) {
    if (code == NOTIFY_CODE_HOVER && id >= ID_NORMAL && id <= ID_CALCULATE) {
        auto* button = dynamic_cast<seqpanel::CFlatButton*>(from);
        m_pStatus->setText(button ? QString::fromStdString(button->GetDescription()) : QString());
        return true;
    }
    return CBaseSeqDialog::OnNotify(from, id, code);
}

bool CSeqEditorDialog::OnCommand(int id) {
    switch (id) {
    case ID_APPLY: OnApply(); return true;
    case ID_UNDO: OnUndo(); return true;
    case ID_SAVE: OnSave(); return true;
    default: return CBaseSeqDialog::OnCommand(id);
    }
}

// ---- scores ----

void CSeqEditorDialog::UpdateScores() {
    const CAlignmentStore* store = GetGrid()->GetWorkingStore();
    if (!store)
        return;
    QString text = QString::fromStdString(FormatEditorScores(*store, m_pOptions->GetVisibleScoresMask()));
    // The panel breaks lines at the line feeds.
    text.remove(QLatin1Char('\r'));
    if (m_pScores->toPlainText() != text)
        m_pScores->setPlainText(text);
}

void CSeqEditorDialog::ShowScores(bool show) {
    m_bScoresShown = show;
    m_pScores->setVisible(show);
    Layout();
    repaint();
}

void CSeqEditorDialog::RefreshWindow() {
    UpdateScores();
    Layout();
    UpdateButtons(false);
    CBaseSeqDialog::RefreshWindow();
}

void CSeqEditorDialog::SelectSequenceText(const char* text) {
    m_pListCtrl->SelectSequenceText(text);
    UpdateButtons(false);
}

// ---- commands ----

bool CSeqEditorDialog::ConfirmAllRows(const char* operation) {
    CAlignmentStore* store = GetGrid()->GetWorkingStore();
    if (!store || !GetGrid()->HasRowsNotShown())
        return true;
    const QString text = QString("The alignment holds %1 sequences and the editor shows the first two.\n"
                                 "%2 changes all %1 of them.\nContinue?")
                             .arg(store->GetRowsNum())
                             .arg(operation);
    return PanelMessage(m_pHost, this, QMessageBox::Question, "Sequence editor", text,
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void CSeqEditorDialog::OnToolbarCommand(int id) {
    seqpanel::CFlatButton* button = GetToolbarButton(id);
    if (!button || !button->isEnabled())
        return;
    if (OnSharedToolbarCommand(id))
        return;
    switch (id) {
    case ID_OPTIONS: m_pOptions->show(); break;
    case ID_HELP:
        PanelMessage(m_pHost, this, QMessageBox::NoIcon, "Help", HELP_TEXT);
        break;
    case ID_REMOVE_GAPPED_COLUMNS:
        if (ConfirmAllRows("Remove gapped columns")) {
            GetGrid()->RemoveGappedColumns();
            UpdateButtons(false);
        }
        break;
    case ID_REMOVE_SELECTED_GAPS:
        if (ConfirmAllRows("Remove selected gaps")) {
            GetGrid()->RemoveSelectedGaps();
            UpdateButtons(false);
        }
        break;
    case ID_CALCULATE:
        if (m_bScoresShown) {
            ShowScores(false);
        } else {
            ShowScores(true);
            UpdateScores();
        }
        UpdateModeButtons();
        break;
    default:
        break;
    }
}

bool CSeqEditorDialog::ApplyToHost() {
    if (GetGrid()->ApplyEdits())
        return true;
    PanelMessage(m_pHost, this, QMessageBox::Information, "Information", "Internal Error");
    return false;
}

void CSeqEditorDialog::OnApply() {
    ApplyToHost();
    m_pListCtrl->InvalidateCells(true);
    UpdateButtons(true);
    UpdateScores();
    if (m_pHost)
        m_pHost->OnSceneChanged(this);
}

void CSeqEditorDialog::OnUndo() {
    GetGrid()->Undo();
    UpdateButtons(true);
    UpdateScores();
}

void CSeqEditorDialog::OnOK() {
    // What is on screen is what the application gets.
    if (GetGrid()->IsModified()) {
        ApplyToHost();
        if (m_pHost) {
            m_pHost->OnDisplayPropertiesChanged();
            m_pHost->OnSceneChanged(this);
        }
    }
    m_pUndo->setEnabled(false);
    UpdateScores();
    CBaseSeqDialog::OnOK();
}

void CSeqEditorDialog::OnCancel() {
    // Marks of other rows go; the edits stay in the working copy for the next showing.
    m_pListCtrl->DeselectAll();
    CBaseDialog::OnCancel();
}

bool CSeqEditorDialog::OnSave() {
    CAlignmentStore* store = GetGrid()->GetWorkingStore();
    if (!store || store->GetRowsNum() == 0) {
        PanelMessage(m_pHost, this, QMessageBox::NoIcon, "Error:", "Can't save alignment");
        return false;
    }
    QString chosenFilter;
    const QString path = PanelChooseSaveFile(m_pHost, this, "Save", AlignmentSaveFilters(), &chosenFilter);
    if (path.isEmpty())
        return false;
    // The name's bytes as every writer of the program takes them, also where they are not UTF-8.
    const std::string file = EncodeNativePath(path).toStdString();
    const std::string format = AlignmentSaveFormat(file, chosenFilter.toStdString());
    if (format.empty()) {
        PanelMessage(m_pHost, this, QMessageBox::Warning, "Error:",
                     "Can't write format\nChoose one of the file types, or give the file one of their extensions.");
        return false;
    }
    struct stat info;
    if (::stat(file.c_str(), &info) == 0 &&
        PanelMessage(m_pHost, this, QMessageBox::Question, "Save",
                     QString("%1 already exists.\nDo you want to replace it?").arg(path),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    std::string error;
    if (CAlignmentFile::Write(format.c_str(), file.c_str(), *store, &error))
        return true;
    PanelMessage(m_pHost, this, QMessageBox::Warning, "Error:",
                 QString("Can't save alignment\n%1").arg(QString::fromLocal8Bit(error.c_str())));
    return false;
}
