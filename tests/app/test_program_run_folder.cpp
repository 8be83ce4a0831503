// The folder of each running program in the work folder that all share, and the start's removal of
// the folders that programs no longer running left: a program killed (SIGTERM as at logout, SIGHUP,
// SIGKILL) or crashed leaves its folder, which the next start removes; the folder of a program that
// still runs, in another process or in this one, stays, and so does everything else in the work
// folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "app/io/ProgramRunFolder.h"
#include "tests/app/file_helpers.h"

namespace {

// A program in a child process that made its run folder in work, with a download's folder and a
// link to a file outside in it, and runs until it is killed (or this process ends). Its folder's
// path comes back through a pipe.
class CRunningProgram {
public:
    CRunningProgram(const std::string& work, const std::string& outsideFile) {
        int path[2], hold[2];
        if (::pipe2(path, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(path[0]);
            ::close(hold[1]);
            // A crash makes no core file in the test's folder.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            CProgramRunFolder folder;
            if (!folder.Make(work))
                ::_exit(2);
            const std::string download = folder.GetPath() + "pdb1ubq-Xy12Zw";
            ::mkdir(download.c_str(), 0700);
            WriteFile(download + "/pdb1ubq.ent", "HEADER    PROTEIN\n");
            if (::symlink(outsideFile.c_str(), (folder.GetPath() + "outside").c_str()) != 0)
                ::_exit(2);
            const std::string told = folder.GetPath() + "\n";
            if (::write(path[1], told.data(), told.size()) != static_cast<ssize_t>(told.size()))
                ::_exit(2);
            ::close(path[1]);
            // Runs until killed; ends without a word when the test process is gone.
            char c;
            while (::read(hold[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(path[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char c;
        while (::read(path[0], &c, 1) == 1 && c != '\n')
            m_path += c;
        ::close(path[0]);
    }
    ~CRunningProgram() {
        if (m_pid > 0)
            Kill(SIGKILL);
        if (m_hold >= 0)
            ::close(m_hold);
    }
    CRunningProgram(const CRunningProgram&) = delete;
    CRunningProgram& operator=(const CRunningProgram&) = delete;

    // Kills the program with the signal and waits for its end; true when the signal ended it.
    bool Kill(int signal) {
        ::kill(m_pid, signal);
        int status = 0;
        const bool waited = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = 0;
        return waited && WIFSIGNALED(status) && WTERMSIG(status) == signal;
    }
    // The run folder's path with its trailing '/'; empty when the program did not make it.
    const std::string& Path() const { return m_path; }
    // Its name in the work folder.
    std::string Name() const {
        const std::string folder = m_path.substr(0, m_path.size() - 1);
        return folder.substr(folder.rfind('/') + 1);
    }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    std::string m_path;
};

bool Exists(const std::string& path) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0;
}

} // namespace

TEST(ProgramRunFolder, AStartRemovesTheFoldersOfProgramsNoLongerRunningAndNothingElse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string base = dir.path().toStdString();
    const std::string work = base + "/tmp";
    ASSERT_EQ(::mkdir(work.c_str(), 0700), 0);
    const std::string prefix = CProgramRunFolder::NamePrefix();

    // What else the work folder holds, and what stays whoever ran: a copy of old contents with its
    // record, an earlier version's download folder, a run folder without its lock file (its program
    // is making it, or its file system takes no lock), one of another machine, and a link named as a
    // run folder to a folder outside with an unlocked lock file in it.
    const std::string outside = base + "/outside";
    ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
    WriteFile(outside + "/lock", "");
    WriteFile(outside + "/notes.txt", "the user's notes");
    WriteFile(work + "/model.pdb.old-Qr56St", "old model");
    WriteFile(work + "/model.pdb.old-Qr56St.source", "/home/u/model.pdb");
    const std::vector<std::string> others = {"model.pdb.old-Qr56St", "model.pdb.old-Qr56St.source", "pdb1ubq-Ab12Cd",
                                             prefix + "Mk34Nq", "run-elsewhere-Ab12Cd", prefix + "Lk56Mn"};
    ASSERT_EQ(::mkdir((work + "/pdb1ubq-Ab12Cd").c_str(), 0700), 0);
    WriteFile(work + "/pdb1ubq-Ab12Cd/pdb1ubq.ent", "HEADER\n");
    ASSERT_EQ(::mkdir((work + "/" + prefix + "Mk34Nq").c_str(), 0700), 0);
    WriteFile(work + "/" + prefix + "Mk34Nq/lock.new", "");
    ASSERT_EQ(::mkdir((work + "/run-elsewhere-Ab12Cd").c_str(), 0700), 0);
    WriteFile(work + "/run-elsewhere-Ab12Cd/lock", "");
    ASSERT_EQ(::symlink(outside.c_str(), (work + "/" + prefix + "Lk56Mn").c_str()), 0);

    // Programs that end without a chance to remove their folders, one that keeps running, and this
    // process's own.
    const int signals[] = {SIGTERM, SIGHUP, SIGKILL, SIGABRT};
    std::vector<std::unique_ptr<CRunningProgram>> ended;
    for (int i = 0; i < 4; ++i) {
        ended.push_back(std::make_unique<CRunningProgram>(work, outside + "/notes.txt"));
        ASSERT_FALSE(ended.back()->Path().empty());
    }
    CRunningProgram running(work, outside + "/notes.txt");
    ASSERT_FALSE(running.Path().empty());
    CProgramRunFolder own;
    ASSERT_TRUE(own.Make(work)) << own.GetError();
    EXPECT_TRUE(own.IsLocked());
    struct stat folder {};
    ASSERT_EQ(::stat(own.GetPath().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    const std::string ownName = own.GetPath().substr(work.size() + 1, prefix.size() + 6);
    EXPECT_EQ(ownName.substr(0, prefix.size()), prefix);

    // While every program runs, a start removes nothing.
    EXPECT_EQ(CProgramRunFolder::RemoveLeftFolders(work), 0);
    for (const auto& program : ended)
        EXPECT_TRUE(Exists(program->Path() + "pdb1ubq-Xy12Zw/pdb1ubq.ent")) << program->Path();

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(signals[i]);
        EXPECT_TRUE(ended[i]->Kill(signals[i]));
        EXPECT_TRUE(Exists(ended[i]->Path())) << "the program removed its own folder";
    }
    EXPECT_EQ(CProgramRunFolder::RemoveLeftFolders(work), 4);
    std::vector<std::string> expected = others;
    expected.push_back(running.Name());
    expected.push_back(ownName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(work), expected);
    // The links in the folders removed went, not what they named.
    EXPECT_EQ(FolderEntries(outside), (std::vector<std::string>{"lock", "notes.txt"}));
    EXPECT_EQ(ReadFile(outside + "/notes.txt"), "the user's notes");

    // The running program's folder goes once it is killed too; this process's own at its end.
    EXPECT_TRUE(running.Kill(SIGTERM));
    EXPECT_EQ(CProgramRunFolder::RemoveLeftFolders(work), 1);
    EXPECT_TRUE(Exists(own.GetPath()));
    own.Remove();
    expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(work), expected);
    EXPECT_EQ(FolderEntries(work + "/pdb1ubq-Ab12Cd"), std::vector<std::string>{"pdb1ubq.ent"});
}

// A work folder that is not there, or not named by a full path, takes no run folder: the caller
// learns why.
TEST(ProgramRunFolder, NoFolderWhereTheWorkFolderCannotTakeIt) {
    QTemporaryDir dir;
    for (const std::string& work : {dir.path().toStdString() + "/missing", std::string("relative/tmp"), std::string()}) {
        SCOPED_TRACE(work);
        CProgramRunFolder folder;
        EXPECT_FALSE(folder.Make(work));
        EXPECT_TRUE(folder.GetPath().empty());
        EXPECT_FALSE(folder.GetError().empty());
        EXPECT_EQ(CProgramRunFolder::RemoveLeftFolders(work), 0);
    }
}
