// A real file system of its own for a test's child process (see forked_child.h): an image file made
// by the file system's own mkfs, attached to a loop device and mounted in a mount namespace of the
// child's own, so that nothing outside the child ever sees the mount, and the loop device goes when
// the child ends. Filled to its last block, then freed again so that exactly the free blocks a case
// asks for are left: on ext2, ext3 and ext4 at places of the case's choosing (one run, or pieces of
// a few blocks), whatever the file system's allocator did with the fillers. Needs root (loop devices and these mounts);
// each step says why it cannot be done here.
#pragma once

#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace loopdisk {

// A program of the file system tools (e2fsprogs, btrfs-progs), wherever the system keeps it; empty
// when it is not installed.
inline std::string FindTool(const std::string& name) {
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
        const std::string path = folder + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return std::string();
}

// Runs a program with its output thrown away: empty, or why it failed.
inline std::string Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child;
    const int started = ::posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return argv[0] + ": " + std::strerror(started);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return argv[0] + " failed (status " + std::to_string(status) + ")";
    return std::string();
}

// Makes an image of size bytes (a sparse file) with a file system of type ("ext2", "ext3", "ext4",
// "btrfs") and blocks of blockSize bytes (ext only); inodeSize, where not 0, is the size of ext's
// inodes (128 bytes leave no room for a birth time). Empty, or why not.
inline std::string MakeImage(const std::string& image, const std::string& type, unsigned blockSize,
                             unsigned long long size, unsigned inodeSize = 0) {
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        const std::string why = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return "no image file: " + why;
    }
    ::close(fd);
    const std::string mkfs = FindTool("mkfs." + type);
    if (mkfs.empty())
        return "mkfs." + type + " is not installed";
    if (type == "btrfs")
        return Run({mkfs, "-q", "-f", "-m", "single", "-d", "single", image});
    if (inodeSize)
        return Run({mkfs, "-q", "-F", "-b", std::to_string(blockSize), "-I", std::to_string(inodeSize), image});
    return Run({mkfs, "-q", "-F", "-b", std::to_string(blockSize), image});
}

// Gives this process a mount namespace of its own whose mounts never travel back. Empty, or why not.
inline std::string PrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("no mount namespace: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts stay shared: ") + std::strerror(errno);
    return std::string();
}

// Attaches image to a free loop device (one that clears itself once unmounted) and mounts it on
// folder as type. Another process may take the free device first: then the next one is tried.
inline std::string Mount(const std::string& image, const std::string& folder, const std::string& type,
                         const char* options = nullptr) {
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0)
        return std::string("no loop devices: /dev/loop-control: ") + std::strerror(errno);
    const int file = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    std::string why = file < 0 ? std::string("image: ") + std::strerror(errno) : std::string();
    for (int attempt = 0; why.empty() && attempt < 64; ++attempt) {
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0) {
            why = std::string("no free loop device: ") + std::strerror(errno);
            break;
        }
        const std::string device = "/dev/loop" + std::to_string(number);
        const int loop = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
        if (loop < 0)
            continue;  // made but not yet in /dev, or taken: ask again
        loop_config config{};
        config.fd = static_cast<__u32>(file);
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        const bool attached = ::ioctl(loop, LOOP_CONFIGURE, &config) == 0;
        const int code = errno;
        if (attached && ::mount(device.c_str(), folder.c_str(), type.c_str(), 0, options) != 0)
            why = "cannot mount " + type + ": " + std::strerror(errno);
        ::close(loop);
        if (attached || code != EBUSY) {
            if (!attached)
                why = std::string("cannot attach a loop device: ") + std::strerror(code);
            break;
        }
    }
    if (file >= 0)
        ::close(file);
    ::close(control);
    return why;
}

inline struct statfs Disk(const std::string& folder) {
    struct statfs info {};
    ::statfs(folder.c_str(), &info);
    return info;
}

// Commits what the file system holds in memory, so that its free counts are exact.
inline void SyncDisk(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// Creates files of one block in folder (named from first on) until count are made or the disk is
// full: the number made.
inline unsigned long long MakeBlockFiles(const std::string& folder, unsigned long long first,
                                         unsigned long long count, const std::vector<char>& block) {
    unsigned long long made = 0;
    for (; made < count; ++made) {
        const std::string name = folder + "/" + std::to_string(first + made);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const bool written = fd >= 0 && ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
        if (fd >= 0)
            ::close(fd);
        if (!written) {
            ::unlink(name.c_str());
            break;
        }
    }
    return made;
}

// The file of the ext4 driver's count of blocks kept back for the extent trees of the file system
// that holds folder (empty where there is none): writes may not take them, so a fill leaves them
// free wherever its last writes happened not to go.
inline std::string ExtentTreeReserveFile(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return std::string();
    std::vector<char> link(4096);
    const std::string device =
        "/sys/dev/block/" + std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev));
    const ssize_t n = ::readlink(device.c_str(), link.data(), link.size() - 1);
    if (n <= 0)
        return std::string();
    const std::string path(link.data(), static_cast<std::size_t>(n));
    const std::string file = "/sys/fs/ext4/" + path.substr(path.find_last_of('/') + 1) + "/reserved_clusters";
    return ::access(file.c_str(), W_OK) == 0 ? file : std::string();
}

// The text of a file of the kernel's (a number), or empty.
inline std::string ReadSmallFile(const std::string& path) {
    char text[64] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd >= 0 ? ::read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0)
        ::close(fd);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

inline bool WriteSmallFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        ::close(fd);
    return written;
}

// Fills an ext2, ext3 or ext4 file system that holds folder to its last block (as root: its
// reserved blocks too) in folder/filler, then frees exactly the blocks a case asks for at places
// that do not depend on where the file system put the fillers (which, for small files, depends on
// the processor that wrote them): where piece is 0, cut from the end of one big file written first
// on the empty disk, so that they lie in one run (or a few, where the run crosses the file system's
// own blocks); else the second halves of files of 2 x piece blocks, so that they lie in runs of
// piece blocks between blocks in use, as on an old, full disk. Files of one block take what the
// others leave, and take back a block freed beyond the count. Done when exactly free blocks are
// free for any user (f_bavail) and at least total in all (f_bfree): f_bavail then; -1 when the file
// system cannot be filled so.
inline long long FillLeavingInRuns(const std::string& folder, unsigned long long free, unsigned long long total,
                                   unsigned long long piece) {
    const std::string fillers = folder + "/filler", cuts = fillers + "/cut";
    if (::mkdir(fillers.c_str(), 0700) != 0 || ::mkdir(cuts.c_str(), 0700) != 0)
        return -1;
    const struct statfs start = Disk(folder);
    const unsigned long long blockSize = start.f_bsize;
    // What the file system keeps back: the blocks for root, and on ext4 those for its extent trees.
    // The latter the fill takes too, so that none is left free at a place of its own.
    const unsigned long long keptBack = start.f_bfree - start.f_bavail;
    const std::string reserveFile = ExtentTreeReserveFile(folder), reserve = ReadSmallFile(reserveFile);
    if (!reserveFile.empty() && (reserve.empty() || !WriteSmallFile(reserveFile, "0")))
        return -1;
    unsigned long long cutFiles = 0;
    if (piece == 0) {
        const int big = ::open((cuts + "/0").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (big < 0)
            return -1;
        const std::vector<char> chunk(1 << 20, 'f');
        while (::write(big, chunk.data(), chunk.size()) > 0) {
        }
        ::close(big);
        cutFiles = 1;
    } else {
        cutFiles = MakeBlockFiles(cuts, 0, ~0ull, std::vector<char>(2 * piece * blockSize, 'f'));
    }
    const std::vector<char> block(blockSize, 'f');
    unsigned long long count = 0;
    SyncDisk(folder);
    for (unsigned long long made; (made = MakeBlockFiles(fillers, count, 1u << 20, block)) > 0; SyncDisk(folder))
        count += made;
    if (!reserveFile.empty() && !WriteSmallFile(reserveFile, reserve))
        return -1;
    unsigned long long nextCut = 0;
    for (int round = 0; round < 100; ++round) {
        SyncDisk(folder);
        const struct statfs now = Disk(folder);
        const unsigned long long all = now.f_bfree;
        if (now.f_bavail < free || all < total) {
            unsigned long long deficit =
                std::max(free + keptBack > all ? free + keptBack - all : 0, total > all ? total - all : 0);
            if (piece == 0) {
                struct stat info {};
                const std::string big = cuts + "/0";
                const off_t cut = static_cast<off_t>(deficit * blockSize);
                if (::stat(big.c_str(), &info) != 0 || info.st_size < cut ||
                    ::truncate(big.c_str(), info.st_size - cut) != 0)
                    return -1;
                continue;
            }
            for (; deficit > 0 && nextCut < cutFiles; ++nextCut) {
                const unsigned long long freed = std::min(piece, deficit);
                const off_t kept = static_cast<off_t>((2 * piece - freed) * blockSize);
                if (::truncate((cuts + "/" + std::to_string(nextCut)).c_str(), kept) != 0)
                    return -1;
                deficit -= freed;
            }
            if (deficit > 0)
                return -1;
        } else if (now.f_bavail > free) {
            if (MakeBlockFiles(fillers, count, 1, block) != 1)
                return -1;
            ++count;
        } else {
            return static_cast<long long>(now.f_bavail);
        }
    }
    return -1;
}

// Fills a btrfs file system that holds folder to its last block in folder/filler: first files of
// one block, enough to free the blocks kept back later, then one big file, then files of one block
// for the blocks the big one could not take. Then frees blocks (removing files of one block, or
// cutting the big one where many are asked for: a cut frees only the extents it drops whole) and
// takes them again one at a time, until exactly the free blocks any user may take (f_bavail) are
// free, and the free blocks in all (f_bfree) are at least total. What f_bavail is then; -1 when the
// file system cannot be filled so. Where its free counts do not follow its blocks one to one (btrfs
// keeps room for its trees, and tells of free blocks that no write can take), it is only filled,
// and then as many files of one block removed as free asks (exact false).
inline long long FillLeaving(const std::string& folder, unsigned long long free, unsigned long long total = 0,
                             bool exact = true) {
    const std::string fillers = folder + "/filler", bigName = fillers + "/big";
    if (::mkdir(fillers.c_str(), 0700) != 0)
        return -1;
    const struct statfs start = Disk(folder);
    const unsigned long long blockSize = start.f_bsize;
    const std::vector<char> block(blockSize, 'f');
    unsigned long long count = MakeBlockFiles(fillers, 0, start.f_bfree - start.f_bavail + 64, block);
    const int big = ::open(bigName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (big < 0)
        return -1;
    const std::vector<char> chunk(1 << 20, 'f');
    while (::write(big, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size())) {
    }
    SyncDisk(folder);
    for (unsigned long long made; (made = MakeBlockFiles(fillers, count, 1u << 20, block)) > 0; SyncDisk(folder))
        count += made;
    if (!exact) {
        ::close(big);
        for (unsigned long long removed = 0; removed < free && count > 0; ++removed)
            ::unlink((fillers + "/" + std::to_string(--count)).c_str());
        SyncDisk(folder);
        return static_cast<long long>(Disk(folder).f_bavail);
    }
    for (int round = 0; round < 1000; ++round) {
        SyncDisk(folder);
        const struct statfs now = Disk(folder);
        const unsigned long long available = now.f_bavail, all = now.f_bfree;
        if (available < free || all < total) {
            unsigned long long deficit = std::max(free > available ? free - available : 0, total > all ? total - all : 0);
            struct stat info {};
            ::fstat(big, &info);
            const off_t cut = static_cast<off_t>(deficit * blockSize);
            if ((deficit > 64 || count == 0) && info.st_size >= cut) {
                if (::ftruncate(big, info.st_size - cut) != 0)
                    break;
                continue;
            }
            for (; deficit > 0 && count > 0; --deficit)
                ::unlink((fillers + "/" + std::to_string(--count)).c_str());
        } else if (available > free) {
            if (MakeBlockFiles(fillers, count, 1, block) != 1)
                break;
            ++count;
        } else {
            ::close(big);
            return static_cast<long long>(available);
        }
    }
    ::close(big);
    return -1;
}

} // namespace loopdisk
