// Lines of an HTTP response's body as a line source: LF, CR LF and a lone CR each end a line. The
// reader neither closes nor deletes the response: the loader that opened it does.
#pragma once

#include <string>

#include "model/DataSource.h"

class CHttpFile;

class CHttpDataReader : public CDataSource {
public:
    void SetFile(CHttpFile* file) {
        m_pFile = file;
        m_bPending = false;
    }

    using CDataSource::ReadLine;
    // The next line without its line end; an empty line is delivered and does not end the reading.
    int ReadLine(std::string& line) override;
    int IsOpen() override { return m_pFile != nullptr; }

private:
    CHttpFile* m_pFile = nullptr;
    // The response's LF-ended line still being cut at lone CRs.
    std::string m_strPending;
    size_t m_nPending = 0;
    bool m_bPending = false;
};
