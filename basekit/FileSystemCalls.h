// The system calls through which a whole-file replacement touches the disk, behind one seam: the
// program uses the system's own, a test puts a recorder in their place to see their order and flags
// (the file synced before it is renamed into place) or to make one of them fail.
#pragma once

#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>

class CFileSystemCalls {
public:
    virtual ~CFileSystemCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* data, std::size_t size);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Truncate(int fd, off_t size);
    // Gives the file disk blocks for its first size bytes without changing its length or a byte it
    // holds: 0, or -1 with errno set (ENOSPC; EOPNOTSUPP where the file system has no such call).
    virtual int Allocate(int fd, off_t size);
    // The free space of the file system that holds the file: 0, or -1 with errno set.
    virtual int StatFileSystem(int fd, struct statvfs* info);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);

    // The system's calls, unchanged.
    static CFileSystemCalls& System();
};
