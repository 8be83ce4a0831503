// Whole-file replacement through a synced temporary file beside the target, on the name's bytes;
// in place where a rename would not keep the file what it is.
#include "basekit/FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Follows symbolic links from path to the file they name, a relative link read from the link's
// folder; a name that does not exist (a new file, or a dangling link's target) ends the walk. False
// with errno set when a link cannot be read or the chain loops.
bool ResolveLinks(std::string& path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        // The system follows no link longer than PATH_MAX either.
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) >= buffer.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::string target(buffer.data(), static_cast<size_t>(n));
        if (target.empty()) {
            errno = ENOENT;
            return false;
        }
        if (target[0] != '/') {
            const size_t slash = path.find_last_of('/');
            if (slash != std::string::npos)
                target.insert(0, path, 0, slash + 1);
        }
        path = target;
    }
    errno = ELOOP;
    return false;
}

// A new file beside the target, named after it with six random letters; created with mode 0666 so
// that the umask applies as to any new file. -1 with errno set when none can be made.
int CreateTemporary(CFileSystemCalls& calls, const std::string& target, std::string* name) {
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const size_t slash = target.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Room for the suffix within the longest name a folder entry may have.
    constexpr size_t LONGEST_BASE = NAME_MAX - 7;
    std::string base = target;
    if (target.size() - nameStart > LONGEST_BASE)
        base = target.substr(0, nameStart + LONGEST_BASE);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = base + '.';
        for (int i = 0; i < 6; ++i)
            candidate += LETTERS[random() % (sizeof LETTERS - 1)];
        const int fd = calls.Open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// The folder refuses what a rename needs (a new entry, or replacing another user's entry in a sticky
// folder), or the target is a mount point: the file itself may still be writable in place.
bool RefusedByFolder(int code) { return code == EACCES || code == EPERM || code == EROFS || code == EBUSY; }

// The reason of a failure after the old contents were overwritten in part.
std::string InPlaceReason(int code) {
    return std::string(std::strerror(code)) + "; the file was written in place and may be incomplete";
}

}  // namespace

bool CFileReplacement::Fail(int code) { return Fail(std::strerror(code)); }

bool CFileReplacement::Fail(const char* reason) {
    m_strError = reason;
    Abandon();
    return false;
}

bool CFileReplacement::Begin(const std::string& path) {
    Abandon();
    m_strError.clear();
    m_nWriteError = 0;
    if (path.empty())
        return Fail("no file name");
    m_strTarget = path;
    if (!ResolveLinks(m_strTarget))
        return Fail(errno);
    struct stat old;
    const bool exists = ::stat(m_strTarget.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Fail("is a directory");
    if (exists && !S_ISREG(old.st_mode))
        return Fail("not a regular file");
    // A rename would give the new text to this name only and leave the file's other names the old one.
    // A file the user may not write is replaced as any other, its other names keeping the old text.
    if (exists && old.st_nlink > 1 && OpenInPlace())
        return true;
    m_fd = CreateTemporary(m_calls, m_strTarget, &m_strTemporary);
    if (m_fd < 0) {
        const int code = errno;
        if (exists && RefusedByFolder(code) && OpenInPlace())
            return true;
        return Fail(code);
    }
    if (exists)
        KeepOwnerAndMode(old);
    return true;
}

bool CFileReplacement::OpenInPlace() {
    // Not truncated here: the old contents stay until Commit writes the new ones over them.
    m_fd = m_calls.Open(m_strTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (m_fd < 0)
        return false;
    struct stat info;
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_calls.Close(m_fd);
        m_fd = -1;
        errno = EINVAL;
        return false;
    }
    m_bInPlace = true;
    return true;
}

// As root the temporary file is root's: give it the old owner and group. A user who may not give
// the file away may still give it a group he is in. Owner first, as a change of owner clears the
// set-user-ID bit that the mode then restores.
void CFileReplacement::KeepOwnerAndMode(const struct stat& old) {
    if (::fchown(m_fd, old.st_uid, old.st_gid) != 0 && ::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Best effort: the file becomes the user's, as any new file would.
    }
    ::fchmod(m_fd, old.st_mode & 07777);
}

bool CFileReplacement::Write(const char* data, std::size_t size) {
    if (m_fd < 0 || m_nWriteError != 0)
        return false;
    if (m_bInPlace) {
        m_strInPlace.append(data, size);
        return true;
    }
    m_nWriteError = WriteAll(data, size);
    if (m_nWriteError == 0)
        return true;
    m_strError = std::strerror(m_nWriteError);
    return false;
}

int CFileReplacement::WriteAll(const char* data, std::size_t size, std::size_t* written) {
    while (size > 0) {
        const ssize_t n = m_calls.Write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= static_cast<size_t>(n);
        if (written)
            *written += static_cast<size_t>(n);
    }
    return 0;
}

bool CFileReplacement::Commit() {
    if (m_fd < 0) {
        // Begin failed (its reason stays) or was never called.
        if (m_strError.empty())
            m_strError = "no file was begun";
        Abandon();
        return false;
    }
    if (m_bInPlace) {
        const std::string bytes = std::move(m_strInPlace);
        return WriteInPlace(bytes);
    }
    // A full disk shows at the write or, on file systems that allocate late, at the sync or close.
    int code = m_nWriteError;
    if (code == 0 && m_calls.Sync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        code = errno;
    if (m_calls.Close(m_fd) != 0 && errno != EINTR && code == 0)
        code = errno;
    m_fd = -1;
    if (code == 0 && m_calls.Rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0) {
        code = errno;
        // A sticky folder lets the user make the temporary file but not put it in another user's
        // file's place: write that file in place when the user may.
        std::string bytes;
        if (RefusedByFolder(code) && ReadTemporary(&bytes)) {
            Abandon();
            if (OpenInPlace())
                return WriteInPlace(bytes);
            errno = code;
        }
    }
    if (code != 0)
        return Fail(code);
    m_strTemporary.clear();
    SyncFolder();
    return true;
}

bool CFileReplacement::ReadTemporary(std::string* bytes) {
    const int fd = m_calls.Open(m_strTemporary.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    char buffer[65536];
    ssize_t n;
    while ((n = m_calls.Read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        bytes->append(buffer, static_cast<size_t>(n));
    }
    m_calls.Close(fd);
    return n == 0;
}

// Room first: a full disk or the file-size limit refuses here, before one old byte is overwritten.
// Any failure before the first new byte lands leaves the file its old length and bytes; only a
// failure after that (an I/O error, or a copy-on-write file system that needs new blocks even for
// the bytes it overwrites) can leave the file incomplete.
bool CFileReplacement::WriteInPlace(const std::string& bytes) {
    struct stat old;
    int code = ::fstat(m_fd, &old) == 0 ? Reserve(static_cast<off_t>(bytes.size()), old) : errno;
    std::size_t written = 0;
    if (code == 0)
        code = WriteAll(bytes.data(), bytes.size(), &written);
    // The old contents may be longer than the new.
    if (code == 0 && m_calls.Truncate(m_fd, static_cast<off_t>(bytes.size())) != 0)
        code = errno;
    if (code == 0 && m_calls.Sync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        code = errno;
    if (code != 0 && written == 0)
        KeepLength(old);
    if (m_calls.Close(m_fd) != 0 && errno != EINTR && code == 0)
        code = errno;
    m_fd = -1;
    m_bInPlace = false;
    if (code != 0) {
        m_strError = written > 0 ? InPlaceReason(code) : std::strerror(code);
        Abandon();
        return false;
    }
    return true;
}

int CFileReplacement::Reserve(off_t size, const struct stat& old) {
    // The limit stops a write at its offset whatever the file's length, so a file that need not
    // grow is no exception.
    rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return EFBIG;
    // Nothing to reserve for an empty text (the call refuses a length of 0).
    if (size == 0 || m_calls.Allocate(m_fd, size) == 0)
        return 0;
    const int code = errno;
    // ext3, NFS before 4.2 and many FUSE file systems have no fallocate; a seccomp filter may refuse
    // the call. Not emulated (that would grow the file): the free space tells whether the new length
    // fits, and the write goes ahead as it did before the reservation when it does.
    if (code == EOPNOTSUPP || code == ENOSYS || code == EPERM)
        return FitsInFreeSpace(size, old) ? 0 : ENOSPC;
    return code;
}

bool CFileReplacement::FitsInFreeSpace(off_t size, const struct stat& old) {
    struct statvfs disk;
    if (m_calls.StatFileSystem(m_fd, &disk) != 0)
        return true;  // unknown: let the write tell
    // A file system that tells no sizes (ramfs, some FUSE file systems) reports no free block either.
    const unsigned long long block = disk.f_frsize ? disk.f_frsize : disk.f_bsize;
    if (block == 0 || disk.f_blocks == 0)
        return true;
    const unsigned long long needed = (static_cast<unsigned long long>(size) + block - 1) / block;
    const unsigned long long held = static_cast<unsigned long long>(old.st_blocks) * 512 / block;
    // Root may also fill the blocks the file system keeps back for him.
    const unsigned long long free = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    return needed <= held || needed - held <= free;
}

// A call that failed part-way (a file system that grows the file while it reserves) may have left
// zeros behind the old text: back to the old length.
void CFileReplacement::KeepLength(const struct stat& old) {
    struct stat now;
    if (::fstat(m_fd, &now) == 0 && now.st_size != old.st_size)
        m_calls.Truncate(m_fd, old.st_size);
}

// The rename is a change of the folder: syncing the folder makes it last (failures here change
// nothing about the file, which is complete either way).
void CFileReplacement::SyncFolder() {
    const size_t slash = m_strTarget.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : m_strTarget.substr(0, slash);
    const int fd = m_calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        m_calls.Sync(fd);
        m_calls.Close(fd);
    }
}

void CFileReplacement::Abandon() {
    if (m_fd >= 0) {
        m_calls.Close(m_fd);
        m_fd = -1;
    }
    m_bInPlace = false;
    m_strInPlace.clear();
    if (!m_strTemporary.empty()) {
        m_calls.Unlink(m_strTemporary.c_str());
        m_strTemporary.clear();
    }
}
