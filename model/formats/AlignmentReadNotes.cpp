// The notes a reader keeps beyond the rows, what a save would not give back of them, and the rows'
// fingerprint (FNV-1a over names and written cells) that tells whether columns are as they were read.
#include "model/formats/AlignmentReadNotes.h"

#include <cstring>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractReader.h"

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Hash(uint64_t& hash, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        hash ^= static_cast<unsigned char>(p[i]);
        hash *= kFnvPrime;
    }
}

bool IsStockholmHeader(const std::string& line) { return line.compare(0, 11, "# STOCKHOLM") == 0; }

}  // namespace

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

bool CAlignmentReadNotes::ColumnLinesFit(const CAlignmentStore& store) const {
    return m_bColumnLinesRead && RowsFingerprint(store) == m_rowsAsRead;
}

CAlignmentReadNotes::SLoss CAlignmentReadNotes::NotWrittenBack(const CAlignmentStore& store,
                                                               const std::string& format) const {
    SLoss loss;
    loss.annotationLines = m_skippedLines;
    loss.textAfterEnd = m_textAfterEnd;
    loss.rowWeights = m_rowWeights;
    if (!HasStockholmMarkup()) return loss;
    if (AlignmentText::Lower(format.c_str()) != "pfam") {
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
