// Parser of the pairwise structure-alignment result text.
#include "model/align/AlignmentLoader.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "model/DataSource.h"

namespace {

// Lines are read as at most 999 characters, the longest line of the format.
constexpr size_t kMaxLine = 999;
// Positions beyond any sequence's length are refused: counted on by at most a line's columns, the
// rest stay far from the int range.
constexpr int kMaxPosition = 100000000;

// A match anywhere in the line counts, so section marks may carry surrounding text.
bool Contains(const std::string& line, const char* mark) { return line.find(mark) != std::string::npos; }

// Leading blanks and tabs and trailing blanks go; tabs and other characters at the end stay.
std::string Trimmed(const std::string& text) {
    // For example "\t 1ABC  " becomes "1ABC".
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
    size_t end = text.size();
    while (end > first && text[end - 1] == ' ') --end;
    return text.substr(first, end - first);
}

// The leading decimal digits of a text; 0 when there are none (held below INT_MAX).
int LeadingNumber(const std::string& text) {
    // The value saturates at INT_MAX, so "99999999999" yields INT_MAX, which ReadPair then refuses
    // as beyond kMaxPosition.
    long long value = 0;
    for (char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) break;
        value = std::min<long long>(value * 10 + (ch - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

int ColumnType(char a, char b) {
    // The first sequence's dash is tested first, so a column of two dashes counts as
    // GAP_FIRST_ELEMENT.
    if (a == '-') return CAlignmentElement::GAP_FIRST_ELEMENT;
    if (b == '-') return CAlignmentElement::GAP_SECOND_ELEMENT;
    // Any non-letter other than '-' gives UNKNOWN_ELEMENT: 'A' against '1' ends the run in
    // ReadPair.
    const bool letters = std::isalpha(static_cast<unsigned char>(a)) && std::isalpha(static_cast<unsigned char>(b));
    if (!letters) return CAlignmentElement::UNKNOWN_ELEMENT;
    // 'A' against 'a' is a flank; 'A' against 'C' is a block.
    if (std::islower(static_cast<unsigned char>(a)) || std::islower(static_cast<unsigned char>(b)))
        return CAlignmentElement::FLANK_ELEMENT;
    return CAlignmentElement::BLOCK_ELEMENT;
}

} // namespace

CAlignmentLoader::CAlignmentLoader() = default;

CAlignmentLoader::~CAlignmentLoader() = default;

bool CAlignmentLoader::ReadLine(std::string& line) {
    // A zero result from the source ends reading.
    return m_pSource->ReadLine(line, kMaxLine) != 0;
}

// Each Parse starts a fresh alignment, so an alignment not yet taken with GetAlignment is dropped.
void CAlignmentLoader::Parse() {
    if (!m_pSource) return;
    m_pAlignment = std::make_unique<CAlignment>();
    m_pCurrent.reset();
    m_column = 0;
    m_complete = true;
    std::string line;
    // Lines outside any known section are skipped, and a FUNCTION__ section is passed over up to
    // its closing mark.
    while (ReadLine(line)) {
        if (Contains(line, "HEADER__"))
            ReadHeader();
        else if (Contains(line, "ALIGNMENT__"))
            ReadAlignment();
        else if (Contains(line, "FUNCTION__"))
            SkipTo("__FUNCTION");
    }
}

// Without the mark, this reads to the end of the source.
void CAlignmentLoader::SkipTo(const char* mark) {
    std::string line;
    while (ReadLine(line))
        if (Contains(line, mark)) return;
}

void CAlignmentLoader::ReadHeader() {
    std::string line;
    while (ReadLine(line)) {
        if (Contains(line, "SOURCES__"))
            ReadSources();
        else if (Contains(line, "VALUES__"))
            ReadValues();
        else if (Contains(line, "__HEADER"))
            return;
    }
}

// A missing SOURCES__ closing mark lets this consume the rest of the source.
void CAlignmentLoader::ReadSources() {
    std::string line;
    while (ReadLine(line)) {
        if (Contains(line, "__SOURCES")) return;
        // The value is everything after the first colon, trimmed; a line without a colon gives an
        // empty value.
        const size_t colon = line.find(':');
        const std::string value = colon == std::string::npos ? std::string() : Trimmed(line.substr(colon + 1));
        CAlignment& a = *m_pAlignment;
        if (Contains(line, "FILE1:"))
            a.m_fileName1 = value;
        else if (Contains(line, "FILE2:"))
            a.m_fileName2 = value;
        else if (Contains(line, "CHAIN1:"))
            a.m_chainName1 = value;
        else if (Contains(line, "CHAIN2:"))
            a.m_chainName2 = value;
        else if (Contains(line, "SIZE1:"))
            a.m_size1 = LeadingNumber(value);
        else if (Contains(line, "SIZE2:"))
            a.m_size2 = LeadingNumber(value);
    }
}

void CAlignmentLoader::ReadValues() {
    // The subsection always holds at least one line: the first is skipped untested.
    std::string line;
    if (!ReadLine(line)) return;
    SkipTo("__VALUES");
}

void CAlignmentLoader::CloseRun() {
    // Moving into AddElement leaves m_pCurrent empty, so the next column always starts a new run.
    if (m_pCurrent) m_pAlignment->AddElement(std::move(m_pCurrent));
}

// Lines come in pairs, first then second sequence, and the closing mark may stand on either line
// of a pair.
void CAlignmentLoader::ReadAlignment() {
    m_pCurrent.reset();
    m_column = 0;
    std::string first, second;
    // m_pCurrent persists across pairs, so a run continuing on the next pair of lines grows
    // instead of splitting.
    for (;;) {
        if (!ReadLine(first)) break;
        if (Contains(first, "__ALIGNMENT")) {
            CloseRun();
            return;
        }
        if (!ReadLine(second)) break;
        if (Contains(second, "__ALIGNMENT")) {
            CloseRun();
            return;
        }
        ReadPair(first, second);
    }
    // The text was cut before the closing mark: keep what was read and tell it.
    CloseRun();
    m_complete = false;
}

void CAlignmentLoader::ReadPair(const std::string& first, const std::string& second) {
    const size_t blank1 = first.find(' '), blank2 = second.find(' ');
    // A line without a blank has no number-and-text split, so the pair is skipped and the current
    // run is left open.
    if (blank1 == std::string::npos || blank2 == std::string::npos) return;
    // The text before the blank gives the 1-based position of the pair's first residue.
    int p1 = LeadingNumber(first.substr(0, blank1));
    int p2 = LeadingNumber(second.substr(0, blank2));
    if (p1 > kMaxPosition || p2 > kMaxPosition) {
        CloseRun();
        return;
    }
    const std::string a = Trimmed(first.substr(blank1 + 1));
    const std::string b = Trimmed(second.substr(blank2 + 1));
    // Columns beyond the shorter line are ignored.
    const size_t columns = std::min(a.size(), b.size());
    for (size_t i = 0; i < columns; ++i) {
        const int type = ColumnType(a[i], b[i]);
        if (type == CAlignmentElement::UNKNOWN_ELEMENT) {
            CloseRun();
            return;
        }
        // A new run records the current positions; for "10 ABcd" over "20 AB-e" this gives a block
        // at 10/20 of length 2, a GAP_SECOND_ELEMENT run at 12/22, then a flank at 13/22.
        if (!m_pCurrent || m_pCurrent->m_type != type) {
            CloseRun();
            m_pCurrent = std::make_unique<CAlignmentElement>();
            m_pCurrent->m_type = type;
            m_pCurrent->m_alignmentStart = m_pCurrent->m_alignmentEnd = m_column;
            m_pCurrent->m_position1 = m_pCurrent->m_index1 = p1;
            m_pCurrent->m_position2 = m_pCurrent->m_index2 = p2;
        }
        // A sequence's position advances only when it holds a residue in this column, so the dash
        // side keeps its number.
        if (type != CAlignmentElement::GAP_FIRST_ELEMENT) ++p1;
        if (type != CAlignmentElement::GAP_SECOND_ELEMENT) ++p2;
        ++m_pCurrent->m_alignmentEnd;
        ++m_pCurrent->m_length;
        ++m_pAlignment->m_columnCount;
        ++m_pAlignment->m_alignedLength;
        ++m_column;
    }
}
