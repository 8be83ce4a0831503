// gzip unpacking of a file through the streaming inflater.
#include "app/load/UnzipCommand.h"

#include <cstdio>
#include <vector>

#include "app/io/GunzipWriter.h"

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
    std::FILE* in = std::fopen(m_strFile.c_str(), "rb");
    if (!in) {
        m_strError = "Cannot open " + m_strFile;
        return 0;
    }
    CGunzipWriter writer;
    bool ok = writer.Open(GetOutputFile(), m_nSizeLimit);
    std::vector<char> buffer(1 << 17);
    while (ok) {
        if (m_pStop && m_pStop->load()) {
            m_strError = "Stopped";
            ok = false;
            break;
        }
        size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n == 0) break;
        ok = writer.Write(buffer.data(), n);
    }
    bool readError = std::ferror(in) != 0;
    std::fclose(in);
    if (ok && readError) {
        m_strError = "Cannot read " + m_strFile;
        ok = false;
    }
    if (ok) ok = writer.Finish();
    if (!ok && m_strError.empty()) m_strError = writer.GetErrorText();
    return ok ? 1 : 0;
}
