// MSF: a header whose "Name:" lines name the rows, "//", then blocks in which every line starts with
// a row name (in any order; the k-th line of a name that two Name lines give goes to its k-th row)
// followed by symbols in groups of ten. Position rulers above blocks are skipped. The writer makes the
// header again from the rows (lengths, GCG checksums) with the marker line ("!!AA_MULTIPLE_ALIGNMENT
// 1.0"), "PileUp" and the sequence type the file read had; a checksum or length of the file that does
// not fit its rows is noted, as is the text beside the header's fields.
#include "model/formats/AlignmentMsfFormat.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentReadNotes.h"
#include "model/formats/AlignmentTextScan.h"

namespace {

// The number after key ("Len:" in a Name line, "MSF:" in the header); -1 when there is none.
long long DeclaredLength(const std::string& line, const char* key, size_t from = 0) {
    size_t at = line.find(key, from);
    if (at == std::string::npos) return -1;
    at = line.find_first_not_of(' ', at + std::char_traits<char>::length(key));
    long long value = -1;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9' && value < (1LL << 40); ++at)
        value = (value < 0 ? 0 : value * 10) + (line[at] - '0');
    return value;
}

// A ruler above a block: blanks and column numbers only.
bool IsRulerLine(const std::string& line) {
    return line.find_first_not_of(" \t0123456789") == std::string::npos &&
           line.find_first_of("0123456789") != std::string::npos;
}

// A line of the header before the names that holds text of its own: not the format's marker
// ("!!AA_MULTIPLE_ALIGNMENT 1.0", "PileUp"), which the writer gives back, nor the "MSF:" line, which it
// makes anew.
bool IsHeaderText(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, 2, "!!") == 0 || line.find("MSF:") != std::string::npos)
        return false;
    return line.compare(first, std::string::npos, "PileUp") != 0;
}

// Whether the words of line from from on are all the format's own: fields of keys ("Len:") with a
// value (a number; a letter for "Type:"), and "..". A file name or a date beside them is the file's
// text, which the writer does not give back. A Name line's name is taken before from.
bool HasOnlyFields(const std::string& line, size_t from, std::initializer_list<const char*> keys) {
    auto isNumber = [](const std::string& word) {
        return !word.empty() && word.find_first_not_of("0123456789.+-") == std::string::npos &&
               word.find_first_of("0123456789") != std::string::npos;
    };
    const char* const end = line.data() + line.size();
    std::string word;
    for (const char* p = line.data() + from;;) {
        p = AlignmentText::SkipDelimiters(p, end);
        if (p == end) return true;
        const char* wordEnd = AlignmentText::FindDelimiter(p, end);
        word.assign(p, wordEnd);
        p = wordEnd;
        if (word == "..") continue;
        const char* const* key = std::find_if(keys.begin(), keys.end(), [&](const char* k) { return word == k; });
        if (key == keys.end()) return false;
        p = AlignmentText::SkipDelimiters(p, end);
        wordEnd = AlignmentText::FindDelimiter(p, end);
        word.assign(p, wordEnd);
        p = wordEnd;
        if (std::string(*key) == "Type:" ? word.size() != 1 : !isNumber(word)) return false;
    }
}

// The format's marker line "!!AA_MULTIPLE_ALIGNMENT 1.0" (NA for nucleotides), its version optional.
bool IsMarkerLine(const std::string& line) {
    if (line.size() < 23 || line.compare(0, 2, "!!") != 0 || line.compare(4, 19, "_MULTIPLE_ALIGNMENT") != 0)
        return false;
    const size_t version = line.find_first_not_of(' ', 23);
    return version == std::string::npos ||
           (version > 23 && line.find_first_not_of("0123456789.", version) == std::string::npos);
}

// The marker of a header line that starts with one ("!!AA_MULTIPLE_ALIGNMENT" and its version number),
// without the text after it; empty for any other line.
std::string MarkerOf(const std::string& line) {
    const char* const end = line.data() + line.size();
    const char* p = AlignmentText::SkipDelimiters(line.data(), end);
    const char* wordEnd = AlignmentText::FindDelimiter(p, end);
    std::string marker(p, wordEnd);
    const char* version = AlignmentText::SkipDelimiters(wordEnd, end);
    const char* versionEnd = AlignmentText::FindDelimiter(version, end);
    if (version != versionEnd && IsMarkerLine(marker + " " + std::string(version, versionEnd)))
        return marker + " " + std::string(version, versionEnd);
    return IsMarkerLine(marker) ? marker : std::string();
}

constexpr const char* kBesideFields = "The text beside the header's fields";
constexpr const char* kOtherChecksums = "The checksums (Check:) that do not match the rows";

// The word after the word key of line (from from on), or empty: "P" for "Type:" in "MSF: 9  Type: P".
// Only a whole word is a key: "CompCheck:" holds no "Check:".
std::string WordAfter(const std::string& line, const char* key, size_t from = 0) {
    const char* const end = line.data() + line.size();
    for (const char* p = AlignmentText::SkipDelimiters(line.data() + from, end); p != end;) {
        const char* wordEnd = AlignmentText::FindDelimiter(p, end);
        const bool found = std::string(p, wordEnd) == key;
        p = AlignmentText::SkipDelimiters(wordEnd, end);
        if (found) return std::string(p, AlignmentText::FindDelimiter(p, end));
    }
    return std::string();
}

// A checksum field's value, or -1 where it is no number of four digits at most.
int ChecksumValue(const std::string& word) {
    if (word.empty() || word.size() > 4 || word.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(word);
}

// The GCG checksum of a row's characters as the file has them (gap characters included), as GCG, EMBOSS
// and clustalo compute it: each upper-cased character weighted by its place modulo 57, plus one.
int GcgChecksum(const char* cells, int count) {
    long long check = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(cells[i]);
        check += static_cast<long long>(i % 57 + 1) * (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return static_cast<int>(check % 10000);
}

// A header line that IsHeaderText leaves to the format (blank, the marker, PileUp, the MSF line) and
// that holds nothing but the format's own words.
bool IsFormatLine(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, std::string::npos, "PileUp") == 0) return true;
    if (line.compare(first, 2, "!!") == 0) return IsMarkerLine(line.substr(first));
    return HasOnlyFields(line, 0, {"MSF:", "Type:", "Check:"});
}

// Whether a Name line gives its row a weight other than 1 ("Weight: 0.50"), which the writer, weighing
// every row 1.0, does not give back. The number is looked at as text, the same in every locale.
bool HasOtherWeight(const std::string& line, size_t from) {
    size_t at = line.find("Weight:", from);
    if (at == std::string::npos) return false;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos) return false;
    const size_t end = std::min(line.find_first_of(" \t", at), line.size());
    // One is "1", "1.", "1.00", with a '+' or leading zeros too.
    size_t p = line[at] == '+' ? at + 1 : at;
    while (p < end && line[p] == '0') ++p;
    if (p == end || line[p] != '1') return true;
    if (++p < end && line[p] == '.')
        for (++p; p < end && line[p] == '0';) ++p;
    return p != end;
}

}  // namespace

void CAlignmentMsfReader::GetName(char* buffer, int size) { CopyName("msf", buffer, size); }

int CAlignmentMsfReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading MSF format...", "");
    std::string line, name;
    std::vector<char> symbols;  // scratch for the symbols of a line
    // The rows of each name, in header order: two Name lines may give one name (as clustalo and EMBOSS
    // write them when their input repeats an ID), and then the k-th line of that name in a block goes
    // to its k-th row.
    std::unordered_map<std::string, std::vector<int>> rowsOfName;
    // The header's names in order, each with its row: block lines mostly come in this order, so the
    // k-th line is checked against the k-th name before the map is asked.
    std::vector<std::pair<std::string, int>> names;
    // Per name, the lines of it the current block has had, counted once a line comes out of order.
    std::unordered_map<std::string, size_t> seenInBlock;
    std::vector<long long> lengths;  // each row's declared Len, else the header's MSF length, else -1
    std::vector<int> checksums;      // each row's declared Check, else -1
    long long alignmentLength = -1;
    int alignmentChecksum = -1;      // the MSF line's Check
    bool msfLine = false;            // the MSF line was read
    // What names the format, for the writer: the marker, a "PileUp" line, the MSF line's Type.
    std::string marker;
    bool pileUp = false;
    char type = 0;
    int rows = 0;
    // The end of the blocks: every row must have the length its Name line declares (a file cut
    // short would otherwise read as a shorter alignment). A checksum or the MSF line's length that does
    // not fit the rows is noted: the writer gives those of the rows.
    auto finish = [&](int completeBlocks) {
        if (completeBlocks == 0) return Fail("no complete block of sequences");
        std::vector<char> cells;
        long long sum = 0;
        for (size_t k = 0; k < names.size(); ++k) {
            const int length = m_pStore->GetRowLength(names[k].second);
            if (lengths[k] >= 0 && length != lengths[k])
                return Fail(names[k].first + " has " + std::to_string(length) + " columns, its Len is " +
                            std::to_string(lengths[k]));
            cells.resize(static_cast<size_t>(length) + 1);
            m_pStore->GetCellCharacters(0, names[k].second, cells.data(), length);
            std::replace(cells.begin(), cells.end(), '\0', '-');
            const int check = GcgChecksum(cells.data(), length);
            sum += check;
            if (checksums[k] >= 0 && checksums[k] != check) Notes().AddLineText(kOtherChecksums);
        }
        if (alignmentChecksum >= 0 && alignmentChecksum != sum % 10000) Notes().AddLineText(kOtherChecksums);
        if (msfLine && alignmentLength >= 0 && alignmentLength != m_pStore->GetColsNum())
            Notes().AddLineText("The length (MSF:) that does not count the alignment's columns");
        if (!marker.empty() || pileUp || type) {
            CAlignmentReadNotes& notes = Notes();
            notes.m_msfMarker = marker;
            notes.m_msfPileUp = pileUp;
            notes.m_msfType = type;
        }
        return 1;
    };
    // Header: everything before the first "Name: " line is ignored; after the names comes "//".
    for (;;) {
        if (IsStopped() || !ReadLine(line)) return 0;
        const size_t name = line.find("Name: ");
        if (name == std::string::npos) {
            if (rows == 0 && !msfLine && line.find("MSF:") != std::string::npos) {
                msfLine = true;
                alignmentLength = DeclaredLength(line, "MSF:");
                alignmentChecksum = ChecksumValue(WordAfter(line, "Check:"));
                const std::string word = WordAfter(line, "Type:");
                if (word.size() == 1) type = word[0];
            }
            // The marker and "PileUp" name the format: the writer gives them back.
            if (rows == 0 && marker.empty()) marker = MarkerOf(line);
            const size_t text = line.find_first_not_of(" \t");
            if (rows == 0 && text != std::string::npos && line.compare(text, std::string::npos, "PileUp") == 0)
                pileUp = true;
            if (rows == 0 && IsHeaderText(line)) NoteSkippedLine(line);
            // The writer gives the marker back and makes the MSF line anew: other text on them is noted.
            if (rows == 0 && !IsHeaderText(line) && !IsFormatLine(line)) Notes().AddLineText(kBesideFields);
            if (rows == 0 || line.empty()) continue;
            const size_t first = line.find_first_not_of(' ');
            if (first != std::string::npos && line.compare(first, 2, "//") == 0) {
                // The writer's "//" stands alone: text after it is not given back.
                NoteSkippedLine(line, first + 2);
                break;
            }
            return 0;
        }
        size_t start = name + 6, end = start;
        while (end < line.size() && !AlignmentText::IsDelimiter(line[end])) ++end;
        std::string id = line.substr(start, end - start);
        AlignmentText::StripBlanks(id);
        const int row = m_pStore->GetRowsNum();
        m_pStore->SetSequenceID(id.c_str(), row);
        rowsOfName[id].push_back(row);
        names.emplace_back(id, row);
        if (line.find_first_not_of(" \t") < name || !HasOnlyFields(line, end, {"Len:", "Check:", "Weight:"}))
            Notes().AddLineText("The text beside the Name: fields");
        const long long declared = DeclaredLength(line, "Len:", end);
        lengths.push_back(declared >= 0 ? declared : alignmentLength);
        checksums.push_back(ChecksumValue(WordAfter(line, "Check:", end)));
        if (HasOtherWeight(line, end)) ++Notes().m_rowWeights;
        ++rows;
    }
    int blockStart = 0, completeBlocks = 0;
    for (;;) {
        // Empty lines and rulers before a block.
        do {
            if (IsStopped()) return 0;
            if (!ReadLine(line)) return finish(completeBlocks);
        } while (line.empty() || IsRulerLine(line));
        int width = 0;
        // While the block's lines come in the header's order, the k-th is the k-th row.
        bool inOrder = true;
        for (int k = 0; k < rows; ++k) {
            if (k > 0) {
                if (IsStopped()) return 0;
                if (!ReadLine(line)) return finish(completeBlocks);
            }
            const char* text = line.data();
            const char* lineEnd = text + line.size();
            const char* p = text;
            while (p < lineEnd && *p == ' ') ++p;
            const char* end = AlignmentText::FindDelimiter(p, lineEnd);
            const size_t length = static_cast<size_t>(end - p);
            const std::pair<std::string, int>& expected = names[static_cast<size_t>(k)];
            int row;
            if (inOrder && expected.first.size() == length && expected.first.compare(0, length, p, length) == 0) {
                row = expected.second;
            } else {
                if (inOrder) {
                    // The lines before this one were the header's first k names.
                    inOrder = false;
                    seenInBlock.clear();
                    for (int before = 0; before < k; ++before) ++seenInBlock[names[static_cast<size_t>(before)].first];
                }
                name.assign(p, length);
                auto found = rowsOfName.find(name);
                if (found == rowsOfName.end()) return Fail("\"" + name + "\" is no name of the header");
                size_t& seen = seenInBlock[name];
                if (seen == found->second.size())
                    return Fail("\"" + name + "\" has more lines in a block than Name lines in the header");
                row = found->second[seen++];
            }
            // The groups of the line joined, then placed in one call.
            symbols.resize(std::max(symbols.size(), static_cast<size_t>(lineEnd - end) + AlignmentText::kCopySlack));
            const char* last = AlignmentText::CopyWords(symbols.data(), end, lineEnd);
            if (!SetSymbols(blockStart, row, symbols.data(), last)) return 0;
            if (last == symbols.data()) return 0;
            // A row may end inside the last block, with a shorter line.
            width = std::max(width, static_cast<int>(last - symbols.data()));
        }
        blockStart += width;
        ++completeBlocks;
    }
}

CAlignmentMsfWriter::CAlignmentMsfWriter() { SetName("msf", ID_KEY); }

namespace {
constexpr int kMsfBlock = 50;  // columns per block
}  // namespace

bool CAlignmentMsfWriter::CheckLayout() {
    // Without a block no row is read back. A line of digits only (the name and the block's residues)
    // is read as a column ruler and skipped.
    return RequireColumns() && RefuseBlockLinesOf("0123456789", kMsfBlock, "digits, a column ruler");
}

int CAlignmentMsfWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
    // The format's words as the file read had them (its marker line, "PileUp", its sequence type), else
    // "PileUp" and the type of the rows: nucleotides when every residue is one.
    const std::shared_ptr<const CAlignmentReadNotes>& read = m_pStore->GetReadNotes();
    CAlignmentReadNotes& written = WrittenNotes();
    if (read) {
        written.m_msfMarker = read->m_msfMarker;
        written.m_msfPileUp = read->m_msfPileUp;
        written.m_msfType = read->m_msfType;
    }
    if (written.m_msfMarker.empty()) written.m_msfPileUp = true;
    if (!written.m_msfType && !written.m_msfMarker.empty())
        written.m_msfType = written.m_msfMarker.compare(2, 2, "NA") == 0 ? 'N' : 'P';
    if (!written.m_msfType) {
        bool nucleotides = true;
        for (int r = 0; r < m_rows && nucleotides; ++r)
            for (int c = 0; c < m_columns && nucleotides; ++c) {
                switch (CellCharacter(r, c)) {
                    case '-': case '.': case '~':  // a gap
                    case 'A': case 'C': case 'G': case 'T': case 'U': case 'N':
                    case 'a': case 'c': case 'g': case 't': case 'u': case 'n': break;
                    default: nucleotides = false;
                }
            }
        written.m_msfType = nucleotides ? 'N' : 'P';
    }
    std::vector<int> checksums(static_cast<size_t>(m_rows));
    long long sum = 0;
    for (int r = 0; r < m_rows; ++r) sum += checksums[static_cast<size_t>(r)] = GcgChecksum(RowCells(r), m_columns);
    if (!written.m_msfMarker.empty()) WriteLine(written.m_msfMarker);
    if (written.m_msfPileUp) WriteLine("PileUp");
    WriteLine("");
    WriteLine("   MSF: " + std::to_string(m_columns) + "   Type: " + std::string(1, written.m_msfType) +
              "   Check: " + std::to_string(sum % 10000) + "   ..");
    WriteLine("");
    WriteLine("");
    std::string line;
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        line = " Name: " + m_ids[static_cast<size_t>(r)];
        AppendFill(line, r);
        line += "  Len:  " + std::to_string(m_columns) + "  Check:  " +
                std::to_string(checksums[static_cast<size_t>(r)]) + "  Weight:  1.0";
        WriteLine(line);
    }
    WriteLine("");
    WriteLine("");
    WriteLine("//");
    WriteLine("");
    for (int a = 0; a < m_columns; a += kMsfBlock) {
        const int b = std::min(a + kMsfBlock, m_columns);
        for (int r = 0; r < m_rows; ++r) {
            if (IsStopped()) return 0;
            line = m_ids[static_cast<size_t>(r)];
            AppendFill(line, r);
            line += "  ";
            for (int g = a; g < b; g += 10) {
                if (g > a) line += ' ';
                AppendCells(line, r, g, std::min(g + 10, b));
            }
            WriteLine(line);
        }
        WriteLine("");
        OnProgress("Writing MSF format...", 1);
    }
    return 1;
}
