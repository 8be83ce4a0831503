// The system's own calls behind the whole-file replacement's seam.
#include "basekit/FileSystemCalls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

int CFileSystemCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t CFileSystemCalls::Read(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }
ssize_t CFileSystemCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
off_t CFileSystemCalls::Seek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int CFileSystemCalls::Truncate(int fd, off_t size) { return ::ftruncate(fd, size); }
// The file keeps its length, so a write that fails later leaves no zeros behind the old text. Not
// posix_fallocate: where the file system has no fallocate, the C library stands in by reading and
// writing a byte of each block, which a write-only descriptor refuses, and it grows the file.
int CFileSystemCalls::Allocate(int fd, off_t size) {
    int result;
    while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size)) != 0 && errno == EINTR) {
    }
    return result;
}
int CFileSystemCalls::Deallocate(int fd, off_t offset, off_t size) {
    int result;
    while ((result = ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset, size)) != 0 &&
           errno == EINTR) {
    }
    return result;
}
int CFileSystemCalls::StatFileSystem(int fd, struct statfs* info) { return ::fstatfs(fd, info); }
int CFileSystemCalls::Sync(int fd) { return ::fsync(fd); }
int CFileSystemCalls::StartSync(int fd, off_t offset, off_t size) {
    return ::sync_file_range(fd, offset, size, SYNC_FILE_RANGE_WRITE);
}
int CFileSystemCalls::Close(int fd) { return ::close(fd); }
int CFileSystemCalls::Rename(const char* from, const char* to) { return std::rename(from, to); }
int CFileSystemCalls::Unlink(const char* path) { return ::unlink(path); }
int CFileSystemCalls::Link(const char* from, const char* to) {
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}
int CFileSystemCalls::Clone(int to, int from) { return ::ioctl(to, FICLONE, from); }
ssize_t CFileSystemCalls::SendFile(int to, int from, off_t offset, std::size_t size) {
    return ::sendfile(to, from, &offset, size);
}
int CFileSystemCalls::Stat(int fd, struct stat* info) { return ::fstat(fd, info); }
int CFileSystemCalls::StatPath(const char* path, struct stat* info) { return ::stat(path, info); }
int CFileSystemCalls::LinkStatPath(const char* path, struct stat* info) { return ::lstat(path, info); }
ssize_t CFileSystemCalls::ReadLink(const char* path, char* text, std::size_t size) {
    return ::readlink(path, text, size);
}
int CFileSystemCalls::BirthTime(int fd, struct timespec* time) {
    struct statx info;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &info) != 0)
        return -1;
    if (!(info.stx_mask & STATX_BTIME)) {
        errno = ENODATA;
        return -1;
    }
    time->tv_sec = static_cast<time_t>(info.stx_btime.tv_sec);
    time->tv_nsec = static_cast<long>(info.stx_btime.tv_nsec);
    return 0;
}
// The request is declared for a long, while file systems answer with an int at its address (ext2
// to ext4, XFS, btrfs); a FUSE file system is handed as many bytes as the request declares. So the
// answer gets a long's room, zeroed, and the generation is the int at its start: the file system's
// own number whatever the machine's byte order (read as a long, it would be 0 for every file on a
// big-endian machine). What a FUSE file system puts in a long's room comes out the same at every
// call, which is all that comparing two of them needs.
int CFileSystemCalls::Generation(int fd, unsigned* generation) {
    alignas(long) unsigned char answer[sizeof(long)] = {};
    if (::ioctl(fd, FS_IOC_GETVERSION, answer) != 0)
        return -1;
    int value = 0;
    std::memcpy(&value, answer, sizeof value);
    *generation = static_cast<unsigned>(value);
    return 0;
}
int CFileSystemCalls::Lock(int fd, int operation) {
    int result;
    while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result;
}
int CFileSystemCalls::ChangeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int CFileSystemCalls::ChangeOwner(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int CFileSystemCalls::SetTimes(int fd, const struct timespec times[2]) { return ::futimens(fd, times); }

int WriteFully(CFileSystemCalls& calls, int fd, const char* data, std::size_t size, std::size_t* written) {
    while (size > 0) {
        const ssize_t n = calls.Write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
        if (written)
            *written += static_cast<std::size_t>(n);
    }
    return 0;
}

int WriteStartingSync(CFileSystemCalls& calls, int fd, const char* data, std::size_t size, std::size_t* written) {
    for (std::size_t done = 0; done < size;) {
        const std::size_t piece = std::min(size - done, SYNC_AHEAD);
        if (const int code = WriteFully(calls, fd, data + done, piece, written))
            return code;
        done += piece;
        // The whole file, of which what is on its way already is not started again; the last piece
        // is left to the sync, so that a cut right after waits for no byte on its way.
        if (done < size)
            calls.StartSync(fd, 0, 0);
    }
    return 0;
}

int SyncFully(CFileSystemCalls& calls, int fd) {
    return calls.Sync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
}

CFileSystemCalls& CFileSystemCalls::System() {
    // Never destroyed, so that a save on another thread at exit still finds it.
    static CFileSystemCalls* calls = new CFileSystemCalls;
    return *calls;
}
