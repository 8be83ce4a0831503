// File access for the alignment formats: reading through the file line source, a checked line
// sink, and the write-then-rename that keeps an existing file intact when writing fails.
#include "model/formats/AlignmentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "basekit/DataDestination.h"
#include "model/FileLineSource.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

namespace {

// Lines into a file descriptor through a large buffer; the first failing write is remembered.
class CFileLineSink : public CDataDestination {
public:
    explicit CFileLineSink(int fd) : m_fd(fd) { m_buffer.reserve(kFlushSize + 4096); }
    ~CFileLineSink() override { Close(); }
    void WriteLine(const char* text) override {
        if (m_fd < 0) return;
        m_buffer += text;
        m_buffer += '\n';
        if (m_buffer.size() >= kFlushSize) Flush();
    }
    void Close() override {
        if (m_fd < 0) return;
        Flush();
        if (!m_error && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) m_error = errno;
        if (::close(m_fd) != 0 && !m_error) m_error = errno;
        m_fd = -1;
    }
    int Error() const { return m_error; }

private:
    static constexpr size_t kFlushSize = 1 << 20;
    void Flush() {
        size_t done = 0;
        while (!m_error && done < m_buffer.size()) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (n < 0) {
                if (errno != EINTR) m_error = errno;
            } else {
                done += static_cast<size_t>(n);
            }
        }
        m_buffer.clear();
    }
    int m_fd;
    std::string m_buffer;
    int m_error = 0;
};

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string Describe(const char* path, int code) { return std::string(path) + ": " + std::strerror(code); }

// The file path names once the links on its way are followed: path itself when it is no link (or does
// not exist yet), else what the chain of links ends in, an existing file or the name a dangling link
// gives. Names are kept byte for byte, whatever their encoding. False with code set when a link
// cannot be read or the chain is too long.
bool ResolveLinks(const std::string& path, std::string& target, int& code) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT) return true;
            code = errno;
            return false;
        }
        if (!S_ISLNK(info.st_mode)) return true;
        // The link's size is its text's length, except on file systems that say 0: then it grows.
        std::vector<char> link(static_cast<size_t>(info.st_size) + 1);
        ssize_t n;
        while ((n = ::readlink(target.c_str(), link.data(), link.size())) >= 0 && static_cast<size_t>(n) >= link.size())
            link.resize(link.size() * 2 + 256);
        if (n <= 0) {
            code = n < 0 ? errno : ENOENT;
            return false;
        }
        const std::string next(link.data(), static_cast<size_t>(n));
        // A relative link is taken from the directory the link stands in.
        const size_t slash = target.find_last_of('/');
        target = next[0] == '/' || slash == std::string::npos ? next : target.substr(0, slash + 1) + next;
    }
    code = ELOOP;
    return false;
}

}  // namespace

bool CAlignmentFile::Read(const char* format, const char* path, CAlignmentStore& store, std::string* error) {
    store.Clear();
    std::unique_ptr<CAlignmentAbstractReader> reader = CAlignmentAbstractReader::CreateAlignmentReader(format);
    if (!reader) {
        SetError(error, "Can't read format");
        return false;
    }
    if (!path) {
        SetError(error, "No file name");
        return false;
    }
    CFileLineSource source;
    std::string reason;
    if (!source.Open(path, &reason)) {
        SetError(error, std::string(path) + ": " + reason);
        return false;
    }
    reader->SetSource(&source);
    reader->SetData(&store);
    reader->Read();
    if (source.HasFailed()) {
        store.Clear();
        SetError(error, std::string(path) + ": read error");
        return false;
    }
    if (!reader->GetErrorText().empty()) {
        SetError(error, std::string(path) + ": " + reader->GetErrorText());
        return false;
    }
    if (store.GetRowsNum() == 0) {
        SetError(error, std::string(path) + ": no alignment in " + reader->GetNameString() + " format");
        return false;
    }
    return true;
}

bool CAlignmentFile::Write(const char* format, const char* path, CAlignmentStore& store, std::string* error) {
    std::unique_ptr<CAlignmentAbstractWriter> writer = CAlignmentAbstractWriter::CreateAlignmentWriter(format);
    if (!writer) {
        SetError(error, "Can't write format");
        return false;
    }
    if (!path || !*path) {
        SetError(error, "No file name");
        return false;
    }
    // The file a link names is the one written, as every other writer of the program does; the link
    // stays. Only a regular file (or a new one) is written: opening a FIFO would wait for a reader
    // for ever and a device is no place for an alignment.
    std::string target;
    int code = 0;
    if (!ResolveLinks(path, target, code)) {
        SetError(error, Describe(path, code));
        return false;
    }
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        SetError(error, std::string(path) + (S_ISDIR(info.st_mode) ? ": is a directory" : ": not a regular file"));
        return false;
    }
    // The text goes to a new file beside the target and is renamed over it once complete, so a
    // failed write never leaves the old file cut short.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? (info.st_mode & 07777) : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, Describe(path, errno));
        return false;
    }
    if (exists) ::fchmod(fd, info.st_mode & 07777);
    CFileLineSink sink(fd);
    writer->SetDestination(&sink);
    writer->SetAlignmentStore(&store);
    const bool written = writer->Extract() != 0;
    code = sink.Error();
    if (written && !code && ::rename(temporary.c_str(), target.c_str()) != 0) code = errno;
    if (!written || code) {
        ::unlink(temporary.c_str());
        if (code)
            SetError(error, Describe(path, code));
        else if (!writer->GetErrorText().empty())
            SetError(error, std::string(path) + ": " + writer->GetErrorText());
        else
            SetError(error, std::string(path) + ": writing stopped");
        return false;
    }
    return true;
}
