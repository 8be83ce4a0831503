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
    // A regular file (or a new one) is written beside its place and renamed over it when complete;
    // anything else (a device, a pipe) is written directly.
    struct stat info {};
    const bool exists = ::stat(path, &info) == 0;
    const bool replace = !exists || S_ISREG(info.st_mode);
    std::string target = path, temporary;
    int fd = -1;
    if (replace) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? (info.st_mode & 07777) : 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd >= 0 && exists) ::fchmod(fd, info.st_mode & 07777);
    } else {
        fd = ::open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    if (fd < 0) {
        SetError(error, Describe(path, errno));
        return false;
    }
    CFileLineSink sink(fd);
    writer->SetDestination(&sink);
    writer->SetAlignmentStore(&store);
    const bool written = writer->Extract() != 0;
    int code = sink.Error();
    if (written && !code && replace && ::rename(temporary.c_str(), target.c_str()) != 0) code = errno;
    if (!written || code) {
        if (replace) ::unlink(temporary.c_str());
        SetError(error, code ? Describe(path, code) : std::string(path) + ": writing stopped");
        return false;
    }
    return true;
}
