// A file beside a saved file, told of by a record in the spare folder while it has its unfinished
// name.
#include "basekit/UnfinishedFile.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>

#include "basekit/UniqueFile.h"

int CUnfinishedFile::Create(const std::string& recordFolder, const std::string& saved, const std::string& start,
                            int flags, mode_t mode, std::string* name, const std::string& end) {
    DropRecord();
    const std::string savedPath = recordFolder.empty() || saved.empty() ? std::string() : FullPath(saved);
    if (!savedPath.empty()) {
        // The record's name keeps of the file's name what leaves room for its mark, letters and end.
        const std::size_t longest = NAME_MAX - std::char_traits<char>::length(RECORD_MARK) - 6 -
                                    std::char_traits<char>::length(RECORD_END);
        m_record = CreateLockedFile(m_calls, recordFolder + '/' + CutName(LastNameOf(saved), longest) + RECORD_MARK,
                                    O_WRONLY, 0600, &m_strRecord, RECORD_END);
    }
    const std::string folder = FolderOf(savedPath);
    const int fd = CreateLockedFile(m_calls, start, flags, mode, name, end, [&](const std::string& candidate) {
        // Each name tried has the same length: the record written over holds it alone.
        if (m_record >= 0 &&
            WriteRecord(savedPath + '\0' + (folder == "/" ? "" : folder) + '/' + LastNameOf(candidate)) != 0)
            DropRecord();
    });
    if (fd < 0) {
        const int code = errno;
        DropRecord();
        errno = code;
    }
    return fd;
}

int CUnfinishedFile::WriteRecord(const std::string& text) {
    if (m_calls.Seek(m_record, 0, SEEK_SET) != 0)
        return errno;
    return WriteFully(m_calls, m_record, text.data(), text.size());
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
