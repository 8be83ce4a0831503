// What a save's record of a file it made beside the saved file holds to tell that file from any
// other, read from the system as a test sees it: the device and inode, the birth time (statx) and
// the generation (FS_IOC_GETVERSION), each of the last two empty where the file system keeps none.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <string>

// The identity of the file at path (not following a link) as the record's text holds it: device,
// inode, birth time as SECONDS.NANOSECONDS and generation, a zero byte between each two; empty
// where the file is not there.
inline std::string Identity(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct statx info {};
    if (fd < 0 || ::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0) {
        if (fd >= 0)
            ::close(fd);
        return std::string();
    }
    // The file systems answer with an int at the start of the room the request declares (a long).
    alignas(long) unsigned char answer[sizeof(long)] = {};
    const bool hasGeneration = ::ioctl(fd, FS_IOC_GETVERSION, answer) == 0;
    ::close(fd);
    int generation = 0;
    std::memcpy(&generation, answer, sizeof generation);
    const std::string birth = info.stx_mask & STATX_BTIME ? std::to_string(info.stx_btime.tv_sec) + '.' +
                                                                std::to_string(info.stx_btime.tv_nsec)
                                                          : std::string();
    return std::to_string(makedev(info.stx_dev_major, info.stx_dev_minor)) + '\0' + std::to_string(info.stx_ino) +
           '\0' + birth + '\0' + (hasGeneration ? std::to_string(static_cast<unsigned>(generation)) : std::string());
}
