// Splits a text in memory into lines.
#include "app/io/TextDataReader.h"

#include "model/LineEnds.h"

void CTextDataReader::Open(const char* text) {
    Close();
    if (!text) return;
    m_strText = text;
    m_nPosition = 0;
    m_bOpen = true;
}

int CTextDataReader::ReadLine(std::string& line) {
    if (!m_bOpen || m_nPosition >= m_strText.size()) return 0;
    size_t next = 0;
    const size_t left = m_strText.size() - m_nPosition;
    const size_t length = LineEnds::Find(m_strText.data() + m_nPosition, left, &next);
    line.assign(m_strText, m_nPosition, length);
    m_nPosition += next;
    // After a last line without a line end the reader closes itself.
    if (next == left && length == left) Close();
    return 1;
}

void CTextDataReader::Close() {
    m_strText.clear();
    m_strText.shrink_to_fit();
    m_nPosition = 0;
    m_bOpen = false;
}
