// gzip unpacking of a file through the streaming inflater.
#include "app/load/UnzipCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/io/FileDataReader.h"
#include "app/io/GunzipWriter.h"

namespace {
// Compares the last characters of text with tail; a text shorter than tail never matches.
bool EndsWith(const std::string& text, const char* tail) {
    std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

// Example: "pdb1abc.ent.gz" gives "pdb1abc.ent", "x.Z" gives "x", and "data", with neither ending,
// gives "data.out".
std::string CUnzipCommand::GetOutputFile() const {
    if (EndsWith(m_strFile, ".gz")) return m_strFile.substr(0, m_strFile.size() - 3);
    if (EndsWith(m_strFile, ".Z")) return m_strFile.substr(0, m_strFile.size() - 2);
    return m_strFile + ".out";
}

int CUnzipCommand::Execute() {
    m_strError.clear();
    if (m_strFile.empty()) {
        m_strError = "No file to unpack";
        return 0;
    }
    std::FILE* in = std::fopen(m_strFile.c_str(), "rb");
    if (!in) {
        m_strError = CannotOpenFileMessage(m_strFile, std::strerror(errno));
        return 0;
    }
    CGunzipWriter writer;
    bool ok = writer.Open(GetOutputFile(), m_nSizeLimit);
    // Reads 128 KiB (1 << 17 bytes) per step, so the stop flag is looked at between chunks.
    std::vector<char> buffer(1 << 17);
    int readError = 0;  // the system's reason when a read failed
    while (ok) {
        if (m_pStop && m_pStop->load()) {
            m_strError = "Stopped";
            ok = false;
            break;
        }
        // errno is cleared before each read so that the reason kept below belongs to this read;
        // EIO is used when the library set none.
        errno = 0;
        size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (std::ferror(in)) {
            readError = errno ? errno : EIO;
            break;
        }
        if (n == 0) break;
        ok = writer.Write(buffer.data(), n);
    }
    std::fclose(in);
    // A read error is reported only while nothing else failed, so a stop or a failed Write keeps
    // its own text.
    if (ok && readError) {
        m_strError = CannotReadFileMessage(m_strFile, std::strerror(readError));
        ok = false;
    }
    // Finish runs only after the whole input went through without error.
    if (ok) ok = writer.Finish();
    // A failure without its own text (open, write or finish) takes the writer's error text.
    if (!ok && m_strError.empty()) m_strError = writer.GetErrorText();
    return ok ? 1 : 0;
}
