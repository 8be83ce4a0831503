// Lines into a local text file as a line sink (alignment files, the dot file of the potentials run).
// Lines end with LF, the line end of the system's text files.
#pragma once

#include <cstdio>

#include "basekit/DataDestination.h"

class CFileDataWriter : public CDataDestination {
public:
    CFileDataWriter() = default;
    CFileDataWriter(const CFileDataWriter&) = delete;
    CFileDataWriter& operator=(const CFileDataWriter&) = delete;
    ~CFileDataWriter() override;

    // Creates path, or empties an existing file, for writing; nonzero on success.
    int Open(const char* path);
    // Writes text and a line end when a file is open and text is not null.
    void WriteLine(const char* text) override;
    void Close() override;
    bool IsOpen() const { return m_pFile != nullptr; }
    // True when a write or the closing of the file failed (a full disk) since the last Open.
    bool HasFailed() const { return m_bFailed; }

private:
    std::FILE* m_pFile = nullptr;
    bool m_bFailed = false;
};
