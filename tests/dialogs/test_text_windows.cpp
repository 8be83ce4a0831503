// The PDB text window (search, molecule choice, Save), the Open NMR dialog's answers and the saved
// selections dialog, on real entries.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

#include "app/controls/NotifyButton.h"
#include "app/controls/NotifyCombo.h"
#include "app/controls/NotifyEdit.h"
#include "app/controls/NumericEdit.h"
#include "app/document/SavedSelectionHost.h"
#include "dialogs/OpenNMRDialog.h"
#include "dialogs/PDBDialog.h"
#include "dialogs/SavedSelectionsDialog.h"
#include "dialogs/TextSearch.h"
#include "model/SelectionList.h"
#include "tests/app/recorded_messages.h"
#include "tests/model/test_pdb_files.h"

TEST(TextSearch, FindsEveryOccurrenceIgnoringCaseAndWraps) {
    const QString text = "HEADER\nATOM 1\nHETATM\natom 2\n";
    CTextSearch search;
    EXPECT_EQ(search.FindNext(text, "atom"), 7);
    EXPECT_EQ(search.FindNext(text, "atom"), 21);
    EXPECT_EQ(search.FindNext(text, "atom"), -1);  // finished: the next one starts at the top
    EXPECT_EQ(search.FindNext(text, "atom"), 7);
    EXPECT_EQ(CTextSearch().FindNext("AAAB", "AAB"), 1);
    EXPECT_EQ(CTextSearch::Clean("at\r\nom"), "atom");
    EXPECT_EQ(search.FindNext(text, "\r\n"), -1);
}

TEST(PDBTextWindow, ShowsSearchesAndSavesTheEntryText) {
    auto molecules = pdbtest::Load(pdbtest::ReadTestFile("1ubq.pdb"));
    ASSERT_FALSE(molecules.empty());
    molecules[0]->SetID("1ubq");
    CVector_CNode scene;
    scene.Add(molecules[0].get());
    auto* window = new CPDBDialog;  // freed when closed
    window->SetMolecules(&scene);
    EXPECT_EQ(window->windowTitle(), "PDB data");
    EXPECT_EQ(window->GetCombo()->currentText(), "1ubq");
    const QString shown = window->GetTextEdit()->toPlainText();
    EXPECT_TRUE(shown.startsWith("HEADER")) << shown.left(40).toStdString();

    // Enter in the find field selects the next match, case ignored, the text keeps its case.
    window->GetFindEdit()->setText("atom      1  n");
    window->Search();
    QTextCursor cursor = window->GetTextEdit()->textCursor();
    EXPECT_EQ(cursor.selectedText(), "ATOM      1  N");
    RecordedMessages().clear();
    window->Search();  // only one such line
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, "Search finished. No ocurreces found");
    EXPECT_EQ(RecordedMessages()[0].caption, "Information");

    // Save writes the shown lines; a place that cannot be written is reported and nothing is lost.
    QTemporaryDir dir;
    const QString path = dir.filePath("copy.pdb");
    ASSERT_TRUE(window->SaveTo(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(saved.readAll()), shown + "\n");
    RecordedMessages().clear();
    EXPECT_FALSE(window->SaveTo(dir.filePath("no-such-dir/copy.pdb")));
    EXPECT_EQ(RecordedMessages().size(), 1u);

    // A molecule without text (one no file gave) shows none, rather than the text shown before it,
    // which Save would then write as its own.
    CMolecule bare;
    bare.SetID("bare");
    scene.Add(&bare);
    window->SetMolecules(&scene);
    window->ShowMolecule(1);
    EXPECT_EQ(window->GetCombo()->currentText(), "bare");
    EXPECT_TRUE(window->GetTextEdit()->toPlainText().isEmpty());
    window->ShowMolecule(0);
    EXPECT_EQ(window->GetTextEdit()->toPlainText(), shown);

    // Narrower than 165 pixels: widened to 200.
    window->show();
    window->resize(100, 300);
    EXPECT_EQ(window->width(), 200);
    QPointer<CPDBDialog> guard(window);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(OpenNMRDialog, AnswersOfTheLastOkSurviveACancel) {
    COpenNMRDialog dialog(nullptr);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.GetLoadAllRadio()->isChecked());
    EXPECT_FALSE(dialog.GetNumberField()->isEnabled());
    EXPECT_EQ(dialog.GetStructureNumber(), 1);
    EXPECT_TRUE(dialog.GetFileName().isEmpty());

    // Choose structure 3 of a file and OK.
    dialog.GetStructureRadio()->click();
    EXPECT_FALSE(dialog.GetLoadAll());
    EXPECT_TRUE(dialog.GetNumberField()->isEnabled());
    dialog.GetNumberField()->SetIntValue(3);
    dialog.m_chooseFile = [](QWidget*) { return QString("/data/1d3z.pdb"); };
    for (CNotifyButton* b : dialog.findChildren<CNotifyButton*>())
        if (b->text() == "Browse...")
            b->click();
    EXPECT_EQ(dialog.GetFileName(), "/data/1d3z.pdb");
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), IDOK);

    // A second run changes everything and cancels: the next run shows the answers of the OK.
    dialog.OnInitDialog();
    dialog.GetLoadAllRadio()->click();
    dialog.GetPathEdit()->setText("/elsewhere.pdb");
    dialog.m_chooseFile = [](QWidget*) { return QString(); };  // a cancelled chooser keeps the path
    for (CNotifyButton* b : dialog.findChildren<CNotifyButton*>())
        if (b->text() == "Browse...")
            b->click();
    EXPECT_EQ(dialog.GetFileName(), "/elsewhere.pdb");
    dialog.OnCancel();
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.GetLoadAll());
    EXPECT_EQ(dialog.GetStructureNumber(), 3);
    EXPECT_EQ(dialog.GetFileName(), "/data/1d3z.pdb");
    // A structure number of 0 is not kept.
    dialog.GetNumberField()->GetEdit()->setText("0");
    EXPECT_GE(dialog.GetStructureNumber(), 1);
}

TEST(SavedSelectionsDialog, SetAndAddPassTheChosenName) {
    struct Host : CSavedSelectionHost {
        std::vector<std::string> calls;
        void SetSelection(const char* id) override { calls.push_back(std::string("set ") + id); }
        void AddSelection(const char* id) override { calls.push_back(std::string("add ") + id); }
    } host;
    CSavedSelectionsDialog dialog(&host, nullptr);
    dialog.FillCombo();
    dialog.GetSetButton()->click();  // nothing stored: nothing happens
    EXPECT_TRUE(host.calls.empty());
    CVector_CSelectionList lists;
    CSelectionList first("helix"), second("site");
    lists.Add(&first);
    lists.Add(&second);
    dialog.SetSelections(&lists);
    lists.RemoveAllElements();
    dialog.FillCombo();
    EXPECT_EQ(dialog.GetCombo()->count(), 2);
    dialog.GetCombo()->setCurrentIndex(1);
    dialog.GetSetButton()->click();
    dialog.GetAddButton()->click();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"set site", "add site"}));
    dialog.ClearSelections();
    dialog.FillCombo();
    EXPECT_EQ(dialog.GetCombo()->count(), 0);
}
