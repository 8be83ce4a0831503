// Whole-file replacement through a synced temporary file beside the target, on the name's bytes.
#include "app/files/FileReplace.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace {

QString Reason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Follows symbolic links from path to the file they name, a relative link read from the link's
// folder; a name that does not exist (a new file, or a dangling link's target) ends the walk. False
// with errno set when a link cannot be read or the chain loops.
bool ResolveLinks(QByteArray& path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        // The system follows no link longer than PATH_MAX either.
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(path.constData(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) >= buffer.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        QByteArray target(buffer.data(), static_cast<int>(n));
        if (!target.startsWith('/')) {
            const auto slash = path.lastIndexOf('/');
            target.prepend(slash < 0 ? QByteArray() : path.left(slash + 1));
        }
        path = target;
    }
    errno = ELOOP;
    return false;
}

// A new file beside the target, named after it with six random letters; created with mode 0666 so
// that the umask applies as to any new file. -1 with errno set when none can be made.
int CreateTemporary(const QByteArray& target, QByteArray* name) {
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const auto slash = target.lastIndexOf('/');
    // Room for the suffix within the longest name a folder entry may have.
    constexpr int LONGEST_BASE = NAME_MAX - 7;
    QByteArray base = target;
    if (target.size() - (slash + 1) > LONGEST_BASE)
        base = target.left(slash + 1 + LONGEST_BASE);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = base + '.';
        for (int i = 0; i < 6; ++i)
            candidate += LETTERS[random() % (sizeof LETTERS - 1)];
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Writes every byte, going on after short writes and interruptions; the errno of a failed write, 0
// when all went out.
int WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        data += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// The rename is a change of the folder: syncing the folder makes it last (failures here change
// nothing about the file, which is complete either way).
void SyncFolder(const QByteArray& target) {
    const auto slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool ReplaceFileContents(const QByteArray& path, const QByteArray& bytes, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.isEmpty())
        return fail("no file name");
    QByteArray target = path;
    if (!ResolveLinks(target))
        return fail(Reason(errno));
    // Only a regular file (or none) is replaced: a FIFO or a device at the path is not a file to
    // rename over, and a folder cannot be.
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return fail("not a regular file");

    QByteArray temporary;
    const int fd = CreateTemporary(target, &temporary);
    if (fd < 0)
        return fail(Reason(errno));
    if (exists)
        ::fchmod(fd, old.st_mode & 07777);
    // A full disk shows at the write or, on file systems that allocate late, at the sync or close.
    int code = WriteAll(fd, bytes);
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && errno != EINTR && code == 0)
        code = errno;
    if (code == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporary.constData());
        return fail(Reason(code));
    }
    SyncFolder(target);
    return true;
}
