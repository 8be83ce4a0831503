// A program's run folder, told apart from a left one by a lock (flock) on its lock file: the
// system drops the lock when the process ends, however it ends, so a lock file that a start can lock
// belongs to no running program.
//
// The lock file is made and locked under another name and only then named LOCK_NAME, so a start never
// finds a lock file of a running program unlocked, also while that program is still making its
// folder; a start leaves a folder without a lock file alone. A kill in the moment between the
// folder's making and the lock file's naming leaves a folder that no start removes.
#include "app/io/ProgramRunFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {
// The length of the random part mkdtemp gives a name.
constexpr std::size_t RANDOM_PART = 6;
// The lock file's name while it is made and not yet locked.
const char* const UNLOCKED_NAME = "lock.new";

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// Removes what the folder holds, then its lock file and the folder itself, and closes the lock (-1:
// none). Links are removed, never followed. Where anything else stays, so does the lock file, for a
// later start to try again; true when the folder is gone.
bool RemoveFolderAndLock(const std::string& folder, int lock) {
    bool emptied = true;
    for (const std::string& name : NamesIn(folder)) {
        if (name == CProgramRunFolder::LOCK_NAME)
            continue;
        std::error_code error;
        std::filesystem::remove_all(folder + "/" + name, error);
        if (error)
            emptied = false;
    }
    bool removed = false;
    if (emptied) {
        ::unlink((folder + "/" + CProgramRunFolder::LOCK_NAME).c_str());
        removed = ::rmdir(folder.c_str()) == 0;
    }
    if (lock >= 0)
        ::close(lock);
    return removed;
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
}  // namespace

std::string CProgramRunFolder::NamePrefix() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    std::string name;
    for (const char* c = host; *c && name.size() < 64; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                           *c == '.' || *c == '_' || *c == '-';
        name += plain ? *c : '_';
    }
    return "run-" + (name.empty() ? std::string("host") : name) + "-";
}

bool CProgramRunFolder::Make(const std::string& work) {
    Remove();
    m_strError.clear();
    if (work.empty() || work[0] != '/') {
        m_strError = "no work folder";
        return false;
    }
    std::string pattern = WithoutTrailingSlash(work) + "/" + NamePrefix() + std::string(RANDOM_PART, 'X');
    if (!::mkdtemp(pattern.data())) {
        m_strError = "cannot create a folder in " + work + ": " + std::strerror(errno);
        return false;
    }
    const std::string unlocked = pattern + "/" + UNLOCKED_NAME;
    const int lock = ::open(unlocked.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        m_strError = "cannot create a file in " + pattern + ": " + std::strerror(errno);
        ::rmdir(pattern.c_str());
        return false;
    }
    m_strPath = pattern + "/";
    // Without a lock (a file system that takes none) the file goes: a lock file that a start could
    // lock would tell it that no program uses the folder.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(unlocked.c_str(), (pattern + "/" + LOCK_NAME).c_str()) != 0) {
        ::close(lock);
        ::unlink(unlocked.c_str());
        return true;
    }
    m_nLock = lock;
    return true;
}

void CProgramRunFolder::Remove() {
    if (m_strPath.empty())
        return;
    RemoveFolderAndLock(WithoutTrailingSlash(m_strPath), m_nLock);
    m_nLock = -1;
    m_strPath.clear();
}

int CProgramRunFolder::RemoveLeftFolders(const std::string& work) {
    if (work.empty())
        return 0;
    const std::string base = WithoutTrailingSlash(work);
    const std::string prefix = NamePrefix();
    int removed = 0;
    for (const std::string& name : NamesIn(base)) {
        if (name.size() != prefix.size() + RANDOM_PART || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string folder = base + "/" + name;
        struct stat entry {};
        if (::lstat(folder.c_str(), &entry) != 0 || !S_ISDIR(entry.st_mode) || entry.st_uid != ::geteuid())
            continue;
        const std::string lockName = folder + "/" + LOCK_NAME;
        const int lock = ::open(lockName.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (lock < 0)
            continue;
        // Locked: its program runs. A file system that takes no lock cannot tell: the folder stays.
        struct stat locked {}, named {};
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0 || ::fstat(lock, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            ::close(lock);
            continue;
        }
        // Another start may have removed the folder between the open and the lock: only a lock file
        // that still has its name is that folder's.
        if (::lstat(lockName.c_str(), &named) != 0 || named.st_dev != locked.st_dev || named.st_ino != locked.st_ino) {
            ::close(lock);
            continue;
        }
        if (RemoveFolderAndLock(folder, lock))
            ++removed;
    }
    return removed;
}
