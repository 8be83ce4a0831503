// The system calls through which a whole-file replacement touches the disk, behind one seam: the
// program uses the system's own, a test puts a recorder in their place to see their order and flags
// (the file synced before it is renamed into place) or to make one of them fail. The search for kept
// copies (KeptCopies.h) goes through it too, and so does the first look at the path, before anything
// is opened (lstat, readlink, stat): only a name that is not there may be taken for a new file, and
// an input/output error or a stale handle there shows on no disk a test can make; and so do the
// birth time and generation that tell a file from a later one under the same inode. Outside it stay
// calls that change no file and whose failure a test makes through the system itself: a folder's
// listing (readdir: a folder that may not be read), the current folder (getcwd: one that was
// removed), a folder's path with its links resolved (realpath: one that was removed) and the
// file-size limit (getrlimit, which fails only for a wrong argument).
#pragma once

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>

class CFileSystemCalls {
public:
    virtual ~CFileSystemCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* data, std::size_t size);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    // lseek: SEEK_SET places the next read or write; SEEK_DATA and SEEK_HOLE find where a sparse
    // file holds bytes.
    virtual off_t Seek(int fd, off_t offset, int whence);
    virtual int Truncate(int fd, off_t size);
    // Gives the file disk blocks for its first size bytes without changing its length or a byte it
    // holds: 0, or -1 with errno set (ENOSPC; EOPNOTSUPP where the file system has no such call).
    virtual int Allocate(int fd, off_t size);
    // Gives back the disk blocks of a range that reads as zeros, without changing the file's length,
    // so that the range becomes a hole again: 0, or -1 with errno set (EOPNOTSUPP where it cannot).
    virtual int Deallocate(int fd, off_t offset, off_t size);
    // The kind, block size and free space of the file system that holds the file: 0, or -1 with
    // errno set.
    virtual int StatFileSystem(int fd, struct statfs* info);
    virtual int Sync(int fd);
    // Starts writing the changed bytes of a range (size 0: up to the end) to the disk without waiting
    // for them (sync_file_range), so that the Sync that must still follow finds less left to write:
    // 0, or -1 with errno set. It makes nothing durable.
    virtual int StartSync(int fd, off_t offset, off_t size);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    // Gives the file at from a further name to (never one in use: EEXIST); from may be an open
    // unnamed file's /proc/self/fd entry, which is followed.
    virtual int Link(const char* from, const char* to);
    // Makes to hold what from holds by sharing from's disk blocks (a file system that writes blocks
    // anew: btrfs, XFS with reflinks), without writing a data block: 0, or -1 with errno set
    // (EOPNOTSUPP, EXDEV, EINVAL where it cannot).
    virtual int Clone(int to, int from);
    // Copies up to size bytes of from, read at offset (from's own position stays), to to at its
    // position, inside the kernel (sendfile): they pass no buffer of the program's and are written
    // anew, never shared with from's blocks as copy_file_range may share them (a write over from would
    // then need free blocks that no one counted). The bytes copied, 0 at from's end, or -1 with errno
    // set (EINVAL, ENOSYS where the kernel or the file systems cannot).
    virtual ssize_t SendFile(int to, int from, off_t offset, std::size_t size);
    // The state of the open file: 0, or -1 with errno set.
    virtual int Stat(int fd, struct stat* info);
    // The state of the file a path names, its links followed (stat) or not (lstat): 0, or -1 with
    // errno set (ENOENT where there is no such name).
    virtual int StatPath(const char* path, struct stat* info);
    virtual int LinkStatPath(const char* path, struct stat* info);
    // The text of the symbolic link at path, as readlink gives it (not ended by a NUL): its length,
    // or -1 with errno set.
    virtual ssize_t ReadLink(const char* path, char* text, std::size_t size);
    // The open file's birth time (statx): 0, or -1 with errno set (ENODATA where the file system keeps
    // none, as ext2 to ext4 made with small inodes and many network and FUSE file systems do).
    virtual int BirthTime(int fd, struct timespec* time);
    // The open file's generation (FS_IOC_GETVERSION): a number the file system gives each file it
    // makes (ext2 to ext4, XFS, btrfs), so that a later file that is given the same inode differs in
    // it. 0, or -1 with errno set (ENOTTY where the file system keeps none, as tmpfs).
    virtual int Generation(int fd, unsigned* generation);
    // flock on the open file (LOCK_EX, LOCK_SH, LOCK_UN, with LOCK_NB): 0, or -1 with errno set
    // (EWOULDBLOCK where another descriptor holds it).
    virtual int Lock(int fd, int operation);
    // The open file's permission bits: 0, or -1 with errno set.
    virtual int ChangeMode(int fd, mode_t mode);
    // The open file's owner and group ((uid_t)-1 or (gid_t)-1 keeps one): 0, or -1 with errno set.
    virtual int ChangeOwner(int fd, uid_t owner, gid_t group);
    // The open file's access and modification times, as futimens takes them: 0, or -1 with errno set.
    virtual int SetTimes(int fd, const struct timespec times[2]);

    // The system's calls, unchanged.
    static CFileSystemCalls& System();
};

// Writes all bytes to fd through calls, going on after short writes and interruptions: 0, or the
// errno (ENOSPC for a write that takes nothing). written, when given, grows by the bytes that landed.
int WriteFully(CFileSystemCalls& calls, int fd, const char* data, std::size_t size, std::size_t* written = nullptr);
// How many bytes a long write writes before it starts them on their way to the disk.
constexpr std::size_t SYNC_AHEAD = std::size_t(1) << 21;
// Writes all bytes as WriteFully does, and starts each SYNC_AHEAD of them but the last on their way to
// the disk as soon as they are written (StartSync), so that the disk writes them while the rest is
// written and the Sync that the caller still makes waits for little more than the last of them.
int WriteStartingSync(CFileSystemCalls& calls, int fd, const char* data, std::size_t size,
                      std::size_t* written = nullptr);
// Syncs fd through calls: 0, or the errno. A sync the file system does not offer (EINVAL) or that a
// read-only mount makes moot (EROFS) is no failure.
int SyncFully(CFileSystemCalls& calls, int fd);
