// Lines of an HTTP response's body as a line source. The reader neither closes nor deletes the
// response: the loader that opened it does.
#pragma once

#include "model/DataSource.h"

class CHttpFile;

class CHttpDataReader : public CDataSource {
public:
    void SetFile(CHttpFile* file) { m_pFile = file; }

    using CDataSource::ReadLine;
    // The next line without CR and LF; an empty line is delivered and does not end the reading.
    int ReadLine(std::string& line) override;
    int IsOpen() override { return m_pFile != nullptr; }

private:
    CHttpFile* m_pFile = nullptr;
};
