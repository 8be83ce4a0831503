// Write protocol, ID preparation and the format registry shared by the alignment writers.
#include "model/formats/AlignmentAbstractWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "basekit/DataDestination.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentFormatTable.h"
#include "model/formats/AlignmentReadNotes.h"
#include "model/formats/AlignmentTextScan.h"

// Null until InitStatic fills it; the vector and every writer in it are then owned here until
// DestroyStatic deletes them.
std::vector<CAlignmentAbstractWriter*>* CAlignmentAbstractWriter::m_vWriters = nullptr;

CAlignmentAbstractWriter::CAlignmentAbstractWriter() = default;

CAlignmentAbstractWriter::~CAlignmentAbstractWriter() = default;

// Clamps to at least 1, so SetSize(0) or SetSize(-3) stores 1; BeginWrite later overwrites m_iSize
// with the store's row count.
void CAlignmentAbstractWriter::SetSize(int n) { m_iSize = n < 1 ? 1 : n; }

void CAlignmentAbstractWriter::SetDestination(CDataDestination* destination) { m_pDestination = destination; }

void CAlignmentAbstractWriter::SetAlignmentStore(CAlignmentStore* store) { m_pStore = store; }

int CAlignmentAbstractWriter::Extract() {
    // The previous write's notes are dropped first, so a write that fails or stops leaves
    // GetWrittenNotes null.
    m_pWrittenNotes.reset();
    m_pWriting.reset();
    const int result = InternalWrite();
    if (result) {
        // The file keeps the gap characters a format writes as they are (see RowCells).
        const char* const cells = m_cells.get();
        // m_cells may be null when InternalWrite succeeded without calling BeginWrite, hence the
        // guard below.
        const size_t count = static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns);
        const int otherGaps = cells ? static_cast<int>(std::count_if(cells, cells + count, [](char c) {
            return c == '.' || c == '~';
        })) : 0;
        if (otherGaps > 0) WrittenNotes().m_otherGaps = otherGaps;
        // Only a successful write publishes its notes; otherwise the notes being built are
        // discarded just after.
        m_pWrittenNotes = std::move(m_pWriting);
    }
    // Cleanup runs whatever the result: the cell buffer is freed and the destination is closed
    // even after a refusal or a stop.
    m_pWriting.reset();
    m_cells.reset();
    if (m_pDestination) m_pDestination->Close();
    return result;
}

void CAlignmentAbstractWriter::Stop() { m_bStop.store(true); }

CAlignmentReadNotes& CAlignmentAbstractWriter::WrittenNotes() {
    if (!m_pWriting) m_pWriting = std::make_shared<CAlignmentReadNotes>();
    return *m_pWriting;
}

// BeginWrite clears the flag at each start, so this reports only on the latest write.
bool CAlignmentAbstractWriter::IsAlignmentExtracted() { return !m_bStop.load(); }

// Measures the store's raw IDs, not WrittenIds, so the result can differ from m_maxIdLength after
// trimming, cutting or suffixing.
int CAlignmentAbstractWriter::CalculateMaxChainIDLen() {
    if (!m_pStore) return 0;
    size_t longest = 0;
    for (int r = 0; r < m_pStore->GetRowsNum(); ++r) {
        const char* id = m_pStore->GetSequenceIDPointer(r);
        if (id) longest = std::max(longest, std::char_traits<char>::length(id));
    }
    return static_cast<int>(longest);
}

std::vector<std::string> CAlignmentAbstractWriter::WrittenIds(const CAlignmentStore& store) const {
    const int rows = store.GetRowsNum();
    std::vector<std::string> ids(static_cast<size_t>(rows));
    std::unordered_set<std::string> used;
    for (int r = 0; r < rows; ++r) {
        const char* stored = store.GetSequenceIDPointer(r);
        std::string id = stored ? stored : "";
        // Delimiters around an ID are layout to every reader; a blank-delimited format also ends the ID
        // at its first delimiter, as its reader does.
        const char* const around = m_idRule != ID_LINE ? " \t\r\n\f" : " \t";
        const size_t start = id.find_first_not_of(around);
        // An ID made only of delimiters becomes empty and so receives the generated name below.
        id = start == std::string::npos ? std::string() : id.substr(start, id.find_last_not_of(around) - start + 1);
        if (m_idRule != ID_LINE) {
            const size_t end = id.find_first_of(" \t\r\n\f");
            if (end != std::string::npos) id.erase(end);
        }
        // Generated names use the 1-based row number: an empty ID in row index 3 becomes "seq4".
        // They are made before the uniqueness step, so they can gain a suffix too.
        if (id.empty()) id = "seq" + std::to_string(r + 1);
        if (m_idRule == ID_KEY) {
            // The reader matches lines to rows by name (it continues a row whose name comes back), so
            // two rows never share one. A format with a record or a line per row keeps names as they are.
            const std::string base = id;
            // The suffix counter starts at the row number: rows "A", "A" give "A" and "A_2"; if
            // "A_2" is already taken, "A_3" is tried next, and so on.
            for (int n = r + 1; used.count(id); ++n) id = base + "_" + std::to_string(n);
            used.insert(id);
        }
        ids[static_cast<size_t>(r)] = std::move(id);
    }
    return ids;
}

bool CAlignmentAbstractWriter::BeginWrite() {
    m_bStop.store(false);
    m_strError.clear();
    m_rows = m_pStore->GetRowsNum();
    m_columns = m_pStore->GetColsNum();
    // This replaces any value given to SetSize with the row count.
    m_iSize = m_rows;
    m_ids = WrittenIds(*m_pStore);
    m_maxIdLength = 0;
    for (const std::string& id : m_ids) m_maxIdLength = std::max(m_maxIdLength, static_cast<int>(id.size()));

    // Each row's characters come in one call, and are checked while they are still in the cache.
    m_cells.reset(new char[static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns)]);
    // What no format can hold: a line break or another control in a name (readers refuse controls)
    // and, as a residue, a control or a byte from 0x7F on; a blank or a tab only where the format's
    // reader takes them for cells. A cell whose character is 0 is written as a gap.
    m_bHasBlankCells = false;
    char text[64];
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return false;
        char* row = m_cells.get() + static_cast<size_t>(r) * static_cast<size_t>(m_columns);
        m_pStore->GetCellCharacters(0, r, row, m_columns);
        // GetCellCharacters fills m_columns characters, but those past the row's own length are
        // overwritten. With 5 columns, a row "AC." becomes "AC...", and a row "AC" becomes
        // "AC---".
        const int length = std::min(m_pStore->GetRowLength(r), m_columns);
        const char endGap = length > 0 && (row[length - 1] == '.' || row[length - 1] == '~') ? row[length - 1] : '-';
        std::fill(row + length, row + m_columns, endGap);
        // The dash-only replacement runs after the end fill, so filled '.' or '~' cells become '-'
        // as well.
        if (m_bDashGapsOnly) std::replace_if(row, row + m_columns, [](char c) { return c == '.' || c == '~'; }, '-');
        for (char ch : m_ids[static_cast<size_t>(r)]) {
            const unsigned char c = static_cast<unsigned char>(ch);
            // Tabs are allowed in names; every other byte below 0x20, and 0x7F, refuses the write.
            if ((c < 0x20 && c != '\t') || c == 0x7F) {
                std::snprintf(text, sizeof text, "row %d: its name holds the control character 0x%02X", r + 1, c);
                m_strError = text;
                return false;
            }
        }
        // Rows are almost always all printable: the scan looks at sixteen characters at a time and
        // stops only where one is not.
        const char* const end = row + m_columns;
        // Each pass restarts the scan one past the character just handled, until the scan reaches
        // the row's end.
        for (int c = static_cast<int>(AlignmentText::FindNonGraphic(row, end) - row); c < m_columns;
             c = static_cast<int>(AlignmentText::FindNonGraphic(row + c + 1, end) - row)) {
            const unsigned char ch = static_cast<unsigned char>(row[c]);
            if (ch == '\0') {
                // Written in place, so every later check and layout sees '-' rather than a NUL.
                row[c] = '-';
                continue;
            }
            if ((ch == ' ' || ch == '\t') && m_bWritesBlankCells) {
                // Recording that blank cells exist lets RefuseBlankCells skip its scan entirely
                // when there are none.
                m_bHasBlankCells = true;
                continue;
            }
            // A tab reaches here only in a format without m_bWritesBlankCells, and it gets the
            // byte message. Bytes from 0x7F upward are refused the same way.
            if (ch == ' ')
                std::snprintf(text, sizeof text, "the blank in column %d is no residue", c + 1);
            else
                std::snprintf(text, sizeof text, "byte 0x%02X in column %d is no residue symbol", ch, c + 1);
            return Refuse(r, text);
        }
    }
    // The format's own checks run only once every row has passed the checks above.
    return CheckLayout();
}

bool CAlignmentAbstractWriter::Refuse(int row, const std::string& why) {
    // Needs m_ids, so it is only valid after BeginWrite has filled them. The message reads like
    // "row 2 (seq2): " followed by why.
    m_strError = "row " + std::to_string(row + 1) + " (" + m_ids[static_cast<size_t>(row)] + "): " + why;
    return false;
}

bool CAlignmentAbstractWriter::RequireColumns() {
    // An empty store passes. Rows with zero columns are refused, and the message names row 1.
    if (m_columns > 0 || m_rows == 0) return true;
    return Refuse(0, std::string("an alignment without columns cannot be written in ") + m_name + " format");
}

bool CAlignmentAbstractWriter::RefuseBlankCells(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                                const std::string& why) {
    // Without blank cells there is nothing to find. This also covers zero columns, where the
    // column range below would start at -1.
    if (!m_bHasBlankCells) return true;
    for (int r = firstRow; r < lastRow; ++r)
        for (int c = firstColumn; c < lastColumn; ++c) {
            const char ch = CellCharacter(r, c);
            if (ch == ' ' || ch == '\t')
                return Refuse(r, std::string(ch == ' ' ? "the blank" : "the tab") + " in column " + std::to_string(c + 1) +
                                     " " + why);
        }
    return true;
}

bool CAlignmentAbstractWriter::RefuseBlankRowEnds(bool atStart) {
    const std::string format = " in " + m_name + " format";
    // With atStart false, only the last column is checked; with it true, the first column is
    // checked first and that refusal wins.
    return (!atStart || RefuseBlankCells(0, m_rows, 0, 1,
                                         "starts the row, and the blanks and tabs before a row's residues are layout" +
                                             format)) &&
           RefuseBlankCells(0, m_rows, m_columns - 1, m_columns,
                            "ends the row, and a line's last blanks and tabs are layout" + format);
}

bool CAlignmentAbstractWriter::RefuseBlockLinesOf(const char* set, int width, const char* what) {
    for (int r = 0; r < m_rows; ++r) {
        // Only rows whose whole name consists of characters of set can form such a line; every
        // other row is skipped.
        if (m_ids[static_cast<size_t>(r)].find_first_not_of(set) != std::string::npos) continue;
        const char* cells = RowCells(r);
        // Blocks start every width columns: with a width of 10 and 25 columns, the blocks cover
        // columns 1–10, 11–20 and 21–25.
        for (int a = 0; a < m_columns; a += width) {
            const int b = std::min(a + width, m_columns);
            int c = a;
            while (c < b && std::strchr(set, cells[c])) ++c;
            if (c == b)
                return Refuse(r, "its name and its residues in columns " + std::to_string(a + 1) + " to " +
                                     std::to_string(b) + " are all " + what + " in " + m_name + " format");
        }
    }
    return true;
}

void CAlignmentAbstractWriter::AppendCells(std::string& line, int row, int first, int last) const {
    // An empty or reversed range appends nothing.
    if (first < last) line.append(RowCells(row) + first, static_cast<size_t>(last - first));
}

void CAlignmentAbstractWriter::AppendFill(std::string& line, int row, char fill) const {
    const int length = static_cast<int>(m_ids[static_cast<size_t>(row)].size());
    // The row with the longest ID gets no fill.
    if (m_maxIdLength > length) line.append(static_cast<size_t>(m_maxIdLength - length), fill);
}

void CAlignmentAbstractWriter::WriteLine(const std::string& line) { m_pDestination->WriteLine(line.c_str()); }

// ---- registry

void CAlignmentAbstractWriter::InitStatic() {
    // A second call keeps the existing writers.
    if (m_vWriters) return;
    m_vWriters = new std::vector<CAlignmentAbstractWriter*>();
    // Each created writer is released into the registry, which deletes it in DestroyStatic.
    for (const SAlignmentWriterEntry& entry : AlignmentWriterEntries()) m_vWriters->push_back(entry.create().release());
}

void CAlignmentAbstractWriter::DestroyStatic() {
    if (!m_vWriters) return;
    // Pointers handed out by GetAlignmentWriter dangle after this.
    for (CAlignmentAbstractWriter* writer : *m_vWriters) delete writer;
    delete m_vWriters;
    m_vWriters = nullptr;
}

CAlignmentAbstractWriter* CAlignmentAbstractWriter::GetAlignmentWriter(const char* name) {
    if (!name || !m_vWriters) return nullptr;
    // The query is lower-cased and then compared exactly, so only a writer whose name is lower
    // case can match.
    const std::string wanted = AlignmentText::Lower(name);
    for (CAlignmentAbstractWriter* writer : *m_vWriters)
        if (writer->GetName() && wanted == writer->GetName()) return writer;
    return nullptr;
}

// Builds a fresh writer from the entry table, whether or not InitStatic has run, so it shares no
// state with the registry's writers.
std::unique_ptr<CAlignmentAbstractWriter> CAlignmentAbstractWriter::CreateAlignmentWriter(const char* name) {
    if (!name) return nullptr;
    const std::string wanted = AlignmentText::Lower(name);
    for (const SAlignmentWriterEntry& entry : AlignmentWriterEntries())
        if (wanted == entry.name) return entry.create();
    return nullptr;
}

std::vector<std::string> CAlignmentAbstractWriter::GetFormatNames() {
    std::vector<std::string> names;
    // The names come out in the order of the entry table.
    for (const SAlignmentWriterEntry& entry : AlignmentWriterEntries()) names.push_back(entry.name);
    return names;
}
