#include "basekit/CommonCommand.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace {

std::string ErrorText(int code) { return std::error_code(code, std::generic_category()).message(); }

// Owns the spawn attributes and file actions for one start.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};

std::vector<char*> PointerArray(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (std::string& t : texts) result.push_back(&t[0]);
    result.push_back(nullptr);
    return result;
}

// True once the child has ended (it is not reaped by looking).
bool HasEnded(pid_t pid) {
    siginfo_t info;
    info.si_pid = 0;
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0) return errno != EINTR;
    return info.si_pid != 0;
}

// Reads and drops the rest of the output so the child never blocks on a full pipe. Ends at the end
// of the output, on a stop, or once the child has ended and the pipe is empty (a process it left
// behind may keep the pipe open).
void DrainOutput(int fd, pid_t pid, const std::atomic<bool>& stop) {
    char chunk[4096];
    for (;;) {
        if (stop.load()) return;
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, 20);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return;
        if (ready == 0) {
            if (HasEnded(pid)) return;
            continue;
        }
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
    }
}

}  // namespace

void CCommonCommand::SetProgram(const char* path) {
    m_strProgram = path ? path : "";
    m_commandLine.clear();
}

void CCommonCommand::SetArguments(const char* const* arguments, int count) {
    m_arguments.clear();
    for (int i = 0; arguments && i < count && arguments[i]; ++i) m_arguments.emplace_back(arguments[i]);
    m_commandLine.clear();
}

void CCommonCommand::SetWorkingDir(const char* dir) { m_strWorkingDir = dir ? dir : ""; }

namespace {
// Length of the name of a "NAME=value" entry, npos when it has no '='.
size_t NameLength(const std::string& entry) { return entry.find('='); }

bool SameName(const std::string& a, const std::string& b) {
    size_t n = NameLength(a);
    return n != std::string::npos && NameLength(b) == n && a.compare(0, n, b, 0, n) == 0;
}
}  // namespace

void CCommonCommand::AddEnvironmentEntry(const char* entry) {
    if (!entry || !std::strchr(entry, '=') || entry[0] == '=') return;
    std::string text(entry);
    for (std::string& extra : m_environment) {
        if (SameName(extra, text)) {
            extra = text;  // the same name given again: the later value holds
            return;
        }
    }
    m_environment.push_back(text);
}

void CCommonCommand::InitCommand() {
    m_commandLine.clear();
    m_commandLine.push_back(m_strProgram);
    m_commandLine.insert(m_commandLine.end(), m_arguments.begin(), m_arguments.end());
}

void CCommonCommand::OnProgress(const char* text, int percent) {
    if (m_pListener) m_pListener->OnProgress(text, percent);
}

std::string CCommonCommand::GetErrorMessage() const {
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_strError;
}

void CCommonCommand::SetErrorMessage(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_strError = text;
}

std::vector<std::string> CCommonCommand::ChildEnvironment() const {
    std::vector<std::string> result;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const std::string& extra : m_environment) replaced = replaced || SameName(extra, entry);
        if (!replaced) result.push_back(entry);
    }
    result.insert(result.end(), m_environment.begin(), m_environment.end());
    return result;
}

int CCommonCommand::WaitForChild(pid_t pid) {
    // Wait without reaping first: until the child is reaped, Terminate may still signal its pid.
    siginfo_t info;
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> lock(m_processMutex);
    m_pid = 0;
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (r != pid) return -1;  // reaped elsewhere: the outcome is unknown
    if (WIFEXITED(status)) m_nExitStatus.store(WEXITSTATUS(status));
    return status;
}

int CCommonCommand::Execute() {
    SetErrorMessage("");
    m_nExitStatus.store(-1);
    if (m_commandLine.empty()) InitCommand();
    const std::string program = m_commandLine.empty() ? std::string() : m_commandLine[0];
    const std::string quoted = "\"" + program + "\"";
    if (program.empty()) {
        SetErrorMessage("No program to run");
        return 0;
    }
    if (!m_strWorkingDir.empty()) {
        struct stat st;
        if (stat(m_strWorkingDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetErrorMessage("Cannot start " + quoted + ": the working directory \"" + m_strWorkingDir +
                            "\" does not exist");
            return 0;
        }
    }

    std::vector<std::string> args = m_commandLine;
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> argv = PointerArray(args);
    std::vector<char*> envp = PointerArray(env);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        SetErrorMessage("Cannot start " + quoted + ": " + ErrorText(errno));
        return 0;
    }

    SpawnSetup setup;
    // Standard input from /dev/null, standard output into the pipe, standard error shared, and no
    // other descriptor of this program reaches the child.
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, fds[1], 1);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (!m_strWorkingDir.empty()) posix_spawn_file_actions_addchdir_np(&setup.actions, m_strWorkingDir.c_str());
    // Its own process group, so Terminate also ends what the program started; default signal
    // handling and no blocked signals, whatever this thread has. SIGXFSZ is among them: this program
    // ignores it (SetStartupSignals), and a child that inherited that would meet its file-size limit
    // with failed writes it may not check, where it expects to be stopped.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ}) sigaddset(&defaults, sig);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &defaults);

    pid_t pid = 0;
    {
        std::lock_guard<std::mutex> lock(m_processMutex);
        int rc = ECANCELED;
        if (!m_bStop.load()) {
            // A name without '/' is looked up in PATH; anything else is a path.
            rc = program.find('/') == std::string::npos
                     ? posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data())
                     : posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
        }
        if (rc != 0) {
            close(fds[0]);
            close(fds[1]);
            SetErrorMessage(rc == ECANCELED ? quoted + " was stopped before it started"
                                            : "Cannot start " + quoted + ": " + ErrorText(rc));
            return 0;
        }
        m_pid = pid;
    }
    close(fds[1]);

    int outputOk = ReadOutput(fds[0]);
    DrainOutput(fds[0], pid, m_bStop);
    close(fds[0]);
    int status = WaitForChild(pid);

    if (m_bStop.load()) {
        SetErrorMessage(quoted + " was stopped");
        return 0;
    }
    if (status < 0) {
        SetErrorMessage("The outcome of " + quoted + " is unknown");
        return 0;
    }
    if (WIFSIGNALED(status)) {
        SetErrorMessage(quoted + " was ended by signal " + std::to_string(WTERMSIG(status)));
        return 0;
    }
    if (GetExitStatus() != 0) {
        SetErrorMessage(quoted + " ended with exit status " + std::to_string(GetExitStatus()));
        return 0;
    }
    if (!outputOk) {
        if (GetErrorMessage().empty()) SetErrorMessage("The output of " + quoted + " reported a failure");
        return 0;
    }
    return 1;
}

void CCommonCommand::Terminate() {
    m_bStop.store(true);
    std::lock_guard<std::mutex> lock(m_processMutex);
    if (m_pid > 0) {
        kill(-m_pid, SIGKILL);  // the whole group: a script and the programs it started
        kill(m_pid, SIGKILL);   // in case the program left its group
    }
}
