// Whole-file replacement through a synced temporary file beside the target, on the name's bytes.
#include "basekit/FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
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
int CreateTemporary(const std::string& target, std::string* name) {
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
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// The rename is a change of the folder: syncing the folder makes it last (failures here change
// nothing about the file, which is complete either way).
void SyncFolder(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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
    m_fd = CreateTemporary(m_strTarget, &m_strTemporary);
    if (m_fd < 0)
        return Fail(errno);
    if (exists)
        ::fchmod(m_fd, old.st_mode & 07777);
    return true;
}

bool CFileReplacement::Write(const char* data, std::size_t size) {
    if (m_fd < 0 || m_nWriteError != 0)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_nWriteError = n < 0 ? errno : ENOSPC;
            m_strError = std::strerror(m_nWriteError);
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CFileReplacement::Commit() {
    if (m_fd < 0) {
        // Begin failed (its reason stays) or was never called.
        if (m_strError.empty())
            m_strError = "no file was begun";
        Abandon();
        return false;
    }
    // A full disk shows at the write or, on file systems that allocate late, at the sync or close.
    int code = m_nWriteError;
    if (code == 0 && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        code = errno;
    if (::close(m_fd) != 0 && errno != EINTR && code == 0)
        code = errno;
    m_fd = -1;
    if (code == 0 && ::rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0)
        code = errno;
    if (code != 0)
        return Fail(code);
    m_strTemporary.clear();
    SyncFolder(m_strTarget);
    return true;
}

void CFileReplacement::Abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_strTemporary.empty()) {
        ::unlink(m_strTemporary.c_str());
        m_strTemporary.clear();
    }
}
