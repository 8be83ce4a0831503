// Child programs through CCommonCommand, with /bin/sh scripts as the children.
#include "basekit/CommonCommand.h"
#include "basekit/OutputLineReader.h"
#include "basekit/StartupSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Collects the child's output lines and reports each as progress.
class CScriptCommand : public CCommonCommand {
public:
    // Runs script with /bin/sh -c; extra becomes "$1", "$2", ...
    explicit CScriptCommand(const std::string& script, std::vector<std::string> extra = {}) {
        SetProgram("/bin/sh");
        m_arguments = {"-c", script, "sh"};
        m_arguments.insert(m_arguments.end(), extra.begin(), extra.end());
        InitCommand();
    }

    std::vector<std::string> lines;
    std::function<void(const std::string&)> onLine;
    bool readOutputCalled = false;
    bool readLines = true;
    bool byteByByte = false;  // plain blocking reads of one byte, as simple subclasses do
    std::atomic<pid_t> readerThread{0};  // the thread in ReadOutput, reading readerFd
    std::atomic<int> readerFd{-1};

protected:
    int ReadOutput(int fd) override {
        readOutputCalled = true;
        readerFd = fd;
        readerThread = static_cast<pid_t>(syscall(SYS_gettid));
        if (!readLines) return 1;
        if (byteByByte) {
            std::string line;
            char c;
            while (!m_bStop.load() && read(fd, &c, 1) == 1) {
                if (c != '\n') line.push_back(c);
                else Take(line);
            }
            return 1;
        }
        COutputLineReader reader(fd, &m_bStop);
        std::string line;
        while (reader.ReadLine(line) == COutputLineReader::LINE) Take(line);
        return 1;
    }

    void Take(std::string& line) {
        lines.push_back(line);
        OnProgress(line.c_str(), static_cast<int>(lines.size()));
        if (onLine) onLine(line);
        line.clear();
    }
};

class CProgressLog : public CProcessListener {
public:
    std::vector<std::string> texts;
    int OnProgress(const char* text, int) override {
        texts.emplace_back(text);
        return 0;
    }
};

// How long a test waits for what should come at once, generous for a busy machine.
constexpr std::chrono::seconds PATIENCE(60);

// Runs Execute on a thread of its own so that a hang fails the test instead of stopping the run.
int ExecuteGuarded(CCommonCommand& command) {
    auto result = std::async(std::launch::async, [&command] { return command.Execute(); });
    if (result.wait_for(PATIENCE) != std::future_status::ready) {
        ADD_FAILURE() << "Execute did not return";
        command.Terminate();
    }
    return result.get();
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? resolved : path;
}

std::string MakeTempDir() {
    char pattern[] = "/tmp/zentrio-command-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

// Waits until the thread tid sits in a read of fd, as the system shows it (the call's number and
// its first argument). False when it is not seen there within PATIENCE.
bool WaitUntilBlockedInRead(pid_t tid, int fd) {
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
    char reading[64];
    snprintf(reading, sizeof reading, "%ld 0x%x ", static_cast<long>(SYS_read), fd);
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(path);
        std::string state;
        if (std::getline(in, state) && state.rfind(reading, 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Waits until the process pid has ended (a zombie has ended too). False when it still runs after
// PATIENCE.
bool WaitUntilEnded(pid_t pid) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return errno == ESRCH;  // already reaped
    pollfd p{fd, POLLIN, 0};
    int ready;
    while ((ready = poll(&p, 1, static_cast<int>(PATIENCE.count() * 1000))) < 0 && errno == EINTR) {
    }
    close(fd);
    return ready == 1;
}

int CountOpenDescriptors() {
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++count;
        closedir(d);
    }
    return count;
}

}  // namespace

TEST(CommonCommand, ArgumentsArriveUnchanged) {
    const std::vector<std::string> arguments = {
        "plain", "two words", "\"quoted\"", "it's", "", "$HOME", "*", "back\\slash", "  padded  ",
        "semi;colon && echo injected", "tab\there", "-o", "C:\\dir name\\file.pdb"};
    CScriptCommand command("for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done", arguments);
    ASSERT_EQ(ExecuteGuarded(command), 1) << command.GetErrorMessage();
    ASSERT_EQ(command.lines.size(), arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(command.lines[i], "[" + arguments[i] + "]");
    EXPECT_EQ(command.GetExitStatus(), 0);
    EXPECT_EQ(command.GetErrorMessage(), "");
}

TEST(CommonCommand, WorkingDirectoryAndEnvironmentReachTheChildOnly) {
    std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    std::string script = dir + "/show.sh";
    {
        FILE* f = fopen(script.c_str(), "w");
        ASSERT_TRUE(f);
        fputs("#!/bin/sh\npwd\nprintf '%s\\n' \"$ZENTRIO_CHILD_ONLY\" \"$ZENTRIO_REPLACED\"\n"
              "env | grep -c '^ZENTRIO_REPLACED='\n", f);
        fclose(f);
        chmod(script.c_str(), 0755);
    }
    char before[PATH_MAX];
    ASSERT_TRUE(getcwd(before, sizeof before));
    setenv("ZENTRIO_REPLACED", "parent", 1);
    unsetenv("ZENTRIO_CHILD_ONLY");

    // A relative program is found from the working directory.
    CScriptCommand command("");
    command.SetProgram("./show.sh");
    command.SetArguments(nullptr, 0);
    command.SetWorkingDir(dir.c_str());
    command.AddEnvironmentEntry("ZENTRIO_CHILD_ONLY=a b=c");
    command.AddEnvironmentEntry("ZENTRIO_REPLACED=first");
    command.AddEnvironmentEntry("ZENTRIO_REPLACED=child");  // the same name again replaces it
    command.AddEnvironmentEntry("not an entry");
    ASSERT_EQ(ExecuteGuarded(command), 1) << command.GetErrorMessage();
    EXPECT_EQ(command.lines, (std::vector<std::string>{RealPath(dir), "a b=c", "child", "1"}));

    char after[PATH_MAX];
    ASSERT_TRUE(getcwd(after, sizeof after));
    EXPECT_STREQ(after, before);
    EXPECT_EQ(getenv("ZENTRIO_CHILD_ONLY"), nullptr);
    EXPECT_STREQ(getenv("ZENTRIO_REPLACED"), "parent");
    unsetenv("ZENTRIO_REPLACED");
    unlink(script.c_str());
    rmdir(dir.c_str());
}

TEST(CommonCommand, LinesArriveWhileTheChildRuns) {
    // The child prints a line and then waits until the test has seen it (a file appears).
    std::string dir = MakeTempDir();
    std::string flag = dir + "/seen";
    CScriptCommand command(
        "echo 'ready'; printf 'no newline\\r\\n'; i=0;"
        "while [ ! -e \"$1\" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done;"
        "if [ -e \"$1\" ]; then printf seen; else printf timeout; fi",
        {flag});
    command.onLine = [&](const std::string& line) {
        if (line == "no newline") close(open(flag.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    };
    CProgressLog log;
    command.SetProcessListener(&log);
    ASSERT_EQ(ExecuteGuarded(command), 1) << command.GetErrorMessage();
    // CR is dropped and a last line without a line feed still counts.
    EXPECT_EQ(command.lines, (std::vector<std::string>{"ready", "no newline", "seen"}));
    EXPECT_EQ(log.texts, command.lines);
    unlink(flag.c_str());
    rmdir(dir.c_str());
}

TEST(CommonCommand, TerminateEndsAChildThatNeverExits) {
    // The shell waits on a sleeping grandchild that also holds the output pipe, and ReadOutput sits in
    // a blocking read: only ending the grandchild too lets the read return.
    CScriptCommand command("sleep 60 & echo $!; echo started; wait");
    command.byteByByte = true;
    std::promise<void> started;
    command.onLine = [&](const std::string& line) {
        if (line == "started") started.set_value();
    };
    std::thread stopper([&] {
        if (started.get_future().wait_for(PATIENCE) != std::future_status::ready) return;
        EXPECT_TRUE(WaitUntilBlockedInRead(command.readerThread, command.readerFd));
        command.Terminate();
    });
    EXPECT_EQ(ExecuteGuarded(command), 0);
    stopper.join();
    ASSERT_EQ(command.lines.size(), 2u);
    EXPECT_TRUE(WaitUntilEnded(std::stoi(command.lines[0])));
    EXPECT_TRUE(command.IsStopped());
    EXPECT_EQ(command.GetExitStatus(), -1);
    EXPECT_NE(command.GetErrorMessage().find("stopped"), std::string::npos) << command.GetErrorMessage();

    // A terminated command does not start again until its stop flag is cleared.
    command.readOutputCalled = false;
    EXPECT_EQ(ExecuteGuarded(command), 0);
    EXPECT_FALSE(command.readOutputCalled);
    CScriptCommand quick("echo again");
    quick.Terminate();
    EXPECT_EQ(ExecuteGuarded(quick), 0);
    quick.ResetStop();
    EXPECT_EQ(ExecuteGuarded(quick), 1) << quick.GetErrorMessage();
    EXPECT_EQ(quick.lines, std::vector<std::string>{"again"});
}

TEST(CommonCommand, FailuresAreReportedNotHung) {
    struct Case {
        const char* program;
        const char* script;     // /bin/sh -c script when set
        const char* workingDir;
        bool started;           // ReadOutput was reached
        int exitStatus;
        const char* message;    // part of the error text
    };
    const Case cases[] = {
        {"/nonexistent/zentrio-program", nullptr, nullptr, false, -1, "No such file"},
        {"zentrio-no-such-program", nullptr, nullptr, false, -1, "zentrio-no-such-program"},
        {"/etc/passwd", nullptr, nullptr, false, -1, "Permission denied"},
        {"/bin/sh", "echo x", "/nonexistent-zentrio-dir", false, -1, "working directory"},
        {nullptr, nullptr, nullptr, false, -1, "No program"},
        {"/bin/sh", "exit 3", nullptr, true, 3, "exit status 3"},
        {"/bin/sh", "kill -9 $$", nullptr, true, -1, "signal 9"},
    };
    for (const Case& c : cases) {
        CScriptCommand command(c.script ? c.script : "");
        command.SetProgram(c.program);
        if (!c.script) command.SetArguments(nullptr, 0);
        else {
            const char* args[] = {"-c", c.script};
            command.SetArguments(args, 2);
        }
        command.SetWorkingDir(c.workingDir);
        EXPECT_EQ(ExecuteGuarded(command), 0) << c.program;
        EXPECT_EQ(command.readOutputCalled, c.started) << c.program;
        EXPECT_EQ(command.GetExitStatus(), c.exitStatus) << c.program;
        EXPECT_NE(command.GetErrorMessage().find(c.message), std::string::npos)
            << c.program << ": " << command.GetErrorMessage();
    }
}

TEST(CommonCommand, UnreadOutputNeverBlocksTheChild) {
    // ReadOutput returns without reading: the rest is drained, also when a process left behind keeps
    // the pipe open after the child has ended.
    std::string dir = MakeTempDir();
    std::string pidFile = dir + "/pid";
    const char* scripts[] = {"head -c 3000000 /dev/zero", "sleep 60 & echo $! > \"$1\"; echo started"};
    for (const char* script : scripts) {
        CScriptCommand command(script, {pidFile});
        command.readLines = false;
        EXPECT_EQ(ExecuteGuarded(command), 1) << script << ": " << command.GetErrorMessage();
        EXPECT_EQ(command.GetExitStatus(), 0) << script;
    }
    if (FILE* f = fopen(pidFile.c_str(), "r")) {
        int pid = 0;
        if (fscanf(f, "%d", &pid) == 1 && pid > 0) kill(pid, SIGKILL);
        fclose(f);
    }
    unlink(pidFile.c_str());
    rmdir(dir.c_str());
}

TEST(CommonCommand, ChildGetsNoDescriptorsButItsOwnAndParentLeaksNone) {
    int stray = open("/dev/null", O_RDONLY);  // deliberately inheritable
    ASSERT_GE(stray, 0);
    int openBefore = CountOpenDescriptors();
    CScriptCommand command("ls /proc/$$/fd");
    ASSERT_EQ(ExecuteGuarded(command), 1) << command.GetErrorMessage();
    EXPECT_EQ(command.lines, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(CountOpenDescriptors(), openBefore);
    close(stray);
}

// The program ignores SIGXFSZ (SetStartupSignals), may ignore other signals and may block signals on
// the thread that starts a child: the child starts with none of that, as any program expects. The
// child reads its own status, with no shell between (a shell blocks signals around its own forks, so
// its status would show a mask of the moment).
TEST(CommonCommand, ChildStartsWithDefaultSignalHandling) {
    const int ignored[] = {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP};
    std::vector<void (*)(int)> savedHandlers;
    for (const int sig : ignored)
        savedHandlers.push_back(std::signal(sig, SIG_IGN));
    const auto savedXfsz = std::signal(SIGXFSZ, SIG_DFL);
    SetStartupSignals();
    sigset_t blocked, savedMask;
    sigemptyset(&blocked);
    for (const int sig : {SIGUSR1, SIGUSR2, SIGTERM, SIGALRM})
        sigaddset(&blocked, sig);
    pthread_sigmask(SIG_BLOCK, &blocked, &savedMask);
    CScriptCommand command("");
    const char* const arguments[] = {"-E", "^Sig(Blk|Ign):", "/proc/self/status"};
    command.SetProgram("grep");
    command.SetArguments(arguments, 3);
    const int done = ExecuteGuarded(command);
    pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);
    std::signal(SIGXFSZ, savedXfsz);
    for (std::size_t i = 0; i < savedHandlers.size(); ++i)
        std::signal(ignored[i], savedHandlers[i]);
    ASSERT_EQ(done, 1) << command.GetErrorMessage();
    ASSERT_EQ(command.lines.size(), 2u);
    ASSERT_EQ(command.lines[0].rfind("SigBlk:", 0), 0u) << command.lines[0];
    EXPECT_EQ(std::stoull(command.lines[0].substr(7), nullptr, 16), 0u) << command.lines[0];
    ASSERT_EQ(command.lines[1].rfind("SigIgn:", 0), 0u) << command.lines[1];
    // Of the standard signals none is ignored (the C library leaves its own real-time signals, 32 and
    // 33, ignored in a child it spawns).
    EXPECT_EQ(std::stoull(command.lines[1].substr(7), nullptr, 16) & 0x7fffffffu, 0u) << command.lines[1];
}
