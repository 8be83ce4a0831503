// MSF: a header whose "Name:" lines name the rows, "//", then blocks in which every line starts with
// a row name (in any order) followed by symbols in groups of ten. Position rulers above blocks are
// skipped.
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
// ("!!AA_MULTIPLE_ALIGNMENT 1.0", "PileUp") nor the "MSF:" line, which the writer makes anew.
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

constexpr const char* kBesideFields = "The text beside the header's fields";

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
    long long alignmentLength = -1;
    int rows = 0;
    // The end of the blocks: every row must have the length its Name line declares (a file cut
    // short would otherwise read as a shorter alignment).
    auto finish = [&](int completeBlocks) {
        if (completeBlocks == 0) return Fail("no complete block of sequences");
        for (size_t k = 0; k < names.size(); ++k) {
            const int length = m_pStore->GetRowLength(names[k].second);
            if (lengths[k] >= 0 && length != lengths[k])
                return Fail(names[k].first + " has " + std::to_string(length) + " columns, its Len is " +
                            std::to_string(lengths[k]));
        }
        return 1;
    };
    // Header: everything before the first "Name: " line is ignored; after the names comes "//".
    for (;;) {
        if (IsStopped() || !ReadLine(line)) return 0;
        const size_t name = line.find("Name: ");
        if (name == std::string::npos) {
            if (rows == 0 && alignmentLength < 0) alignmentLength = DeclaredLength(line, "MSF:");
            if (rows == 0 && IsHeaderText(line)) NoteSkippedLine(line);
            // The marker and the MSF line are made anew by the writer: other text on them is noted.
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
    // Readers of the format want to know the kind of sequence: nucleotides when every residue is one.
    bool nucleotides = true;
    for (int r = 0; r < m_rows && nucleotides; ++r)
        for (int c = 0; c < m_columns && nucleotides; ++c) {
            switch (CellCharacter(r, c)) {
                case '-':  // a gap
                case 'A': case 'C': case 'G': case 'T': case 'U': case 'N':
                case 'a': case 'c': case 'g': case 't': case 'u': case 'n': break;
                default: nucleotides = false;
            }
        }
    const std::string columns = std::to_string(m_columns);
    WriteLine("PileUp");
    WriteLine("");
    WriteLine("   MSF: " + columns + "   Type: " + (nucleotides ? "N" : "P") + "   Check: 0   ..");
    WriteLine("");
    WriteLine("");
    std::string line;
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        line = " Name: " + m_ids[static_cast<size_t>(r)];
        AppendFill(line, r);
        line += "  Len:  " + columns + "  Check:  0  Weight:  1.0";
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
