// Finding the copies of old contents left by saves that did not end, and clearing what unfinished
// copies left, in the folder the program keeps them in.
#include "basekit/KeptCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "basekit/OldContents.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A copy's name: NAME.old- and six letters or digits, NAME not empty.
bool IsCopyName(const std::string& name) {
    const std::size_t mark = name.size() >= 11 ? name.size() - 11 : std::string::npos;
    if (mark == std::string::npos || mark == 0 || name.compare(mark, 5, ".old-") != 0)
        return false;
    return std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Opens a regular file of the folder, not following a link; -1 where it is not one.
int OpenEntry(int folder, const std::string& name, int flags) {
    const int fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    struct stat info;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether a running save holds the file (its lock); the lock taken here is let go at once.
bool Held(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return true;
    ::flock(fd, LOCK_UN);
    return false;
}

// Removes the entry unless a running save holds it or, for a record, its copy has come.
void RemoveIfLeft(int folder, const std::string& name, const std::string& copy = std::string()) {
    const int fd = OpenEntry(folder, name, O_RDONLY);
    if (fd < 0)
        return;
    struct stat info;
    if (!Held(fd) && (copy.empty() || ::fstatat(folder, copy.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0))
        ::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
}

std::string ReadRecord(int folder, const std::string& name) {
    const int fd = OpenEntry(folder, name, O_RDONLY);
    if (fd < 0)
        return std::string();
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // A record holds one full path; anything else tells of nothing.
    return n == 0 && !text.empty() && text[0] == '/' && text.find('\0') == std::string::npos ? text : std::string();
}

}  // namespace

std::vector<CKeptCopy> FindKeptCopies(const std::string& folder) {
    std::vector<CKeptCopy> copies;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return copies;
    std::set<std::string> names;
    if (DIR* listing = ::fdopendir(::dup(dir))) {
        while (const dirent* entry = ::readdir(listing))
            names.insert(entry->d_name);
        ::closedir(listing);
    }
    const std::string sourceEnd = COldContents::SOURCE_END, partialEnd = COldContents::PARTIAL_END;
    for (const std::string& name : names) {
        if (name[0] == '.' && EndsWith(name, partialEnd) && IsCopyName(name.substr(1, name.size() - 1 - partialEnd.size()))) {
            RemoveIfLeft(dir, name);
        } else if (EndsWith(name, sourceEnd) && IsCopyName(name.substr(0, name.size() - sourceEnd.size()))) {
            const std::string copy = name.substr(0, name.size() - sourceEnd.size());
            if (!names.count(copy))
                RemoveIfLeft(dir, name, copy);
        } else if (IsCopyName(name)) {
            const int fd = OpenEntry(dir, name, O_RDONLY);
            if (fd < 0)
                continue;
            if (!Held(fd))
                copies.push_back({folder + '/' + name, ReadRecord(dir, name + sourceEnd), name.substr(0, name.size() - 11)});
            ::close(fd);
        }
    }
    ::close(dir);
    return copies;
}
