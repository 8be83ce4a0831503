// A file beside a saved file, told of by a record in the spare folder while it has its unfinished
// name.
#include "basekit/UnfinishedFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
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

}  // namespace

std::string CUnfinishedRecord::Text() const {
    return saved + '\0' + file + '\0' + std::to_string(device) + '\0' + std::to_string(inode);
}

bool CUnfinishedRecord::Read(const std::string& text) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '\0')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    unsigned long long dev = 0, ino = 0;
    if (parts.size() != 4 || !ReadNumber(parts[2], &dev) || !ReadNumber(parts[3], &ino) ||
        static_cast<dev_t>(dev) != dev || static_cast<ino_t>(ino) != ino)
        return false;
    saved = parts[0];
    file = parts[1];
    device = static_cast<dev_t>(dev);
    inode = static_cast<ino_t>(ino);
    return true;
}

int CUnfinishedFile::Create(const std::string& recordFolder, const std::string& saved, const std::string& start,
                            int flags, mode_t mode, std::string* name, const std::string& end) {
    DropRecord();
    m_nRecordError = 0;
    CUnfinishedRecord record;
    record.saved = recordFolder.empty() || saved.empty() ? std::string() : ResolvedPath(saved);
    if (!record.saved.empty()) {
        // The record's name keeps of the file's name what leaves room for its mark, letters and end.
        const std::size_t longest = NAME_MAX - std::char_traits<char>::length(RECORD_MARK) - 6 -
                                    std::char_traits<char>::length(RECORD_END);
        m_record = CreateLockedFile(m_calls, recordFolder + '/' + CutName(LastNameOf(saved), longest) + RECORD_MARK,
                                    O_WRONLY, 0600, &m_strRecord, RECORD_END);
        if (m_record < 0)
            m_nRecordError = errno;
    }
    const int fd = CreateLockedFile(m_calls, start, flags, mode, name, end);
    if (fd < 0) {
        const int code = errno;
        DropRecord();
        errno = code;
        return -1;
    }
    // The record names the file only once the O_EXCL open made it: named before, after a kill it
    // would name whatever file had that name already.
    struct stat made;
    if (m_record >= 0 && m_calls.Stat(fd, &made) != 0)
        m_nRecordError = errno;
    if (m_record >= 0 && m_nRecordError == 0) {
        record.file = record.saved.substr(0, record.saved.find_last_of('/') + 1) + LastNameOf(*name);
        record.device = made.st_dev;
        record.inode = made.st_ino;
        const std::string text = record.Text();
        m_nRecordError = WriteFully(m_calls, m_record, text.data(), text.size());
    }
    if (m_nRecordError != 0)
        DropRecord();
    return fd;
}

void CUnfinishedFile::Remove(const std::string& path) {
    if (m_calls.Unlink(path.c_str()) != 0 && errno != ENOENT)
        m_strRecord.clear();  // the record stays, its lock let go
    DropRecord();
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
