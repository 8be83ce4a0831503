// Writes lines to a file and remembers whether any write failed.
#include "app/io/FileDataWriter.h"

#include <cstring>

CFileDataWriter::~CFileDataWriter() {
    Close();
}

int CFileDataWriter::Open(const char* path) {
    Close();
    // Reset after Close, so a failed fclose of the previous file is not reported against the new
    // one.
    m_bFailed = false;
    if (!path) return 0;
    m_pFile = std::fopen(path, "wb");
    return m_pFile != nullptr;
}

void CFileDataWriter::WriteLine(const char* text) {
    if (!m_pFile || !text) return;
    size_t length = std::strlen(text);
    // A short write or a failed line end marks the writer as failed. The line is not retried.
    if (std::fwrite(text, 1, length, m_pFile) != length || std::fputc('\n', m_pFile) == EOF) m_bFailed = true;
}

void CFileDataWriter::Close() {
    if (!m_pFile) return;
    if (std::fclose(m_pFile) != 0) m_bFailed = true;
    m_pFile = nullptr;
}
