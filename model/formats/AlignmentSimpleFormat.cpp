// SIMPLE: blocks of bare lines, line k of a block continuing row k; an empty line ends a block.
#include "model/formats/AlignmentSimpleFormat.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/align/AlignmentStore.h"

void CAlignmentSimpleReader::GetName(char* buffer, int size) { CopyName("simple", buffer, size); }

int CAlignmentSimpleReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading SIMPLE format...", "");
    std::string line;
    // Rows the store already holds stay; the file's rows follow them.
    const int firstRow = m_pStore->GetRowsNum();
    int row = 0, blockStart = 0, width = 0;
    while (ReadLine(line)) {
        if (IsStopped()) return 0;
        if (line.empty()) {
            // The next block starts one block width (its longest line) further on, at row 0 again.
            blockStart += width;
            width = 0;
            row = 0;
            continue;
        }
        // Cells are placed by where they stand in the line: every character is one, blanks and tabs
        // inside the line too (dropping them would move the cells after them to other columns).
        if (!SetSymbols(blockStart, firstRow + row, line.data(), line.data() + line.size())) return 0;
        width = std::max(width, static_cast<int>(line.size()));
        ++row;
    }
    return IsStopped() ? 0 : 1;
}

CAlignmentSimpleWriter::CAlignmentSimpleWriter() {
    SetName("simple", ID_LINE);
    // The reader keeps every character of a line but the blanks and tabs at its end.
    m_bWritesBlankCells = true;
    // Rows are known by their place alone.
    m_bWritesNames = false;
}

namespace {

constexpr int kSimpleBlock = 60;  // columns per block

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The end of the block that starts at column first: blocks of kSimpleBlock columns, but when canEnd
// is given (per column: no row holds a blank or tab there), a shorter block, or else a longer one,
// whose last column is such a one. The last column of all must be one.
int BlockEnd(int first, int columns, const std::vector<char>& canEnd) {
    const int end = std::min(first + kSimpleBlock, columns);
    if (canEnd.empty()) return end;
    for (int b = end; b > first; --b)
        if (canEnd[static_cast<size_t>(b - 1)]) return b;
    int b = end + 1;
    while (!canEnd[static_cast<size_t>(b - 1)]) ++b;
    return b;
}

}  // namespace

bool CAlignmentSimpleWriter::CheckLayout() {
    // Rows are known only by their lines: without a column nothing is written.
    if (!RequireColumns()) return false;
    // The reader takes a line's last blanks and tabs for layout: blocks end where no row holds one,
    // which the last column of all must allow. A line's first blanks and tabs are cells.
    return RefuseBlankRowEnds(false);
}

int CAlignmentSimpleWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
    std::vector<char> canEnd;
    if (m_bHasBlankCells) {
        canEnd.assign(static_cast<size_t>(m_columns), 1);
        for (int r = 0; r < m_rows; ++r) {
            const char* cells = RowCells(r);
            for (int c = 0; c < m_columns; ++c)
                if (IsBlankOrTab(cells[c])) canEnd[static_cast<size_t>(c)] = 0;
        }
    }
    std::string line;
    for (int a = 0; a < m_columns;) {
        const int b = BlockEnd(a, m_columns, canEnd);
        for (int r = 0; r < m_rows; ++r) {
            if (IsStopped()) return 0;
            line.clear();
            AppendCells(line, r, a, b);
            WriteLine(line);
        }
        WriteLine("");
        a = b;
    }
    return 1;
}
