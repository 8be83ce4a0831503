// The archive, server and alignment commands and the network settings as a user runs them in the
// program (offscreen, dialogs driven without a modal loop, message boxes recorded), against the
// local stand-ins.
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "program_fixture.h"
#include "app/forms/EditAlignmentDialog.h"
#include "app/forms/LoadDialog.h"
#include "app/forms/LoadFromPDBDialog.h"
#include "app/controls/NotifyEdit.h"
#include "app/document/Settings.h"
#include "app/tasks/WaitDialog.h"
#include "basekit/ProcessControl.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "dialogs/ChainSpecifierByCEDialog.h"
#include "dialogs/ChainSpecifierByVantorDialog.h"
#include "dialogs/NetworkSettingsDialog.h"
#include "model/align/Alignment.h"
#include "tests/app/file_helpers.h"
#include "tests/app/recorded_messages.h"
#include "tests/model/test_pdb_files.h"
#include "tests/seqpanel/editor_fixtures.h"
#include "tests/seqpanel/grid_cells.h"
#include "tests/TestData.h"

using namespace ZentrioCommands;

namespace {
std::string Ubq() { return testdata::Pdb("1ubq.pdb"); }
std::string Al1() { return testdata::Pdb("3al1.pdb"); }

class ProgramCommands : public CNetworkProgramTest {
protected:
    void SetUp() override {
        StartProgram("network_program", [this] { m_app.m_pszPelagorPath = PELAGOR_STANDIN; });
        if (HasFatalFailure())
            return;
        m_app.m_pszTmpDir = m_dir.path().toStdString() + "/";
    }
    void TearDown() override { unsetenv("PELAGOR_STANDIN_MODE"); }

    QString Title() const { return m_app.GetMainFrame()->windowTitle(); }
    int Molecules() const { return m_app.GetMolecules()->Size(); }
    QString LastMessage() const { return RecordedMessages().empty() ? QString() : RecordedMessages().back().text; }

    // File > Align 2 3D by CE with a PDB identifier and a chain for each of the two chains.
    void AlignByCE(const char* id1, const char* chain1, const char* id2, const char* chain2) {
        Run<CTwoChainsSpecifierByCEDialog>(ID_FILE_ALIGN_CE, [=](CTwoChainsSpecifierByCEDialog* d) {
            QTest::keyClicks(d->GetPanel(0)->GetChainEdit(), chain1);
            QTest::keyClicks(d->GetPanel(0)->GetPDBEdit(), id1);
            QTest::keyClicks(d->GetPanel(1)->GetChainEdit(), chain2);
            QTest::keyClicks(d->GetPanel(1)->GetPDBEdit(), id2);
            d->GetProcessButton()->click();
        });
    }
    // File > Marlind with a template identifier and a typed alignment.
    void Marlind(const char* id) {
        Run<CLoadDialog>(ID_FILE_MARLIND, [=](CLoadDialog* d) {
            d->GetPDBIdEdit()->setText(id);
            d->GetAlignmentText()->setPlainText(">a\nMQIF\n>b\nMKIF\n");
            d->GetProcessButton()->click();
        });
    }
    // File > Align 2 3D by pelagor of 1ubq chain A with the second file and chain.
    void AlignByPelagor(const std::string& file2, const char* chain2) {
        Run<CTwoChainsSpecifierByVantorDialog>(ID_FILE_ALIGN_PELAGOR, [=](CTwoChainsSpecifierByVantorDialog* d) {
            d->GetPanel(0)->GetFileEdit()->setText(QString::fromStdString(Ubq()));
            d->GetPanel(0)->GetChainEdit()->setText("A");
            d->GetPanel(1)->GetFileEdit()->setText(QString::fromStdString(file2));
            d->GetPanel(1)->GetChainEdit()->setText(chain2);
            d->GetProcessButton()->click();
        });
    }
    // While the next command runs, the wait dialog's Cancel is clicked as soon as happened() holds
    // (polled under the dialog); no more cancels when happened is empty.
    void CancelWhen(std::function<bool()> happened) {
        m_cancelPoll.reset();
        m_app.m_onBroadcast = nullptr;
        if (!happened)
            return;
        m_app.m_onBroadcast = [this, happened](const char* name) {
            if (std::string(name) != "WaitDialog" || m_cancelPoll)
                return;
            m_cancelPoll = std::make_unique<QTimer>();
            QObject::connect(m_cancelPoll.get(), &QTimer::timeout, [this, happened] {
                if (!happened())
                    return;
                m_cancelPoll->stop();
                m_app.GetWaitDialog()->GetCancelButton()->click();
            });
            m_cancelPoll->start(10);
        };
    }
    // Whether a run of the alignment program has made its marker file (the pelagor stand-in's slow
    // mode) in a run directory of the work directory.
    bool PelagorRunning() const {
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path().toStdString()))
            if (entry.is_directory() && std::filesystem::exists(entry.path() / "result.running"))
                return true;
        return false;
    }
    // The scene that a failed command must leave alone: 1a0q read by Edit alignment, its chain H
    // bound to the sequence editor with the alignment of 1a0q_LH.aln.
    void EditFab() {
        const std::string fab = m_dir.filePath("1a0q.pdb").toStdString();
        WriteFile(fab, pdbtest::ReadTestFile("1a0q.pdb.gz"));
        Run<CEditAlignmentDialog>(ID_FILE_EDIT_ALIGNMENT, [fab](CEditAlignmentDialog* d) {
            d->GetPDBFileEdit()->setText(QString::fromStdString(fab));
            d->GetChainEdit()->setText("H");
            d->GetAlignmentFileEdit()->setText(QString::fromStdString(testdata::Aln("1a0q_LH.aln")));
            d->GetFormatList()->setCurrentText("CLUSTAL");
            d->GetProcessButton()->click();
        });
    }

    std::unique_ptr<QTimer> m_cancelPoll;
};
}  // namespace

TEST_F(ProgramCommands, AreAlwaysEnabled) {
    for (int id : {ID_FILE_LOAD_FROM_PDB, ID_FILE_MARLIND, ID_FILE_ALIGN_CE, ID_FILE_ALIGN_PELAGOR,
                   ID_FILE_EDIT_ALIGNMENT, ID_SETTINGS_NETWORK}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(m_app.GetCommandUI(id).enabled);
        EXPECT_TRUE(m_app.GetMainFrame()->GetAction(id)->isEnabled());
    }
}

TEST_F(ProgramCommands, LoadFromPDBReplacesOrAddsAndKeepsItsFilesOnlyWhileTheSceneNeedsThem) {
    LoadFromPDB("1UBQ", false);
    ASSERT_EQ(Molecules(), 1) << LastMessage().toStdString();
    EXPECT_EQ(Title(), "1ubq - Quorvane Zentrio");
    LoadFromPDB("3al1", true);
    EXPECT_EQ(Molecules(), 2);
    const std::vector<std::string> kept = m_app.m_SceneFiles.GetKept();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(kept[0] + "pdb1ubq.ent"));

    // A bad identifier costs neither the scene nor a connection.
    LoadFromPDB("1a/c", false);
    EXPECT_EQ(LastMessage(), "Invalid PDB identifier");
    EXPECT_EQ(Molecules(), 2);

    // A replacing load lets go of the old scene's files and keeps its own.
    LoadFromPDB("133d", false);
    EXPECT_EQ(Molecules(), 1);
    for (const std::string& dir : kept) EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(m_app.m_SceneFiles.GetKept().size(), 1u);

    // Cancel in the dialog changes nothing.
    const size_t messages = RecordedMessages().size();
    Run<CLoadFromPDBDialog>(ID_FILE_LOAD_FROM_PDB, [](CLoadFromPDBDialog* d) { d->GetCancelButton()->click(); });
    EXPECT_EQ(RecordedMessages().size(), messages);
}

TEST_F(ProgramCommands, AFailedLoadFromPDBLeavesTheSceneAsItWasAndASuccessfulOneReplacesIt) {
    LoadFromPDB("1ubq", false);
    LoadFromPDB("133d", true);
    ASSERT_EQ(Molecules(), 2) << LastMessage().toStdString();
    const CNode* first = m_app.GetMolecules()->Get(0);
    const CNode* second = m_app.GetMolecules()->Get(1);
    const QString title = Title();
    EXPECT_EQ(title, "133d - Quorvane Zentrio");
    const std::vector<std::string> kept = m_app.m_SceneFiles.GetKept();
    ASSERT_EQ(kept.size(), 2u);
    auto runDirectories = [this] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path().toStdString()))
            count += entry.is_directory();
        return count;
    };

    // The stand-in has no such entry, or sends a damaged one: Add is unticked, yet nothing changes.
    const struct {
        const char* id;
        const char* message;
    } cases[] = {{"9zzz", "Cannot found data on PDB server"}, {"0bad", "Cannot unpack data from PDB server"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        RecordedMessages().clear();
        LoadFromPDB(c.id, false);
        EXPECT_TRUE(LastMessage().startsWith(c.message)) << LastMessage().toStdString();
        ASSERT_EQ(Molecules(), 2);
        EXPECT_EQ(m_app.GetMolecules()->Get(0), first);
        EXPECT_EQ(m_app.GetMolecules()->Get(1), second);
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(m_app.m_SceneFiles.GetKept(), kept);
        EXPECT_TRUE(std::filesystem::exists(kept[0] + "pdb1ubq.ent"));
        EXPECT_EQ(runDirectories(), 2);  // the failed run left nothing behind
    }

    LoadFromPDB("3al1", false);
    ASSERT_EQ(Molecules(), 1) << LastMessage().toStdString();
    EXPECT_EQ(Title(), "3al1 - Quorvane Zentrio");
    for (const std::string& dir : kept) EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(runDirectories(), 1);
}

TEST_F(ProgramCommands, CEAlignmentShowsBothChainsAlignedOrTheServersError) {
    AlignByCE("1ubq", "a", "3al1", "b");
    ASSERT_EQ(Molecules(), 2) << LastMessage().toStdString();
    ASSERT_EQ(m_app.GetAlignments()->Size(), 1);
    EXPECT_EQ(Title(), "CE Alignment 1UBQ_A vs. 3AL1_B - Quorvane Zentrio");
    EXPECT_TRUE(RecordedMessages().empty());

    // The server's error is shown, named as the CE request's; the alignment shown before stays.
    AlignByCE("err1", "", "3al1", "");
    EXPECT_EQ(LastMessage(), "The CE request failed:\n No such chain in 1XYZ");
    EXPECT_EQ(Molecules(), 2);
    EXPECT_EQ(m_app.GetAlignments()->Size(), 1);

    // The stored port is used: with a server that is not there the request fails with its reason.
    m_app.m_nPort = FreePort();
    AlignByCE("1ubq", "A", "3al1", "B");
    EXPECT_NE(LastMessage().indexOf("onnect"), -1) << LastMessage().toStdString();
}

// A request that fails leaves its form open with what was typed, and its message names the request:
// the user corrects what was wrong and sends it again, or cancels. The form closes once the request
// has brought its results.
TEST_F(ProgramCommands, AFailedRequestLeavesItsFormOpenWithWhatWasTyped) {
    // CE: the server knows no such chain; with the first entry corrected, the request brings the alignment.
    bool retried = false;
    Run<CTwoChainsSpecifierByCEDialog>(ID_FILE_ALIGN_CE, [&](CTwoChainsSpecifierByCEDialog* d) {
        QTest::keyClicks(d->GetPanel(0)->GetChainEdit(), "a");
        QTest::keyClicks(d->GetPanel(0)->GetPDBEdit(), "err1");
        QTest::keyClicks(d->GetPanel(1)->GetChainEdit(), "b");
        QTest::keyClicks(d->GetPanel(1)->GetPDBEdit(), "3al1");
        d->GetProcessButton()->click();
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(LastMessage(), "The CE request failed:\n No such chain in 1XYZ");
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->GetPanel(0)->GetChainEdit()->text(), "A");
        EXPECT_EQ(d->GetPanel(0)->GetPDBEdit()->text(), "ERR1");
        EXPECT_EQ(d->GetPanel(1)->GetChainEdit()->text(), "B");
        EXPECT_EQ(d->GetPanel(1)->GetPDBEdit()->text(), "3AL1");
        RecordedMessages().clear();
        d->GetPanel(0)->GetPDBEdit()->setText("1UBQ");
        d->GetProcessButton()->click();
        EXPECT_TRUE(RecordedMessages().empty()) << LastMessage().toStdString();
        EXPECT_FALSE(d->isVisible());
        retried = true;
    });
    ASSERT_TRUE(retried);
    ASSERT_EQ(Molecules(), 2) << LastMessage().toStdString();
    EXPECT_EQ(Title(), "CE Alignment 1UBQ_A vs. 3AL1_B - Quorvane Zentrio");

    // Marlind: no server is there; the form stays open with what was typed, and Cancel closes it.
    m_app.m_nPort = FreePort();
    const QString alignment = ">a\nMQIF\n>b\nMKIF\n";
    bool cancelled = false;
    Run<CLoadDialog>(ID_FILE_MARLIND, [&](CLoadDialog* d) {
        QTest::keyClicks(d->GetPDBIdEdit(), "1ubq");
        d->GetAlignmentText()->setPlainText(alignment);
        d->GetProcessButton()->click();
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_TRUE(LastMessage().startsWith("The Marlind request failed:\n")) << LastMessage().toStdString();
        EXPECT_NE(LastMessage().indexOf("onnect"), -1) << LastMessage().toStdString();
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->GetPDBIdEdit()->text(), "1ubq");
        EXPECT_EQ(d->GetAlignmentText()->toPlainText(), alignment);
        d->GetCancelButton()->click();
        EXPECT_FALSE(d->isVisible());
        cancelled = true;
    });
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(Molecules(), 2);
    EXPECT_EQ(Title(), "CE Alignment 1UBQ_A vs. 3AL1_B - Quorvane Zentrio");
}

TEST_F(ProgramCommands, MarlindRequestBringsTheModelledStructures) {
    Run<CLoadDialog>(ID_FILE_MARLIND, [](CLoadDialog* d) {
        EXPECT_EQ(d->GetTemperatureEdit()->text(), "2.0");
        EXPECT_EQ(d->GetStepsEdit()->text(), "100");
        QTest::keyClicks(d->GetPDBIdEdit(), "1ubq");
        d->GetAlignmentText()->setPlainText(">a\nMQIF\n>b\nMKIF\n");
        d->GetProcessButton()->click();
    });
    EXPECT_EQ(Molecules(), 2) << LastMessage().toStdString();
    EXPECT_EQ(Title(), "Structure modelled by MARLIND program - Quorvane Zentrio");
}

TEST_F(ProgramCommands, PelagorAlignmentLoadsItsResultsOrSaysWhatWentWrong) {
    AlignByPelagor(Al1(), "B");
    ASSERT_EQ(Molecules(), 2) << LastMessage().toStdString();
    ASSERT_EQ(m_app.GetAlignments()->Size(), 1);
    EXPECT_EQ(Title(), "pelagor alignment 1UBQ_A vs. 3AL1_B - Quorvane Zentrio");
    EXPECT_TRUE(RecordedMessages().empty());

    // A result without an alignment still shows both structures; a run that failed keeps the scene
    // of the run before it.
    const struct {
        const char* mode;
        const char* message;  // start of the message
        int molecules;
    } cases[] = {{"absent-chain", "The alignment program's result names no chains", 2},
                 {"malformed", "The alignment program's result names no chains", 2},
                 {"no-outputs", "Cannot open file: ", 2},
                 {"fail", "The structure alignment failed:", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        setenv("PELAGOR_STANDIN_MODE", c.mode, 1);
        RecordedMessages().clear();
        AlignByPelagor(Al1(), "B");
        EXPECT_TRUE(LastMessage().startsWith(c.message)) << LastMessage().toStdString();
        EXPECT_EQ(Molecules(), c.molecules);
        EXPECT_EQ(m_app.GetAlignments()->Size(), 0);
    }
    unsetenv("PELAGOR_STANDIN_MODE");
    m_app.m_pszPelagorPath = m_dir.filePath("no-such-program").toStdString();
    RecordedMessages().clear();
    AlignByPelagor(Al1(), "B");
    EXPECT_TRUE(LastMessage().startsWith("The structure alignment failed:\nCannot start")) << LastMessage().toStdString();
}

// A request or an alignment run that fails (no server, an error reply, no program or a failing one,
// a result with nothing in it, Cancel) changes neither the scene nor its title nor the sequence
// editor's alignment, and leaves no run folder in the work folder; one that brings its result replaces
// all of them.
TEST_F(ProgramCommands, AFailedRequestOrAlignmentLeavesSceneTitleAndEditorAsTheyWere) {
    EditFab();
    ASSERT_EQ(Molecules(), 1) << LastMessage().toStdString();
    ASSERT_TRUE(m_app.m_bAlignmentLoaded);
    const CNode* fab = m_app.GetMolecules()->Get(0);
    const QString title = Title();
    ASSERT_TRUE(title.startsWith(m_dir.filePath("1a0q.pdb"))) << title.toStdString();
    const CChain* bound = m_app.m_AlignmentStore.GetChain();
    ASSERT_NE(bound, nullptr);
    const int port = m_app.m_nPort;
    const std::string stalled = m_record.filePath("stalled").toStdString();
    const std::string work = m_dir.path().toStdString();
    const std::vector<std::string> workEntries = FolderEntries(work);

    const struct {
        const char* what;
        std::function<void()> run;
        const char* message;  // a part of the message
        const char* pelagorMode;
        bool unreachable;
        std::function<bool()> cancelWhen;
    } cases[] = {
        {"CE, no server", [&] { AlignByCE("1ubq", "A", "3al1", "B"); }, "onnect", nullptr, true, {}},
        {"CE, error reply", [&] { AlignByCE("err1", "A", "3al1", "B"); }, " No such chain in 1XYZ", nullptr, false, {}},
        {"CE, no structure in the result", [&] { AlignByCE("none", "A", "3al1", "B"); },
         "The result holds no structure to show.", nullptr, false, {}},
        {"CE, Cancel", [&] { AlignByCE("stal", "A", "3al1", "B"); }, "Request cancelled", nullptr, false,
         [&] { return std::filesystem::exists(stalled); }},
        {"Marlind, no server", [&] { Marlind("1ubq"); }, "onnect", nullptr, true, {}},
        {"Marlind, error reply", [&] { Marlind("err1"); }, " No such chain in 1XYZ", nullptr, false, {}},
        {"pelagor, failing", [&] { AlignByPelagor(Al1(), "B"); }, "The structure alignment failed:", "fail", false, {}},
        {"pelagor, no results", [&] { AlignByPelagor(Al1(), "B"); }, "result.file1 (No such file or directory)",
         "no-outputs", false, {}},
        {"pelagor, Cancel", [&] { AlignByPelagor(Al1(), "B"); }, "Alignment cancelled", "slow", false,
         [&] { return PelagorRunning(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedMessages().clear();
        m_app.m_nPort = c.unreachable ? FreePort() : port;
        if (c.pelagorMode)
            setenv("PELAGOR_STANDIN_MODE", c.pelagorMode, 1);
        CancelWhen(c.cancelWhen);
        c.run();
        CancelWhen({});
        unsetenv("PELAGOR_STANDIN_MODE");
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_TRUE(LastMessage().contains(c.message)) << LastMessage().toStdString();
        ASSERT_EQ(Molecules(), 1);
        EXPECT_EQ(m_app.GetMolecules()->Get(0), fab);
        EXPECT_EQ(m_app.GetAlignments()->Size(), 0);
        EXPECT_EQ(Title(), title);
        EXPECT_TRUE(m_app.m_bAlignmentLoaded);
        EXPECT_EQ(m_app.m_AlignmentStore.GetChain(), bound);
        EXPECT_EQ(m_app.m_AlignmentStore.GetColsNum(), 224);
        EXPECT_TRUE(::GetCommandUI(ID_WINDOW_SEQUENCE_EDITOR, m_app.GetCommandState()).enabled);
        EXPECT_EQ(FolderEntries(work), workEntries);
    }
    // A missing program too.
    m_app.m_nPort = port;
    const std::string program = m_app.m_pszPelagorPath;
    m_app.m_pszPelagorPath = m_dir.filePath("no-such-program").toStdString();
    RecordedMessages().clear();
    AlignByPelagor(Al1(), "B");
    EXPECT_TRUE(LastMessage().startsWith("The structure alignment failed:\nCannot start")) << LastMessage().toStdString();
    ASSERT_EQ(Molecules(), 1);
    EXPECT_EQ(m_app.GetMolecules()->Get(0), fab);
    EXPECT_EQ(Title(), title);
    EXPECT_TRUE(m_app.m_bAlignmentLoaded);
    EXPECT_EQ(FolderEntries(work), workEntries);
    m_app.m_pszPelagorPath = program;

    // Results that would replace edits the sequence editor has not applied ask first; Cancel calls
    // them off: the scene, its title, the editor's alignment and the edits stay, and a download the
    // scene did not take leaves no folder behind.
    m_app.GetMainFrame()->GetAction(ID_WINDOW_SEQUENCE_EDITOR)->trigger();
    QWidget* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Sequence editor" && w->isVisible())
            editor = w;
    ASSERT_NE(editor, nullptr);
    editor->resize(900, 420);
    QApplication::processEvents();
    CGridCells(editor->findChild<QWidget*>("sequenceGrid"), "1a0q_L", "1a0q_H").Drag(1, 10, 13, Qt::ControlModifier);
    auto* apply = editor->findChild<QPushButton*>("applyButton");
    ASSERT_TRUE(apply->isEnabled());
    const struct {
        const char* what;
        std::function<void()> run;
    } asking[] = {
        {"Load from PDB", [&] { LoadFromPDB("1ubq", false); }},
        {"CE", [&] { AlignByCE("1ubq", "A", "3al1", "B"); }},
        {"Marlind", [&] { Marlind("1ubq"); }},
        {"pelagor", [&] { AlignByPelagor(Al1(), "B"); }},
    };
    for (const auto& c : asking) {
        SCOPED_TRACE(c.what);
        {
            CAnswerMessages cancel(QMessageBox::Cancel);
            c.run();
            ASSERT_EQ(cancel.m_messages.size(), 1u);
            EXPECT_TRUE(cancel.m_messages[0].text.contains("not applied")) << cancel.m_messages[0].text.toStdString();
        }
        ASSERT_EQ(Molecules(), 1);
        EXPECT_EQ(m_app.GetMolecules()->Get(0), fab);
        EXPECT_EQ(m_app.GetAlignments()->Size(), 0);
        EXPECT_EQ(Title().toStdString(), title.toStdString());
        EXPECT_EQ(m_app.m_AlignmentStore.GetChain(), bound);
        EXPECT_TRUE(apply->isEnabled());
        EXPECT_EQ(FolderEntries(work), workEntries);
    }
    apply->click();  // applied, the edits no longer stand in the way of the commands below

    // Each command that brings its result replaces the scene and lets go of the editor's alignment.
    const struct {
        const char* what;
        std::function<void()> run;
        const char* title;
        int alignments;
    } successes[] = {
        {"CE", [&] { AlignByCE("1ubq", "A", "3al1", "B"); }, "CE Alignment 1UBQ_A vs. 3AL1_B - Quorvane Zentrio", 1},
        {"Marlind", [&] { Marlind("1ubq"); }, "Structure modelled by MARLIND program - Quorvane Zentrio", 0},
        {"pelagor", [&] { AlignByPelagor(Al1(), "B"); }, "pelagor alignment 1UBQ_A vs. 3AL1_B - Quorvane Zentrio", 1},
    };
    for (const auto& c : successes) {
        SCOPED_TRACE(c.what);
        RecordedMessages().clear();
        const CNode* before = m_app.GetMolecules()->Get(0);
        c.run();
        EXPECT_TRUE(RecordedMessages().empty()) << LastMessage().toStdString();
        ASSERT_EQ(Molecules(), 2);
        EXPECT_NE(m_app.GetMolecules()->Get(0), before);
        EXPECT_EQ(m_app.GetAlignments()->Size(), c.alignments);
        EXPECT_EQ(Title(), c.title);
        EXPECT_FALSE(m_app.m_bAlignmentLoaded);
        EXPECT_EQ(m_app.m_AlignmentStore.GetChain(), nullptr);
    }
}

// A Cancel that comes before the command's worker has started (here as its task is handed to the wait
// dialog) ends the command as a Cancel while it runs does: it is said, and the scene, its title and
// the work folder stay as they were.
TEST_F(ProgramCommands, ACancelBeforeTheWorkerStartsEndsTheCommand) {
    LoadFromPDB("1ubq", false);
    ASSERT_EQ(Molecules(), 1) << LastMessage().toStdString();
    const CNode* shown = m_app.GetMolecules()->Get(0);
    const QString title = Title();
    const std::string work = m_dir.path().toStdString();
    const std::vector<std::string> workEntries = FolderEntries(work);
    const struct {
        const char* what;
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {"Load from PDB", [&] { LoadFromPDB("3al1", false); }, "Loading cancelled"},
        {"CE", [&] { AlignByCE("1ubq", "A", "3al1", "B"); }, "Request cancelled"},
        {"Marlind", [&] { Marlind("1ubq"); }, "Request cancelled"},
        {"pelagor", [&] { AlignByPelagor(Al1(), "B"); }, "Alignment cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedMessages().clear();
        m_app.m_onBroadcast = [this](const char* name) {
            if (std::string(name) == "WaitDialog")
                m_app.GetWaitDialog()->GetProcess()->Stop();
        };
        c.run();
        m_app.m_onBroadcast = nullptr;
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(LastMessage().toStdString(), c.message);
        ASSERT_EQ(Molecules(), 1);
        EXPECT_EQ(m_app.GetMolecules()->Get(0), shown);
        EXPECT_EQ(Title().toStdString(), title.toStdString());
        EXPECT_EQ(FolderEntries(work), workEntries);
    }
}

// A cancelled Load from PDB stops its local loader too; the next Load from PDB in the same program
// starts afresh, its local loader with it, and loads.
TEST_F(ProgramCommands, ALoadFromPDBAfterACancelledOneLoads) {
    m_app.m_onBroadcast = [this](const char* name) {
        if (std::string(name) == "WaitDialog")
            m_app.GetWaitDialog()->GetProcess()->Stop();
    };
    LoadFromPDB("3al1", false);
    m_app.m_onBroadcast = nullptr;
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(LastMessage().toStdString(), "Loading cancelled");
    EXPECT_EQ(Molecules(), 0);

    RecordedMessages().clear();
    LoadFromPDB("1ubq", false);
    EXPECT_TRUE(RecordedMessages().empty()) << LastMessage().toStdString();
    ASSERT_EQ(Molecules(), 1);
    EXPECT_EQ(Title(), "1ubq - Quorvane Zentrio");
}

// A user file left in the CE form goes with the request; when "PDB:" is ticked and the file cannot
// be read, the request goes without it instead of being refused for a file the user did not choose.
TEST_F(ProgramCommands, AnUnreadableUserFileStopsTheCERequestOnlyWhenItIsTheTickedSource) {
    const std::string gone = m_dir.filePath("gone.pdb").toStdString();
    const struct {
        bool userFileTicked;
        const char* message;  // empty: the request went and its result came
        int molecules;
    } cases[] = {
        {true, "The CE request failed:\nThe request was not sent: the file ", 0},
        {false, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userFileTicked);
        RecordedMessages().clear();
        QFile::remove(m_record.filePath("ce.body"));
        Run<CTwoChainsSpecifierByCEDialog>(ID_FILE_ALIGN_CE, [&](CTwoChainsSpecifierByCEDialog* d) {
            CChainSpecifierByCEDialog* first = d->GetPanel(0);
            QTest::keyClicks(first->GetChainEdit(), "A");
            QTest::keyClicks(first->GetPDBEdit(), "1ubq");
            first->GetFileRadio()->click();
            QTest::keyClicks(first->GetFileEdit(), QString::fromStdString(gone));
            if (!c.userFileTicked)
                first->GetPDBRadio()->click();
            QTest::keyClicks(d->GetPanel(1)->GetChainEdit(), "B");
            QTest::keyClicks(d->GetPanel(1)->GetPDBEdit(), "3al1");
            d->GetProcessButton()->click();
        });
        if (*c.message)
            EXPECT_TRUE(LastMessage().startsWith(c.message)) << LastMessage().toStdString();
        else
            EXPECT_TRUE(RecordedMessages().empty()) << LastMessage().toStdString();
        EXPECT_EQ(Molecules(), c.molecules);
        const std::string body = ReadFile(m_record.filePath("ce.body").toStdString());
        if (c.userFileTicked)
            EXPECT_TRUE(body.empty()) << "the refused request reached the server";
        else
            EXPECT_NE(body.find("name=\"UPLOAD_PDBFILE1\"; filename=\"\"\r\n"), std::string::npos) << body;
    }
}

TEST_F(ProgramCommands, EditAlignmentKeepsEveryRowAndChecksTheChain) {
    // The chain's own sequence, a second row and a third that the editor does not show but keeps.
    const std::string fasta = m_dir.filePath("three.fasta").toStdString();
    WriteFile(fasta,
              ">1ubq_A\nMQIFVKTLTGKTITLEVEPSDTIENVKAKIQDKEGIPPDQQRLIFAGKQLEDGRTLSDYNIQKESTLHLVLRLRGG\n"
              ">other\nMQIFVKTLTGKTITLEVEPSDTIENVKAKIQDKEGIPPDQQRLIFAGKQLEDGRTLSDYNIQKESTLHLVLRLRGG\n"
              ">third\nMQIF\n");
    auto fill = [&](const char* chain) {
        return [=](CEditAlignmentDialog* d) {
            d->GetPDBFileEdit()->setText(QString::fromStdString(Ubq()));
            d->GetChainEdit()->setText(chain);
            d->GetAlignmentFileEdit()->setText(QString::fromStdString(fasta));
            d->GetFormatList()->setCurrentText("FASTA");
            d->GetProcessButton()->click();
        };
    };
    Run<CEditAlignmentDialog>(ID_FILE_EDIT_ALIGNMENT, fill("A"));
    EXPECT_TRUE(RecordedMessages().empty()) << LastMessage().toStdString();
    EXPECT_EQ(m_app.m_AlignmentStore.GetRowsNum(), 3);
    EXPECT_EQ(Molecules(), 1);
    EXPECT_TRUE(m_app.m_bAlignmentLoaded);
    EXPECT_TRUE(::GetCommandUI(ID_WINDOW_SEQUENCE_EDITOR, m_app.GetCommandState()).enabled);

    // A chain the structure lacks fails the check; the scene and the alignment stay as they were.
    Run<CEditAlignmentDialog>(ID_FILE_EDIT_ALIGNMENT, fill("Q"));
    EXPECT_EQ(LastMessage(), "Chains do not match!\n1ubq.pdb has no chain Q to compare with the second row of the alignment.");
    EXPECT_EQ(RecordedMessages().back().caption, "Error:");
    EXPECT_EQ(Molecules(), 1);
    EXPECT_TRUE(m_app.m_bAlignmentLoaded);
}

TEST_F(ProgramCommands, NetworkSettingsRefuseABadPortStoreOnOKAndRestoreOnCancel) {
    m_app.OnCommand(ID_SETTINGS_NETWORK);
    CNetworkSettingsDialog* dialog = m_app.m_pNetworkSettingsDialog;
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetEdit(CNetworkSettingsDialog::SERVER)->text(), "127.0.0.1");
    dialog->GetEdit(CNetworkSettingsDialog::PORT)->setText("abc");
    EXPECT_EQ(dialog->GetPort(), 0);
    dialog->GetOKButton()->click();
    EXPECT_TRUE(dialog->isVisible());  // refused: 0 is no port
    EXPECT_FALSE(dialog->GetPortMessage()->text().isEmpty());
    dialog->GetEdit(CNetworkSettingsDialog::PORT)->setText("8081");
    dialog->GetEdit(CNetworkSettingsDialog::SERVER)->setText("archive.example.org");
    dialog->GetOKButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(m_app.m_nPort, 8081);
    CSettings stored;
    ASSERT_TRUE(stored.ReadFile(m_dir.filePath("config.dat").toStdString()));
    EXPECT_EQ(stored.m_nPort, 8081);
    EXPECT_EQ(stored.m_szServer, "archive.example.org");

    m_app.OnCommand(ID_SETTINGS_NETWORK);
    dialog->GetEdit(CNetworkSettingsDialog::SERVER)->setText("typo.example.org");
    dialog->GetCancelButton()->click();
    EXPECT_EQ(dialog->GetEdit(CNetworkSettingsDialog::SERVER)->text(), "archive.example.org");
    EXPECT_EQ(m_app.m_szServer, "archive.example.org");
    ASSERT_TRUE(stored.ReadFile(m_dir.filePath("config.dat").toStdString()));
    EXPECT_EQ(stored.m_szServer, "archive.example.org");
}
