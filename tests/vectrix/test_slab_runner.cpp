// The slab runner at the end of the process: exit while a run holds the helpers, called from another
// thread or from a helper's own slab, ends the process with its status, as exit does without runs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "vectrix/SlabRunner.h"

namespace {

// A slab of a computation that outlasts the test: it is still running when the process exits.
void EndlessSlab() {
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Runs child in a process of its own and returns its wait status; a child still running after
// `seconds` (long enough for a busy machine) is killed and reported as -1. The pool of helpers is
// made in the child: threads do not cross fork, so this program never runs slabs itself.
template <class F>
int StatusOfChild(F child, int seconds) {
    const pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(90);  // the child should have exited on its own
    }
    if (pid < 0) return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::atomic<bool> g_helperInSlab{false};

TEST(SlabRunner, ExitDuringARunEndsTheProcessWithItsStatus) {
    const struct {
        const char* what;
        void (*child)();
    } cases[] = {
        {"exit on another thread while helpers are inside slabs",
         [] {
             std::thread([] {
                 SlabRunner::Run(64, 8, [](int, bool onCaller) {
                     if (!onCaller) g_helperInSlab = true;
                     EndlessSlab();
                 }, {});
             }).detach();
             // A minute: a busy machine may start the helpers late.
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             while (!g_helperInSlab && std::chrono::steady_clock::now() < deadline)
                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
             if (!g_helperInSlab) _exit(91);  // no helper ever took a slab
             std::exit(7);
         }},
        {"exit in a helper's slab",
         [] {
             SlabRunner::Run(64, 8, [](int, bool onCaller) {
                 // One helper exits (exit is for one thread at a time); the others keep working.
                 if (!onCaller && !g_helperInSlab.exchange(true)) std::exit(7);
                 EndlessSlab();
             }, {});
         }},
    };
    for (const auto& c : cases) {
        const int status = StatusOfChild(c.child, 90);
        if (status == -1) {
            ADD_FAILURE() << c.what << ": the process did not end";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status)) << c.what << ": ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(7, WEXITSTATUS(status)) << c.what;
        }
    }
}

}  // namespace
