// PFAM and POSTAL: one row per line, an ID word and then the symbols. Both skip '#' annotation lines
// and end at a "//" line, so Stockholm files read too; pfam continues a row whose ID comes back
// (Stockholm blocks), postal adds a row per line.
#include "model/formats/AlignmentPfamFormat.h"

#include <unordered_map>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentTextScan.h"

int CAlignmentOneLineRowReader::ReadRows(const char* progress, bool mergeRepeatedIds) {
    const int state = BeginRead(0);
    if (state >= 0) return state;
    OnProgress(progress, "");
    std::unordered_map<std::string, int> rows;
    std::string line, id;
    while (ReadLine(line)) {
        if (IsStopped()) return 0;
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '/' && line.size() >= 2 && line[1] == '/') break;
        if (AlignmentText::IsDelimiter(line[0])) return 0;
        const char* last = line.data() + line.size();
        const char* idEnd = AlignmentText::FindDelimiter(line.data(), last);
        const char* first = AlignmentText::SkipDelimiters(idEnd, last);
        if (idEnd == last || first == last) return 0;
        id.assign(line, 0, static_cast<size_t>(idEnd - line.data()));
        if (mergeRepeatedIds) {
            auto found = rows.find(id);
            if (found != rows.end()) {
                const int row = found->second;
                if (!SetSymbols(m_pStore->GetRowLength(row), row, first, last)) return 0;
                continue;
            }
            rows.emplace(id, m_pStore->GetRowsNum());
        }
        BeginNewSequenceLine();
        m_pStore->SetCurrentSequenceID(id.c_str());
        if (!AppendSymbols(first, last)) return 0;
    }
    return IsStopped() ? 0 : 1;
}

void CAlignmentPfamReader::GetName(char* buffer, int size) { CopyName("pfam", buffer, size); }

int CAlignmentPfamReader::InternalRead() { return ReadRows("Reading PFAM format", true); }

void CAlignmentPostalReader::GetName(char* buffer, int size) { CopyName("postal", buffer, size); }

int CAlignmentPostalReader::InternalRead() { return ReadRows("Reading POSTAL format", false); }

namespace {

// Why a one-line-per-row ID cannot stand at the start of a line of format, or empty: the readers skip
// '#' lines and end at "//".
std::string OneLineRowIdProblem(const std::string& id, const char* format) {
    if (id[0] == '#') return std::string("a name beginning with '#' is a comment line in ") + format + " format";
    if (id.compare(0, 2, "//") == 0) return std::string("a name beginning with \"//\" ends the alignment in ") + format + " format";
    return std::string();
}

}  // namespace

CAlignmentOneLineRowWriter::CAlignmentOneLineRowWriter() {
    // The readers keep the blanks and tabs among a row's residues as cells.
    m_bWritesBlankCells = true;
}

bool CAlignmentOneLineRowWriter::CheckLayout() {
    // A row needs a cell on its line to be read back.
    if (!RequireColumns()) return false;
    for (int r = 0; r < m_rows; ++r) {
        const std::string problem = OneLineRowIdProblem(m_ids[static_cast<size_t>(r)], m_name.c_str());
        if (!problem.empty()) return Refuse(r, problem);
    }
    // The blanks and tabs between the ID and the residues, and at a line's end, are layout.
    return RefuseBlankRowEnds(true);
}

CAlignmentPfamWriter::CAlignmentPfamWriter() { SetName("pfam"); }

int CAlignmentPfamWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite(ID_WORD)) return 0;
    std::string line;
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        line = m_ids[static_cast<size_t>(r)];
        line += ' ';
        AppendCells(line, r, 0, m_columns);
        WriteLine(line);
        OnProgress("Writing PFAM format", 1);
    }
    return 1;
}

CAlignmentPostalWriter::CAlignmentPostalWriter() { SetName("postal"); }

int CAlignmentPostalWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite(ID_WORD)) return 0;
    std::string line;
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        const std::string& id = m_ids[static_cast<size_t>(r)];
        line = id;
        AppendFill(line, r);
        line += ' ';
        AppendCells(line, r, 0, m_columns);
        WriteLine(line);
        WriteLine("#=GC " + id + "_acc");
        OnProgress("Writing POSTAL format", 1);
    }
    return 1;
}
