// The folders the started program names by their bytes, also where a name is not UTF-8 (a byte
// 0xE4) and no folder of another name (U+FFFD in its place) may be made: config.dat and Qt's settings
// under $XDG_CONFIG_HOME, else under $HOME/.config; the program's own folder (where QV03/vZKex lies) and its
// private work folder under $XDG_CACHE_HOME, else under $HOME/.cache; and a file named on the command
// line, also by a name relative to such a current folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/document/Settings.h"
#include "app/io/ProgramRunFolder.h"
#include "app/files/NativePath.h"
#include "shell/ProteinApp.h"
#include "shell/StartupPaths.h"
#include "tests/TestData.h"
#include "tests/app/child_test.h"
#include "tests/app/file_helpers.h"
#include "tests/app/recorded_messages.h"

namespace {

// Makes a folder the current one for the scope (none when the name is empty), then goes back.
class CScopedCurrentFolder {
public:
    explicit CScopedCurrentFolder(const std::string& folder) {
        if (folder.empty())
            return;
        m_back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(m_back, 0);
        EXPECT_EQ(::chdir(folder.c_str()), 0) << folder;
    }
    ~CScopedCurrentFolder() {
        if (m_back < 0)
            return;
        EXPECT_EQ(::fchdir(m_back), 0);
        ::close(m_back);
    }
    CScopedCurrentFolder(const CScopedCurrentFolder&) = delete;
    CScopedCurrentFolder& operator=(const CScopedCurrentFolder&) = delete;

private:
    int m_back = -1;
};

class ProgramConfigFolder : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName("ZentrioTests");
        QCoreApplication::setApplicationName("program_ConfigFolder");
        // Qt settles the folder of QSettings() at its first use in a process and keeps it: settled
        // here, under the test main's private home, so that no later write of any test lands in a
        // folder of this one's, made again after its removal.
        QSettings().fileName();
        ASSERT_TRUE(m_dir.isValid());
        m_base = m_dir.path().toStdString();
    }
    // Qt's own removal cannot name what is not UTF-8.
    void TearDown() override { std::filesystem::remove_all(m_base); }

    QTemporaryDir m_dir;
    std::string m_base;
};

} // namespace

// config.dat and the private work folder, where the environment names them or in their places in
// the home folder when it does not.
TEST_F(ProgramConfigFolder, ConfigAndWorkFoldersLiveInFoldersWhoseNamesAreNotUtf8) {
    const struct {
        const char* what;
        std::optional<std::string> xdgHome, home;  // under the temporary folder; nullopt: unset
        std::string config, work;                  // where config.dat belongs, the work folder
        std::vector<std::string> made;             // the folders made in the temporary folder
    } cases[] = {
        {"XDG_CONFIG_HOME, XDG_CACHE_HOME", "\xE4", "/h\xE4me", "/cfg\xE4/ZentrioTests/program_ConfigFolder",
         "/cache\xE4/ZentrioTests/program_ConfigFolder/tmp", {"cache\xE4", "cfg\xE4"}},
        {"HOME", std::nullopt, "/h\xE4me", "/h\xE4me/.config/ZentrioTests/program_ConfigFolder",
         "/h\xE4me/.cache/ZentrioTests/program_ConfigFolder/tmp", {"h\xE4me"}},
        {"XDG_CONFIG_HOME, XDG_CACHE_HOME empty", "", "/h\xE4me", "/h\xE4me/.config/ZentrioTests/program_ConfigFolder",
         "/h\xE4me/.cache/ZentrioTests/program_ConfigFolder/tmp", {"h\xE4me"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_base);
        std::filesystem::create_directories(m_base);
        // $XDG_CONFIG_HOME is /cfg, $XDG_CACHE_HOME /cache, each followed by xdgHome when that is not empty.
        auto under = [this](const char* folder, const std::optional<std::string>& name) {
            return name && !name->empty() ? std::optional<std::string>(m_base + folder + *name) : name;
        };
        CScopedEnv config("XDG_CONFIG_HOME", under("/cfg", c.xdgHome));
        CScopedEnv cache("XDG_CACHE_HOME", under("/cache", c.xdgHome));
        CScopedEnv home("HOME", under("", c.home));
        const std::string file = m_base + c.config + "/config.dat";

        // Qt's settings (the recent-file list) lie beside the folder of config.dat, as
        // <organisation>/<application>.conf.
        const std::string qtSettings = m_base + c.config + ".conf";

        // A missing file: the defaults, written there at start-up. An opened file goes into the
        // recent-file list, which Qt writes.
        {
            CProteinApp app;
            ASSERT_TRUE(app.InitInstance({"protein"}));
            EXPECT_EQ(app.GetConfigPath(), file);
            EXPECT_EQ(app.m_nPort, 80);
            // The run's own folder in the work folder.
            const std::string run = m_base + c.work + "/" + CProgramRunFolder::NamePrefix();
            EXPECT_EQ(app.m_pszTmpDir.substr(0, run.size()), run);
            EXPECT_EQ(app.m_pszTmpDir.size(), run.size() + 7) << app.m_pszTmpDir;  // 6 random characters, '/'
            EXPECT_EQ(::access(app.m_pszTmpDir.c_str(), W_OK), 0);
            app.m_nOpenMode = CProteinApp::OPEN_REPLACE;
            app.OpenDocumentFile(testdata::Pdb("1ubq.pdb").c_str());
            ASSERT_EQ(app.GetMolecules()->Size(), 1);
        }
        EXPECT_NE(ReadFile(qtSettings).find("1ubq.pdb"), std::string::npos) << "no settings in " << qtSettings;
        // Structures and potential files go there: the work folder is the user's alone.
        struct stat work {};
        ASSERT_EQ(::stat((m_base + c.work).c_str(), &work), 0);
        EXPECT_TRUE(S_ISDIR(work.st_mode));
        EXPECT_EQ(work.st_mode & 07777, 0700u) << "mode " << std::oct << (work.st_mode & 07777);
        // The run's own folder went with it.
        EXPECT_EQ(FolderEntries(m_base + c.work), std::vector<std::string>{});
        CSettings written;
        std::string error;
        ASSERT_TRUE(written.ReadFile(file, &error)) << error;
        // The only folders made are the ones named.
        EXPECT_EQ(FolderEntries(m_base), c.made);

        // What is there is read.
        written.m_nPort = 8080;
        ASSERT_TRUE(written.WriteFile(file, &error)) << error;
        CProteinApp app;
        ASSERT_TRUE(app.InitInstance({"protein"}));
        EXPECT_EQ(app.m_nPort, 8080);
        EXPECT_EQ(app.GetRecentFiles(), QStringList{QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
    }
}

// A file named on the command line opens by the bytes main was given, in a folder whose name is not
// UTF-8; a relative name is taken from the current folder, which may be that folder.
TEST_F(ProgramConfigFolder, CommandLineFileInAFolderWhoseNameIsNotUtf8Opens) {
    const std::string folder = m_base + "/d\xE4t";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/1ubq.pdb";
    std::filesystem::copy_file(testdata::Pdb("1ubq.pdb"), file);
    const struct {
        const char* what;
        std::string current;  // the current folder while the program starts; empty: the test's own
        std::string name;     // the argument
    } cases[] = {
        {"whole name", "", file},
        {"name relative to the current folder", folder, "1ubq.pdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScopedCurrentFolder current(c.current);
        char program[] = "protein";
        std::string name = c.name;
        char* argv[] = {program, name.data()};
        const QStringList arguments = CommandLineArguments(2, argv);
        ASSERT_EQ(arguments.size(), 2);
        EXPECT_EQ(EncodeNativePath(arguments.at(1)).toStdString(), c.name);

        RecordedMessages().clear();
        CProteinApp app;
        app.SetConfigPath(m_base + "/config.dat");
        ASSERT_TRUE(app.InitInstance(arguments));
        EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text.toStdString();
        EXPECT_EQ(app.GetMolecules()->Size(), 1);
    }

    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    EXPECT_EQ(AbsoluteNativePath(DecodeNativePath("d\xE4t/./1ubq.pdb")), std::string(cwd) + "/d\xE4t/1ubq.pdb");
}

namespace {
// The report's file, and the cache folder the program is to start with (the test main gives each
// test program a cache folder of its own, which this one replaces).
const char* const FOLDERS_REPORT = "ZENTRIO_FOLDERS_REPORT";
const char* const FOLDERS_CACHE = "ZENTRIO_FOLDERS_CACHE";
} // namespace

// Run by the test below in a copy of this program: writes the program folder, the work folder and
// whether QV03/vZKex is found beside the program, a line each, after a surface run.
TEST_F(ProgramConfigFolder, DISABLED_ReportsTheFoldersItStartedWith) {
    const char* report = std::getenv(FOLDERS_REPORT);
    const char* cache = std::getenv(FOLDERS_CACHE);
    ASSERT_TRUE(report && cache);
    CScopedEnv cacheHome("XDG_CACHE_HOME", std::string(cache));
    CProteinApp app;
    ASSERT_TRUE(app.InitInstance({"protein"}));
    // A surface run makes sure of the work folder too (an empty scene has nothing more to compute).
    app.ComputeSurfacePotentials();
    const bool found = ::access((app.m_pszExeDir + "QV03/vZKex").c_str(), X_OK) == 0;
    std::ofstream(report, std::ios::binary) << app.m_pszExeDir << '\n' << app.m_pszTmpDir << '\n' << found << '\n';
}

// This program, started from a folder named with a byte 0xE4 and with its cache in another such
// folder, finds vZKex beside itself and works in the cache folder; no other folder is made.
TEST_F(ProgramConfigFolder, ProgramAndWorkFoldersWhoseNamesAreNotUtf8) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    // A link to this program in the folder (a copy where the file system takes no link); vZKex a script.
    const std::string folder = m_base + "/pr\xE4g/";
    std::filesystem::create_directories(folder + "QV03");
    const std::string copy = folder + "test_program";
    std::error_code error;
    std::filesystem::create_hard_link(self, copy, error);
    if (error) {
        ASSERT_TRUE(std::filesystem::copy_file(self, copy));
    }
    WriteFile(folder + "QV03/vZKex", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(folder + "QV03/vZKex", std::filesystem::perms::owner_all);

    const std::string report = m_base + "/report";
    CScopedEnv cache(FOLDERS_CACHE, m_base + "/c\xE4" "che");
    CScopedEnv reportTo(FOLDERS_REPORT, report);
    CScopedEnv platform("QT_QPA_PLATFORM", std::string("offscreen"));
    // The build finds its libraries relative to the program's own folder, which the copy left.
    CScopedEnv libraries("LD_LIBRARY_PATH", std::string(ZENTRIO_BIN_DIR));
    ASSERT_EQ(RunTestInChild(copy, "ProgramConfigFolder.DISABLED_ReportsTheFoldersItStartedWith"), 0);

    // The work folder is the run's own one in the cache's.
    const std::string run = m_base + "/c\xE4" "che/ZentrioTests/program_ConfigFolder/tmp/" + CProgramRunFolder::NamePrefix();
    const std::string reported = ReadFile(report);
    ASSERT_GE(reported.size(), folder.size() + 1 + run.size());
    EXPECT_EQ(reported.substr(0, folder.size() + 1 + run.size()), folder + "\n" + run);
    EXPECT_EQ(reported.substr(folder.size() + 1 + run.size()).size(), std::string("Ab12Cd/\n1\n").size()) << reported;
    EXPECT_EQ(reported.substr(reported.size() - 4), "/\n1\n");
    EXPECT_EQ(FolderEntries(m_base), (std::vector<std::string>{"c\xE4" "che", "pr\xE4g", "report"}));
    EXPECT_EQ(FolderEntries(m_base + "/c\xE4" "che"), std::vector<std::string>{"ZentrioTests"});
}
