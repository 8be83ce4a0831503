// A line source over text held in memory.
#include "model/pdb/MemoryDataSource.h"

#include "model/LineEnds.h"

void CMemoryDataSource::SetText(std::string text) {
    m_text = std::move(text);
    // The old position and cached CR offset point into the replaced text, so they must be reset.
    Rewind();
}

int CMemoryDataSource::ReadLine(std::string& line) {
    // Gives 0 after Close or at the end, so an empty text yields no line.
    if (!m_open || m_pos >= m_text.size()) return 0;
    size_t next = 0;
    const char* text = m_text.data();
    // A CR position found earlier is handed back for reuse instead of searching again.
    const char* nextCr = m_bCrKnown ? text + m_crAt : nullptr;
    const size_t length = LineEnds::Find(text + m_pos, m_text.size() - m_pos, &next, &nextCr);
    m_crAt = static_cast<size_t>(nextCr - text);
    m_bCrKnown = true;
    line.assign(m_text, m_pos, length);
    m_pos += next;
    return 1;
}
