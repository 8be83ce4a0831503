// Ending the program or replacing the scene with edits in the sequence editor that were not applied:
// File > Exit and the main window's close box ask whether to save the edited alignment to a file before
// the program ends, File > Open and Edit alignment before it is replaced; Yes saves what the editor
// shows, No lets the edits go, Cancel (or a save that did not happen) keeps the program running, or the
// scene as it was, with the edits, and without edits nothing is asked; edits a save holds are kept in
// its file and asked about no more. The program ends with its main window, also while the editor is
// open. On 1a0q's light and heavy chains aligned by clustalo.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/forms/EditAlignmentDialog.h"
#include "shell/Commands.h"
#include "model/formats/AlignmentFile.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"
#include "tests/shell/program_app_fixture.h"
#include "tests/app/recorded_messages.h"
#include "tests/model/test_pdb_files.h"
#include "tests/seqpanel/editor_fixtures.h"
#include "tests/seqpanel/grid_cells.h"

using namespace ZentrioCommands;

namespace {

class ProgramExit : public ProgramAppTest {
protected:
    void SetUp() override {
        ProgramAppTest::SetUp();
        m_entry = m_dir.filePath("1a0q.pdb").toStdString();
        WriteFile(m_entry, pdbtest::ReadTestFile("1a0q.pdb.gz"));
    }
    // A started program whose sequence editor (returned) holds 1a0q's alignment against chain H, shown;
    // with edited, three gaps opened in chain H at column 10 (a Ctrl-drag) and not applied. Its save
    // chooser, not asked yet, names kept.fasta (not there yet), or nothing while m_chooserCancels.
    QWidget* StartEditing(bool edited) {
        m_app.reset();  // one program at a time: it owns the registries of readers and schemes
        CProteinApp& app = Start();
        app.m_runDialog = [this](CBaseDialog* dialog) {
            dialog->OnInitDialog();
            if (auto* form = dynamic_cast<CEditAlignmentDialog*>(dialog)) {
                form->GetPDBFileEdit()->setText(QString::fromStdString(m_entry));
                form->GetChainEdit()->setText("H");
                form->GetAlignmentFileEdit()->setText(FabAlignmentPath());
                form->GetFormatList()->setCurrentText("CLUSTAL");
                form->GetProcessButton()->click();
            }
            return dialog->result();
        };
        app.GetMainFrame()->GetAction(ID_FILE_EDIT_ALIGNMENT)->trigger();
        EXPECT_EQ(app.m_AlignmentStore.GetColsNum(), 224);
        app.GetMainFrame()->GetAction(ID_WINDOW_SEQUENCE_EDITOR)->trigger();
        QWidget* editor = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Sequence editor" && w->isVisible())
                editor = w;
        if (editor && edited) {
            editor->resize(900, 420);
            QApplication::processEvents();
            const CGridCells cells(editor->findChild<QWidget*>("sequenceGrid"), "1a0q_L", "1a0q_H");
            cells.Drag(1, 10, 13, Qt::ControlModifier);
        }
        m_chosen = 0;
        QFile::remove(m_dir.filePath("kept.fasta"));
        app.m_chooseSeqPanelSaveFile = [this](QWidget*, const QString&, const QString&, const QString&,
                                              QString* filter) {
            ++m_chosen;
            *filter = "fasta (*.fasta)";
            return m_chooserCancels ? QString() : m_dir.filePath("kept.fasta");
        };
        return editor;
    }
    // File > Open of another entry, which replaces the scene.
    void OpenAnotherFile() {
        m_app->m_nOpenMode = CProteinApp::OPEN_REPLACE;
        m_app->OpenDocumentFile(testdata::Pdb("1ubq.pdb").c_str());
    }
    // The one message: the editor's question about its edits, ending with the line given.
    static void ExpectTheQuestion(const std::vector<CMessage>& messages, const char* lastLine) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Sequence editor");
        EXPECT_EQ(messages[0].text, QString("The edited alignment has changes that were not applied.\n") + lastLine);
        EXPECT_EQ(messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    // Whether kept.fasta was written; it holds what the editor showed.
    bool EditsKeptInFile() {
        CAlignmentStore saved;
        if (!CAlignmentFile::Read("fasta", m_dir.filePath("kept.fasta").toLocal8Bit().constData(), saved))
            return false;
        EXPECT_EQ(RowText(saved, 1, 8, 6), "-E---L");
        return true;
    }

    std::string m_entry;
    int m_chosen = 0;  // how often the save-file chooser was asked
    bool m_chooserCancels = false;
};

} // namespace

TEST_F(ProgramExit, EditsNotAppliedAreOfferedForSavingFirst) {
    const struct {
        const char* how;
        std::function<void(CMainFrame*)> close;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {"File > Exit, Yes", [](CMainFrame* f) { f->GetAction(ID_APP_EXIT)->trigger(); }, QMessageBox::Yes},
        {"close box, Yes", [](CMainFrame* f) { f->close(); }, QMessageBox::Yes},
        {"File > Exit, No", [](CMainFrame* f) { f->GetAction(ID_APP_EXIT)->trigger(); }, QMessageBox::No},
        {"close box, No", [](CMainFrame* f) { f->close(); }, QMessageBox::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QWidget* editor = StartEditing(true);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->findChild<QPushButton*>("applyButton")->isEnabled());  // edits pending
        EXPECT_EQ(RowText(m_app->m_AlignmentStore, 1, 8, 6), "-ELVKP");  // not applied

        CAnswerMessages answers(c.answer);
        c.close(m_app->GetMainFrame());
        EXPECT_FALSE(m_app->GetMainFrame()->isVisible());
        ExpectTheQuestion(answers.m_messages, "Save it to a file before the program ends?");
        EXPECT_EQ(m_chosen, c.answer == QMessageBox::Yes ? 1 : 0);
        EXPECT_EQ(EditsKeptInFile(), c.answer == QMessageBox::Yes);
    }
}

TEST_F(ProgramExit, CancelOrASaveNotMadeKeepsTheProgramRunningWithTheEdits) {
    const struct {
        const char* how;
        std::function<void(CMainFrame*)> close;
        QMessageBox::StandardButton answer;
        bool chooserCancels;
    } cases[] = {
        {"File > Exit, Cancel", [](CMainFrame* f) { f->GetAction(ID_APP_EXIT)->trigger(); }, QMessageBox::Cancel, false},
        {"close box, Cancel", [](CMainFrame* f) { f->close(); }, QMessageBox::Cancel, false},
        {"File > Exit, Yes, no file chosen", [](CMainFrame* f) { f->GetAction(ID_APP_EXIT)->trigger(); },
         QMessageBox::Yes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QWidget* editor = StartEditing(true);
        ASSERT_NE(editor, nullptr);
        m_chooserCancels = c.chooserCancels;
        {
            CAnswerMessages answers(c.answer);
            c.close(m_app->GetMainFrame());
            EXPECT_EQ(answers.m_messages.size(), 1u);
        }
        EXPECT_TRUE(m_app->GetMainFrame()->isVisible());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(m_chosen, c.chooserCancels ? 1 : 0);
        EXPECT_FALSE(QFile::exists(m_dir.filePath("kept.fasta")));
        // The edits are still there to apply.
        auto* apply = editor->findChild<QPushButton*>("applyButton");
        ASSERT_TRUE(apply->isEnabled());
        apply->click();
        EXPECT_EQ(RowText(m_app->m_AlignmentStore, 1, 8, 6), "-E---L");
        // Then the program ends without a question.
        RecordedMessages().clear();
        m_app->GetMainFrame()->GetAction(ID_APP_EXIT)->trigger();
        EXPECT_FALSE(m_app->GetMainFrame()->isVisible());
        EXPECT_TRUE(RecordedMessages().empty());
        m_chooserCancels = false;
    }
}

// A new scene asks before it replaces the edited alignment: Yes keeps what the editor shows in a file
// and No lets the edits go, and the scene is replaced; Cancel, or a save that did not happen, calls
// the open off: the scene, its title, the recent files, the editor and its edits stay.
TEST_F(ProgramExit, ANewSceneAsksFirstAndCancelCallsItOff) {
    const struct {
        const char* how;
        bool editAgain;  // else File > Open of another entry
        QMessageBox::StandardButton answer;
        bool chooserCancels;
    } cases[] = {
        {"File > Open, Yes", false, QMessageBox::Yes, false},
        {"File > Open, No", false, QMessageBox::No, false},
        {"File > Open, Cancel", false, QMessageBox::Cancel, false},
        {"File > Open, Yes, no file chosen", false, QMessageBox::Yes, true},
        {"Edit alignment, Cancel", true, QMessageBox::Cancel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QWidget* editor = StartEditing(true);
        ASSERT_NE(editor, nullptr);
        m_chooserCancels = c.chooserCancels;
        const CNode* scene = m_app->GetMolecules()->Get(0);
        const std::string title = Title().toStdString();
        const std::string recent = m_app->GetRecentFiles().join('\n').toStdString();
        {
            CAnswerMessages answers(c.answer);
            if (c.editAgain)
                m_app->GetMainFrame()->GetAction(ID_FILE_EDIT_ALIGNMENT)->trigger();
            else
                OpenAnotherFile();
            ExpectTheQuestion(answers.m_messages, "Save it to a file before it is replaced?");
        }
        EXPECT_EQ(m_chosen, c.answer == QMessageBox::Yes ? 1 : 0);
        EXPECT_EQ(EditsKeptInFile(), c.answer == QMessageBox::Yes && !c.chooserCancels);
        auto* apply = editor->findChild<QPushButton*>("applyButton");
        if (c.answer == QMessageBox::Cancel || c.chooserCancels) {
            ASSERT_EQ(m_app->GetMolecules()->Size(), 1);
            EXPECT_EQ(m_app->GetMolecules()->Get(0), scene);
            EXPECT_EQ(Title().toStdString(), title);
            EXPECT_EQ(m_app->GetRecentFiles().join('\n').toStdString(), recent);
            EXPECT_TRUE(editor->isVisible());
            // The edits are still there to apply.
            EXPECT_TRUE(apply->isEnabled());
            apply->click();
            EXPECT_EQ(RowText(m_app->m_AlignmentStore, 1, 8, 6), "-E---L");
        } else {
            EXPECT_NE(m_app->GetMolecules()->Get(0), scene);
            EXPECT_TRUE(Title().contains("1ubq.pdb")) << Title().toStdString();
            EXPECT_FALSE(apply->isEnabled());  // the editor let go of the edits
        }
        m_chooserCancels = false;
    }
}

// Esc that closes the save chooser (or answers the question with Cancel) is released on whatever
// control of the editor has the focus then; that release is no Esc of the editor's own: the editor
// stays shown with its edits and the program keeps running (or the scene stays).
TEST_F(ProgramExit, TheReleaseOfAnEscThatClosedTheChooserOrTheQuestionLeavesTheEditorShown) {
    enum Asker { CLOSE_BOX, FILE_OPEN };  // what asks about the edits
    const struct {
        const char* how;
        Asker asker;
        QMessageBox::StandardButton answer;  // Yes: the chooser opens and Esc closes it
        const char* control;                 // the editor's control with the focus
    } cases[] = {
        {"Yes, Esc on the chooser; OK button", CLOSE_BOX, QMessageBox::Yes, "okButton"},
        {"Yes, Esc on the chooser; grid", CLOSE_BOX, QMessageBox::Yes, "sequenceGrid"},
        {"Yes, Esc on the chooser; search field", CLOSE_BOX, QMessageBox::Yes, "sequenceSearch"},
        {"Yes, Esc on the chooser; toolbar button", CLOSE_BOX, QMessageBox::Yes, "toolbarButton1002"},
        {"Esc on the question (Cancel); OK button", CLOSE_BOX, QMessageBox::Cancel, "okButton"},
        {"File > Open, Yes, Esc on the chooser; search field", FILE_OPEN, QMessageBox::Yes, "sequenceSearch"},
        {"File > Open, Esc on the question (Cancel); grid", FILE_OPEN, QMessageBox::Cancel, "sequenceGrid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QWidget* editor = StartEditing(true);
        ASSERT_NE(editor, nullptr);
        auto* control = editor->findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);
        control->setFocus();
        int rejected = 0;
        m_app->m_chooseSeqPanelSaveFile = [&](QWidget* parent, const QString& caption, const QString&,
                                              const QString& filters, QString*) {
            QFileDialog chooser(parent, caption, m_dir.path(), filters);
            chooser.setOption(QFileDialog::DontUseNativeDialog);
            chooser.open();
            QTest::keyPress(&chooser, Qt::Key_Escape);
            rejected += chooser.isHidden() && chooser.result() == QDialog::Rejected;
            return QString();
        };
        {
            CAnswerMessages answers(c.answer);
            if (c.asker == CLOSE_BOX)
                m_app->GetMainFrame()->close();
            else
                OpenAnotherFile();
            EXPECT_EQ(answers.m_messages.size(), 1u);
        }
        EXPECT_EQ(rejected, c.answer == QMessageBox::Yes ? 1 : 0);
        QTest::keyRelease(control, Qt::Key_Escape);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(m_app->GetMainFrame()->isVisible());
        EXPECT_TRUE(editor->findChild<QPushButton*>("applyButton")->isEnabled());  // the edits are kept
        // An Esc of the control's own still cancels the editor, at its release.
        QTest::keyPress(control, Qt::Key_Escape);
        EXPECT_TRUE(editor->isVisible());
        QTest::keyRelease(control, Qt::Key_Escape);
        EXPECT_FALSE(editor->isVisible());
        m_app->m_chooseSeqPanelSaveFile = nullptr;
    }
}

TEST_F(ProgramExit, NothingIsAskedWithoutEditsOrAfterApply) {
    for (bool applied : {false, true}) {
        SCOPED_TRACE(applied ? "applied" : "not edited");
        QWidget* editor = StartEditing(applied);
        ASSERT_NE(editor, nullptr);
        auto* apply = editor->findChild<QPushButton*>("applyButton");
        if (applied)
            apply->click();
        EXPECT_FALSE(apply->isEnabled());
        RecordedMessages().clear();
        m_app->GetMainFrame()->GetAction(ID_APP_EXIT)->trigger();
        EXPECT_FALSE(m_app->GetMainFrame()->isVisible());
        EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text.toStdString();
        EXPECT_EQ(m_chosen, 0);
    }
}

// The program ends with its main window even while the editor, a window of its own, is open.
// Edit alignment right after a Save of the edits asks nothing: the file holds them. An edit after the
// save is asked about again, and the question's Cancel keeps it.
TEST_F(ProgramExit, EditsASaveHoldsAreNotAskedAboutAgain) {
    QWidget* editor = StartEditing(true);
    ASSERT_NE(editor, nullptr);
    auto* apply = editor->findChild<QPushButton*>("applyButton");
    RecordedMessages().clear();
    editor->findChild<QPushButton*>("saveButton")->click();
    EXPECT_EQ(m_chosen, 1);
    EXPECT_TRUE(EditsKeptInFile());
    EXPECT_TRUE(apply->isEnabled());  // saved, not applied
    m_app->GetMainFrame()->GetAction(ID_FILE_EDIT_ALIGNMENT)->trigger();
    EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text.toStdString();
    EXPECT_FALSE(apply->isEnabled());  // the alignment read anew, the edits in kept.fasta

    const CGridCells cells(editor->findChild<QWidget*>("sequenceGrid"), "1a0q_L", "1a0q_H");
    cells.Drag(1, 10, 13, Qt::ControlModifier);
    editor->findChild<QPushButton*>("saveButton")->click();  // kept.fasta exists: the default No keeps it
    cells.Drag(1, 30, 32, Qt::ControlModifier);
    ASSERT_TRUE(apply->isEnabled());
    {
        CAnswerMessages cancel(QMessageBox::Cancel);
        m_app->GetMainFrame()->GetAction(ID_FILE_EDIT_ALIGNMENT)->trigger();
        ExpectTheQuestion(cancel.m_messages, "Save it to a file before it is replaced?");
    }
    EXPECT_TRUE(apply->isEnabled());
}

TEST_F(ProgramExit, FileExitEndsTheProgramWhileTheEditorIsOpen) {
    QWidget* editor = StartEditing(false);
    ASSERT_TRUE(editor && editor->isVisible());
    QTimer::singleShot(0, m_app.get(), [this] { m_app->GetMainFrame()->GetAction(ID_APP_EXIT)->trigger(); });
    // Only a guard against a program that would not end: the event loop is left with 1 then.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(30000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(m_app->GetMainFrame()->isVisible());
}
