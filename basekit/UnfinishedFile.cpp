// A file beside a saved file, told of by a record in the spare folder while it has its unfinished
// name.
#include "basekit/UnfinishedFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <vector>

#include "basekit/UniqueFile.h"

namespace {

// A number in decimal, as Text writes it.
bool ReadNumber(const std::string& digits, unsigned long long* value) {
    if (digits.empty() || digits.size() > 20 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    errno = 0;
    *value = std::strtoull(digits.c_str(), nullptr, 10);
    return errno == 0;
}

// Why a look at a birth time or generation found none, where the file system keeps none: no birth
// time in the answer (ENODATA), a kernel or a seccomp filter without statx (ENOSYS, EPERM), no such
// request for the file system (ENOTTY, EOPNOTSUPP, ENOSYS, EINVAL). Any other reason is a look that
// failed, and tells nothing of the file.
bool KeepsNone(int code) {
    return code == ENODATA || code == ENOSYS || code == EPERM || code == ENOTTY || code == EOPNOTSUPP ||
           code == ENOTSUP || code == EINVAL;
}

}  // namespace

bool NoUnnamedFile(int code) { return code == EOPNOTSUPP || code == EISDIR || code == EINVAL; }

int CFileIdentity::Read(CFileSystemCalls& calls, int fd) {
    struct stat info;
    if (calls.Stat(fd, &info) != 0)
        return errno;
    device = info.st_dev;
    inode = info.st_ino;
    // A birth time before 1970 (a clock set wrong) is left out, as one the file system does not keep.
    hasBirth = calls.BirthTime(fd, &birth) == 0;
    if (!hasBirth && !KeepsNone(errno))
        return errno;
    hasBirth = hasBirth && birth.tv_sec >= 0 && birth.tv_nsec >= 0 && birth.tv_nsec < 1000000000;
    hasGeneration = calls.Generation(fd, &generation) == 0;
    if (!hasGeneration && !KeepsNone(errno))
        return errno;
    return 0;
}

bool CFileIdentity::IsSameFile(const CFileIdentity& now) const {
    return IsLasting() && now.device == device && now.inode == inode &&
           (!hasBirth || (now.hasBirth && now.birth.tv_sec == birth.tv_sec && now.birth.tv_nsec == birth.tv_nsec)) &&
           (!hasGeneration || (now.hasGeneration && now.generation == generation));
}

std::string CUnfinishedRecord::Text() const {
    const std::string birth =
        made.hasBirth ? std::to_string(made.birth.tv_sec) + '.' + std::to_string(made.birth.tv_nsec) : std::string();
    const std::string generation = made.hasGeneration ? std::to_string(made.generation) : std::string();
    return saved + '\0' + file + '\0' + std::to_string(made.device) + '\0' + std::to_string(made.inode) + '\0' +
           birth + '\0' + generation;
}

bool CUnfinishedRecord::Read(const std::string& text) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '\0')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    unsigned long long dev = 0, ino = 0, seconds = 0, nanoseconds = 0, generation = 0;
    if (parts.size() != 6 || !ReadNumber(parts[2], &dev) || !ReadNumber(parts[3], &ino) ||
        static_cast<dev_t>(dev) != dev || static_cast<ino_t>(ino) != ino)
        return false;
    const std::string& birth = parts[4];
    const std::size_t point = birth.find('.');
    const bool hasBirth = !birth.empty(), hasGeneration = !parts[5].empty();
    if (hasBirth && (point == std::string::npos || !ReadNumber(birth.substr(0, point), &seconds) ||
                     !ReadNumber(birth.substr(point + 1), &nanoseconds) || nanoseconds >= 1000000000 ||
                     seconds > static_cast<unsigned long long>(std::numeric_limits<time_t>::max())))
        return false;
    if (hasGeneration && (!ReadNumber(parts[5], &generation) || static_cast<unsigned>(generation) != generation))
        return false;
    saved = parts[0];
    file = parts[1];
    made = CFileIdentity();
    made.device = static_cast<dev_t>(dev);
    made.inode = static_cast<ino_t>(ino);
    made.hasBirth = hasBirth;
    made.birth.tv_sec = static_cast<time_t>(seconds);
    made.birth.tv_nsec = static_cast<long>(nanoseconds);
    made.hasGeneration = hasGeneration;
    made.generation = static_cast<unsigned>(generation);
    return true;
}

int CUnfinishedFile::Create(const std::string& recordFolder, const std::string& saved, const std::string& start,
                            int flags, mode_t mode, std::string* name, const std::string& end, bool unnamedFirst) {
    DropRecord();
    m_nRecordError = 0;
    m_bWritten = false;
    m_made = CUnfinishedRecord();
    m_bRecordAsked = !recordFolder.empty();
    m_made.saved = recordFolder.empty() || saved.empty() ? std::string() : ResolvedPath(saved);
    if (!m_made.saved.empty()) {
        // The record's name keeps of the file's name what leaves room for its mark, letters and end.
        const std::size_t longest = NAME_MAX - std::char_traits<char>::length(RECORD_MARK) - 6 -
                                    std::char_traits<char>::length(RECORD_END);
        m_record = CreateLockedFile(m_calls, recordFolder + '/' + CutName(LastNameOf(saved), longest) + RECORD_MARK,
                                    O_WRONLY, 0600, &m_strRecord, RECORD_END);
        if (m_record < 0)
            m_nRecordError = errno;
    }
    bool named = !unnamedFirst;
    int fd = named ? -1 : CreateUnnamed(start, flags, mode, name, end, &named);
    if (fd >= 0)
        return fd;
    if (named)
        fd = CreateLockedFile(m_calls, start, flags, mode, name, end);
    if (fd < 0) {
        const int code = errno;
        DropRecord();
        errno = code;
        return -1;
    }
    // The record names the file only once the O_EXCL open made it: named before, after a kill it
    // would name whatever file had that name already. A kill in between leaves the file untold.
    if (Identify(fd))
        WriteRecord(*name);
    return fd;
}

// No one else sees a file without a name, so its lock is free, and its name will share it. Each
// name is written into the record before the file is given it: a kill before leaves no file, and a
// name found taken (EEXIST) is named by a record whose identity no file there has. Where the folder's
// file system makes no such file, or there is no /proc to name it through (ENOENT), the file goes and
// the caller makes it named; any other failure (an input/output error, a full disk) is the step's,
// as a named file would reopen the moment in which a kill leaves a file that no record tells of.
int CUnfinishedFile::CreateUnnamed(const std::string& start, int flags, mode_t mode, std::string* name,
                                   const std::string& end, bool* named) {
    const int fd = m_calls.Open(FolderOf(start).c_str(), flags | O_TMPFILE | O_CLOEXEC, mode);
    if (fd < 0) {
        *named = NoUnnamedFile(errno);
        return -1;
    }
    m_calls.Lock(fd, LOCK_EX | LOCK_NB);
    Identify(fd);
    const std::string from = "/proc/self/fd/" + std::to_string(fd);
    *name = TakeUniqueName(start, end, [&](const std::string& candidate) {
        WriteRecord(candidate);
        return m_calls.Link(from.c_str(), candidate.c_str()) == 0;
    });
    if (!name->empty())
        return fd;
    const int code = errno;
    *named = code == ENOENT;
    m_calls.Close(fd);
    errno = code;
    return -1;
}

bool CUnfinishedFile::Identify(int fd) {
    if (m_record >= 0 && (m_nRecordError = m_made.made.Read(m_calls, fd)) != 0)
        DropRecord();
    return m_record >= 0;
}

void CUnfinishedFile::WriteRecord(const std::string& name) {
    if (m_record < 0)
        return;
    m_made.file = m_made.saved.substr(0, m_made.saved.find_last_of('/') + 1) + LastNameOf(name);
    const std::string text = m_made.Text();
    int code = m_bWritten && m_calls.Seek(m_record, 0, SEEK_SET) != 0 ? errno : 0;
    if (code == 0)
        code = WriteFully(m_calls, m_record, text.data(), text.size());
    if (code == 0 && m_bWritten && m_calls.Truncate(m_record, static_cast<off_t>(text.size())) != 0)
        code = errno;
    m_bWritten = true;
    if ((m_nRecordError = code) != 0)
        DropRecord();
}

bool CUnfinishedFile::Remove(const std::string& path) {
    const bool told = !m_bRecordAsked || (m_record >= 0 && m_made.made.IsLasting());
    if (m_calls.Unlink(path.c_str()) == 0 || errno == ENOENT) {
        DropRecord();
        return true;
    }
    const int code = errno;
    m_strRecord.clear();  // the record stays, its lock let go
    DropRecord();
    errno = code;
    return told;
}

// The record's name goes before its lock: a search that found it sees it held until it is gone.
void CUnfinishedFile::DropRecord() {
    if (!m_strRecord.empty())
        m_calls.Unlink(m_strRecord.c_str());
    m_strRecord.clear();
    if (m_record >= 0)
        m_calls.Close(m_record);
    m_record = -1;
}
