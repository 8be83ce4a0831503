// QUORVANE: one line per row, "0." in a field of four, the ID (blanks inside it too), blanks, a run of dots
// ending in "...", blanks and the symbols. The blanks before the symbols keep leading '.' gaps apart from the dots.
// A number field other than the writer's 0 is noted: no writer gives it back.
#include "model/formats/AlignmentQuorvaneFormat.h"

#include <cstring>

#include "model/align/AlignmentStore.h"

void CAlignmentQuorvaneReader::GetName(char* buffer, int size) { CopyName("quorvane", buffer, size); }

int CAlignmentQuorvaneReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading QUORVANE format", "");
    std::string line;
    while (ReadLine(line)) {
        if (IsStopped()) return 0;
        const size_t firstDot = line.find('.');
        if (firstDot == std::string::npos) {
            // A line without the dots holds no row; the writer gives none of them back.
            NoteSkippedLine(line);
            continue;
        }
        // The number field is the format's when it holds the writer's "0" (or nothing).
        const size_t fieldFirst = line.find_first_not_of(" \t");
        const size_t fieldLast = line.find_last_not_of(" \t", firstDot - (firstDot > 0 ? 1 : 0));
        if (fieldFirst < firstDot && !(fieldFirst == fieldLast && line[fieldFirst] == '0'))
            NoteLineText("The text in the number field", line, 0, firstDot);
        size_t idStart = firstDot;
        while (idStart < line.size() && line[idStart] == '.') ++idStart;
        const size_t marker = line.find("...", idStart);
        if (marker == std::string::npos) return 0;
        size_t symbols = marker;
        while (symbols < line.size() && line[symbols] == '.') ++symbols;
        std::string id = line.substr(idStart, marker - idStart);
        AlignmentText::StripBlanks(id);
        // Blanks and tabs around the symbols are layout; inside them they are cells.
        size_t first = symbols, last = line.size();
        while (first < last && (line[first] == ' ' || line[first] == '\t')) ++first;
        while (last > first && line[last - 1] == ' ') --last;
        BeginNewSequenceLine();
        m_pStore->SetCurrentSequenceID(id.c_str());
        if (!AppendSymbols(line.data() + first, line.data() + last)) return 0;
    }
    return IsStopped() ? 0 : 1;
}

CAlignmentQuorvaneWriter::CAlignmentQuorvaneWriter() {
    SetName("quorvane", ID_LINE);
    // The reader keeps the blanks and tabs among a row's residues as cells.
    m_bWritesBlankCells = true;
}

bool CAlignmentQuorvaneWriter::CheckLayout() {
    // The reader ends an ID at the first "...".
    for (int r = 0; r < m_rows; ++r)
        if (m_ids[static_cast<size_t>(r)].find("...") != std::string::npos)
            return Refuse(r, "the \"...\" in its name would end the name early in quorvane format");
    // The blanks and tabs after the dots, and at a line's end, are layout.
    return RefuseBlankRowEnds(true);
}

int CAlignmentQuorvaneWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
    std::string line;
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        // The number field: "0." made up to four characters.
        line = "0.  ";
        line += m_ids[static_cast<size_t>(r)];
        line += "  ";
        AppendFill(line, r, '.');
        line += "...  ";
        AppendCells(line, r, 0, m_columns);
        WriteLine(line);
        OnProgress("Writing QUORVANE format", 1);
    }
    return 1;
}
