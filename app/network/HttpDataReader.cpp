// Reads the lines of an HTTP response.
#include "app/network/HttpDataReader.h"

#include "app/network/HttpFile.h"
#include "model/LineEnds.h"

int CHttpDataReader::ReadLine(std::string& line) {
    if (!m_bPending) {
        // The response cuts at LF only; what it gives is cut again at CRs here.
        if (!m_pFile || !m_pFile->ReadString(m_strPending)) return 0;
        m_nPending = 0;
        m_bPending = true;
    }
    size_t next = 0;
    const size_t length = LineEnds::Find(m_strPending.data() + m_nPending, m_strPending.size() - m_nPending, &next);
    line.assign(m_strPending, m_nPending, length);
    m_nPending += next;
    if (m_nPending >= m_strPending.size()) m_bPending = false;
    return 1;
}
