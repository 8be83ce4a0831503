// CLUSTAL: a "CLUSTAL ..." (or MUSCLE-style) header, then interleaved blocks of lines "ID symbols",
// each block closed by an empty line or a conservation line (blanks, '*', ':' and '.'). The writer
// gives the header back, and where the text had them, makes the conservation lines and the residue
// counts after the rows' lines from the rows, as the clustal programs do: clustalo's way under a
// "CLUSTAL O" header, clustalw's under any other. Marks or counts of the text that differ from those
// are noted.
#include "model/formats/AlignmentClustalFormat.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentReadNotes.h"
#include "model/formats/AlignmentTextScan.h"

namespace {

// Headers written by the tools that produce this format.
bool IsClustalHeader(const std::string& line) {
    for (const char* word : {"CLUSTAL", "MUSCLE", "PROBCONS", "MSAPROBS", "Kalign"})
        if (line.compare(0, std::char_traits<char>::length(word), word) == 0) return true;
    return false;
}

bool IsBlankLine(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// A line under a block marking conserved columns: blanks and the marks '*', ':' and '.' only. Its
// marks start under the symbols, so it never starts with a sequence ID.
bool IsConservationLine(const std::string& line) {
    return line.find_first_not_of(" \t*:.") == std::string::npos;
}

bool IsNumber(const std::string& text, size_t first, size_t last) {
    if (first >= last) return false;
    for (size_t p = first; p < last; ++p)
        if (text[p] < '0' || text[p] > '9') return false;
    return true;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// A line's symbols: a range of the line itself when they are one word, else joined in a buffer; the
// residue count after them, if any.
struct SSymbols {
    std::string joined;
    const char* begin = nullptr;
    const char* end = nullptr;
    long long count = -1;
    int Size() const { return static_cast<int>(end - begin); }
};

// The strong and weak groups of residues clustal marks with ':' and '.' under a column whose residues
// all belong to one; clustalo's weak groups lack "STPA".
constexpr const char* kStrongGroups[] = {"STA", "NEQK", "NHQK", "NDEQ", "QHRK", "MILV", "MILF", "HY", "FYW"};
constexpr const char* kWeakGroups[] = {"CSA", "ATV",    "SAG",    "STNK",   "STPA", "SGND",
                                       "SNDEQK", "NDEQHK", "NEQHRK", "FVLIM", "HFY"};

bool IsGapCharacter(char c) { return c == '-' || c == '.' || c == '~' || c == '\0'; }

// The letters of text as bits, A to Z.
unsigned LetterBits(const char* text) {
    unsigned bits = 0;
    for (; *text; ++text) bits |= 1u << (*text - 'A');
    return bits;
}

// Whether the header names clustalo, whose conservation marks and residue counts the writer then makes
// as clustalo does.
bool IsClustalOmegaHeader(const std::string& header) { return header.compare(0, 9, "CLUSTAL O") == 0; }

// Whether rows (row after row, columns cells each) are nucleotides as clustal takes them: at least 85
// per cent of the residues are A, C, G, T, U or N. Clustal marks only identical columns of nucleotides.
bool IsClustalNucleotideAlignment(const char* cells, int rows, int columns) {
    long long residues = 0, bases = 0;
    for (const char* p = cells; p < cells + static_cast<size_t>(rows) * static_cast<size_t>(columns); ++p) {
        if (IsGapCharacter(*p)) continue;
        ++residues;
        switch (*p) {
            case 'A': case 'C': case 'G': case 'T': case 'U': case 'N':
            case 'a': case 'c': case 'g': case 't': case 'u': case 'n': ++bases;
        }
    }
    return residues > 0 && bases * 100 >= residues * 85;
}

// The conservation marks of columns [first, last) of such rows, as clustal makes them: '*' where every
// row holds the same residue, else ':' where all the residues belong to one strong group and '.' to
// one weak group; a blank where a row holds a gap.
std::string ClustalConservationMarks(const char* cells, int rows, int columns, int first, int last, bool omega,
                                     bool nucleotides) {
    static const struct SGroups {
        std::vector<unsigned> strong, weak, weakOmega;
        SGroups() {
            for (const char* group : kStrongGroups) strong.push_back(LetterBits(group));
            for (const char* group : kWeakGroups) {
                weak.push_back(LetterBits(group));
                if (std::string(group) != "STPA") weakOmega.push_back(LetterBits(group));
            }
        }
    } groups;
    const auto within = [](unsigned bits, const std::vector<unsigned>& sets) {
        return std::any_of(sets.begin(), sets.end(), [bits](unsigned set) { return (bits & ~set) == 0; });
    };
    std::string marks(static_cast<size_t>(last - first), ' ');
    for (int c = first; c < last && rows > 0; ++c) {
        unsigned bits = 0;
        bool gap = false, other = false;
        char same = 0;
        bool identical = true;
        for (int r = 0; r < rows && !gap; ++r) {
            char ch = cells[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
            if (IsGapCharacter(ch)) {
                gap = true;
                break;
            }
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            if (r == 0) same = ch;
            identical = identical && ch == same;
            if (ch >= 'A' && ch <= 'Z')
                bits |= 1u << (ch - 'A');
            else
                other = true;
        }
        char& mark = marks[static_cast<size_t>(c - first)];
        if (gap) continue;
        if (identical)
            mark = '*';
        else if (nucleotides || other)
            continue;
        else if (within(bits, groups.strong))
            mark = ':';
        else if (within(bits, omega ? groups.weakOmega : groups.weak))
            mark = '.';
    }
    return marks;
}

// Cuts a sequence line into its ID and its symbols. The symbols are the words after the ID joined
// without blanks; a last word of digits is the residue count some tools add, not a symbol.
bool SplitSequenceLine(const std::string& line, std::string& id, SSymbols& symbols) {
    const char* text = line.data();
    const size_t size = line.size();
    size_t p = 0;
    while (p < size && text[p] == ' ') ++p;
    const size_t idEnd = static_cast<size_t>(AlignmentText::FindBlankOrTab(text + p, text + size) - text);
    if (idEnd >= size) return false;
    id.assign(text + p, idEnd - p);
    symbols.joined.clear();
    size_t words = 0, firstStart = 0, firstEnd = 0, lastStart = 0, lastEnd = 0;
    for (p = idEnd;;) {
        while (p < size && IsBlankOrTab(text[p])) ++p;
        if (p == size) break;
        lastStart = p;
        p = lastEnd = static_cast<size_t>(AlignmentText::FindBlankOrTab(text + p, text + size) - text);
        if (++words == 1) {
            firstStart = lastStart;
            firstEnd = lastEnd;
            continue;
        }
        // More than one word: they are joined from here on.
        if (words == 2) symbols.joined.append(text + firstStart, firstEnd - firstStart);
        symbols.joined.append(text + lastStart, lastEnd - lastStart);
    }
    if (words == 0) return false;
    symbols.count = -1;
    if (words > 1 && IsNumber(line, lastStart, lastEnd)) {
        --words;
        symbols.joined.resize(symbols.joined.size() - (lastEnd - lastStart));
        // Longer numbers than any alignment's are no count of it.
        symbols.count = lastEnd - lastStart <= 12 ? std::stoll(line.substr(lastStart, lastEnd - lastStart)) : -2;
    }
    if (words == 1) {
        symbols.begin = text + firstStart;
        symbols.end = text + firstEnd;
    } else {
        symbols.begin = symbols.joined.data();
        symbols.end = symbols.begin + symbols.joined.size();
    }
    return true;
}

}  // namespace

void CAlignmentClustalReader::GetName(char* buffer, int size) { CopyName("clustal", buffer, size); }

int CAlignmentClustalReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading CLUSTAL format...", "");
    std::string line, id;
    SSymbols symbols;
    do {
        if (IsStopped() || !ReadLine(line)) return 0;
    } while (line.empty());
    if (!IsClustalHeader(line)) return 0;
    // The header names the program that made the text and its version: the clustal writer gives it back.
    const std::string header = line;
    const bool omega = IsClustalOmegaHeader(header);

    // The IDs of the first block in row order (as the store keeps them), which every later block
    // must repeat line by line. An ID may come twice (clustalo writes so when its input repeats one):
    // its lines go to its rows by their place in the block.
    std::vector<std::string> ids;
    const int firstRow = m_pStore->GetRowsNum();
    int rows = 0;           // N, fixed by the first block
    bool firstBlock = true;
    long long counter = 0;  // sequence lines so far, modulo N at block ends
    int blockStart = 0, blockWidth = 0, linesInBlock = 0;
    bool atBlockStart = true;
    // What the writer makes again from the rows, to be held against what the text has: each block's
    // columns, where its symbols start on its lines (npos where the lines differ or a line's symbols
    // are several words) and its conservation line; each row's residues so far, against the counts.
    struct SBlock {
        int start, width;
        size_t offset;
        std::string marks;
    };
    std::vector<SBlock> blocks;
    size_t offset = 0;
    std::vector<long long> residues;
    int countLines = 0, otherCounts = 0, markLines = 0, strayMarks = 0;
    auto endBlock = [&](const std::string& marks) {
        blocks.push_back({blockStart, std::max(blockWidth, 0), offset, marks});
        if (!marks.empty()) ++markLines;
    };
    // After the last block: the notes of the layout.
    auto finish = [&](int result) {
        if (result != 1) return result;
        CAlignmentReadNotes& notes = Notes();
        notes.m_clustalHeader = header;
        notes.m_clustalMarks = markLines;
        notes.m_clustalCounts = countLines;
        if (countLines > 0)
            for (int k = 0; k < otherCounts; ++k) notes.AddLineText("The residue counts that do not count the row's residues");
        if (markLines == 0) return result;
        // The marks each block would get from the rows, against those its conservation line has.
        const int columns = m_pStore->GetColsNum();
        std::string cells(static_cast<size_t>(rows) * static_cast<size_t>(columns), '-');
        for (int r = 0; r < rows; ++r) m_pStore->GetCellCharacters(0, firstRow + r, &cells[static_cast<size_t>(r) * columns], columns);
        const bool nucleotides = IsClustalNucleotideAlignment(cells.data(), rows, columns);
        int otherMarks = strayMarks;
        for (const SBlock& block : blocks) {
            std::string made = ClustalConservationMarks(cells.data(), rows, columns, block.start,
                                                        block.start + block.width, omega, nucleotides);
            made.erase(made.find_last_not_of(' ') + 1);
            std::string had;
            if (block.offset != std::string::npos && block.marks.find_first_not_of(' ') >= block.offset)
                had = block.marks.size() > block.offset ? block.marks.substr(block.offset) : std::string();
            else
                had = block.marks.empty() ? std::string() : "?";  // marks before the symbols' column
            had.erase(had.find_last_not_of(' ') == std::string::npos ? 0 : had.find_last_not_of(' ') + 1);
            if (had != made) ++otherMarks;
        }
        for (int k = 0; k < otherMarks; ++k) notes.AddLineText("The conservation marks that differ from CLUSTAL's");
        return result;
    };
    for (;;) {
        if (IsStopped()) return 0;
        if (!ReadLine(line)) {
            if (atBlockStart) return finish(rows > 0 && counter % rows == 0 ? 1 : 0);
            if (!(firstBlock || linesInBlock == rows)) return 0;
            if (firstBlock) rows = m_pStore->GetRowsNum() - firstRow;
            endBlock(std::string());
            return finish(1);
        }
        if (atBlockStart) {
            if (IsBlankLine(line)) continue;
            if (IsConservationLine(line)) {
                // Marks before any sequence line have no block to belong to; marks after a blank line
                // are no block's, where the writer puts none.
                if (rows == 0) return 0;
                ++strayMarks;
                ++markLines;
                continue;
            }
            atBlockStart = false;
            linesInBlock = 0;
            blockWidth = -1;
        } else if (line.empty() || IsConservationLine(line)) {
            // The block is over; a conservation line also says that every row was in it.
            if (firstBlock) rows = m_pStore->GetRowsNum() - firstRow;
            firstBlock = false;
            if (rows == 0) return 0;
            const bool conservation = !line.empty();
            if (conservation && counter % rows != 0) return 0;
            counter %= rows;
            endBlock(line);
            blockStart += std::max(blockWidth, 0);
            atBlockStart = true;
            continue;
        }
        if (!SplitSequenceLine(line, id, symbols)) return 0;
        const size_t lineOffset = symbols.begin >= line.data() && symbols.begin < line.data() + line.size()
                                      ? static_cast<size_t>(symbols.begin - line.data())
                                      : std::string::npos;
        if (blockWidth < 0) {
            blockWidth = symbols.Size();
            offset = lineOffset;
        }
        if (symbols.Size() != blockWidth) return 0;
        if (lineOffset != offset) offset = std::string::npos;
        int row;
        if (firstBlock) {
            row = m_pStore->GetRowsNum();
            m_pStore->SetSequenceID(id.c_str(), row);
            ids.emplace_back(id.c_str());
        } else {
            if (linesInBlock >= rows) return 0;
            const int index = static_cast<int>(counter % rows);
            row = firstRow + index;
            if (id != ids[static_cast<size_t>(index)]) return 0;
        }
        if (!SetSymbols(blockStart, row, symbols.begin, symbols.end)) return 0;
        // The count the writer would put after the line: the row's residues so far, after every line
        // (clustalo) or after those that hold a residue (clustalw).
        const size_t index = static_cast<size_t>(row - firstRow);
        if (residues.size() <= index) residues.resize(index + 1, 0);
        const long long inLine = std::count_if(symbols.begin, symbols.end, [](char c) { return !IsGapCharacter(c); });
        residues[index] += inLine;
        const long long count = omega || inLine > 0 ? residues[index] : -1;
        if (symbols.count != -1) ++countLines;
        if (symbols.count != count) ++otherCounts;
        ++counter;
        ++linesInBlock;
    }
}

CAlignmentClustalWriter::CAlignmentClustalWriter() {
    SetName("clustal", ID_KEY);
    // The clustal programs write '-' alone, and clustalo's reader skips some lines with '.' among
    // their residues (a name with '.' in it too).
    m_bDashGapsOnly = true;
}

int CAlignmentClustalWriter::BlockWidth() const {
    // Lines of 80 characters: the ID column, two blanks, then the block.
    return std::max(78 - m_maxIdLength, 1);
}

bool CAlignmentClustalWriter::CheckLayout() {
    // Without a block no row is read back. A line of '*', ':' and '.' only (the name and the block's
    // residues) is read as a conservation line.
    return RequireColumns() && RefuseBlockLinesOf("*:.", BlockWidth(), "'*', ':' or '.', a conservation line");
}

int CAlignmentClustalWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
    // The header the text was read with, or the writer's own, and the conservation lines and residue
    // counts where the text had them; the file's notes keep what was written.
    const std::shared_ptr<const CAlignmentReadNotes>& read = m_pStore->GetReadNotes();
    CAlignmentReadNotes& written = WrittenNotes();
    written.m_clustalHeader =
        read && !read->m_clustalHeader.empty() ? read->m_clustalHeader : kClustalHeader;
    const bool marks = read && read->m_clustalMarks > 0, counts = read && read->m_clustalCounts > 0;
    const bool omega = IsClustalOmegaHeader(written.m_clustalHeader);
    const bool nucleotides = marks && IsClustalNucleotideAlignment(RowCells(0), m_rows, m_columns);
    WriteLine(written.m_clustalHeader);
    WriteLine("");
    const int width = BlockWidth();
    std::vector<long long> residues(static_cast<size_t>(m_rows), 0);
    std::string line;
    for (int a = 0; a < m_columns; a += width) {
        const int b = std::min(a + width, m_columns);
        for (int r = 0; r < m_rows; ++r) {
            if (IsStopped()) return 0;
            line = m_ids[static_cast<size_t>(r)];
            AppendFill(line, r);
            line += "  ";
            AppendCells(line, r, a, b);
            if (counts) {
                const long long inLine = std::count_if(RowCells(r) + a, RowCells(r) + b, [](char c) { return !IsGapCharacter(c); });
                residues[static_cast<size_t>(r)] += inLine;
                if (omega || inLine > 0) {
                    line += omega ? '\t' : ' ';
                    line += std::to_string(residues[static_cast<size_t>(r)]);
                    ++written.m_clustalCounts;
                }
            }
            WriteLine(line);
        }
        if (marks) {
            // As wide as the block, blanks included, as the clustal programs write it (Biopython wants
            // it so).
            line.assign(static_cast<size_t>(m_maxIdLength) + 2, ' ');
            line += ClustalConservationMarks(RowCells(0), m_rows, m_columns, a, b, omega, nucleotides);
            WriteLine(line);
            ++written.m_clustalMarks;
        }
        WriteLine("");
    }
    return 1;
}
