// Reads a file line by line with POSIX getline: whole lines of any length.
#include "app/FileDataReader.h"

#include <sys/types.h>

#include <cstdlib>

CFileDataReader::~CFileDataReader() {
    Close();
    // getline allocates and grows the buffer with malloc and realloc, so free releases it; Close
    // leaves the buffer in place for reuse.
    std::free(m_pBuffer);
}

int CFileDataReader::Open(const char* path) {
    Close();
    if (!path) return 0;
    m_pFile = std::fopen(path, "rb");
    return m_pFile != nullptr;
}

int CFileDataReader::ReadLine(std::string& line) {
    if (!m_pFile) return 0;
    // getline grows m_pBuffer and m_nBufferSize when a line needs more room; a negative length
    // means end of file or a read error.
    ssize_t length = getline(&m_pBuffer, &m_nBufferSize, m_pFile);
    if (length < 0) return 0;
    while (length > 0 && (m_pBuffer[length - 1] == '\n' || m_pBuffer[length - 1] == '\r')) --length;
    line.assign(m_pBuffer, static_cast<size_t>(length));
    return 1;
}

void CFileDataReader::Close() {
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}
