// Child-process runner for the peer surface tools (posix_spawn with an argv array, no shell).
#include "PeerRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

CPeerRun RunPeer(const std::vector<std::string>& argv, const std::string& dir, const std::string& outFile) {
    CPeerRun run;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::string path = "PATH=/usr/bin:/bin";
    std::string home = std::string("HOME=") + dir;
    // The child's whole environment is these two entries: PATH and a HOME pointing at dir.
    char* env[] = {const_cast<char*>(path.c_str()), const_cast<char*>(home.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    // Standard input reads from /dev/null, so a tool that waits for input sees end of file at
    // once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    // The clock starts before the spawn, so seconds includes the child's start-up as well as its
    // work.
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawnp returns its error number rather than setting errno, which is why rc goes to
    // strerror.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return run;
    }
    int status = 0;
    struct rusage usage {};
    // wait4 is retried only when a signal interrupts it; it also fills usage with the child's
    // resource figures, from which ru_maxrss gives peakKB.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) { run.error = "wait failed"; return run; }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.peakKB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // status is the raw wait status, not the exit code: an exit with code 1 shows as 256.
    if (!run.ok) run.error = argv[0] + std::string(" failed (status ") + std::to_string(status) + ")";
    return run;
}

std::string MakeScratchDir() {
    // mkdtemp replaces the XXXXXX in templ in place with the name it created.
    char templ[] = "/tmp/zentrio-bench-XXXXXX";
    return mkdtemp(templ) ? std::string(templ) : std::string();
}
