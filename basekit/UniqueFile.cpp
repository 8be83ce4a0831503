// New files under random names made with the file itself.
#include "basekit/UniqueFile.h"

#include <fcntl.h>
#include <limits.h>

#include <algorithm>
#include <cerrno>
#include <random>

std::string TakeUniqueName(const std::string& start, const std::string& end,
                           const std::function<bool(const std::string&)>& take) {
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const size_t slash = start.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Room for the six letters and the end within the longest name a folder entry may have.
    const size_t longestStart = NAME_MAX - 6 - std::min<size_t>(end.size(), NAME_MAX - 6);
    const std::string base = start.substr(0, nameStart) + CutName(start.substr(nameStart), longestStart);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = base;
        for (int i = 0; i < 6; ++i)
            candidate += LETTERS[random() % (sizeof LETTERS - 1)];
        candidate += end;
        if (take(candidate))
            return candidate;
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}

int CreateUniqueFile(CFileSystemCalls& calls, const std::string& start, int flags, mode_t mode, std::string* name,
                     const std::string& end) {
    int fd = -1;
    *name = TakeUniqueName(start, end, [&](const std::string& candidate) {
        fd = calls.Open(candidate.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        return fd >= 0;
    });
    return name->empty() ? -1 : fd;
}

void SyncFolderOf(CFileSystemCalls& calls, const std::string& path) {
    const int fd = calls.Open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        calls.Sync(fd);
        calls.Close(fd);
    }
}

std::string CutName(const std::string& name, std::size_t most) {
    if (name.size() <= most)
        return name;
    // A byte 10xxxxxx continues a character; a character has at most three of them.
    std::size_t cut = most;
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return name.substr(0, cut);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
