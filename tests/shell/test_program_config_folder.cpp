// The folders the started program names by their bytes, also where a name is not UTF-8 (a byte
// 0xE4) and no folder of another name (U+FFFD in its place) may be made: config.dat under
// $XDG_CONFIG_HOME, else under $HOME/.config; the program's own folder (where QV03/vZKex lies) and its
// work folder under $XDG_CACHE_HOME; and a file named on the command line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/document/Settings.h"
#include "app/files/NativePath.h"
#include "shell/ProteinApp.h"
#include "shell/StartupPaths.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"
#include "tests/app/recorded_messages.h"

extern char** environ;

namespace {

// Sets an environment variable (or unsets it: nullopt) for the scope, then puts back what was there.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~CScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class ProgramConfigFolder : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName("ZentrioTests");
        QCoreApplication::setApplicationName("program_ConfigFolder");
        ASSERT_TRUE(m_dir.isValid());
        m_base = m_dir.path().toStdString();
    }
    // Qt's own removal cannot name what is not UTF-8.
    void TearDown() override { std::filesystem::remove_all(m_base); }

    QTemporaryDir m_dir;
    std::string m_base;
};

} // namespace

TEST_F(ProgramConfigFolder, ConfigDatLivesInAFolderWhoseNameIsNotUtf8) {
    const struct {
        const char* what;
        std::optional<std::string> xdgConfigHome, home;  // under the temporary folder; nullopt: unset
        std::string folder;                               // where config.dat belongs
    } cases[] = {
        {"XDG_CONFIG_HOME", "/cfg\xE4", "/h\xE4me", "/cfg\xE4/ZentrioTests/program_ConfigFolder"},
        {"HOME", std::nullopt, "/h\xE4me", "/h\xE4me/.config/ZentrioTests/program_ConfigFolder"},
        {"XDG_CONFIG_HOME empty", "", "/h\xE4me", "/h\xE4me/.config/ZentrioTests/program_ConfigFolder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_base);
        std::filesystem::create_directories(m_base);
        auto under = [this](const std::optional<std::string>& name) {
            return name && !name->empty() ? std::optional<std::string>(m_base + *name) : name;
        };
        CScopedEnv xdg("XDG_CONFIG_HOME", under(c.xdgConfigHome));
        CScopedEnv home("HOME", under(c.home));
        const std::string file = m_base + c.folder + "/config.dat";

        // A missing file: the defaults, written there at start-up.
        {
            CProteinApp app;
            ASSERT_TRUE(app.InitInstance({"protein"}));
            EXPECT_EQ(app.GetConfigPath(), file);
            EXPECT_EQ(app.m_nPort, 80);
        }
        CSettings written;
        std::string error;
        ASSERT_TRUE(written.ReadFile(file, &error)) << error;
        // The only folder made is the one named.
        EXPECT_EQ(FolderEntries(m_base), std::vector<std::string>{c.folder.substr(1, c.folder.find('/', 1) - 1)});

        // What is there is read.
        written.m_nPort = 8080;
        ASSERT_TRUE(written.WriteFile(file, &error)) << error;
        CProteinApp app;
        ASSERT_TRUE(app.InitInstance({"protein"}));
        EXPECT_EQ(app.m_nPort, 8080);
    }
}

// A file named on the command line opens by the bytes main was given, in a folder whose name is not
// UTF-8; a relative name is taken from the current folder.
TEST_F(ProgramConfigFolder, CommandLineFileInAFolderWhoseNameIsNotUtf8Opens) {
    const std::string folder = m_base + "/d\xE4t";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/1ubq.pdb";
    std::filesystem::copy_file(testdata::Pdb("1ubq.pdb"), file);
    char program[] = "protein";
    std::string name = file;
    char* argv[] = {program, name.data()};
    const QStringList arguments = CommandLineArguments(2, argv);
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(EncodeNativePath(arguments.at(1)).toStdString(), file);

    RecordedMessages().clear();
    CProteinApp app;
    app.SetConfigPath(m_base + "/config.dat");
    ASSERT_TRUE(app.InitInstance(arguments));
    EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text.toStdString();
    EXPECT_EQ(app.GetMolecules()->Size(), 1);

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
    std::string also = "--gtest_also_run_disabled_tests";
    std::string filter = "--gtest_filter=ProgramConfigFolder.DISABLED_ReportsTheFoldersItStartedWith";
    std::string program = copy;
    char* argv[] = {program.data(), also.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, copy.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(ReadFile(report), folder + "\n" + m_base + "/c\xE4" "che/ZentrioTests/program_ConfigFolder/tmp/\n1\n");
    EXPECT_EQ(FolderEntries(m_base), (std::vector<std::string>{"c\xE4" "che", "pr\xE4g", "report"}));
    EXPECT_EQ(FolderEntries(m_base + "/c\xE4" "che"), std::vector<std::string>{"ZentrioTests"});
}
