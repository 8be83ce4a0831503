// New files under random names made with the file itself.
#include "basekit/UniqueFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// What every name made from start and end begins with: start, its last name cut so that the six
// letters and the end fit in the longest name a folder entry may have.
std::string NameBase(const std::string& start, const std::string& end) {
    const size_t slash = start.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t longestStart = NAME_MAX - 6 - std::min<size_t>(end.size(), NAME_MAX - 6);
    return start.substr(0, nameStart) + CutName(start.substr(nameStart), longestStart);
}

}  // namespace

std::string TakeUniqueName(const std::string& start, const std::string& end,
                           const std::function<bool(const std::string&)>& take) {
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string base = NameBase(start, end);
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

bool IsUniqueName(const std::string& name, const std::string& start, const std::string& end) {
    const std::string base = NameBase(start, end);
    return name.size() == base.size() + 6 + end.size() && name.compare(0, base.size(), base) == 0 &&
           name.compare(base.size() + 6, std::string::npos, end) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base.size()),
                       name.begin() + static_cast<std::ptrdiff_t>(base.size() + 6),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

int CreateUniqueFile(CFileSystemCalls& calls, const std::string& start, int flags, mode_t mode, std::string* name,
                     const std::string& end, const std::function<void(const std::string&)>& naming) {
    int fd = -1;
    *name = TakeUniqueName(start, end, [&](const std::string& candidate) {
        if (naming)
            naming(candidate);
        fd = calls.Open(candidate.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        return fd >= 0;
    });
    return name->empty() ? -1 : fd;
}

// Its name is there a moment before its lock: a search that finds it unlocked then takes it for one
// an interrupted save left, and removes it while it holds the lock. So where the lock is taken, or
// the name is gone once the lock is had, the file is made again under another name. A file system
// without locks (ENOLCK) leaves the file unlocked.
int CreateLockedFile(CFileSystemCalls& calls, const std::string& start, int flags, mode_t mode, std::string* name,
                     const std::string& end, const std::function<void(const std::string&)>& naming) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = CreateUniqueFile(calls, start, flags, mode, name, end, naming);
        if (fd < 0)
            return -1;
        const bool taken = calls.Lock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat info;
        if (!taken && (calls.Stat(fd, &info) != 0 || info.st_nlink > 0))
            return fd;
        if (taken)
            calls.Unlink(name->c_str());
        calls.Close(fd);
    }
    name->clear();
    errno = EBUSY;
    return -1;
}

int SyncFolderOf(CFileSystemCalls& calls, const std::string& path) { return SyncFolder(calls, FolderOf(path)); }

int SyncFolder(CFileSystemCalls& calls, const std::string& folder) {
    const int fd = calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const int code = SyncFully(calls, fd);
    calls.Close(fd);
    return code;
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

std::string FullPath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    std::vector<char> folder(4096);
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE)
            return std::string();
        folder.resize(folder.size() * 2);
    }
    // "./NAME", as a bare name's folder gives it, is NAME in the current folder.
    std::size_t start = 0;
    while (path.compare(start, 2, "./") == 0)
        start += 2;
    return std::string(folder.data()) + '/' + path.substr(start);
}

std::string ResolvedPath(const std::string& path) {
    char* folder = ::realpath(FolderOf(path).c_str(), nullptr);
    if (!folder)
        return std::string();
    const std::string resolved = folder;
    std::free(folder);
    return (resolved == "/" ? "" : resolved) + '/' + LastNameOf(path);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
