// Runs a piece of a test in a forked child process, for what must not touch the test process: a
// signal that ends the process, a file-size limit, another user's identity. What the child writes
// to the pipe it is given comes back with how it ended.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

struct CChildResult {
    int status = 0;    // as waitpid gives it
    std::string text;  // what the child wrote to its pipe
    bool Exited() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    // The text's parts between separator bytes (one part, the whole text, where there is none).
    std::vector<std::string> Parts(char separator) const {
        std::vector<std::string> parts(1);
        for (const char c : text) {
            if (c == separator)
                parts.emplace_back();
            else
                parts.back() += c;
        }
        return parts;
    }
    // How the child ended, for a failure message.
    std::string How() const {
        if (WIFSIGNALED(status))
            return "killed by signal " + std::to_string(WTERMSIG(status));
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
};

// body runs in the child with the pipe's writing end; the child then ends with status 0 (3 where an
// exception left body).
inline CChildResult RunInChild(const std::function<void(int pipe)>& body) {
    CChildResult result;
    int ends[2];
    if (::pipe(ends) != 0)
        return result;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        result.text = "no child process";
        result.status = 1 << 8;
        return result;
    }
    if (child == 0) {
        ::close(ends[0]);
        // An exception must not reach the test framework, which would go on with the next tests in
        // the child: it ends the child as it would end a program.
        try {
            body(ends[1]);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(ends[0], buffer, sizeof buffer)) != 0) {
        if (n > 0)
            result.text.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(ends[0]);
    ::waitpid(child, &result.status, 0);
    return result;
}

// Writes text to a child's pipe.
inline void Tell(int pipe, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(pipe, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}
