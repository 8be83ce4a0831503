// A line source over text held in memory: tests, and callers that already hold a whole file.
#pragma once

#include <string>

#include "model/DataSource.h"

class CMemoryDataSource : public CDataSource {
public:
    CMemoryDataSource() = default;
    explicit CMemoryDataSource(std::string text) : m_text(std::move(text)) {}

    // Replaces the text and starts again from its first line.
    void SetText(std::string text);
    // Starts again from the first line.
    void Rewind() {
        m_pos = 0;
        m_open = true;
        m_bCrKnown = false;
    }
    size_t GetSize() const { return m_text.size(); }

    using CDataSource::ReadLine;
    int ReadLine(std::string& line) override;
    int IsOpen() override { return m_open ? 1 : 0; }
    void Close() override { m_open = false; }

private:
    std::string m_text;
    size_t m_pos = 0;
    bool m_open = true;
    size_t m_crAt = 0;  // where the next CR in m_text is (its size for none), once looked for
    bool m_bCrKnown = false;
};
