// The sequence editor window: toolbar, search, grid, scores panel, buttons, status line, commands,
// binding, Apply, Undo and Save.
#include "seqpanel/SeqEditorDialog.h"

#include <QFrame>
#include <QPlainTextEdit>

#include "app/document/SeqPanelHost.h"
#include "app/files/FileReplace.h"
#include "app/files/NativePath.h"
#include "basekit/AskedReplacement.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentFile.h"
#include "seqpanel/AlignmentSaveFormat.h"
#include "seqpanel/AlignmentSaveOver.h"
#include "seqpanel/EditorScores.h"
#include "seqpanel/PanelPrompts.h"
#include "seqpanel/SVEditorOptionsDialog.h"
#include "seqpanel/SVHiddenVisibleDialog.h"
#include "seqpanel/SeqEditorCtrl.h"
#include "seqpanel/SeqFlatButton.h"
#include "seqpanel/SeqIcons.h"
#include "seqpanel/SeqNotifyButton.h"

namespace {
// A table, so that the two columns line up in any font (tab stops fall where the font puts them).
constexpr const char* HELP_TEXT =
    "<table cellspacing=\"0\" cellpadding=\"1\">"
    "<tr><td colspan=\"2\">Gaps operations:</td></tr>"
    "<tr><td style=\"padding-left:12px\">Shift+drag</td><td style=\"padding-left:24px\">= selection</td></tr>"
    "<tr><td style=\"padding-left:12px\">Drag selected gaps</td><td style=\"padding-left:24px\">= move</td></tr>"
    "<tr><td colspan=\"2\">Non-gap operations:</td></tr>"
    "<tr><td style=\"padding-left:12px\">Drag</td><td style=\"padding-left:24px\">= selection</td></tr>"
    "<tr><td style=\"padding-left:12px\">Ctrl+drag</td>"
    "<td style=\"padding-left:24px\">= fragment/defragment sequence</td></tr>"
    "</table>";
} // namespace

CSeqEditorDialog::CSeqEditorDialog(CSeqPanelHost* host, QWidget* parent)
    : CBaseSeqDialog(host, parent, "Sequence editor") {
    OnInitDialog();
}

CSeqEditorDialog::~CSeqEditorDialog() = default;

CSeqEditorCtrl* CSeqEditorDialog::GetGrid() const { return static_cast<CSeqEditorCtrl*>(m_pListCtrl); }

CSVEditorOptionsDialog* CSeqEditorDialog::GetOptionsDialog() const {
    return static_cast<CSVEditorOptionsDialog*>(m_pOptions);
}

bool CSeqEditorDialog::OnInitDialog() {
    m_bBuilt = false;
    // After the buttons both windows have, the editor's own.
    BuildToolbar({{ID_HELP, 2020, 0, "Help", true},
                  {ID_REMOVE_GAPPED_COLUMNS, 2022, 0, "Remove gapped columns", true},
                  {ID_REMOVE_SELECTED_GAPS, 2024, 0, "Remove selected gaps", true},
                  {ID_CALCULATE, 2023, 0, "Calculate", true}});
    m_pOK = AddPushButton("OK", "okButton", IDOK, [this] { OnOK(); });
    m_pUndo = AddPushButton("Undo", "undoButton", ID_UNDO, [this] { OnUndo(); });
    m_pApply = AddPushButton("Apply", "applyButton", ID_APPLY, [this] { OnApply(); });
    m_pCancel = AddPushButton("Cancel", "cancelButton", IDCANCEL, [this] { OnCancel(); });
    m_pSave = AddPushButton("Save...", "saveButton", ID_SAVE, [this] { OnSave(); });
    BuildSearchStatusAndFrame();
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
    FinishBuilding();

    auto* options = new CSVEditorOptionsDialog(this, grid->GetSettings());
    m_pOptions = options;
    options->setObjectName("editorOptions");
    for (int k = 0; k < EDITOR_SCORE_COUNT; ++k)
        options->AddScoreName(EditorScoreName(k));
    m_pVisibility = new SVHiddenVisibleDialog(this);
    // Windows holding the rows or the working copy let go of them before the grid replaces its rows.
    connect(grid, &CBaseListCtrl::rowsReplaced, this, [this] {
        m_pVisibility->DetachRows();
        GetOptionsDialog()->SetWorkingStore(nullptr);
    });

    m_pOK->setFocus();
    setWindowIcon(SeqIcon(128));
    return true;
}

void CSeqEditorDialog::Layout() {
    if (!m_bBuilt)
        return;
    const int w = width();
    const int panel = m_bScoresShown ? SCORES_PANEL_SIZE : 0;
    const int gridHeight = std::max(0, GridBottom() - GridTop());
    if (m_pOptions && GetOptionsDialog()->IsScoresPanelAtBottom()) {
        const int frameHeight = std::max(0, gridHeight - panel);
        m_pFrame->setGeometry(0, GridTop(), w, frameHeight);
        m_pScores->setGeometry(0, GridTop() + frameHeight, w, panel);
    } else {
        m_pFrame->setGeometry(0, GridTop(), std::max(0, w - panel), gridHeight);
        m_pScores->setGeometry(w - panel, GridTop(), panel, gridHeight);
    }
    LayoutControls();
}

// ---- binding ----

int CSeqEditorDialog::SetAlignmentStore(CAlignmentStore* store) {
    if (GetGrid()->HasUnsavedChanges()) {
        // The working copy goes with the binding: the user may keep the edits in a file first, or keep
        // them here, and the host then calls off what would drop them (a new scene, the program's end).
        // A save chosen with Yes that was not made keeps them too. Edits a save already holds are
        // kept in that file: nothing is asked for them.
        const bool ending = m_pHost && m_pHost->IsProgramEnding();
        const auto answer = PanelMessage(m_pHost, this, QMessageBox::Question, "Sequence editor",
                                         QString("The edited alignment has changes that were not applied.\n"
                                                 "Save it to a file before %1?")
                                             .arg(ending ? "the program ends" : "it is replaced"),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         QMessageBox::Yes);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !OnSave()))
            return -1;
    }
    return Bind(store);
}

int CSeqEditorDialog::Bind(CAlignmentStore* store) {
    CSeqEditorCtrl* grid = GetGrid();
    m_pHostStore = store;
    const int result = grid->SetAlignmentStore(store);
    GetOptionsDialog()->SetWorkingStore(grid->GetWorkingStore());
    UpdateButtons(true);
    UpdateScores();
    repaint();
    return result;
}

void CSeqEditorDialog::OnRowsFilled() {
    GetOptionsDialog()->SetWorkingStore(GetGrid()->GetWorkingStore());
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
    QString text = QString::fromStdString(FormatEditorScores(*store, GetOptionsDialog()->GetVisibleScoresMask()));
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

// ---- commands ----

bool CSeqEditorDialog::ConfirmAllRows(int command) {
    CAlignmentStore* store = GetGrid()->GetWorkingStore();
    if (!store || !GetGrid()->HasRowsNotShown())
        return true;
    const int rows = store->GetRowsNum();
    // A column is removed only where every sequence, shown or not, has a gap. Gaps are selected in the
    // sequences shown only: the others keep every cell, and so no longer line up with them as before.
    const QString change =
        command == ID_REMOVE_GAPPED_COLUMNS
            ? QString("Remove gapped columns changes all %1 of them.").arg(rows)
            : QString("Remove selected gaps changes only the two sequences shown: each removed gap moves the "
                      "residues after it one column left, while the %1 sequences not shown keep theirs.")
                  .arg(rows - 2);
    const QString text = QString("The alignment holds %1 sequences and the editor shows the first two.\n%2\nContinue?")
                             .arg(rows)
                             .arg(change);
    return PanelMessage(m_pHost, this, QMessageBox::Question, "Sequence editor", text,
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void CSeqEditorDialog::OnOwnToolbarCommand(int id) {
    switch (id) {
    case ID_HELP:
        PanelMessage(m_pHost, this, QMessageBox::NoIcon, "Help", HELP_TEXT);
        break;
    case ID_REMOVE_GAPPED_COLUMNS:
        if (ConfirmAllRows(id)) {
            GetGrid()->RemoveGappedColumns();
            UpdateButtons(false);
        }
        break;
    case ID_REMOVE_SELECTED_GAPS:
        if (ConfirmAllRows(id)) {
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
    // The chooser starts in the folder of the file the alignment was read from, on the file type of its
    // last save, or the one it was read in: a save over that file keeps the format.
    QString chosenFilter = QString::fromStdString(AlignmentSaveFilter(AlignmentSaveStartFormat(*store)));
    const QString folder = DecodeNativePath(QByteArray::fromStdString(AlignmentSaveFolder(*store)));
    const QString path = PanelChooseSaveFile(m_pHost, this, "Save", folder, AlignmentSaveFilters(), &chosenFilter);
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
    SAskedReplacement save;
    save.ask = [&] {
        // Over a file the alignment stands for, the question names what the save would change of it
        // beyond the rows (its format, lines the writer does not give back), when it changes any.
        SAlignmentSaveOver saveOver;
        const std::string change = DescribeSaveOver(*store, file, format, &saveOver) ? SaveOverQuestion(saveOver)
                                                                                     : std::string();
        const QString question = change.empty() ? ReplaceExistingFileQuestion(path)
                                                : DecodeNativePath(QByteArray::fromStdString(change));
        return PanelMessage(m_pHost, this, QMessageBox::Question, "Save", question, QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) == QMessageBox::Yes;
    };
    save.write = [&](const SFileState& expected, bool* changed) {
        std::string error;
        if (CAlignmentFile::Write(format.c_str(), file.c_str(), *store, &error, &expected, changed)) {
            GetGrid()->MarkWorkingStoreSaved();
            return true;
        }
        // The message names the file as the chooser gave it, also where its name is not UTF-8.
        if (!*changed)
            PanelMessage(m_pHost, this, QMessageBox::Warning, "Error:",
                         QString("Can't save alignment\n%1").arg(DecodeNativePath(QByteArray::fromStdString(error))));
        return false;
    };
    return ReplaceAfterAsking(file, save);
}
