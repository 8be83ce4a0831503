// PIR (NBRF): ">P1;name" (the code before the ';' is the sequence type: P1 protein, DL linear DNA,
// XX unknown...), a description line, then symbols up to '*'. Blank lines, '#' lines and annotation
// lines such as "C;comment" between records are skipped. The writer writes each record's code back.
#include "model/formats/AlignmentPirFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentReadNotes.h"
#include "model/formats/AlignmentTextScan.h"

namespace {

// Lines that carry no record: empty or blank lines, '#' comments and NBRF annotation lines ("C;...").
bool IsSkippedLine(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos) return true;
    if (line[0] == '#') return true;
    return line.size() >= 2 && line[1] == ';' && ((line[0] >= 'A' && line[0] <= 'Z') || (line[0] >= 'a' && line[0] <= 'z'));
}

}  // namespace

void CAlignmentPirReader::GetName(char* buffer, int size) { CopyName("pir", buffer, size); }

int CAlignmentPirReader::InternalRead() {
    const int state = BeginRead(0);
    if (state >= 0) return state;
    OnProgress("Reading PIR format...", "");
    // Each record's sequence-type code by row (rows the store held before have none); kept in the notes
    // where one is not the writer's own "P1".
    std::vector<std::string> codes(static_cast<size_t>(m_pStore->GetRowsNum()), "P1");
    const int result = ReadRecords(codes);
    if (result && std::any_of(codes.begin(), codes.end(), [](const std::string& code) { return code != "P1"; }))
        Notes().m_typeCodes = std::move(codes);
    return result;
}

int CAlignmentPirReader::ReadRecords(std::vector<std::string>& codes) {
    std::string line, id;
    std::vector<char> symbols;  // scratch for the symbols of a line
    bool haveLine = false;  // line holds a header read while finishing the previous record
    for (;;) {
        if (!haveLine) {
            for (;;) {
                if (IsStopped()) return 0;
                if (!ReadLine(line)) return 1;
                if (!IsSkippedLine(line)) break;
                // Comments and annotations are no part of a record: the writer has none to give back.
                NoteSkippedLine(line);
            }
        }
        haveLine = false;
        if (IsStopped() || line[0] != '>') return 0;
        const size_t semicolon = line.find(';');
        if (semicolon == std::string::npos) return 0;
        // The name follows the ';' (or the first blank after it, when there is one).
        const size_t blank = line.find(' ', semicolon + 1);
        id.assign(line, blank == std::string::npos ? semicolon + 1 : blank + 1);
        if (blank != std::string::npos) NoteLineText("The text between ';' and the name", line, semicolon + 1, blank);
        BeginNewSequenceLine();
        m_pStore->SetCurrentSequenceID(id.c_str());
        codes.resize(static_cast<size_t>(m_pStore->GetRowsNum()), "P1");
        codes.back().assign(line, 1, semicolon - 1);
        if (!ReadLine(line)) return 1;  // the description line, which the writer leaves empty
        NoteDescription(line);
        if (!ReadLine(line)) return 1;
        if (line.empty()) continue;     // a record without symbols
        for (;;) {
            if (IsStopped()) return 0;
            if (!line.empty() && line[0] == '>') {
                // A record without its '*': the next header starts here.
                haveLine = true;
                break;
            }
            const size_t star = line.find('*');
            const size_t end = star == std::string::npos ? line.size() : star;
            symbols.resize(std::max(symbols.size(), end + AlignmentText::kCopySlack));
            // Blanks and tabs between the groups are layout.
            const char* last = AlignmentText::CopyWithoutBlanks(symbols.data(), line.data(), line.data() + end);
            if (!AddSymbolsToSequenceLine(symbols.data(), last)) return 0;
            if (star != std::string::npos) {
                NoteLineText("The text after '*'", line, star + 1);
                break;
            }
            // The end of input inside a record ends the record.
            if (!ReadLine(line)) return 1;
        }
    }
}

CAlignmentPirWriter::CAlignmentPirWriter() { SetName("pir", ID_WORD); }

int CAlignmentPirWriter::GroupsPerLine() const {
    // Groups of ten per line: the smallest k >= 1 with 11k - 1 >= 78 - M.
    int groups = 1;
    while (11 * groups - 1 < 78 - m_maxIdLength) ++groups;
    return groups;
}

bool CAlignmentPirWriter::CheckLayout() {
    // '*' ends a record wherever it stands; a symbol line that starts with '>' is read as a header.
    const int perLine = 10 * GroupsPerLine();
    for (int r = 0; r < m_rows; ++r) {
        const char* cells = RowCells(r);
        if (const void* star = std::memchr(cells, '*', static_cast<size_t>(m_columns)))
            return Refuse(r, "'*' in column " + std::to_string(static_cast<const char*>(star) - cells + 1) +
                                 " would end the record in pir format");
        for (int c = 0; c < m_columns; c += perLine)
            if (cells[c] == '>')
                return Refuse(r, "'>' in column " + std::to_string(c + 1) + " would begin a new record in pir format");
    }
    return true;
}

int CAlignmentPirWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
    const int groups = GroupsPerLine();
    // Each record gets the sequence-type code it was read with (peers take a DNA record for one by
    // it); a row that was not read from PIR text gets "P1". The file's notes say which it got.
    const std::shared_ptr<const CAlignmentReadNotes>& read = m_pStore->GetReadNotes();
    std::vector<std::string> codes;
    if (read && !read->m_typeCodes.empty())
        for (int r = 0; r < m_rows; ++r) codes.push_back(read->TypeCode(r));
    std::string line;
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        WriteLine(">" + (codes.empty() ? std::string("P1") : codes[static_cast<size_t>(r)]) + ";" +
                  m_ids[static_cast<size_t>(r)]);
        WriteLine("");
        line.clear();
        int inLine = 0;
        for (int a = 0; a < m_columns; a += 10) {
            if (IsStopped()) return 0;
            const int b = std::min(a + 10, m_columns);
            AppendCells(line, r, a, b);
            if (b - a < 10) break;
            line += ' ';
            if (++inLine == groups) {
                WriteLine(line);
                line.clear();
                inLine = 0;
            }
        }
        line += '*';
        WriteLine(line);
        WriteLine("");
        OnProgress("Writing PIR format...", 1);
    }
    if (!codes.empty()) WrittenNotes().m_typeCodes = std::move(codes);
    return 1;
}
