// CLUSTAL: a "CLUSTAL ..." (or MUSCLE-style) header, then interleaved blocks of lines "ID symbols",
// each block closed by an empty line or a conservation line (blanks, '*', ':' and '.'). The writer
// gives the header back; the conservation lines and residue counts are made from the rows.
#include "model/formats/AlignmentClustalFormat.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentReadNotes.h"
#include "model/formats/AlignmentTextScan.h"

namespace {

// Headers written by the tools that produce this format.
bool IsClustalHeader(const std::string& line) {
    for (const char* word : {"CLUSTAL", "MUSCLE", "PROBCONS", "MSAPROBS", "Kalign"})
        if (line.compare(0, std::char_traits<char>::length(word), word) == 0) return true;
    return false;
}

bool IsBlankLine(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// A line under a block marking conserved columns: blanks and the marks '*', ':' and '.' only. Its
// marks start under the symbols, so it never starts with a sequence ID.
bool IsConservationLine(const std::string& line) {
    return line.find_first_not_of(" \t*:.") == std::string::npos;
}

bool IsNumber(const std::string& text, size_t first, size_t last) {
    if (first >= last) return false;
    for (size_t p = first; p < last; ++p)
        if (text[p] < '0' || text[p] > '9') return false;
    return true;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// A line's symbols: a range of the line itself when they are one word, else joined in a buffer.
struct SSymbols {
    std::string joined;
    const char* begin = nullptr;
    const char* end = nullptr;
    int Size() const { return static_cast<int>(end - begin); }
};

// Cuts a sequence line into its ID and its symbols. The symbols are the words after the ID joined
// without blanks; a last word of digits is the residue count some tools add, not a symbol.
bool SplitSequenceLine(const std::string& line, std::string& id, SSymbols& symbols) {
    const char* text = line.data();
    const size_t size = line.size();
    size_t p = 0;
    while (p < size && text[p] == ' ') ++p;
    const size_t idEnd = static_cast<size_t>(AlignmentText::FindBlankOrTab(text + p, text + size) - text);
    if (idEnd >= size) return false;
    id.assign(text + p, idEnd - p);
    symbols.joined.clear();
    size_t words = 0, firstStart = 0, firstEnd = 0, lastStart = 0, lastEnd = 0;
    for (p = idEnd;;) {
        while (p < size && IsBlankOrTab(text[p])) ++p;
        if (p == size) break;
        lastStart = p;
        p = lastEnd = static_cast<size_t>(AlignmentText::FindBlankOrTab(text + p, text + size) - text);
        if (++words == 1) {
            firstStart = lastStart;
            firstEnd = lastEnd;
            continue;
        }
        // More than one word: they are joined from here on.
        if (words == 2) symbols.joined.append(text + firstStart, firstEnd - firstStart);
        symbols.joined.append(text + lastStart, lastEnd - lastStart);
    }
    if (words == 0) return false;
    if (words > 1 && IsNumber(line, lastStart, lastEnd)) {
        --words;
        symbols.joined.resize(symbols.joined.size() - (lastEnd - lastStart));
    }
    if (words == 1) {
        symbols.begin = text + firstStart;
        symbols.end = text + firstEnd;
    } else {
        symbols.begin = symbols.joined.data();
        symbols.end = symbols.begin + symbols.joined.size();
    }
    return true;
}

}  // namespace

void CAlignmentClustalReader::GetName(char* buffer, int size) { CopyName("clustal", buffer, size); }

int CAlignmentClustalReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading CLUSTAL format...", "");
    std::string line, id;
    SSymbols symbols;
    do {
        if (IsStopped() || !ReadLine(line)) return 0;
    } while (line.empty());
    if (!IsClustalHeader(line)) return 0;
    // The header names the program that made the text and its version: the clustal writer gives it back.
    Notes().m_clustalHeader = line;

    // The IDs of the first block in row order (as the store keeps them), which every later block
    // must repeat line by line. An ID may come twice (clustalo writes so when its input repeats one):
    // its lines go to its rows by their place in the block.
    std::vector<std::string> ids;
    const int firstRow = m_pStore->GetRowsNum();
    int rows = 0;           // N, fixed by the first block
    bool firstBlock = true;
    long long counter = 0;  // sequence lines so far, modulo N at block ends
    int blockStart = 0, blockWidth = 0, linesInBlock = 0;
    bool atBlockStart = true;
    for (;;) {
        if (IsStopped()) return 0;
        if (!ReadLine(line)) {
            if (atBlockStart) return rows > 0 && counter % rows == 0 ? 1 : 0;
            return firstBlock || linesInBlock == rows ? 1 : 0;
        }
        if (atBlockStart) {
            if (IsBlankLine(line)) continue;
            if (IsConservationLine(line)) {
                // Marks before any sequence line have no block to belong to.
                if (rows == 0) return 0;
                continue;
            }
            atBlockStart = false;
            linesInBlock = 0;
            blockWidth = -1;
        } else if (line.empty() || IsConservationLine(line)) {
            // The block is over; a conservation line also says that every row was in it.
            if (firstBlock) rows = m_pStore->GetRowsNum() - firstRow;
            firstBlock = false;
            if (rows == 0) return 0;
            const bool conservation = !line.empty();
            if (conservation && counter % rows != 0) return 0;
            counter %= rows;
            blockStart += std::max(blockWidth, 0);
            atBlockStart = true;
            continue;
        }
        if (!SplitSequenceLine(line, id, symbols)) return 0;
        if (blockWidth < 0) blockWidth = symbols.Size();
        if (symbols.Size() != blockWidth) return 0;
        int row;
        if (firstBlock) {
            row = m_pStore->GetRowsNum();
            m_pStore->SetSequenceID(id.c_str(), row);
            ids.emplace_back(id.c_str());
        } else {
            if (linesInBlock >= rows) return 0;
            const int index = static_cast<int>(counter % rows);
            row = firstRow + index;
            if (id != ids[static_cast<size_t>(index)]) return 0;
        }
        if (!SetSymbols(blockStart, row, symbols.begin, symbols.end)) return 0;
        ++counter;
        ++linesInBlock;
    }
}

CAlignmentClustalWriter::CAlignmentClustalWriter() { SetName("clustal", ID_KEY); }

int CAlignmentClustalWriter::BlockWidth() const {
    // Lines of 80 characters: the ID column, two blanks, then the block.
    return std::max(78 - m_maxIdLength, 1);
}

bool CAlignmentClustalWriter::CheckLayout() {
    // Without a block no row is read back. A line of '*', ':' and '.' only (the name and the block's
    // residues) is read as a conservation line.
    return RequireColumns() && RefuseBlockLinesOf("*:.", BlockWidth(), "'*', ':' or '.', a conservation line");
}

int CAlignmentClustalWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
    // The header the text was read with, or the writer's own; the file's notes keep it.
    const std::shared_ptr<const CAlignmentReadNotes>& read = m_pStore->GetReadNotes();
    auto written = std::make_shared<CAlignmentReadNotes>();
    written->m_clustalHeader =
        read && !read->m_clustalHeader.empty() ? read->m_clustalHeader : kClustalHeader;
    WriteLine(written->m_clustalHeader);
    WriteLine("");
    const int width = BlockWidth();
    std::string line;
    for (int a = 0; a < m_columns; a += width) {
        for (int r = 0; r < m_rows; ++r) {
            if (IsStopped()) return 0;
            line = m_ids[static_cast<size_t>(r)];
            AppendFill(line, r);
            line += "  ";
            AppendCells(line, r, a, std::min(a + width, m_columns));
            WriteLine(line);
        }
        WriteLine("");
    }
    m_pWrittenNotes = std::move(written);
    return 1;
}
