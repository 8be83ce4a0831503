// The sequence editor in the whole program, on 4JSV's chains A and B aligned by clustalo: File > Edit
// alignment reads the alignment against chain B, Window > Sequence editor opens the editor, a Ctrl-drag opens
// gaps in chain B and Apply carries them to the application's store and the chain's residues, the
// new gaps are selected, removed and applied again, Save writes the alignment shown, and every box
// the library opens reaches the program's message sink (no test waits on it). Clearing the scene with
// edits not applied offers to save them. With ZENTRIO_SCREENSHOTS set to a folder, the editor's
// window and the main window are saved there as PNG.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/forms/EditAlignmentDialog.h"
#include "app/document/ProteinDoc.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/PropertyManager.h"
#include "model/Residue.h"
#include "model/formats/AlignmentFile.h"
#include "seqpanel/ISeqPanel.h"
#include "tests/app/recorded_messages.h"
#include "tests/EventBound.h"
#include "tests/seqpanel/editor_fixtures.h"
#include "tests/seqpanel/grid_cells.h"

namespace {
QWidget* FindWindow(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title && w->isVisible())
            return w;
    return nullptr;
}

void SaveScreenshot(QWidget* window, const char* name) {
    if (const char* dir = std::getenv("ZENTRIO_SCREENSHOTS"))
        window->grab().save(QString("%1/%2.png").arg(dir, name));
}

} // namespace

TEST(ProgramSequenceEditor, EditsFourJsvChainsAndHandsThemBack) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    QTemporaryDir dir;
    const QString entry = dir.filePath("4JSV.pdb");
    QProcess gunzip;
    gunzip.setStandardOutputFile(entry);
    gunzip.start("gzip", {"-dc", QString::fromStdString(testdata::Pdb("4JSV.pdb.gz"))});
    ASSERT_TRUE(gunzip.waitForFinished(60000));
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_sequence_editor");
    QSettings().clear();
    auto app = std::make_unique<CProteinApp>();
    app->SetConfigPath(dir.filePath("config.dat").toStdString());
    ASSERT_TRUE(app->InitInstance({"protein"}));
    QAction* command = app->GetMainFrame()->GetAction(ZentrioCommands::ID_WINDOW_SEQUENCE_EDITOR);
    EXPECT_FALSE(command->isEnabled());  // no alignment to edit yet

    // File > Edit alignment: the entry, chain B (matched against row 1) and the clustal file.
    app->m_runDialog = [&](CBaseDialog* dialog) {
        dialog->OnInitDialog();
        dialog->show();
        auto* form = dynamic_cast<CEditAlignmentDialog*>(dialog);
        EXPECT_NE(form, nullptr);
        if (form) {
            form->GetPDBFileEdit()->setText(entry);
            form->GetChainEdit()->setText("B");
            form->GetAlignmentFileEdit()->setText(MtorAlignmentPath());
            form->GetFormatList()->setCurrentText("CLUSTAL");
            form->GetProcessButton()->click();
        }
        dialog->hide();
        return dialog->result();
    };
    RecordedMessages().clear();
    app->GetMainFrame()->GetAction(ZentrioCommands::ID_FILE_EDIT_ALIGNMENT)->trigger();
    ASSERT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text.toStdString();
    ASSERT_EQ(app->GetMolecules()->Size(), 1);
    CMolecule* molecule = static_cast<CMolecule*>(app->GetMolecules()->Get(0));
    CChain* chainB = molecule->GetChain('B', 0);
    ASSERT_NE(chainB, nullptr);
    CAlignmentStore& store = app->m_AlignmentStore;
    ASSERT_EQ(store.GetColsNum(), 1058);

    // Window > Sequence editor.
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    QWidget* editor = FindWindow("Sequence editor");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, testwait::kEventBound));
    editor->resize(900, 420);
    QApplication::processEvents();
    auto* grid = editor->findChild<QWidget*>("sequenceGrid");
    auto* apply = editor->findChild<QPushButton*>("applyButton");
    auto* undo = editor->findChild<QPushButton*>("undoButton");
    ASSERT_TRUE(grid && apply && undo);
    EXPECT_FALSE(apply->isEnabled());
    const CGridCells cells(grid, "4JSV_A", "4JSV_B");

    // Hovering over chain B names its residue; Ctrl-drag opens three gaps in it at column 10.
    cells.Mouse(QEvent::MouseMove, cells.At(10, 1), Qt::NoModifier);
    EXPECT_EQ(editor->findChild<QLabel*>("statusLine")->text(),
              QString("Residue: %1 (Serial:%2)").arg(chainB->GetResidue(10)->m_name).arg(chainB->GetResidue(10)->m_number));
    cells.Drag(1, 10, 13, Qt::ControlModifier);
    ASSERT_TRUE(apply->isEnabled());
    EXPECT_EQ(store.GetColsNum(), 1058);  // nothing reaches the application before Apply
    SaveScreenshot(editor, "editor_gaps_opened");
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(store.GetColsNum(), 1061);
    EXPECT_EQ(RowText(store, 1, 8, 8), "YA---KAL");
    EXPECT_EQ(RowText(store, 0, 1058, 3), "---");  // chain A takes three columns of gaps at its end
    // The residue before the new gaps is flagged as an insertion in the structure.
    EXPECT_TRUE(chainB->GetResidue(9)->m_property->m_flags & CPropertyManager::ALIGNMENT_INSERT);
    EXPECT_FALSE(apply->isEnabled());
    QApplication::processEvents();
    SaveScreenshot(app->GetMainFrame(), "main_after_apply");

    // Shift-drag selects the three gaps, Remove selected gaps drops them, Apply hands it back.
    cells.Drag(1, 10, 12, Qt::ShiftModifier);
    SaveScreenshot(editor, "editor_gaps_selected");
    editor->findChild<QPushButton*>("toolbarButton1022")->click();
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(store.GetColsNum(), 1058);
    EXPECT_EQ(RowText(store, 1, 8, 8), "YAKALHYK");

    // Options: the ClustalX scheme colours the cells, a Blosum62 band runs under them, and the scores
    // panel lists every score.
    editor->findChild<QPushButton*>("toolbarButton1009")->click();
    QWidget* options = FindWindow("Options");
    ASSERT_NE(options, nullptr);
    options->findChild<QTabBar*>()->setCurrentIndex(2);
    const QList<QComboBox*> lists = options->findChildren<QComboBox*>();
    ASSERT_EQ(lists.size(), 2);
    lists[0]->setCurrentIndex(lists[0]->findText("ClustalX"));
    lists[1]->setCurrentIndex(lists[1]->findText("Blosum62Score"));
    ASSERT_GT(lists[1]->currentIndex(), -1);
    auto button = [&](const char* text) {
        for (QPushButton* b : options->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return static_cast<QPushButton*>(nullptr);
    };
    button("Add scheme")->click();
    options->findChild<QTabBar*>()->setCurrentIndex(3);
    button("Select all")->click();
    button("OK")->click();
    editor->findChild<QPushButton*>("toolbarButton1023")->click();
    QApplication::processEvents();
    auto* scores = editor->findChild<QPlainTextEdit*>("scoresPanel");
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->toPlainText().count('\n'), 15);
    EXPECT_TRUE(scores->toPlainText().startsWith("BLOSUM62:\t"));
    EXPECT_TRUE(apply->isEnabled());  // the schemes go to the application with Apply
    SaveScreenshot(editor, "editor_schemes_scores");
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(store.GetSecondaryColorSchemesCount(), 1);

    // Save writes the alignment shown.
    const QString saved = dir.filePath("edited.fasta");
    app->m_chooseSeqPanelSaveFile = [&](QWidget*, const QString&, const QString&, const QString&, QString* filter) {
        *filter = "fasta (*.fasta)";
        return saved;
    };
    cells.Drag(0, 20, 22, Qt::ControlModifier);
    editor->findChild<QPushButton*>("saveButton")->click();
    CAlignmentStore back;
    ASSERT_TRUE(CAlignmentFile::Read("fasta", saved.toLocal8Bit().constData(), back));
    EXPECT_EQ(RowText(back, 0, 18, 6), "EF--QK");

    // The library's boxes reach the program's sink: Help, then the offer to save at a new scene, made
    // for an edit that no save holds.
    RecordedMessages().clear();
    editor->findChild<QPushButton*>("toolbarButton1020")->click();
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].caption, "Help");
    cells.Drag(0, 30, 32, Qt::ControlModifier);
    const std::string firstSave = RowText(back, 0);
    QFile::remove(saved);
    app->ClearScene();
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_TRUE(RecordedMessages()[1].text.contains("not applied"));
    ASSERT_TRUE(CAlignmentFile::Read("fasta", saved.toLocal8Bit().constData(), back));  // answered Yes: kept
    EXPECT_EQ(RowText(back, 0, 18, 6), "EF--QK");
    EXPECT_NE(RowText(back, 0), firstSave);  // with the edit made after the first save
    EXPECT_FALSE(command->isEnabled());
    app.reset();
}
