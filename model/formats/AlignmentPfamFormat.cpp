// PFAM and POSTAL: one row per line, an ID word and then the symbols. Both skip '#' annotation lines
// and end at a "//" line, so Stockholm files read too; pfam continues a row whose ID comes back in a
// later block (Stockholm blocks, which blank lines part), postal adds a row per line. The pfam reader
// keeps Stockholm markup (the header, #=GF, #=GS, #=GR and #=GC lines, comments and "//") and the pfam
// writer gives it back.
#include "model/formats/AlignmentPfamFormat.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentReadNotes.h"
#include "model/formats/AlignmentTextScan.h"

int CAlignmentOneLineRowReader::ReadRows(const char* progress, bool mergeRepeatedIds) {
    const int state = BeginRead(0);
    if (state >= 0) return state;
    OnProgress(progress, "");
    // The rows of each ID in the order they came, and how many lines of it the current block has had:
    // the k-th line of an ID in a block continues its k-th row, so that two rows of one name (as
    // clustalo and EMBOSS write them when their input repeats an ID) stay two rows; a line beyond the
    // rows of its ID so far begins a row.
    struct SRowsOfId {
        std::vector<int> rows;
        size_t seen = 0;      // lines of the ID in block
        long long block = 0;  // the block seen counts in
    };
    std::unordered_map<std::string, SRowsOfId> rows;
    long long block = 0;
    std::string line, id, lastId;
    while (ReadLine(line)) {
        if (IsStopped()) return 0;
        if (line.empty()) {
            ++block;
            continue;
        }
        if (line[0] == '#') {
            OnMarkupLine(line, lastId);
            continue;
        }
        if (line[0] == '/' && line.size() >= 2 && line[1] == '/') {
            OnAlignmentEnd();
            // What follows, on this line too, is not read: a save over the file would not give it back.
            NoteSkippedLine(line, 2);
            NoteTextAfterEnd("//");
            break;
        }
        if (AlignmentText::IsDelimiter(line[0])) return 0;
        const char* last = line.data() + line.size();
        const char* idEnd = AlignmentText::FindDelimiter(line.data(), last);
        const char* first = AlignmentText::SkipDelimiters(idEnd, last);
        if (idEnd == last || first == last) return 0;
        id.assign(line, 0, static_cast<size_t>(idEnd - line.data()));
        lastId = id;
        if (mergeRepeatedIds) {
            SRowsOfId& ofId = rows[id];
            if (ofId.block != block) {
                ofId.block = block;
                ofId.seen = 0;
            }
            if (ofId.seen < ofId.rows.size()) {
                const int row = ofId.rows[ofId.seen++];
                if (!SetSymbols(m_pStore->GetRowLength(row), row, first, last)) return 0;
                continue;
            }
            ofId.rows.push_back(m_pStore->GetRowsNum());
            ++ofId.seen;
        }
        BeginNewSequenceLine();
        m_pStore->SetCurrentSequenceID(id.c_str());
        if (!AppendSymbols(first, last)) return 0;
    }
    if (IsStopped()) return 0;
    OnRowsRead();
    return 1;
}

namespace {

// Splits "#=GR row feature text" or "#=GC feature text" into line; false for any other line and for
// one without its words or its text.
bool SplitColumnLine(const std::string& text, SStockholmColumnLine& line) {
    const bool perRow = text.compare(0, 4, "#=GR") == 0;
    if (!perRow && text.compare(0, 4, "#=GC") != 0) return false;
    const char* p = text.data() + 4;
    const char* const end = text.data() + text.size();
    if (p == end || !AlignmentText::IsDelimiter(*p)) return false;
    auto word = [&](std::string& into) {
        p = AlignmentText::SkipDelimiters(p, end);
        const char* wordEnd = AlignmentText::FindDelimiter(p, end);
        into.assign(p, wordEnd);
        p = wordEnd;
        return !into.empty();
    };
    line.row.clear();
    if (perRow && !word(line.row)) return false;
    if (!word(line.feature)) return false;
    p = AlignmentText::SkipDelimiters(p, end);
    if (p == end) return false;
    line.text.assign(p, end);
    return true;
}

}  // namespace

void CAlignmentPfamReader::GetName(char* buffer, int size) { CopyName("pfam", buffer, size); }

int CAlignmentPfamReader::InternalRead() {
    m_columnLineOf.clear();
    return ReadRows("Reading PFAM format", true);
}

void CAlignmentPfamReader::OnMarkupLine(const std::string& text, const std::string&) {
    CAlignmentReadNotes& notes = Notes();
    SStockholmColumnLine line;
    if (!SplitColumnLine(text, line)) {
        notes.m_fileLines.push_back(text);
        return;
    }
    ++notes.m_columnLineCount;
    // A later block continues the annotation of the same label, as it continues the rows.
    const auto found = m_columnLineOf.emplace(line.Label(), notes.m_columnLines.size());
    if (found.second)
        notes.m_columnLines.push_back(std::move(line));
    else
        notes.m_columnLines[found.first->second].text += line.text;
    ++notes.m_columnLines[found.first->second].fileLines;
}

void CAlignmentPfamReader::OnAlignmentEnd() { Notes().m_bEnd = true; }

void CAlignmentPfamReader::OnRowsRead() {
    CAlignmentReadNotes& notes = Notes();
    if (notes.m_columnLines.empty()) return;
    // A column line can be given back only as it was read: as wide as the alignment and, for a #=GR
    // line, under a row of its name.
    std::unordered_set<std::string> names;
    for (int r = 0; r < m_pStore->GetRowsNum(); ++r) {
        const char* name = m_pStore->GetSequenceIDPointer(r);
        names.insert(name ? name : "");
    }
    const size_t columns = static_cast<size_t>(m_pStore->GetColsNum());
    bool anyFits = false;
    for (SStockholmColumnLine& line : notes.m_columnLines) {
        if (!line.row.empty() && !names.count(line.row))
            line.misfit = SStockholmColumnLine::NAMES_NO_ROW;
        else if (line.text.size() != columns)
            line.misfit = SStockholmColumnLine::OTHER_WIDTH;
        else
            anyFits = true;
    }
    if (!anyFits) return;
    notes.m_bColumnLinesRead = true;
    notes.m_rowsAsRead = RowsFingerprint(*m_pStore);
}

void CAlignmentPostalReader::GetName(char* buffer, int size) { CopyName("postal", buffer, size); }

int CAlignmentPostalReader::InternalRead() { return ReadRows("Reading POSTAL format", false); }

void CAlignmentPostalReader::OnMarkupLine(const std::string& line, const std::string& lastId) {
    if (IsStockholmHeader(line) || (!lastId.empty() && line == "#=GC " + lastId + "_acc")) return;
    NoteSkippedLine(line);
}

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

CAlignmentPfamWriter::CAlignmentPfamWriter() { SetName("pfam", ID_KEY); }

int CAlignmentPfamWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
    const std::shared_ptr<const CAlignmentReadNotes>& notes = m_pStore->GetReadNotes();
    if (notes && notes->HasStockholmMarkup()) return WriteStockholm();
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

int CAlignmentPfamWriter::WriteStockholm() {
    const CAlignmentReadNotes& notes = *m_pStore->GetReadNotes();
    // Only what is written goes into the notes of the file, from empty ones: what a reader notes
    // besides is none of this file's.
    CAlignmentReadNotes& written = WrittenNotes();
    for (const std::string& line : notes.m_fileLines) WriteLine(line);
    if (!notes.m_fileLines.empty()) WriteLine("");
    written.m_fileLines = notes.m_fileLines;
    const bool columnLines = !notes.m_columnLines.empty() && notes.ColumnLinesFit(*m_pStore);
    if (columnLines) {
        // The lines that fit, each written once, in one block.
        for (const SStockholmColumnLine& line : notes.m_columnLines)
            if (line.misfit == SStockholmColumnLine::FITS) {
                written.m_columnLines.push_back(line);
                written.m_columnLines.back().fileLines = 1;
            }
        written.m_bColumnLinesRead = true;
        written.m_rowsAsRead = notes.m_rowsAsRead;
    }
    // The texts start in one column, after the longest name or label, as Stockholm files lay them out.
    size_t width = static_cast<size_t>(m_maxIdLength);
    std::unordered_multimap<std::string, const SStockholmColumnLine*> rowLines;
    if (columnLines)
        for (const SStockholmColumnLine& line : notes.m_columnLines) {
            if (line.misfit != SStockholmColumnLine::FITS) continue;
            width = std::max(width, line.Label().size());
            if (!line.row.empty()) rowLines.emplace(line.row, &line);
        }
    auto writeColumnLine = [&](const SStockholmColumnLine& annotation) {
        std::string line = annotation.Label();
        line.append(width + 1 - line.size(), ' ');
        WriteLine(line + annotation.text);
        ++written.m_columnLineCount;
    };
    std::string line;
    std::vector<const SStockholmColumnLine*> under;
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        const std::string& id = m_ids[static_cast<size_t>(r)];
        line = id;
        line.append(width + 1 - id.size(), ' ');
        AppendCells(line, r, 0, m_columns);
        WriteLine(line);
        // A row's annotations under it, in the order the file first gave them.
        under.clear();
        const auto range = rowLines.equal_range(id);
        for (auto it = range.first; it != range.second; ++it) under.push_back(it->second);
        std::sort(under.begin(), under.end());
        for (const SStockholmColumnLine* annotation : under) writeColumnLine(*annotation);
        OnProgress("Writing PFAM format", 1);
    }
    if (columnLines)
        for (const SStockholmColumnLine& annotation : notes.m_columnLines)
            if (annotation.row.empty() && annotation.misfit == SStockholmColumnLine::FITS) writeColumnLine(annotation);
    if (notes.m_bEnd) WriteLine("//");
    written.m_bEnd = notes.m_bEnd;
    return 1;
}

CAlignmentPostalWriter::CAlignmentPostalWriter() { SetName("postal", ID_WORD); }

int CAlignmentPostalWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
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
