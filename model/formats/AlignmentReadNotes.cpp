// The notes a reader keeps beyond the rows, what a save would not give back of them, and the rows'
// fingerprint (FNV-1a over names and written cells) that tells whether columns are as they were read.
#include "model/formats/AlignmentReadNotes.h"

#include <algorithm>
#include <cstring>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentClustalFormat.h"

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Hash(uint64_t& hash, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        hash ^= static_cast<unsigned char>(p[i]);
        hash *= kFnvPrime;
    }
}

const std::string kDefaultTypeCode = "P1";

// The words of text, one blank between each two.
std::string Words(const std::string& text) {
    std::string words;
    for (size_t p = text.find_first_not_of(" \t"); p != std::string::npos; p = text.find_first_not_of(" \t", p)) {
        const size_t end = std::min(text.find_first_of(" \t", p), text.size());
        words += (words.empty() ? "" : " ") + text.substr(p, end - p);
        p = end;
    }
    return words;
}

}  // namespace

bool IsStockholmHeader(const std::string& line) {
    if (line.compare(0, 11, "# STOCKHOLM") != 0) return false;
    const size_t version = line.find_first_not_of(' ', 11);
    return version == std::string::npos ||
           (version > 11 && line.find_first_not_of("0123456789.", version) == std::string::npos);
}

uint64_t RowsFingerprint(const CAlignmentStore& store) {
    uint64_t hash = kFnvOffset;
    const int columns = store.GetColsNum();
    std::string cells(static_cast<size_t>(columns), '-');
    for (int r = 0; r < store.GetRowsNum(); ++r) {
        const char* id = store.GetSequenceIDPointer(r);
        // The name with its terminating zero, so that a name and cells never run into the next row's.
        Hash(hash, id ? id : "", (id ? std::strlen(id) : 0) + 1);
        if (columns == 0) continue;
        store.GetCharacters(0, r, &cells[0], columns, '-');
        // A cell holding character 0 is written as a gap.
        for (char& c : cells)
            if (c == '\0') c = '-';
        Hash(hash, cells.data(), cells.size());
    }
    return hash;
}

void CAlignmentReadNotes::AddLineText(const char* what) {
    for (SLineText& text : m_lineTexts)
        if (text.what == what) {
            ++text.lines;
            return;
        }
    m_lineTexts.push_back({what, 1});
}

const std::string& CAlignmentReadNotes::TypeCode(int row) const {
    return row >= 0 && static_cast<size_t>(row) < m_typeCodes.size() ? m_typeCodes[static_cast<size_t>(row)]
                                                                       : kDefaultTypeCode;
}

bool CAlignmentReadNotes::ColumnLinesFit(const CAlignmentStore& store) const {
    return m_bColumnLinesRead && RowsFingerprint(store) == m_rowsAsRead;
}

CAlignmentReadNotes::SLoss CAlignmentReadNotes::NotWrittenBack(const CAlignmentStore& store,
                                                               const std::string& format) const {
    SLoss loss;
    loss.annotationLines = m_skippedLines;
    loss.descriptions = m_descriptions;
    loss.shortRows = m_shortRows;
    loss.textAfterEnd = m_textAfterEnd;
    loss.rowWeights = m_rowWeights;
    loss.lineTexts = m_lineTexts;
    loss.endMark = m_endMark;
    const std::string lower = AlignmentText::Lower(format.c_str());
    // The clustal writer writes every gap as '-'; the others keep the file's.
    if (lower == "clustal") loss.otherGaps = m_otherGaps;
    // The pir writer writes the codes store was read with; another format none, which loses every code
    // but "P1", the one the pir writer gives a row without any.
    const CAlignmentReadNotes* written = lower == "pir" ? store.GetReadNotes().get() : nullptr;
    for (size_t r = 0; r < m_typeCodes.size(); ++r) {
        const std::string& code = m_typeCodes[r];
        const std::string& kept = written ? written->TypeCode(static_cast<int>(r)) : kDefaultTypeCode;
        if (code == kept) continue;
        ++loss.typeCodes;
        if (std::find(loss.lostTypeCodes.begin(), loss.lostTypeCodes.end(), code) == loss.lostTypeCodes.end())
            loss.lostTypeCodes.push_back(code);
    }
    // The clustal writer writes the header back; another format has its own, or none.
    if (!m_clustalHeader.empty() && lower != "clustal" && Words(m_clustalHeader) != kClustalHeader)
        loss.lineTexts.push_back({"The text of the header", 1});
    if (!HasStockholmMarkup()) return loss;
    if (lower != "pfam") {
        // Another format keeps none of the markup; its header is the format's, not an annotation.
        for (const std::string& line : m_fileLines) loss.annotationLines += IsStockholmHeader(line) ? 0 : 1;
        loss.annotationLines += m_columnLineCount;
        return loss;
    }
    const bool fit = ColumnLinesFit(store);
    for (const SStockholmColumnLine& line : m_columnLines) {
        if (line.misfit == SStockholmColumnLine::NAMES_NO_ROW)
            loss.noRowLines += line.fileLines;
        else if (line.misfit == SStockholmColumnLine::OTHER_WIDTH)
            loss.otherWidthLines += line.fileLines;
        else if (!fit)
            loss.columnLines += line.fileLines;
    }
    return loss;
}
