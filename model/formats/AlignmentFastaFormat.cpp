// FASTA: every '>' line opens a row named by the rest of the line; the following lines are its symbols
// (blanks and tabs in them are left out).
#include "model/formats/AlignmentFastaFormat.h"

#include <algorithm>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentTextScan.h"

void CAlignmentFastaReader::GetName(char* buffer, int size) { CopyName("fasta", buffer, size); }

int CAlignmentFastaReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading FASTA format...", "");
    std::string line, symbols;
    bool inRecord = false;
    // A record's symbols are collected and handed over whole, so that its row grows only once.
    auto endRecord = [&]() {
        const bool placed = AppendSymbols(symbols.data(), symbols.data() + symbols.size());
        symbols.clear();
        return placed;
    };
    while (ReadLine(line)) {
        if (IsStopped()) return 0;
        if (!line.empty() && line[0] == '>') {
            if (inRecord && !endRecord()) return 0;
            std::string id = line.substr(1);
            AlignmentText::StripBlanks(id);
            BeginNewSequenceLine();
            m_pStore->SetCurrentSequenceID(id.c_str());
            inRecord = true;
        } else if (!inRecord) {
            // Lines before the first '>' line hold no row: a comment, which no writer gives back.
            NoteSkippedLine(line);
        } else {
            // Blanks and tabs inside a line are layout.
            const char* lineEnd = line.data() + line.size();
            if (AlignmentText::FindBlankOrTab(line.data(), lineEnd) == lineEnd) {
                symbols += line;
            } else {
                const size_t at = symbols.size();
                symbols.resize(at + line.size() + AlignmentText::kCopySlack);
                const char* end = AlignmentText::CopyWithoutBlanks(&symbols[at], line.data(), lineEnd);
                symbols.resize(static_cast<size_t>(end - symbols.data()));
            }
        }
    }
    if (inRecord && !endRecord()) return 0;
    return IsStopped() ? 0 : 1;
}

CAlignmentFastaWriter::CAlignmentFastaWriter() { SetName("fasta", ID_LINE); }

namespace {
constexpr int kFastaLine = 80;  // symbols per line
}  // namespace

bool CAlignmentFastaWriter::CheckLayout() {
    // A symbol line that starts with '>' would be read as the header of a new record.
    for (int r = 0; r < m_rows; ++r)
        for (int a = 0; a < m_columns; a += kFastaLine)
            if (CellCharacter(r, a) == '>')
                return Refuse(r, "'>' in column " + std::to_string(a + 1) + " would begin a new record in fasta format");
    return true;
}

int CAlignmentFastaWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
    std::string line;
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        WriteLine(">" + m_ids[static_cast<size_t>(r)]);
        if (m_columns == 0) WriteLine("");
        for (int a = 0; a < m_columns; a += kFastaLine) {
            if (IsStopped()) return 0;
            line.clear();
            AppendCells(line, r, a, std::min(a + kFastaLine, m_columns));
            WriteLine(line);
        }
        OnProgress("Writing FASTA format...", 1);
    }
    return 1;
}
