// The state of a file at one moment, and whether it is still so.
#include "basekit/FileState.h"

#include <fcntl.h>

#include <cerrno>
#include <vector>

#include "basekit/Fingerprint.h"

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The fingerprint of the bytes of the file fd opened, read from where it stands: false where they
// cannot be read (an input/output error).
bool FingerprintOpenFile(CFileSystemCalls& calls, int fd, uint64_t* fingerprint) {
    std::vector<char> buffer(1 << 16);
    CFingerprint bytes;
    for (;;) {
        const ssize_t n = calls.Read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        bytes.Add(buffer.data(), static_cast<std::size_t>(n));
    }
    *fingerprint = bytes.Value();
    return true;
}

}  // namespace

SFileState LookAtFile(const std::string& path, CFileSystemCalls& calls) {
    SFileState state;
    struct stat info;
    if (calls.StatPath(path.c_str(), &info) != 0) {
        state.error = errno == ENOENT ? 0 : errno;
        return state;
    }
    state.exists = true;
    state.device = static_cast<uint64_t>(info.st_dev);
    state.inode = static_cast<uint64_t>(info.st_ino);
    state.size = static_cast<int64_t>(info.st_size);
    state.modified = info.st_mtim;
    state.changed = info.st_ctim;
    if (!S_ISREG(info.st_mode) || state.size > SFileState::FINGERPRINT_LIMIT)
        return state;
    // Not blocking: a FIFO put at the name since the look would wait for a writer for ever. A file the
    // user may not read is known by its stamp alone.
    const int fd = calls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0)
        return state;
    // The bytes read are those of the file looked at, not of one that took the name in between.
    struct stat opened;
    if (calls.Stat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino)
        state.fingerprinted = FingerprintOpenFile(calls, fd, &state.fingerprint);
    calls.Close(fd);
    return state;
}

bool SameFileState(const SFileState& a, const SFileState& b) {
    if (a.exists != b.exists || a.error != b.error)
        return false;
    if (!a.exists)
        return true;
    return a.device == b.device && a.inode == b.inode && a.size == b.size && SameTime(a.modified, b.modified) &&
           SameTime(a.changed, b.changed) && a.fingerprinted == b.fingerprinted &&
           (!a.fingerprinted || a.fingerprint == b.fingerprint);
}
