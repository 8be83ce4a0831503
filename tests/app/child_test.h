// Running one test of a test program in a process of its own, for what a process does once (the
// folders it starts with, what Qt makes at its first drawing): the test, disabled so that a plain run
// leaves it out, reads what it needs from environment variables the caller sets for the scope.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>

extern char** environ;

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
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Runs the disabled test (Suite.DISABLED_Name) of the test program at path in a child with this
// process's environment, and waits for it; its exit status, -1 when it did not start or end by exiting.
inline int RunTestInChild(const std::string& program, const std::string& test) {
    std::string path = program;
    std::string also = "--gtest_also_run_disabled_tests";
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {path.data(), also.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
