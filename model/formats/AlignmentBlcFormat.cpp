// BLC: '>' lines name the rows; after the "* iteration" line each line is one alignment column, the
// symbol of row r at the position of the star plus r; a line with a star at the same place ends it.
#include "model/formats/AlignmentBlcFormat.h"

#include "model/align/AlignmentStore.h"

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
    for (int column = 0;; ++column) {
        do {
            if (IsStopped() || !ReadLine(line)) return 0;
        } while (line.empty());
        const size_t star = line.find('*');
        if (star != std::string::npos) return star == start ? 1 : 0;
        if (line.size() > start + static_cast<size_t>(rows)) return 0;
        for (size_t p = start; p < line.size(); ++p) {
            if (IsStopped()) return 0;
            SetSymbolToSequenceLine(column, static_cast<int>(p - start), static_cast<unsigned char>(line[p]));
        }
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
