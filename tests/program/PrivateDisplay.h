// An X server of the test's own: Xvfb on a display number it picks itself (-displayfd, so servers
// started side by side never race for one). Tests that read back the screen run their window
// there, in a child, since on the display the suite shares the windows of other test programs may
// lie over theirs.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/child_test.h"

extern char** environ;

class CPrivateDisplay {
public:
    // Starts the server with one screen of the size given (as "1280x1024x24") and waits until it
    // accepts connections; Name() is empty when it did not start.
    explicit CPrivateDisplay(const std::string& screen) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen,
                                         "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        if (::posix_spawnp(&m_server, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_server = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        // The server writes its display number and a newline once it is ready; a server that
        // failed has exited, which ends the read.
        std::string number;
        for (char c = 0; m_server > 0;) {
            const ssize_t got = ::read(ready[0], &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(ready[0]);
        if (m_server > 0 && !number.empty())
            m_name = ":" + number;
    }
    ~CPrivateDisplay() {
        if (m_server <= 0)
            return;
        ::kill(m_server, SIGTERM);
        ::waitpid(m_server, nullptr, 0);
    }
    CPrivateDisplay(const CPrivateDisplay&) = delete;
    CPrivateDisplay& operator=(const CPrivateDisplay&) = delete;

    // The value for DISPLAY (":N").
    const std::string& Name() const { return m_name; }

private:
    pid_t m_server = 0;
    std::string m_name;
};

// Runs the disabled test (Suite.DISABLED_Name) of this test program in a child on a display of its
// own (1280 x 1024, 24 bits unless screen says otherwise); its exit status as RunTestInChild gives
// it, -2 when Xvfb did not start.
inline int RunTestOnPrivateDisplay(const std::string& test, const std::string& screen = "1280x1024x24") {
    CPrivateDisplay display(screen);
    if (display.Name().empty())
        return -2;
    CScopedEnv onIt("DISPLAY", display.Name());
    return RunTestInChild(std::filesystem::read_symlink("/proc/self/exe"), test);
}
