// Lines of a local text file as a line source. Lines end at LF; CR and LF are removed from their end,
// so files written on any system read the same.
#pragma once

#include <cstdio>

#include "model/DataSource.h"

class CFileDataReader : public CDataSource {
public:
    CFileDataReader() = default;
    CFileDataReader(const CFileDataReader&) = delete;
    CFileDataReader& operator=(const CFileDataReader&) = delete;
    ~CFileDataReader() override;

    // Closes any open file, then opens path for reading; nonzero when it was opened.
    int Open(const char* path);

    using CDataSource::ReadLine;
    int ReadLine(std::string& line) override;
    int IsOpen() override { return m_pFile != nullptr; }
    void Close() override;

private:
    std::FILE* m_pFile = nullptr;
    char* m_pBuffer = nullptr;  // getline's buffer, reused from line to line
    size_t m_nBufferSize = 0;
};
