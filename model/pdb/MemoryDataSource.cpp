// A line source over text held in memory.
#include "model/pdb/MemoryDataSource.h"

#include <cstring>

void CMemoryDataSource::SetText(std::string text) {
    m_text = std::move(text);
    Rewind();
}

int CMemoryDataSource::ReadLine(std::string& line) {
    if (!m_open || m_pos >= m_text.size()) return 0;
    const char* begin = m_text.data() + m_pos;
    size_t left = m_text.size() - m_pos;
    const void* lf = std::memchr(begin, '\n', left);
    size_t n = lf ? static_cast<size_t>(static_cast<const char*>(lf) - begin) : left;
    m_pos += lf ? n + 1 : n;
    // Line ends of every platform: LF, CR LF; a CR is never part of the text.
    size_t len = n;
    while (len > 0 && begin[len - 1] == '\r') --len;
    line.assign(begin, len);
    return 1;
}
