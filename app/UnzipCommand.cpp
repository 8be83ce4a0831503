// gzip unpacking through zlib into a temporary file that is renamed into place once complete.
#include "app/UnzipCommand.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {
bool EndsWith(const std::string& text, const char* tail) {
    std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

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
    gzFile in = gzopen(m_strFile.c_str(), "rb");
    if (!in) {
        m_strError = "Cannot open " + m_strFile;
        return 0;
    }
    gzbuffer(in, 1 << 18);  // fewer, larger reads of the packed file
    const std::string target = GetOutputFile();
    // A unique name beside the target; renamed over it only when the whole stream was good.
    std::string temporary = target + ".XXXXXX";
    int fd = mkstemp(&temporary[0]);
    std::FILE* out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!out) {
        if (fd >= 0) close(fd);
        gzclose(in);
        m_strError = "Cannot create " + target;
        return 0;
    }
    std::vector<char> buffer(1 << 16);
    std::int64_t total = 0;
    bool ok = true;
    for (;;) {
        if (m_pStop && m_pStop->load()) {
            m_strError = "Stopped";
            ok = false;
            break;
        }
        int n = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            int code = 0;
            const char* reason = gzerror(in, &code);
            m_strError = "The compressed data are damaged (" + std::string(reason ? reason : "read error") + ")";
            ok = false;
            break;
        }
        // zlib passes data without a gzip header through unchanged: that is no archive entry.
        if (total == 0 && gzdirect(in)) {
            m_strError = "The file is not gzip-compressed";
            ok = false;
            break;
        }
        if (n == 0) break;
        total += n;
        if (total > m_nSizeLimit) {
            m_strError = "The unpacked data exceed " + std::to_string(m_nSizeLimit) + " bytes";
            ok = false;
            break;
        }
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            m_strError = "Cannot write " + target;
            ok = false;
            break;
        }
    }
    // gzread of a stream cut short reports the end without an error: gzclose tells.
    int closeResult = gzclose(in);
    if (ok && closeResult != Z_OK) {
        m_strError = closeResult == Z_BUF_ERROR ? "The compressed data end too early" : "The compressed data are damaged";
        ok = false;
    }
    if (std::fclose(out) != 0 && ok) {
        m_strError = "Cannot write " + target;
        ok = false;
    }
    if (ok && total == 0) {
        m_strError = "The compressed file holds no data";
        ok = false;
    }
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) {
        if (ok) m_strError = "Cannot write " + target;
        std::remove(temporary.c_str());
        return 0;
    }
    return 1;
}
