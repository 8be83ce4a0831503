// The application as a user starts it: the main window without and with a real PDB file, the
// broadcasts of a load, File > Add, clearing the scene, the settings file at start-up, and the
// enable and check rules of every command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QImage>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "shell/Commands.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "app/document/ProteinDoc.h"
#include "app/document/Settings.h"
#include "app/files/NativePath.h"
#include "app/tasks/WaitDialog.h"
#include "basekit/FileReplacement.h"
#include "basekit/ProcessControl.h"
#include "model/ElementTable.h"
#include "model/colour/ColorManager.h"
#include "tests/app/file_helpers.h"
#include "tests/app/program_fixtures.h"
#include "tests/shell/program_app_fixture.h"
#include "tests/app/recorded_messages.h"
#include "tests/basekit/file_identity.h"
#include "tests/basekit/file_permissions_hold.h"

using namespace ZentrioCommands;

namespace {

using ProgramApp = ProgramAppTest;

std::string Ubq() { return testdata::Pdb("1ubq.pdb"); }
std::string Dna() { return testdata::Pdb("133d.pdb"); }

// Commands whose handler exists now and that need no model.
const int ALWAYS_ON[] = {ID_FILE_OPEN,          ID_FILE_ADD,           ID_APP_EXIT,     ID_HELP,
                         ID_APP_ABOUT,          ID_FILE_OPEN_NMR,      ID_FILE_LOAD_FROM_PDB, ID_FILE_MARLIND,
                         ID_FILE_ALIGN_CE,      ID_FILE_ALIGN_PELAGOR, ID_FILE_EDIT_ALIGNMENT, ID_SETTINGS_NETWORK};

} // namespace

TEST_F(ProgramApp, StartsEmptyWithModelCommandsDisabled) {
    CProteinApp& app = Start();
    EXPECT_EQ(Title(), "Quorvane Zentrio");
    EXPECT_EQ(app.GetMolecules()->Size(), 0);
    EXPECT_EQ(app.GetDocument()->GetMolecules()->Size(), 0);
    CMainFrame* frame = app.GetMainFrame();
    for (const CCommandInfo& info : GetCommandTable()) {
        QAction* action = frame->GetAction(info.id);
        ASSERT_NE(action, nullptr) << info.id;
        bool expected = std::find(std::begin(ALWAYS_ON), std::end(ALWAYS_ON), info.id) != std::end(ALWAYS_ON);
        EXPECT_EQ(action->isEnabled(), expected) << info.id;
    }
    EXPECT_TRUE(frame->GetAction(ID_DETAIL_NORMAL)->isChecked());
    // Without config.dat the start writes one with the defaults.
    CSettings written;
    EXPECT_TRUE(written.ReadFile(m_config));
    EXPECT_EQ(written.m_szCECGI, "/cgi-bin/programs/zentrio/cce.pl");
    EXPECT_EQ(written.m_nPort, 80);
}

// Copies of old contents that saves in place left in the program's folder for them (with the user's
// state, not in the cache), or beside their files where a record in that folder tells of them, are
// reported at the start, each with the file it held, and stay, as is a copy an earlier version left
// in the work folder; a start without such copies says nothing. The temporary file of a save through
// the rename that was killed, told of by its record there (its paths, device and inode), is removed
// without a word.
TEST_F(ProgramApp, CopiesThatSavesLeftAreReportedAtTheStart) {
    const std::string kept = EncodeNativePath(QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME")) + "/ZentrioTests/" +
                                              QCoreApplication::applicationName() + "/old-contents")
                                 .toStdString();
    // And one that an earlier version left in the work folder, where such copies went before.
    const std::string work = EncodeNativePath(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + "/ZentrioTests/" +
                                              QCoreApplication::applicationName() + "/tmp")
                                 .toStdString();
    const std::string earlier = work + "/model.pdb.old-Qr56St";
    // The other tests of this program start with no copy left, whatever this one finds.
    struct CRemoved {
        std::string folder, file;
        ~CRemoved() {
            std::filesystem::remove_all(folder);
            std::filesystem::remove(file);
        }
    } removed{kept, earlier};
    std::filesystem::remove_all(kept);
    RecordedMessages().clear();
    Start();
    EXPECT_TRUE(RecordedMessages().empty());
    struct stat folder {};
    ASSERT_EQ(::stat(kept.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    m_app.reset();

    WriteFile(kept + "/1a0q_LH.aln.old-Ab12Cd", "CLUSTAL W");
    WriteFile(kept + "/1a0q_LH.aln.old-Ab12Cd.source", "/home/u/alignments/1a0q_LH.aln");
    WriteFile(kept + "/notes.old-Xy34Zw", "old notes");
    const std::string beside = m_dir.filePath("structure.pdb.old-Cd78Ef").toStdString();
    WriteFile(beside, "old structure");
    WriteFile(kept + "/structure.pdb.old-Gh90Ij.beside", std::string("/home/u/structure.pdb\0", 22) + beside);
    WriteFile(earlier, "old model");
    const std::string saved = m_dir.filePath("settings.dat").toStdString(), temporary = saved + ".Kl12Mn";
    WriteFile(saved, "settings");
    WriteFile(temporary, "part of new settings");
    WriteFile(kept + "/settings.dat.new-Op34Qr.unfinished", saved + '\0' + temporary + '\0' + Identity(temporary));
    RecordedMessages().clear();
    Start();
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(RecordedMessages()[0].text.toStdString(),
              "Saves over these files did not end, and the files may hold part of the new text. Their old contents "
              "were kept:\n"
              "\n/home/u/alignments/1a0q_LH.aln\n    kept in " + kept + "/1a0q_LH.aln.old-Ab12Cd\n"
              "\na file named notes (its folder is not known)\n    kept in " + kept + "/notes.old-Xy34Zw\n"
              "\n/home/u/structure.pdb\n    kept in " + beside + "\n"
              "\na file named model.pdb (its folder is not known)\n    kept in " + work + "/model.pdb.old-Qr56St\n"
              "\nEach copy stays until you remove it.");
    EXPECT_EQ(FolderEntries(kept), (std::vector<std::string>{"1a0q_LH.aln.old-Ab12Cd", "1a0q_LH.aln.old-Ab12Cd.source",
                                                             "notes.old-Xy34Zw", "structure.pdb.old-Gh90Ij.beside"}));
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(ReadFile(saved), "settings");
}

// The start sets the program's folder for copies of old contents, with the user's state: a save in
// place whose file's folder takes no copy keeps its copy and record there, not in the system's
// temporary folder, which is often emptied at boot and never searched. Where that folder cannot be
// made, they go to the work folder in the cache, which the start searches too.
TEST_F(ProgramApp, CopiesOfOldContentsGoToTheProgramsFolderForThem) {
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    const std::string app = "/ZentrioTests/" + QCoreApplication::applicationName().toStdString();
    const std::string kept = EncodeNativePath(QString::fromLocal8Bit(state)).toStdString() + app + "/old-contents";
    const std::string work = EncodeNativePath(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"))).toStdString() + app + "/tmp";
    const std::string notAFolder = m_dir.filePath("not-a-folder").toStdString();
    WriteFile(notAFolder, "");
    // A folder that takes no new file: the copy cannot go beside the file.
    struct CNoCopyBeside : CFileSystemCalls {
        std::string folder;
        std::vector<std::string> made;
        int Open(const char* path, int flags, mode_t mode) override {
            const std::string name = path;
            const bool making = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
            if (making && (name == folder || name.rfind(folder + "/", 0) == 0)) {
                errno = EACCES;
                return -1;
            }
            if (making)
                made.push_back(name);
            return CFileSystemCalls::Open(path, flags, mode);
        }
    };
    for (const auto& [stateHome, folder] : {std::pair<std::string, std::string>{state.toStdString(), kept},
                                            std::pair<std::string, std::string>{notAFolder, work}}) {
        SCOPED_TRACE(stateHome);
        CFileReplacement::SetSpareFolder("");
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(stateHome));
        Start();
        qputenv("XDG_STATE_HOME", state);
        m_app.reset();
        CFolderRemovedAtScopeEnd files(m_dir.filePath("files").toStdString());
        ASSERT_EQ(::mkdir(m_dir.filePath("files").toLocal8Bit().constData(), 0700), 0);
        const std::string path = m_dir.filePath("files/model.pdb").toStdString();
        WriteFile(path, "old model");
        CNoCopyBeside calls;
        calls.folder = m_dir.filePath("files").toStdString();
        CFileReplacement file(calls);
        ASSERT_TRUE(file.Begin(path) && file.Write("new model", 9) && file.Commit()) << file.GetError();
        ASSERT_EQ(calls.made.size(), 3u) << "the record of the temporary file the folder refused, the copy's "
                                            "record and the copy";
        for (const std::string& made : calls.made) {
            EXPECT_EQ(made.substr(0, folder.size()), folder) << made;
        }
        EXPECT_EQ(ReadFile(path), "new model");
    }
}

TEST_F(ProgramApp, FileOnTheCommandLineOpensAsFileOpen) {
    CProteinApp& app = Start({"protein", QString::fromStdString(Ubq())});
    // The load runs under the wait dialog, then clearing broadcasts the empty scene, then the new one.
    std::vector<std::string> expected = {"WaitDialog", "OnModelChanged", "OnModelChanged"};
    EXPECT_EQ(m_broadcasts, expected);
    EXPECT_EQ(Title(), QString::fromStdString(Ubq() + " - Quorvane Zentrio"));
    ASSERT_EQ(app.GetMolecules()->Size(), 1);
    EXPECT_EQ(app.GetDocument()->GetMolecules()->Size(), 1);
    EXPECT_EQ(app.GetDocument()->GetLastMolecule(), app.GetMolecules()->Get(0));
    EXPECT_STREQ(static_cast<CMolecule*>(app.GetMolecules()->Get(0))->GetID(), "1UBQ");
    EXPECT_TRUE(app.m_bModelLoaded);
    EXPECT_TRUE(app.GetMainFrame()->GetAction(ID_SELECT_ALL)->isEnabled());
    EXPECT_TRUE(app.GetMainFrame()->GetAction(ID_DETAIL_HIGH)->isEnabled());
    EXPECT_TRUE(app.GetMainFrame()->GetAction(ID_VIEW_DISPLAY)->isEnabled());
    EXPECT_EQ(app.GetRecentFiles().value(0), QString::fromStdString(Ubq()));
}

TEST_F(ProgramApp, AddKeepsTheFirstMoleculesAndOpenReplacesThem) {
    CProteinApp& app = Start({"protein", QString::fromStdString(Ubq())});
    CNode* first = app.GetMolecules()->Get(0);
    app.m_nOpenMode = CProteinApp::OPEN_ADD;
    app.OpenDocumentFile(Dna().c_str());
    ASSERT_EQ(app.GetMolecules()->Size(), 2);
    EXPECT_EQ(app.GetMolecules()->Get(0), first);
    EXPECT_EQ(app.GetDocument()->GetMolecules()->Size(), 2);
    EXPECT_EQ(Title(), QString::fromStdString(Dna() + " - Quorvane Zentrio"));

    app.m_nOpenMode = CProteinApp::OPEN_REPLACE;
    app.OpenDocumentFile(Ubq().c_str());
    EXPECT_EQ(app.GetMolecules()->Size(), 1);
    EXPECT_EQ(app.GetRecentFiles().mid(0, 2), QStringList({QString::fromStdString(Ubq()), QString::fromStdString(Dna())}));
}

TEST_F(ProgramApp, ClearSceneEmptiesEverything) {
    CProteinApp& app = Start({"protein", QString::fromStdString(Ubq())});
    app.OnSelectAll();
    app.SaveSelection("all");
    ASSERT_EQ(app.GetDocument()->GetSelectionLists()->Size(), 1);
    app.ClearScene();
    EXPECT_EQ(app.GetMolecules()->Size(), 0);
    EXPECT_EQ(app.GetDocument()->GetMolecules()->Size(), 0);
    EXPECT_EQ(app.GetDocument()->GetLastMolecule(), nullptr);
    EXPECT_EQ(app.GetDocument()->GetSelectionLists()->Size(), 0);
    EXPECT_FALSE(app.m_bModelLoaded);
    EXPECT_FALSE(app.GetMainFrame()->GetAction(ID_SELECT_ALL)->isEnabled());
    // The title stays until the next load names it.
    EXPECT_EQ(Title(), QString::fromStdString(Ubq() + " - Quorvane Zentrio"));
}

TEST_F(ProgramApp, SelectionCommandsAndStatusText) {
    CProteinApp& app = Start({"protein", QString::fromStdString(Ubq())});
    CMainFrame* frame = app.GetMainFrame();
    frame->GetAction(ID_SELECT_ALL)->trigger();
    EXPECT_TRUE(app.GetDocument()->IsAllSelected());
    EXPECT_FALSE(frame->GetAction(ID_SELECT_ALL)->isEnabled());
    EXPECT_TRUE(frame->GetAction(ID_DESELECT_ALL)->isEnabled());
    EXPECT_FALSE(frame->GetPaneText(2).isEmpty());
    frame->GetAction(ID_INVERSE_SELECTION)->trigger();
    EXPECT_EQ(frame->GetPaneText(2), "None selected object");
    frame->GetAction(ID_DETAIL_VERY_HIGH)->trigger();
    EXPECT_EQ(app.GetDocument()->m_nDetailLevel, 40);
    EXPECT_TRUE(frame->GetAction(ID_DETAIL_VERY_HIGH)->isChecked());
    EXPECT_FALSE(frame->GetAction(ID_DETAIL_NORMAL)->isChecked());
}

TEST_F(ProgramApp, MissingFileReportsAndKeepsTheSceneEmpty) {
    CProteinApp& app = Start();
    RecordedMessages().clear();
    app.m_nOpenMode = CProteinApp::OPEN_REPLACE;
    app.OpenDocumentFile((m_dir.filePath("no-such-file.pdb").toStdString()).c_str());
    EXPECT_EQ(app.m_eLoadOutcome, CProteinApp::ELoadOutcome::FAILED);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(RecordedMessages()[0].text.contains("no-such-file.pdb")) << RecordedMessages()[0].text.toStdString();
    EXPECT_EQ(app.GetMolecules()->Size(), 0);
    EXPECT_FALSE(app.m_bModelLoaded);
}

TEST_F(ProgramApp, AFailedOpenOrAddChangesNeitherSceneNorTitleNorRecentFiles) {
    const std::string empty = m_dir.filePath("empty.pdb").toStdString();
    WriteFile(empty, "");
    struct Case { const char* what; int mode; std::string path; };
    const Case cases[] = {
        {"open of a missing file", CProteinApp::OPEN_REPLACE, m_dir.filePath("missing.pdb").toStdString()},
        {"open of a file without a structure", CProteinApp::OPEN_REPLACE, empty},
        {"open of a compressed entry", CProteinApp::OPEN_REPLACE, testdata::Pdb("1tii.pdb.gz")},
        {"add of a missing file", CProteinApp::OPEN_ADD, m_dir.filePath("missing.pdb").toStdString()},
        {"add of a file without a structure", CProteinApp::OPEN_ADD, empty},
    };
    CProteinApp& app = Start({"protein", QString::fromStdString(Ubq())});
    CNode* shown = app.GetMolecules()->Get(0);
    const QString title = Title();
    const QStringList recent = app.GetRecentFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedMessages().clear();
        app.m_nOpenMode = c.mode;
        app.OpenDocumentFile(c.path.c_str());
        EXPECT_EQ(app.m_eLoadOutcome, CProteinApp::ELoadOutcome::FAILED);
        EXPECT_EQ(RecordedMessages().size(), 1u);
        ASSERT_EQ(app.GetMolecules()->Size(), 1);
        EXPECT_EQ(app.GetMolecules()->Get(0), shown);
        EXPECT_EQ(app.GetDocument()->GetMolecules()->Size(), 1);
        EXPECT_TRUE(app.m_bModelLoaded);
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(app.GetRecentFiles(), recent);
    }
}

TEST_F(ProgramApp, LinesThatCouldNotBeReadAreCountedInTheLoadsMessage) {
    // 1ubq with a NUL byte in three of its atom lines.
    std::string text = ReadFile(Ubq());
    std::size_t at = 0;
    for (int damaged = 0; damaged < 3; ++damaged) {
        at = text.find("\nATOM  ", at + 1);
        ASSERT_NE(at, std::string::npos);
        text[at + 40] = '\0';
    }
    const std::string damaged = m_dir.filePath("damaged.pdb").toStdString();
    WriteFile(damaged, text);
    CProteinApp& app = Start();
    RecordedMessages().clear();
    app.m_nOpenMode = CProteinApp::OPEN_REPLACE;
    app.OpenDocumentFile(damaged.c_str());
    EXPECT_EQ(app.m_eLoadOutcome, CProteinApp::ELoadOutcome::SUCCEEDED);
    EXPECT_EQ(app.GetMolecules()->Size(), 1);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(RecordedMessages()[0].text.contains("3 lines could not be read"))
        << RecordedMessages()[0].text.toStdString();
}

TEST_F(ProgramApp, ARecentFileThatNoLongerOpensLeavesTheList) {
    const std::string copy = m_dir.filePath("copy.pdb").toStdString();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Dna()), QString::fromStdString(copy)));
    CProteinApp& app = Start({"protein", QString::fromStdString(Ubq())});
    app.m_nOpenMode = CProteinApp::OPEN_REPLACE;
    app.OpenDocumentFile(copy.c_str());
    ASSERT_EQ(app.GetRecentFiles().value(0), QString::fromStdString(copy));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(copy)));
    RecordedMessages().clear();
    app.OnCommand(ID_FILE_MRU_FIRST);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text.toStdString(),
              "Cannot open file: " + copy + " (its name in the recent-file list no longer matches a file)");
    EXPECT_EQ(app.GetRecentFiles(), QStringList{QString::fromStdString(Ubq())});
    EXPECT_EQ(app.GetMainFrame()->GetRecentFilesMenu()->actions().size(), 1);
    EXPECT_EQ(app.GetMolecules()->Size(), 1);  // the copy's molecule is still shown
}

// A Cancel in the wait dialog says nothing about the file: its entry stays in the list, in its place.
// The Cancel comes as the load is handed to the dialog, before its worker has started.
TEST_F(ProgramApp, ACancelledOpenOfARecentFileKeepsItsEntry) {
    CProteinApp& app = Start({"protein", QString::fromStdString(Dna())});
    app.m_nOpenMode = CProteinApp::OPEN_REPLACE;
    app.OpenDocumentFile(Ubq().c_str());
    const QStringList recent = app.GetRecentFiles();
    ASSERT_EQ(recent.join('\n').toStdString(), Ubq() + '\n' + Dna());
    const CNode* shown = app.GetMolecules()->Get(0);
    const QString title = Title();
    app.m_onBroadcast = [&app](const char* name) {
        if (std::string(name) == "WaitDialog")
            app.GetWaitDialog()->GetProcess()->Stop();
    };
    RecordedMessages().clear();
    app.OnCommand(ID_FILE_MRU_FIRST + 1);
    app.m_onBroadcast = nullptr;
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, "Loading cancelled");
    EXPECT_EQ(app.m_eLoadOutcome, CProteinApp::ELoadOutcome::CANCELLED);
    EXPECT_EQ(app.GetRecentFiles().join('\n').toStdString(), recent.join('\n').toStdString());
    EXPECT_EQ(app.GetMainFrame()->GetRecentFilesMenu()->actions().size(), 2);
    ASSERT_EQ(app.GetMolecules()->Size(), 1);
    EXPECT_EQ(app.GetMolecules()->Get(0), shown);
    EXPECT_EQ(Title(), title);
}

// A file whose name is not UTF-8 (a byte 0xE4 in its folder's name), opened from the command line, is
// kept in the recent-file list by its bytes: its entry opens it, in this run and in the next, which
// reads the list from the settings file.
TEST_F(ProgramApp, ARecentFileWhoseNameIsNotUtf8OpensInThisRunAndTheNext) {
    const std::string folder = m_dir.path().toStdString() + "/d\xE4t";
    std::filesystem::create_directories(folder);
    // Qt's removal of the temporary folder cannot name what is not UTF-8.
    struct CRemoved {
        std::string folder;
        ~CRemoved() { std::filesystem::remove_all(folder); }
    } removed{folder};
    const std::string file = folder + "/1ubq.pdb";
    std::filesystem::copy_file(Ubq(), file);
    auto expectOpened = [&](CProteinApp& app) {
        EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text.toStdString();
        ASSERT_EQ(app.GetMolecules()->Size(), 1);
        EXPECT_STREQ(static_cast<CMolecule*>(app.GetMolecules()->Get(0))->GetFileName(), file.c_str());
        EXPECT_EQ(EncodeNativePath(app.GetRecentFiles().value(0)).toStdString(), file);
    };
    RecordedMessages().clear();
    CProteinApp& app = Start({"protein", DecodeNativePath(QByteArray::fromStdString(file))});
    expectOpened(app);
    app.m_nOpenMode = CProteinApp::OPEN_REPLACE;
    app.OpenDocumentFile(Dna().c_str());
    RecordedMessages().clear();
    app.OnCommand(ID_FILE_MRU_FIRST + 1);
    expectOpened(app);
    EXPECT_EQ(app.GetRecentFiles().value(1).toStdString(), Dna());

    // The next run, under another name whose settings file, a copy of this run's, is read afresh.
    QSettings().sync();
    const QString stored = QSettings().fileName();
    QCoreApplication::setApplicationName(QCoreApplication::applicationName() + "_next");
    const QString next = QSettings().fileName();
    QFile::remove(next);
    ASSERT_TRUE(QFile::copy(stored, next));
    m_app.reset();  // one program at a time: it owns the registries of readers and schemes
    CProteinApp& nextRun = Start();
    ASSERT_EQ(nextRun.GetRecentFiles().size(), 2);
    RecordedMessages().clear();
    nextRun.OnCommand(ID_FILE_MRU_FIRST);
    expectOpened(nextRun);
    QFile::remove(next);
}

// The list as the program stored it before, the full fifteen names as text, loads whole; its entries
// open their files.
TEST_F(ProgramApp, ARecentFileListStoredAsTextLoadsWhole) {
    QStringList stored;
    for (int i = 0; i < CProteinApp::RECENT_FILE_COUNT; ++i)
        stored << m_dir.filePath(QString("entry %1.pdb").arg(i));
    stored[3] = QString::fromStdString(Ubq());
    QSettings().setValue("Recent File List", stored);
    CProteinApp& app = Start();
    EXPECT_EQ(app.GetRecentFiles().join('\n').toStdString(), stored.join('\n').toStdString());
    EXPECT_EQ(app.GetMainFrame()->GetRecentFilesMenu()->actions().size(), CProteinApp::RECENT_FILE_COUNT);
    RecordedMessages().clear();
    app.OnCommand(ID_FILE_MRU_FIRST + 3);
    EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text.toStdString();
    EXPECT_EQ(app.GetMolecules()->Size(), 1);
    stored.move(3, 0);
    EXPECT_EQ(app.GetRecentFiles().join('\n').toStdString(), stored.join('\n').toStdString());
    EXPECT_EQ(QSettings().value("Recent File List").typeId(), QMetaType::QStringList);  // still text
}

TEST_F(ProgramApp, DamagedConfigIsReplacedByDefaults) {
    {
        QFile f(QString::fromStdString(m_config));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        CSettings s;
        s.m_szServer = "kept.example";
        std::vector<std::uint8_t> bytes = s.Store();
        f.write(reinterpret_cast<const char*>(bytes.data()), 1500);  // cut inside the strings
    }
    CProteinApp& app = Start();
    EXPECT_EQ(app.m_szServer, "zentrio.quorvane.org");
    CSettings back;
    EXPECT_TRUE(back.ReadFile(m_config));
    EXPECT_EQ(back.m_szServer, "zentrio.quorvane.org");
}

TEST_F(ProgramApp, SettingsFileThatIsAFifoGivesTheDefaultsWithAMessage) {
    ASSERT_EQ(mkfifo(m_config.c_str(), 0600), 0);
    RecordedMessages().clear();
    CProteinApp& app = Start();  // returns: the FIFO is never opened for reading
    EXPECT_EQ(app.m_szServer, "zentrio.quorvane.org");
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(RecordedMessages()[0].text.contains(QString::fromStdString(m_config)));
    struct stat info;
    ASSERT_EQ(stat(m_config.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));  // not replaced
}

// A settings file the system cannot read (a link to the program's memory at address 0: EIO, as a
// failing disk gives it) is not taken for a damaged one: the user is told why, the defaults are used,
// and neither the start nor a later save of settings replaces the file; the first save says so.
TEST_F(ProgramApp, SettingsFileThatCannotBeReadIsLeftAsItIsWithTheReason) {
    ASSERT_EQ(::symlink("/proc/self/mem", m_config.c_str()), 0);
    RecordedMessages().clear();
    CProteinApp& app = Start();
    EXPECT_EQ(app.m_szServer, "zentrio.quorvane.org");
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text.toStdString(),
              "Cannot read the settings file " + m_config +
                  " (Input/output error).\nThe default settings are used; the file is left as it is.");
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        EXPECT_FALSE(app.SaveSettings());
        EXPECT_EQ(app.GetSettingsError(), "the file could not be read at start-up and is left as it is");
        ASSERT_EQ(RecordedMessages().size(), 2u);  // said at the first save only
        EXPECT_TRUE(RecordedMessages()[1].text.contains("could not be read at start-up and is left as it is"));
    }
    EXPECT_EQ(std::filesystem::read_symlink(m_config), "/proc/self/mem");
    EXPECT_EQ(FolderEntries(m_dir.path().toStdString()), std::vector<std::string>{"config.dat"});
}

// A settings folder whose name is not UTF-8 is named in the messages by its bytes, as every other
// path the program shows.
TEST_F(ProgramApp, SettingsMessagesNameAFolderThatIsNotUtf8ByItsBytes) {
    const std::string folder = m_dir.path().toStdString() + "/n\xE4me";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    m_config = folder + "/config.dat";
    ASSERT_EQ(::symlink("/proc/self/mem", m_config.c_str()), 0);
    RecordedMessages().clear();
    CProteinApp& app = Start();
    EXPECT_FALSE(app.SaveSettings());
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_EQ(EncodeNativePath(RecordedMessages()[0].text).toStdString(),
              "Cannot read the settings file " + m_config +
                  " (Input/output error).\nThe default settings are used; the file is left as it is.");
    EXPECT_EQ(EncodeNativePath(RecordedMessages()[1].text).toStdString(),
              "The settings file " + m_config +
                  " could not be read at start-up and is left as it is:\nthe settings of this run are not saved.");
}

// A write of the settings that fails in a folder whose name is not UTF-8 names the folder by its bytes,
// as every other path the program shows: in the file's path, and in the reason, which names it where
// the folder refused what the write needed. Here the folder takes no new file: the file is written in
// place, and no copy of its old contents can be made, there or in the program's folder for them.
TEST_F(ProgramApp, ASettingsWriteThatFailsNamesAFolderThatIsNotUtf8ByItsBytes) {
    const std::string folder = m_dir.path().toStdString() + "/n\xE4me";
    const std::string spare = m_dir.path().toStdString() + "/spare";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const CFolderRemovedAtScopeEnd removed(folder);  // QTemporaryDir does not see names that are not UTF-8
    ASSERT_EQ(::mkdir(spare.c_str(), 0500), 0);
    m_config = folder + "/config.dat";
    CProteinApp& app = Start();
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    CFileReplacement::SetSpareFolder(spare);
    RecordedMessages().clear();
    {
        CFilePermissionsHold hold;  // root too meets the folders' permissions
        EXPECT_FALSE(app.SaveSettings());
    }
    CFileReplacement::SetSpareFolder("");
    ::chmod(folder.c_str(), 0700);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(EncodeNativePath(RecordedMessages()[0].text).toStdString(),
              "Cannot write the settings file " + m_config + ":\nPermission denied in " + folder +
                  ", Permission denied in " + spare +
                  "; no copy of the old contents could be kept, so the file was left as it was");
}

TEST_F(ProgramApp, StoredSettingsReachTheDocument) {
    CSettings s;
    s.m_nDetailLevel = 25;
    s.m_fGeometry[0] = 0.75f;
    s.m_fVoxelCount = 40.9f;
    s.m_szServer = "stored.example";
    int carbon = 0;
    while (std::string(CElementsManager::elements[carbon].m_symbol) != "C")
        ++carbon;
    s.m_fElementColors[carbon][0] = 0.25f;
    s.m_fGroupColors[0][2] = 0.5f;
    ASSERT_TRUE(s.WriteFile(m_config));
    CProteinApp& app = Start();
    EXPECT_EQ(app.GetDocument()->m_nDetailLevel, 25);
    EXPECT_FLOAT_EQ(app.GetDocument()->m_fStickSize, 0.75f);
    EXPECT_EQ(app.GetDocument()->m_nVoxelCount, 40);
    EXPECT_EQ(app.m_szServer, "stored.example");
    EXPECT_TRUE(app.GetMainFrame()->GetAction(ID_DETAIL_HIGH)->isChecked());
    float rgb[3];
    ASSERT_TRUE(app.GetColorManager()->GetColorByElement("C", rgb));
    EXPECT_FLOAT_EQ(rgb[0], 0.25f);
    ASSERT_TRUE(app.GetColorManager()->GetCustomColor(app.GetColorManager()->GetGroups()[0], rgb));
    EXPECT_FLOAT_EQ(rgb[2], 0.5f);
    // A later write keeps them.
    ASSERT_TRUE(app.SaveSettings());
    CSettings back;
    ASSERT_TRUE(back.ReadFile(m_config));
    CSettings expected = s;
    expected.m_nSpinDelay = back.m_nSpinDelay;
    expected.m_fVoxelCount = 40.0f;  // the document keeps a whole number
    std::vector<std::uint8_t> a = back.Store(), b = expected.Store();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << "byte " << i;
}

TEST_F(ProgramApp, ToolbarShowsAnIconForEveryCommandAndFitsTheWindow) {
    CProteinApp& app = Start();
    CMainFrame* frame = app.GetMainFrame();
    auto* bar = frame->findChild<QToolBar*>("toolbar");
    ASSERT_NE(bar, nullptr);
    for (int id : GetToolbarCommands()) {
        if (id == SEPARATOR)
            continue;
        QAction* action = frame->GetAction(id);
        ASSERT_NE(action, nullptr) << id;
        QImage image = action->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull()) << id;
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 16) << "icon of command " << id << " is empty";
    }
    EXPECT_LE(bar->sizeHint().width(), frame->width());
}

TEST(ProgramFrameSplit, FirstSizingThenKeptHeightAndTwoPixelsOnShrinking) {
    struct Step { int total, clientHeight, dragged, row0; };  // dragged: a bar drag before the resize (0: none)
    const Step steps[] = {
        {598, 700, 0, 496},  // first sizing: the table row gets 102
        {698, 800, 0, 596},  // higher: the table row keeps 102
        {598, 700, 0, 494},  // lower: two pixels more from the view
        {598, 700, 0, 494},  // the same height again: no shrink
        {698, 800, 150, 548},  // after a drag the new height is kept
        {500, 602, 0, 348},
    };
    CFrameSplit split;
    EXPECT_FALSE(split.IsSized());
    for (const Step& step : steps) {
        if (step.dragged)
            split.SetBottomRowHeight(step.dragged);
        int row0 = split.RowZeroHeight(step.total, step.clientHeight);
        EXPECT_EQ(row0, step.row0) << step.total << " " << step.clientHeight;
        split.SetBottomRowHeight(step.total - row0);  // as the splitter reads it back
    }
    EXPECT_TRUE(split.IsSized());

    // A table that needs more than 102 pixels gets them at the first sizing; one that needs less
    // still gets 102.
    for (const auto& [needed, row0] : {std::pair{150, 448}, std::pair{80, 496}}) {
        CFrameSplit fitted;
        fitted.SetFirstBottomHeight(needed);
        EXPECT_EQ(fitted.RowZeroHeight(598, 700), row0) << needed;
    }
}

TEST_F(ProgramApp, MainFrameSplitsByTheRule) {
    CProteinApp& app = Start();
    CMainFrame* frame = app.GetMainFrame();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const int first = frame->GetSplit().GetFirstBottomHeight();
    EXPECT_GE(first, CFrameSplit::FIRST_BOTTOM_HEIGHT);
    EXPECT_EQ(frame->GetSplitter()->sizes().value(1), first);
    frame->resize(frame->width(), frame->height() + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetSplitter()->sizes().value(1), first);
    frame->resize(frame->width(), frame->height() - 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetSplitter()->sizes().value(1), first + CFrameSplit::SHRINK_STEP);
}

TEST(ProgramCommandRules, EnabledAndCheckedByState) {
    CCommandState none;
    CCommandState loaded;
    loaded.loaded = true;
    CCommandState selecting = loaded;
    selecting.selectionMode = true;
    selecting.selectionOperation = 1;
    CCommandState allSelected = loaded;
    allSelected.allSelected = true;
    CCommandState partly = loaded;
    partly.partiallySelected = true;
    CCommandState noDocument = allSelected;
    noDocument.hasDocument = false;
    CCommandState spinning = loaded;
    spinning.spin = true;
    spinning.detailLevel = 2;
    CCommandState aligned;
    aligned.alignmentLoaded = true;

    struct Case { const char* name; const CCommandState& state; int id; bool enabled, checked; };
    const Case cases[] = {
        {"display before load", none, ID_VIEW_DISPLAY, false, false},
        {"display loaded", loaded, ID_VIEW_DISPLAY, true, false},
        {"normal detail checked at start", none, ID_DETAIL_NORMAL, false, true},
        {"very low detail", spinning, ID_DETAIL_VERY_LOW, true, true},
        {"spin", spinning, ID_VIEW_SPIN, true, true},
        {"selection ops off", loaded, ID_SELECTION_OR, false, false},
        {"selection op OR", selecting, ID_SELECTION_OR, true, true},
        {"selection op normal", selecting, ID_SELECTION_NORMAL, true, false},
        {"selection mode", selecting, ID_SELECTION_MODE, true, true},
        {"select all, none selected", loaded, ID_SELECT_ALL, true, false},
        {"select all, all selected", allSelected, ID_SELECT_ALL, false, false},
        {"deselect all, nothing selected", loaded, ID_DESELECT_ALL, false, false},
        {"deselect all, partly", partly, ID_DESELECT_ALL, true, false},
        {"deselect all without document", noDocument, ID_DESELECT_ALL, false, false},
        {"sequence editor", loaded, ID_WINDOW_SEQUENCE_EDITOR, false, false},
        {"sequence editor aligned", aligned, ID_WINDOW_SEQUENCE_EDITOR, true, false},
        {"open", none, ID_FILE_OPEN, true, false},
        {"network settings", none, ID_SETTINGS_NETWORK, true, false},
        {"about", none, ID_APP_ABOUT, true, false},
    };
    for (const Case& c : cases) {
        CCommandUI ui = GetCommandUI(c.id, c.state);
        EXPECT_EQ(ui.enabled, c.enabled) << c.name;
        EXPECT_EQ(ui.checked, c.checked) << c.name;
    }
}

TEST(ProgramCommandRules, PopupItems) {
    // Items: select all, deselect all, select atom..structure, deselect atom..structure.
    CPopupNodeState nothing;
    CPopupNodeState atomOfSelected;
    atomOfSelected.kind = CPopupNodeState::ATOM;
    for (int i = 0; i < 4; ++i)
        atomOfSelected.selected[i] = atomOfSelected.partial[i] = true;
    CPopupNodeState residuePartly;
    residuePartly.kind = CPopupNodeState::RESIDUE;
    residuePartly.partial[1] = residuePartly.partial[2] = residuePartly.partial[3] = true;

    struct Case { const char* name; bool all, partly; const CPopupNodeState& node; bool expected[10]; };
    const Case cases[] = {
        {"empty space", false, false, nothing, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"atom of a selected molecule", true, false, atomOfSelected, {0, 1, 0, 0, 0, 0, 1, 1, 1, 1}},
        // The atom items keep their previous states (here: all on) for a residue.
        {"partly selected residue", false, true, residuePartly, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        bool enabled[10];
        std::fill(std::begin(enabled), std::end(enabled), true);
        UpdatePopupStates(true, c.all, c.partly, c.node, enabled);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(enabled[i], c.expected[i]) << c.name << " item " << i;
    }
}
