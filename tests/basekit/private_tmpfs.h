// A file system of its own for a test's child process (see forked_child.h), mounted in a mount
// namespace of the child's own so that nothing outside it ever sees the mount: a tiny tmpfs, which
// can be filled to its last block, or a ramfs, which has no fallocate (as ext3, NFS before 4.2 and
// many FUSE file systems) and tells no sizes. As root the child makes the namespace itself; any
// other user makes it inside a user namespace in which the user keeps their own user and group, and
// then gives up the capabilities it brought so that permissions hold as outside.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace privatetmpfs {

inline bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Mounts a fresh 256 KiB tmpfs (or a ramfs) on folder (which exists) for this process alone. Empty,
// or why it cannot be done here (no user namespaces for this user, no such file system).
inline std::string Mount(const std::string& folder, const char* type = "tmpfs") {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no user namespace: ") + std::strerror(errno);
        if (!WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return std::string("no identity in the user namespace: ") + std::strerror(errno);
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("no mount namespace: ") + std::strerror(errno);
    }
    // The namespace is a copy of the parent's; without this a mount could travel back to it.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts stay shared: ") + std::strerror(errno);
    const bool tmpfs = std::strcmp(type, "tmpfs") == 0;
    if (::mount("zentrio-test", folder.c_str(), type, 0, tmpfs ? "size=256k" : nullptr) != 0)
        return std::string("no ") + type + ": " + std::strerror(errno);
    return std::string();
}

// Fills the file system that holds folder to its last block with a file named "filler"; false when
// that file cannot be made.
inline bool Fill(const std::string& folder) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'x');
    for (;;) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
    }
    ::close(fd);
    return true;
}

// Gives up the capabilities that came with a user namespace (root's identity is left to the caller).
inline bool DropCapabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace privatetmpfs
