// Finding the copies of old contents left by saves that did not end, and clearing what unfinished
// copies and files left, through the folder the program keeps them and their records in. Each entry
// is judged under a shared lock of its own: a running save holds an exclusive one on its copy, file
// and record, so that only a lock someone else holds (EWOULDBLOCK) tells of a running save, and what
// the search removes it removes while it holds the lock (see CreateLockedFile in UniqueFile.cpp).
#include "basekit/KeptCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <set>

#include "basekit/OldContents.h"
#include "basekit/UnfinishedFile.h"
#include "basekit/UniqueFile.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// NAME, the mark and six letters or digits, NAME not empty.
bool IsMarkedName(const std::string& name, const std::string& mark) {
    const std::size_t tail = mark.size() + 6;
    if (name.size() <= tail || name.compare(name.size() - tail, mark.size(), mark) != 0)
        return false;
    return std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A copy's name: NAME.old- and six letters or digits.
bool IsCopyName(const std::string& name) { return IsMarkedName(name, ".old-"); }

// Whether file is a name that a save of the file saved gives a file beside it while it is
// unfinished (see UnfinishedFile.h): the rename's temporary file, or an unfinished copy of its old
// contents. Only such a name is removed through a record, never another file of the folder.
bool IsUnfinishedFileOf(const std::string& file, const std::string& saved) {
    const std::string name = LastNameOf(file), savedName = LastNameOf(saved);
    return FolderOf(file) == FolderOf(saved) &&
           (IsUniqueName(name, savedName + '.', "") ||
            IsUniqueName(name, '.' + CutName(savedName, COldContents::LONGEST_NAME) + ".old-",
                         COldContents::PARTIAL_END));
}

// A full path without an empty, "." or ".." part and not ending in "/", as a save's record holds it
// (see ResolvedPath): the file it names is the one its text shows.
bool IsNormalFullPath(const std::string& path) {
    if (path.size() < 2 || path[0] != '/')
        return false;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

class CSearch {
public:
    CSearch(const std::string& folder, CFileSystemCalls& calls) : m_folder(folder), m_calls(calls) {}

    // Opens a regular file, not following a link; -1 where it is not one or cannot be looked at,
    // errno telling why: ENOENT where it is not there, ELOOP for a link, EINVAL for another kind.
    int Open(const std::string& path) {
        const int fd = m_calls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
        if (fd < 0)
            return -1;
        struct stat info;
        const int code = m_calls.Stat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
        if (code == 0)
            return fd;
        m_calls.Close(fd);
        errno = code;
        return -1;
    }

    // Takes the file's shared lock, which it keeps until it is closed; false where a running save
    // holds the file, or its name went before the lock was had. The lock is shared so that a
    // descriptor open to read may take it where flock is a byte-range lock (NFS). A file system
    // without locks (ENOLCK) tells of no running save.
    bool Lock(int fd) {
        if (m_calls.Lock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            return false;
        struct stat info;
        return m_calls.Stat(fd, &info) != 0 || info.st_nlink > 0;
    }

    // Removes an entry of the folder that an unfinished copy left, unless a running save holds it
    // or, for a record, its copy has come.
    void RemoveIfLeft(const std::string& name, const std::string& copy = std::string()) {
        const std::string path = m_folder + '/' + name;
        const int fd = Open(path);
        if (fd < 0)
            return;
        if (Lock(fd) && (copy.empty() || !Exists(m_folder + '/' + copy)))
            m_calls.Unlink(path.c_str());
        m_calls.Close(fd);
    }

    // The text of a record, open at fd (at most a few paths) into *text: false where it could not be
    // read (an input/output error), or is longer than any record.
    bool Read(int fd, std::string* text) {
        char buffer[4096];
        ssize_t n;
        while ((n = m_calls.Read(fd, buffer, sizeof buffer)) != 0 && text->size() < 65536) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            text->append(buffer, static_cast<std::size_t>(n));
        }
        return n == 0;
    }

    // The file a copy in the folder holds, from its record; empty where the record is missing or
    // holds no single full path.
    std::string Source(const std::string& copy) {
        const int fd = Open(m_folder + '/' + copy + COldContents::SOURCE_END);
        if (fd < 0)
            return std::string();
        std::string text;
        const bool read = Read(fd, &text);
        m_calls.Close(fd);
        return read && IsFullPath(text) ? text : std::string();
    }

    // A copy in the folder, unless a running save holds it.
    void CopyHere(const std::string& name, std::vector<CKeptCopy>* copies) {
        const int fd = Open(m_folder + '/' + name);
        if (fd < 0)
            return;
        if (Lock(fd))
            copies->push_back({m_folder + '/' + name, Source(name), name.substr(0, name.size() - 11)});
        m_calls.Close(fd);
    }

    // A copy beside its file, told of by the record named: reported while it is there, the record
    // removed where it tells of nothing (it holds no file and copy, or the copy's folder is there
    // without it, or the copy's name holds another file, which stays), and left alone while a
    // running save holds it or the copy's folder cannot be reached or the file under the copy's name
    // cannot be looked at now. The record names the copy by its identity; one of an earlier program,
    // which held the two paths alone, names it by its name.
    void CopyBeside(const std::string& name, std::vector<CKeptCopy>* copies) {
        JudgeRecord(name, [&](const std::string& text) {
            CUnfinishedRecord record;
            const bool identified = record.Read(text);
            if (!identified) {
                const std::size_t zero = text.find('\0');
                record.saved = text.substr(0, zero);
                record.file = zero == std::string::npos ? std::string() : text.substr(zero + 1);
            }
            const std::string& source = record.saved;
            const std::string& copy = record.file;
            if (!IsFullPath(source) || !IsFullPath(copy) || !IsCopyName(LastNameOf(copy)))
                return true;
            if (identified) {
                const int fd = Open(copy);
                if (fd < 0)  // a link or no regular file under the name is no copy
                    return errno == ELOOP || errno == EINVAL || (errno == ENOENT && IsFolder(FolderOf(copy)));
                CFileIdentity now;
                const int looked = now.Read(m_calls, fd);
                m_calls.Close(fd);
                if (looked != 0)
                    return false;  // a later start looks again
                if (!IsRecordedFile(record.made, now))
                    return true;  // another file has the copy's name: it stays, unreported
            } else if (!Exists(copy)) {
                return errno == ENOENT && IsFolder(FolderOf(copy));
            }
            const std::string copyName = LastNameOf(copy);
            copies->push_back({copy, source, copyName.substr(0, copyName.size() - 11)});
            return false;
        });
    }

    // A file that an unfinished save made beside the file it saved, told of by the record named:
    // removed with the record unless a running save holds it. The record goes, and nothing with it,
    // where it is not one a save writes (two normal full paths, the file's name one a save gives
    // such a file, its identity), or holds no identity that tells the file from a later one under
    // its inode (a record of an earlier program, or of a file system that keeps neither a birth time
    // nor a generation), or the file is gone or its name now holds another file; it stays while a
    // running save holds either, and where the file's folder cannot be reached now or the file could
    // not be removed, for a later start.
    void Unfinished(const std::string& name) {
        JudgeRecord(name, [&](const std::string& text) {
            CUnfinishedRecord record;
            return !record.Read(text) || !record.made.IsLasting() || !IsNormalFullPath(record.saved) ||
                   !IsNormalFullPath(record.file) || !IsUnfinishedFileOf(record.file, record.saved) ||
                   RemoveUnfinished(record);
        });
    }

private:
    // A record in the folder, unless a running save holds it: removed where goes(its text) tells so.
    // A record that cannot be read now stays for a later start.
    void JudgeRecord(const std::string& name, const std::function<bool(const std::string&)>& goes) {
        const std::string path = m_folder + '/' + name;
        const int fd = Open(path);
        if (fd < 0)
            return;
        std::string text;
        if (Lock(fd) && Read(fd, &text) && goes(text))
            m_calls.Unlink(path.c_str());
        m_calls.Close(fd);
    }

    // Whether the file now (a regular file under the copy's name) is the one whose identity the
    // record holds: by its birth time or generation where the record holds one, else by its device
    // and inode alone (a file system that keeps neither), which tells a file put there while the
    // copy was held, though not one made under the copy's inode after a kill freed it.
    static bool IsRecordedFile(const CFileIdentity& recorded, const CFileIdentity& now) {
        return recorded.IsLasting() ? recorded.IsSameFile(now)
                                    : recorded.device == now.device && recorded.inode == now.inode;
    }

    // Whether the record's file has its name still: a regular file, not a link, of the device and
    // inode the record holds. Where it has not, errno is 0 where the name holds another file, else
    // it tells why the name cannot be looked at (ENOENT: no file has it).
    bool HasItsName(const CUnfinishedRecord& record) {
        struct stat info;
        if (m_calls.LinkStatPath(record.file.c_str(), &info) != 0)
            return false;
        errno = 0;
        return S_ISREG(info.st_mode) && info.st_dev == record.made.device && info.st_ino == record.made.inode;
    }

    // Removes the file that a save left unfinished: whether the record goes, the file being gone,
    // or its name holding another file now, which stays. The file open under the name must be the
    // one the save made, its birth time and generation included (a file made since may have been
    // given its inode), and the name must hold it still once it is locked, right before its removal.
    bool RemoveUnfinished(const CUnfinishedRecord& record) {
        if (!HasItsName(record))
            return NameWent(record);
        const int fd = Open(record.file);
        if (fd < 0)
            return false;  // it changed since: a later start looks again
        CFileIdentity now;
        const int looked = now.Read(m_calls, fd);
        bool goes = false;  // where the file cannot be looked at now, a later start looks again
        if (looked == 0 && !record.made.IsSameFile(now))
            goes = true;  // another file has the name, perhaps under the inode of the one the save made
        else if (looked == 0 && Lock(fd) && HasItsName(record))
            goes = m_calls.Unlink(record.file.c_str()) == 0 || errno == ENOENT;
        else if (looked == 0 && !HasItsName(record))
            goes = NameWent(record);
        m_calls.Close(fd);
        return goes;
    }

    // After a look that did not find the record's file under its name (errno tells why): whether the
    // name holds another file now, or none in a folder that is there.
    bool NameWent(const CUnfinishedRecord& record) {
        return errno == 0 || (errno == ENOENT && IsFolder(FolderOf(record.file)));
    }

    static bool IsFullPath(const std::string& text) {
        return !text.empty() && text[0] == '/' && text.find('\0') == std::string::npos;
    }

    // Whether the path names a file; where it does not, errno tells why (ENOENT: it is not there).
    bool Exists(const std::string& path) {
        const int fd = m_calls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
        if (fd < 0)
            return errno != ENOENT && errno != ELOOP;  // there, but not to be read
        m_calls.Close(fd);
        return true;
    }

    bool IsFolder(const std::string& path) {
        const int fd = m_calls.Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0)
            return false;
        m_calls.Close(fd);
        return true;
    }

    std::string m_folder;
    CFileSystemCalls& m_calls;
};

}  // namespace

std::vector<CKeptCopy> FindKeptCopies(const std::string& folder, CFileSystemCalls& calls) {
    std::vector<CKeptCopy> copies;
    // The listing alone goes past the seam, which has no call for it.
    std::set<std::string> names;
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing))
            names.insert(entry->d_name);
        ::closedir(listing);
    }
    CSearch search(folder, calls);
    const std::string sourceEnd = COldContents::SOURCE_END, besideEnd = COldContents::BESIDE_END,
                      partialEnd = COldContents::PARTIAL_END, unfinishedEnd = CUnfinishedFile::RECORD_END;
    for (const std::string& name : names) {
        if (name[0] == '.' && EndsWith(name, partialEnd) &&
            IsCopyName(name.substr(1, name.size() - 1 - partialEnd.size()))) {
            search.RemoveIfLeft(name);
        } else if (EndsWith(name, sourceEnd) && IsCopyName(name.substr(0, name.size() - sourceEnd.size()))) {
            const std::string copy = name.substr(0, name.size() - sourceEnd.size());
            if (!names.count(copy))
                search.RemoveIfLeft(name, copy);
        } else if (EndsWith(name, besideEnd) && IsCopyName(name.substr(0, name.size() - besideEnd.size()))) {
            search.CopyBeside(name, &copies);
        } else if (EndsWith(name, unfinishedEnd) &&
                   IsMarkedName(name.substr(0, name.size() - unfinishedEnd.size()), CUnfinishedFile::RECORD_MARK)) {
            search.Unfinished(name);
        } else if (IsCopyName(name)) {
            search.CopyHere(name, &copies);
        }
    }
    return copies;
}
