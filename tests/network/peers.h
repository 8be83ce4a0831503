// Starts the local stand-ins of tests/peers for a test and stops them with it: the HTTP stand-in of
// the server and archive, the FTP stand-in of the archive (both /usr/bin/python3), and the path of
// the pelagor stand-in. A stand-in reports its port on its first output line and ends when the test
// closes its standard input (or after its own lifetime).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

class CPeerProcess {
public:
    // script: a file of tests/peers; extra: its further arguments.
    explicit CPeerProcess(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"/usr/bin/python3", std::string(ZENTRIO_SOURCE_DIR) + "/tests/peers/" + script,
                                         "--testdata", ZENTRIO_TESTDATA, "--lifetime", "240"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_stdin = in[1];
        m_stdout = out[0];
        ReadPort();
    }
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;
    ~CPeerProcess() {
        if (m_stdin >= 0) close(m_stdin);  // the stand-in ends when its input closes
        if (m_pid > 0) {
            // It ends within a few tenths of a second; the bound is for a busy machine, and a stand-in
            // that outlives it is killed.
            for (int i = 0; i < 1500; ++i) {
                if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                    m_pid = 0;
                    break;
                }
                usleep(20000);
            }
            if (m_pid > 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }
        if (m_stdout >= 0) close(m_stdout);
    }

    int Port() const { return m_nPort; }
    bool IsRunning() const { return m_nPort > 0; }
    std::string HttpBase() const { return "http://127.0.0.1:" + std::to_string(m_nPort); }

private:
    void ReadPort() {
        std::string line;
        // Starting Python takes a fraction of a second, on a busy machine much longer.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_stdout, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(m_stdout, &c, 1) != 1) return;
            if (c == '\n') break;
            line += c;
        }
        if (line.rfind("PORT ", 0) == 0) m_nPort = std::stoi(line.substr(5));
    }

    pid_t m_pid = 0;
    int m_stdin = -1;
    int m_stdout = -1;
    int m_nPort = 0;
};

// A server that accepts connections on a loopback port and never sends a byte: the system completes
// each connection into the listening socket's queue, and nothing ever reads or answers it.
class CSilentPeer {
public:
    CSilentPeer();
    ~CSilentPeer();
    CSilentPeer(const CSilentPeer&) = delete;
    CSilentPeer& operator=(const CSilentPeer&) = delete;
    int Port() const { return m_nPort; }

private:
    int m_socket = -1;
    int m_nPort = 0;
};

// Sets the connect and stall timeouts of every transfer for the scope, then the program's own again.
class CShortTimeouts {
public:
    CShortTimeouts(long connectSeconds, long stallSeconds);
    ~CShortTimeouts();
    CShortTimeouts(const CShortTimeouts&) = delete;
    CShortTimeouts& operator=(const CShortTimeouts&) = delete;

private:
    long m_connect, m_stall;
};

// A loopback port with no listener (a port that was free a moment ago).
int FreePort();

// Waits until the file exists (a stand-in made it), polling; false when seconds passed without it.
bool WaitForFile(const std::string& path, int seconds = 60);

inline const std::string PELAGOR_STANDIN = ZENTRIO_PELAGOR;
