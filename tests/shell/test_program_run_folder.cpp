// The program's files in the work folder of the cache outlive no run: a program killed with SIGTERM
// (as at the session's end) leaves its downloads there, and the next start removes them, while a
// start beside a program that still runs leaves that program's files alone.
#include <gtest/gtest.h>

#include <QByteArray>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/io/WorkFiles.h"
#include "tests/app/child_test.h"
#include "tests/app/file_helpers.h"
#include "tests/shell/program_app_fixture.h"

namespace {

// The pipe to which the program run by the test below writes its download's folder, and the cache
// folder it is to start with (the test main gives each test program a cache folder of its own).
const char* const FOLDER_PIPE = "ZENTRIO_RUN_FOLDER_PIPE";
const char* const FOLDER_CACHE = "ZENTRIO_RUN_FOLDER_CACHE";

class ProgramRunFolder : public ProgramAppTest {};

bool Exists(const std::string& path) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0;
}

} // namespace

// Run by the test below in a process of its own: the program with a download in its work folder, as
// File > Load from PDB keeps one while the scene holds its entry, until it is killed.
TEST_F(ProgramRunFolder, DISABLED_RunsWithADownloadUntilKilled) {
    const char* pipe = std::getenv(FOLDER_PIPE);
    const char* cache = std::getenv(FOLDER_CACHE);
    ASSERT_TRUE(pipe && cache);
    CScopedEnv cacheHome("XDG_CACHE_HOME", std::string(cache));
    CProteinApp& app = Start();
    const std::string download = CWorkFiles::CreateRunDirectory(app.m_pszTmpDir, "pdb1ubq");
    ASSERT_FALSE(download.empty());
    WriteFile(download + "pdb1ubq.ent", "HEADER    PROTEIN\n");
    const std::string told = download + "\n";
    ASSERT_EQ(::write(std::atoi(pipe), told.data(), told.size()), static_cast<ssize_t>(told.size()));
    ::close(std::atoi(pipe));
    for (;;)
        ::pause();
}

TEST_F(ProgramRunFolder, AStartRemovesWhatAKilledProgramLeftAndLeavesARunningOnesFiles) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    pid_t child = 0;
    {
        CScopedEnv pipe(FOLDER_PIPE, std::to_string(ends[1]));
        CScopedEnv cache(FOLDER_CACHE, qgetenv("XDG_CACHE_HOME").toStdString());
        // The child's own temporary home goes with this test's folder, although the child is killed.
        CScopedEnv temporary("TMPDIR", m_dir.path().toStdString());
        std::string self = std::filesystem::read_symlink("/proc/self/exe");
        std::string also = "--gtest_also_run_disabled_tests";
        std::string filter = "--gtest_filter=ProgramRunFolder.DISABLED_RunsWithADownloadUntilKilled";
        char* argv[] = {self.data(), also.data(), filter.data(), nullptr};
        ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ), 0);
    }
    ::close(ends[1]);
    // The program has started once it tells its download's folder (the pipe ends if it fails first).
    std::string download;
    char c;
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        download += c;
    ::close(ends[0]);
    struct CKilled {
        pid_t pid;
        ~CKilled() {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } killed{child};
    ASSERT_FALSE(download.empty());
    ASSERT_TRUE(Exists(download + "pdb1ubq.ent"));

    // A start while that program runs leaves its files alone, and works in a folder of its own.
    Start();
    EXPECT_TRUE(Exists(download + "pdb1ubq.ent"));
    EXPECT_NE(download.rfind(m_app->m_pszTmpDir, 0), 0u) << m_app->m_pszTmpDir;
    const std::string own = m_app->m_pszTmpDir;
    m_app.reset();
    EXPECT_FALSE(Exists(own)) << "the program's own folder goes at its end";

    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    killed.pid = 0;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(Exists(download + "pdb1ubq.ent")) << "the killed program removed its files";

    // The next start removes what the killed program left.
    Start();
    EXPECT_FALSE(Exists(download));
    const std::string work = download.substr(0, download.find("/run-"));
    EXPECT_EQ(FolderEntries(work).size(), 1u) << "the start's own folder only";
}
