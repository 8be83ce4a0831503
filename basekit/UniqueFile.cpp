// New files under random names made with the file itself.
#include "basekit/UniqueFile.h"

#include <fcntl.h>
#include <limits.h>

#include <cerrno>
#include <random>

int CreateUniqueFile(CFileSystemCalls& calls, const std::string& start, int flags, mode_t mode, std::string* name) {
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const size_t slash = start.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Room for the six letters within the longest name a folder entry may have.
    constexpr size_t LONGEST_START = NAME_MAX - 6;
    std::string base = start;
    if (start.size() - nameStart > LONGEST_START)
        base = start.substr(0, nameStart + LONGEST_START);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = base;
        for (int i = 0; i < 6; ++i)
            candidate += LETTERS[random() % (sizeof LETTERS - 1)];
        const int fd = calls.Open(candidate.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

void SyncFolderOf(CFileSystemCalls& calls, const std::string& path) {
    const int fd = calls.Open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        calls.Sync(fd);
        calls.Close(fd);
    }
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
