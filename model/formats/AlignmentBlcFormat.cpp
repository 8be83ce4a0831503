// BLC: '>' lines name the rows; after the "* iteration" line each line is one alignment column, the
// symbol of row r at the position of the star plus r; a line with a star at the same place ends it.
#include "model/formats/AlignmentBlcFormat.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/align/AlignmentStore.h"

namespace {

// Columns gathered before they are placed.
constexpr size_t kBlock = 64;

}  // namespace

void CAlignmentBlcReader::GetName(char* buffer, int size) { CopyName("blc", buffer, size); }

int CAlignmentBlcReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading BLC format...", "");
    std::string line;
    int rows = 0;
    size_t start = 0;
    // Header: '>' lines up to the line with the star.
    for (;;) {
        if (IsStopped() || !ReadLine(line) || line.empty()) return 0;
        if (line[0] != '>') {
            start = line.find('*');
            if (start == std::string::npos) return 0;
            break;
        }
        BeginNewSequenceLine();
        m_pStore->SetCurrentSequenceID(line.c_str() + 1);
        ++rows;
    }
    // The column lines are gathered kBlock at a time, each made up to the row count with gaps, and
    // then placed with one call per row. A row that a short line leaves out gets no cell in that
    // column: a hole inside the row is a gap cell (as the store fills skipped cells), and the row
    // ends at its last cell.
    const size_t width = static_cast<size_t>(rows);
    std::string columns(kBlock * width, '-');  // column j of the block at j * width
    std::vector<size_t> lengths;               // cells of each gathered column
    lengths.reserve(kBlock);
    char cells[kBlock];
    int blockStart = 0;
    auto placeBlock = [&]() {
        const size_t count = lengths.size();
        size_t shortest = width, longest = 0;
        for (size_t length : lengths) {
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
        }
        for (size_t r = 0; r < longest; ++r) {
            const char* from = columns.data() + r;
            for (size_t j = 0; j < count; ++j) cells[j] = from[j * width];
            size_t used = count;
            if (r >= shortest)
                while (lengths[used - 1] <= r) --used;
            if (!SetSymbols(blockStart, static_cast<int>(r), cells, cells + used)) return false;
        }
        blockStart += static_cast<int>(count);
        lengths.clear();
        return true;
    };
    for (;;) {
        do {
            if (IsStopped() || !ReadLine(line)) return 0;
        } while (line.empty());
        const size_t star = line.find('*');
        if (star != std::string::npos) return star == start && placeBlock() ? 1 : 0;
        if (line.size() > start + width) return 0;
        const size_t length = line.size() > start ? line.size() - start : 0;
        char* column = &columns[lengths.size() * width];
        std::copy(line.data() + start, line.data() + start + length, column);
        std::fill(column + length, column + width, '-');
        lengths.push_back(length);
        if (lengths.size() == kBlock && !placeBlock()) return 0;
    }
}

CAlignmentBlcWriter::CAlignmentBlcWriter() { SetName("blc"); }

int CAlignmentBlcWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    BeginWrite(ID_LINE);
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        WriteLine(">" + m_ids[static_cast<size_t>(r)]);
    }
    WriteLine("* iteration");
    std::string line;
    for (int c = 0; c < m_columns; ++c) {
        line.clear();
        for (int r = 0; r < m_rows; ++r) {
            if (IsStopped()) return 0;
            AppendCells(line, r, c, c + 1);
        }
        WriteLine(line);
        OnProgress("Writing BLC format...", 1);
    }
    WriteLine("*");
    return 1;
}
