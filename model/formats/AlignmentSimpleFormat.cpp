// SIMPLE: blocks of bare lines, line k of a block continuing row k; an empty line ends a block.
#include "model/formats/AlignmentSimpleFormat.h"

#include <algorithm>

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
        if (!SetSymbols(blockStart, firstRow + row, line.data(), line.data() + line.size())) return 0;
        width = std::max(width, static_cast<int>(line.size()));
        ++row;
    }
    return IsStopped() ? 0 : 1;
}

CAlignmentSimpleWriter::CAlignmentSimpleWriter() { SetName("simple"); }

// Rows are known only by their lines: without a column nothing is written.
bool CAlignmentSimpleWriter::CheckLayout() { return RequireColumns(); }

int CAlignmentSimpleWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite(ID_LINE)) return 0;
    std::string line;
    for (int a = 0; a < m_columns; a += 60) {
        for (int r = 0; r < m_rows; ++r) {
            if (IsStopped()) return 0;
            line.clear();
            AppendCells(line, r, a, std::min(a + 60, m_columns));
            WriteLine(line);
        }
        WriteLine("");
    }
    return 1;
}
