// Splits a text in memory into lines.
#include "app/TextDataReader.h"

void CTextDataReader::Open(const char* text) {
    Close();
    if (!text) return;
    m_strText = text;
    m_nPosition = 0;
    m_bOpen = true;
}

int CTextDataReader::ReadLine(std::string& line) {
    if (!m_bOpen || m_nPosition >= m_strText.size()) return 0;
    size_t end = m_strText.find('\n', m_nPosition);
    size_t next;
    if (end == std::string::npos) {
        // The rest is the last line; the reader closes itself after it.
        end = m_strText.size();
        next = end;
        m_bOpen = false;
    } else {
        next = end + 1;
    }
    while (end > m_nPosition && m_strText[end - 1] == '\r') --end;
    line.assign(m_strText, m_nPosition, end - m_nPosition);
    m_nPosition = next;
    if (!m_bOpen) Close();
    return 1;
}

void CTextDataReader::Close() {
    m_strText.clear();
    m_strText.shrink_to_fit();
    m_nPosition = 0;
    m_bOpen = false;
}
