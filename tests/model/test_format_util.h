// Helpers of the alignment format tests: a line source over a string, a sink that keeps its lines,
// and reading or writing a whole text through a format by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "basekit/DataDestination.h"
#include "model/DataSource.h"
#include "model/LineEnds.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

// Lines of a text; LF, CR LF or a lone CR ends a line (a last line without one is a line too).
class CStringSource : public CDataSource {
public:
    explicit CStringSource(std::string text) : m_text(std::move(text)) {}
    using CDataSource::ReadLine;
    int ReadLine(std::string& line) override {
        if (m_pos >= m_text.size()) return 0;
        size_t next = 0;
        line.assign(m_text, m_pos, LineEnds::Find(m_text.data() + m_pos, m_text.size() - m_pos, &next));
        m_pos += next;
        return 1;
    }
    int IsOpen() override { return m_pos < m_text.size(); }

private:
    std::string m_text;
    size_t m_pos = 0;
};

class CLineSink : public CDataDestination {
public:
    void WriteLine(const char* text) override { lines.emplace_back(text); }
    void Close() override { ++closed; }
    std::string Text() const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    std::vector<std::string> lines;
    int closed = 0;
};

// Joins lines with "\n" (each line ended).
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Reads source with a new reader of the format (null when there is none) into store; the reader,
// which says how the read ended.
inline std::unique_ptr<CAlignmentAbstractReader> ReadSource(const char* format, CDataSource& source,
                                                            CAlignmentStore& store) {
    auto reader = CAlignmentAbstractReader::CreateAlignmentReader(format);
    if (!reader) return nullptr;
    reader->SetSource(&source);
    reader->SetData(&store);
    reader->Read();
    return reader;
}

// Reads text with a new reader of the format into store; true when rows came out.
inline bool ReadText(const char* format, const std::string& text, CAlignmentStore& store) {
    CStringSource source(text);
    return ReadSource(format, source, store) && store.GetRowsNum() > 0;
}

inline std::vector<std::string> WriteLines(const char* format, CAlignmentStore& store) {
    auto writer = CAlignmentAbstractWriter::CreateAlignmentWriter(format);
    CLineSink sink;
    if (!writer) return {};
    writer->SetDestination(&sink);
    writer->SetAlignmentStore(&store);
    writer->Extract();
    return sink.lines;
}

// "id=SYMBOLS" per row, the symbols over the cells the row received; holes read as '-'.
inline std::vector<std::string> RowsOf(const CAlignmentStore& store) {
    std::vector<std::string> rows;
    for (int r = 0; r < store.GetRowsNum(); ++r) {
        const char* id = store.GetSequenceIDPointer(r);
        std::string row = std::string(id ? id : "") + "=";
        for (int c = 0; c < store.GetRowLength(r); ++c) row += store.GetCharacter(c, r);
        rows.push_back(row);
    }
    return rows;
}
