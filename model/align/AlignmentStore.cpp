// The alignment store's grid: cells, rows and their IDs, filling, copying, clearing and the colour-scheme
// slots. Cells a row has not received read as the gap symbol, so every cell the store creates is a gap.
// Rows are kept packed, one byte per cell, until an edit needs whole words (see SRow).
#include "model/align/AlignmentStore.h"
#include "model/align/AlignmentCellPool.h"
#include "model/align/AlignmentEditSettings.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// The primary colour scheme family is built on top of the store; its Update is called once the family
// is part of the library.
#include "model/schemes/AbstractPrimaryColorScheme.h"

namespace {

// Maps each byte to kind | character, with '-', '.' and '~' as gaps; this is what lets a row be
// stored as raw bytes and rebuilt into words.
struct SDefaultWords {
    int word[256];
    SDefaultWords() {
        for (int c = 0; c < 256; ++c)
            word[c] = ((c == '-' || c == '.' || c == '~') ? CAlignmentStore::KIND_GAP : CAlignmentStore::KIND_ALIGNED) | c;
    }
};
const SDefaultWords kDefaultWords;

constexpr int kShift = CAlignmentCellPool::SEGMENT_SHIFT;
constexpr int kMask = CAlignmentCellPool::SEGMENT_MASK;

} // namespace

CAlignmentStore::CAlignmentStore() : m_pool(std::make_unique<CAlignmentCellPool>()) {}

CAlignmentStore::~CAlignmentStore() { Clear(); }

void CAlignmentStore::SetRowCount(int n) {
    if (n < 0 || n > GetRowsNum()) return;
    m_rows.resize(static_cast<size_t>(n));
}

bool CAlignmentStore::IsColAndRowValid(int column, int row) const {
    return column >= 0 && column < m_columnCount && row >= 0 && row < GetRowsNum();
}

int CAlignmentStore::DefaultWord(unsigned char character) { return kDefaultWords.word[character]; }

// Column 2500 lies in segment 2 at offset 452, since segments hold 1024 bytes.
unsigned char CAlignmentStore::PackedByte(const SRow& row, int column) {
    return row.segments[static_cast<size_t>(column >> kShift)][column & kMask];
}

int CAlignmentStore::WordAt(const SRow& row, int column) const {
    // Cells past the row's length read as GAP_SYMBOL in both forms.
    if (row.packed) return column < row.length ? kDefaultWords.word[PackedByte(row, column)] : GAP_SYMBOL;
    return column < static_cast<int>(row.cells.size()) ? row.cells[static_cast<size_t>(column)] : GAP_SYMBOL;
}

int CAlignmentStore::ResidueIndexAt(const SRow& row, int column) const {
    if (row.packed) {
        if (column >= row.length) return -1;
        // Packed rows store only one numbered stretch: columns below sequentialEnd get indexBase +
        // column, later ones 0, and columns past the length -1.
        return column < row.sequentialEnd ? row.indexBase + column : 0;
    }
    return column < static_cast<int>(row.residueIndices.size()) ? row.residueIndices[static_cast<size_t>(column)] : -1;
}

// Converts a packed row to one word and one residue index per cell, using the same rules as WordAt
// and ResidueIndexAt. The row's segments are dropped but stay in the pool until Release.
void CAlignmentStore::Unpack(SRow& row) {
    if (!row.packed) return;
    row.cells.resize(static_cast<size_t>(row.length));
    row.residueIndices.resize(static_cast<size_t>(row.length));
    for (int c = 0; c < row.length; ++c) {
        row.cells[static_cast<size_t>(c)] = kDefaultWords.word[PackedByte(row, c)];
        row.residueIndices[static_cast<size_t>(c)] = c < row.sequentialEnd ? row.indexBase + c : 0;
    }
    row.segments.clear();
    row.segments.shrink_to_fit();
    row.packed = false;
}

namespace {

int WordOfCell(int word) { return word; }
int WordOfCell(char character) { return kDefaultWords.word[static_cast<unsigned char>(character)]; }

} // namespace

// Returns false, leaving the row untouched, whenever the write cannot be kept packed, so PutCells
// falls back to the unpacked form.
template <class Cell>
bool CAlignmentStore::PutPackedCells(SRow& row, int column, const Cell* cells, int count, int firstIndex,
                                     int indexStep) {
    if (!row.packed) return false;
    // Residue indices: the new cells either continue the row's numbered run or are all 0 past it.
    bool continuesRun = false;
    // An appended stretch stays packed only if it continues the numbering: with indexBase 10 and
    // length 5, the next first index must be 15.
    if (indexStep == 1 && column == row.length && row.sequentialEnd == row.length) {
        continuesRun = row.sequentialEnd == 0 || row.indexBase + column == firstIndex;
        if (!continuesRun) return false;
    } else if (!(indexStep == 0 && firstIndex == 0 && column >= row.sequentialEnd)) {
        return false;
    }
    // Every character has a default word; words must be exactly that to be packed.
    if constexpr (std::is_same_v<Cell, int>) {
        // A word whose kind differs from the default for its character, such as a letter marked as
        // gap, cannot be rebuilt from a byte.
        for (int i = 0; i < count; ++i)
            if (cells[i] != kDefaultWords.word[cells[i] & CHARACTER_MASK]) return false;
    }

    // Segments are added until they cover the end column; segment addresses never move once handed
    // out.
    const int end = column + count;
    while (static_cast<int>(row.segments.size()) << kShift < end) row.segments.push_back(m_pool->NewSegment());
    // Cells between the row end and column become gaps, as in an unpacked row.
    for (int c = row.length; c < column; ++c) row.segments[static_cast<size_t>(c >> kShift)][c & kMask] = '-';
    for (int i = 0; i < count;) {
        const int c = column + i;
        unsigned char* out = row.segments[static_cast<size_t>(c >> kShift)] + (c & kMask);
        // Copies stop at each segment boundary, because consecutive segments need not be adjacent
        // in memory.
        const int run = std::min(count - i, CAlignmentCellPool::SEGMENT_SIZE - (c & kMask));
        if constexpr (std::is_same_v<Cell, char>) {
            std::memcpy(out, cells + i, static_cast<size_t>(run));
        } else {
            for (int k = 0; k < run; ++k) out[k] = static_cast<unsigned char>(cells[i + k]);
        }
        i += run;
    }
    if (continuesRun) {
        // For a first numbered stretch, the base is set so that column maps to firstIndex.
        if (row.sequentialEnd == 0) row.indexBase = firstIndex - column;
        row.sequentialEnd = end;
    }
    row.length = std::max(row.length, end);
    m_columnCount = std::max(m_columnCount, row.length);
    return true;
}


// Out-of-grid positions give BARE_GAP_SYMBOL, while in-grid cells a row has not received give
// GAP_SYMBOL from WordAt.
int CAlignmentStore::GetSymbol(int column, int row) const {
    if (!IsColAndRowValid(column, row)) return BARE_GAP_SYMBOL;
    return WordAt(m_rows[static_cast<size_t>(row)], column);
}

char CAlignmentStore::GetCharacter(int column, int row, int* kind) const {
    const int word = GetSymbol(column, row);
    // The kind bits are separated from the character bits, and either part can be read.
    if (kind) *kind = word & KIND_MASK;
    return static_cast<char>(word & CHARACTER_MASK);
}

void CAlignmentStore::GetCharacters(int column, int row, char* text, int count, char gapCharacter) const {
    CopyCharacters(column, row, text, count, gapCharacter, false);
}

// Gap characters are kept as stored, and positions outside the grid or the row become '\0'.
void CAlignmentStore::GetCellCharacters(int column, int row, char* text, int count) const {
    CopyCharacters(column, row, text, count, '\0', true);
}

// For column -2, count 7, a 3-cell row and 10 columns, text[0..1] and text[5..6] get gapCharacter
// and text[2..4] get the row's cells.
void CAlignmentStore::CopyCharacters(int column, int row, char* text, int count, char gapCharacter,
                                     bool keepGaps) const {
    if (count <= 0) return;
    // A row out of range fills the whole buffer with the gap character.
    if (row < 0 || row >= GetRowsNum()) {
        std::memset(text, gapCharacter, static_cast<size_t>(count));
        return;
    }
    const SRow& cells = m_rows[static_cast<size_t>(row)];
    // Cells that are in the store and that the row has received; the others are gaps.
    const int first = std::max(column, 0);
    // Reading stops at the grid width and at the cells this row actually holds.
    const int last = std::min({column + count, m_columnCount, cells.packed ? cells.length : static_cast<int>(cells.cells.size())});
    int c = column;
    for (; c < first; ++c) text[c - column] = gapCharacter;
    if (cells.packed) {
        // A segment's bytes at a time; only the gap characters of the default words change.
        while (c < last) {
            const unsigned char* bytes = cells.segments[static_cast<size_t>(c >> kShift)] + (c & kMask);
            const int run = std::min(last - c, CAlignmentCellPool::SEGMENT_SIZE - (c & kMask));
            char* out = text + (c - column);
            if (keepGaps) {
                std::memcpy(out, bytes, static_cast<size_t>(run));
            } else {
                for (int i = 0; i < run; ++i) {
                    const unsigned char b = bytes[i];
                    out[i] = (b == '-' || b == '.' || b == '~') ? gapCharacter : static_cast<char>(b);
                }
            }
            c += run;
        }
    } else {
        for (; c < last; ++c) {
            const int word = cells.cells[static_cast<size_t>(c)];
            const char character = static_cast<char>(word & CHARACTER_MASK);
            // For unpacked rows the kind bits decide what is a gap; only a gap word holding a real
            // gap character keeps it under keepGaps.
            if (!IsGapWord(word))
                text[c - column] = character;
            else
                text[c - column] = keepGaps && (character == '-' || character == '.' || character == '~') ? character
                                                                                                         : gapCharacter;
        }
    }
    for (; c < column + count; ++c) text[c - column] = gapCharacter;
}

// Returns -1 for positions outside the grid, which no kind value takes.
int CAlignmentStore::GetSymbolType(int column, int row) const {
    if (!IsColAndRowValid(column, row)) return -1;
    return GetSymbol(column, row) & KIND_MASK;
}

bool CAlignmentStore::IsElementSatisfyCondition(int column, int row, int mask, int value) const {
    return IsColAndRowValid(column, row) && (GetSymbol(column, row) & mask) == value;
}

// The array receives whole cell words, kind and character, for the first n rows over the full grid
// width; a bad n or an empty grid leaves it empty.
void CAlignmentStore::FillResiduesArray(std::vector<std::vector<int>>& array, int n) const {
    array.clear();
    if (n < 0 || n > GetRowsNum() || m_columnCount <= 0) return;
    array.resize(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        array[static_cast<size_t>(r)].resize(static_cast<size_t>(m_columnCount));
        for (int c = 0; c < m_columnCount; ++c)
            array[static_cast<size_t>(r)][static_cast<size_t>(c)] = WordAt(m_rows[static_cast<size_t>(r)], c);
    }
}

int CAlignmentStore::GetRowLength(int row) const {
    if (row < 0 || row >= GetRowsNum()) return 0;
    return m_rows[static_cast<size_t>(row)].length;
}

// Asking for a row past the end adds empty rows up to it, so a write creates rows without needing
// BeginNewSymbolLine.
CAlignmentStore::SRow* CAlignmentStore::EnsureRow(int row) {
    if (row < 0) return nullptr;
    if (row >= GetRowsNum()) m_rows.resize(static_cast<size_t>(row) + 1);
    return &m_rows[static_cast<size_t>(row)];
}

// This always unpacks, and pads with gap words and residue index 0 up to size.
void CAlignmentStore::EnsureCells(SRow& row, int size) {
    Unpack(row);
    if (static_cast<int>(row.cells.size()) < size) {
        row.cells.resize(static_cast<size_t>(size), GAP_SYMBOL);
        row.residueIndices.resize(static_cast<size_t>(size), 0);
    }
}

// Every row becomes unpacked and full width, so the pool's segments can all be released.
void CAlignmentStore::MaterializeRows() {
    for (SRow& row : m_rows) EnsureCells(row, m_columnCount);
    // No row is packed any more.
    m_pool->Release();
}

void CAlignmentStore::BeginNewSymbolLine() { m_rows.emplace_back(); }

// This names the last row; with no rows the index is -1 and nothing happens.
void CAlignmentStore::SetCurrentSequenceID(const char* id) { SetSequenceID(id, GetRowsNum() - 1); }

void CAlignmentStore::SetSequenceID(const char* id, int row) {
    SRow* target = EnsureRow(row);
    if (!target) return;
    if (id)
        target->id = std::string(id);
    else
        target->id.reset();
    // A named row makes the grid at least one column wide, even with no cells.
    m_columnCount = std::max(m_columnCount, 1);
}

void CAlignmentStore::AddSymbol(int symbol) { AddSymbols(&symbol, 1); }

void CAlignmentStore::AddCharacter(char character, int kind) {
    AddSymbol((kind & KIND_MASK) | static_cast<unsigned char>(character));
}

void CAlignmentStore::SetSymbol(int column, int row, int symbol) { SetSymbols(column, row, &symbol, 1); }

// Writes cells over [column, column + count) of row: the cells it already has are overwritten and the
// rest appended, so new cells are written once rather than gap-filled first.
template <class Cell>
void CAlignmentStore::PutCells(SRow& row, int column, const Cell* cells, int count, int firstIndex, int indexStep) {
    if (PutPackedCells(row, column, cells, count, firstIndex, indexStep)) return;
    // Cells between the row's end and column become gaps before the write.
    EnsureCells(row, column);
    const size_t at = static_cast<size_t>(column);
    const size_t end = at + static_cast<size_t>(count);
    // The grown cells are all overwritten by the loop below, so their default value does not
    // matter.
    if (row.cells.size() < end) row.cells.resize(end);
    for (size_t i = at; i < end; ++i) row.cells[i] = WordOfCell(cells[i - at]);
    row.residueIndices.resize(row.cells.size());
    // AddCells numbers the cells on with step 1, for example 104, 105, 106 for start index 100
    // after 4 cells; SetCells sets them all to 0.
    for (size_t i = at; i < end; ++i)
        row.residueIndices[i] = firstIndex + indexStep * static_cast<int>(i - at);
    row.length = std::max(row.length, column + count);
    m_columnCount = std::max(m_columnCount, row.length);
}

template <class Cell> void CAlignmentStore::SetCells(int column, int row, const Cell* cells, int count) {
    if (!cells) return;
    if (column < 0) {
        // Cells left of the grid are dropped, as SetSymbol drops them.
        cells -= column;
        count += column;
        column = 0;
    }
    if (count <= 0) return;
    SRow* target = EnsureRow(row);
    if (target) PutCells(*target, column, cells, count, 0, 0);
}

template <class Cell> void CAlignmentStore::AddCells(const Cell* cells, int count) {
    // Without a row nothing is appended; BeginNewSymbolLine must come first.
    if (m_rows.empty() || count <= 0 || !cells) return;
    SRow& row = m_rows.back();
    // Cells are numbered on from the start position, as AddSymbol numbers them.
    PutCells(row, row.length, cells, count, m_startPositionIndex + row.length, 1);
}

void CAlignmentStore::SetSymbols(int column, int row, const int* words, int count) { SetCells(column, row, words, count); }
void CAlignmentStore::AddSymbols(const int* words, int count) { AddCells(words, count); }
void CAlignmentStore::SetCharacters(int column, int row, const char* text, int count) { SetCells(column, row, text, count); }
void CAlignmentStore::AddCharacters(const char* text, int count) { AddCells(text, count); }

void CAlignmentStore::SetCharacter(int column, int row, char character, int kind) {
    SetSymbol(column, row, (kind & KIND_MASK) | static_cast<unsigned char>(character));
}

const char* CAlignmentStore::GetSequenceIDPointer(int row) const {
    if (row < 0 || row >= GetRowsNum()) return nullptr;
    const SRow& target = m_rows[static_cast<size_t>(row)];
    return target.id ? target.id->c_str() : nullptr;
}

int CAlignmentStore::GetSequenceIndex(const char* id) const {
    if (!id) return -1;
    for (int r = 0; r < GetRowsNum(); ++r) {
        const SRow& row = m_rows[static_cast<size_t>(r)];
        if (row.id && *row.id == id) return r;
    }
    return -1;
}

// Range markers go back to -1 and counts to 0; the settings, schemes and names are kept.
void CAlignmentStore::Clear() {
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_pool->Release();
    m_pChain = nullptr;
    m_columnCount = 0;
    m_gapStartColumn = m_gapStartRow = -1;
    m_gapEndColumn = m_gapEndRow = -1;
    m_displacementColumn = m_displacementRow = -1;
    m_displacementDistance = 0;
    m_selectedCount = 0;
}

// Clear releases this store's own pool, so the copied rows below do not share any segment with
// other.
void CAlignmentStore::AssignFrom(const CAlignmentStore* other) {
    // A store assigned from itself keeps its contents.
    if (!other || other == this) return;
    Clear();
    m_pChain = other->m_pChain;
    m_columnCount = other->m_columnCount;
    // Packed rows get segments of their own; unpacked rows get cells over the full width.
    m_rows.resize(other->m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const SRow& from = other->m_rows[r];
        SRow& to = m_rows[r];
        // The assignment copies other's segment pointers, which the loop then replaces with fresh
        // copies from this store's pool.
        to = from;
        if (from.packed) {
            for (unsigned char*& segment : to.segments) {
                unsigned char* copy = m_pool->NewSegment();
                std::memcpy(copy, segment, CAlignmentCellPool::SEGMENT_SIZE);
                segment = copy;
            }
        } else {
            EnsureCells(to, m_columnCount);
        }
    }
    m_pSettings = other->m_pSettings;
    m_selectedCount = other->m_selectedCount;
    m_displacementColumn = other->m_displacementColumn;
    m_displacementRow = other->m_displacementRow;
    m_displacementDistance = other->m_displacementDistance;
    m_checkedRow = other->m_checkedRow;
    m_conformityRow = other->m_conformityRow;
    m_pPrimaryScheme = other->m_pPrimaryScheme;
    m_secondarySchemes = other->m_secondarySchemes;
    m_name = other->m_name;
    m_format = other->m_format;
    m_sourceFile = other->m_sourceFile;
    m_readNotes = other->m_readNotes;
    m_knownFiles = other->m_knownFiles;
    // m_knownFiles is a shared const list, so both stores then refer to the same list.
    m_hasStatistics = other->m_hasStatistics;
    m_statRuns = other->m_statRuns;
    m_statColumns = other->m_statColumns;
    m_statOnRequest = other->m_statOnRequest;
}

// Without a set list, a single entry is built from the source file when it has a path; otherwise
// the result is empty.
std::vector<SAlignmentKnownFile> CAlignmentStore::GetKnownFiles() const {
    if (m_knownFiles)
        return *m_knownFiles;
    std::vector<SAlignmentKnownFile> files;
    if (!m_sourceFile.path.empty())
        files.push_back({m_sourceFile, m_format, m_readNotes, false});
    return files;
}

void CAlignmentStore::SetKnownFiles(std::vector<SAlignmentKnownFile> files) {
    m_knownFiles = std::make_shared<const std::vector<SAlignmentKnownFile>>(std::move(files));
}

bool CAlignmentStore::GetGapInsertionMode() const {
    // Without settings, added columns go to the end of the rows.
    return m_pSettings && m_pSettings->GetBeginGapInsertion();
}

// Statistics are computed before the colour schemes update.
void CAlignmentStore::Update() {
    ComputeStatistics();
    UpdateColorSchemes();
}

void CAlignmentStore::UpdateColorSchemes() {
    if (m_pPrimaryScheme) m_pPrimaryScheme->Update();
}

// Adding a scheme that is already listed is ignored, so each pointer appears once.
void CAlignmentStore::AddSecondaryColorScheme(CAbstractSecondaryColorScheme* scheme) {
    if (std::find(m_secondarySchemes.begin(), m_secondarySchemes.end(), scheme) == m_secondarySchemes.end())
        m_secondarySchemes.push_back(scheme);
}

// Returns 1 when the scheme was found and removed, 0 otherwise.
int CAlignmentStore::RemoveSecondaryColorScheme(CAbstractSecondaryColorScheme* scheme) {
    auto it = std::find(m_secondarySchemes.begin(), m_secondarySchemes.end(), scheme);
    if (it == m_secondarySchemes.end()) return 0;
    m_secondarySchemes.erase(it);
    return 1;
}

// Always returns 1, even when the list was already empty.
int CAlignmentStore::RemoveAllSecondaryColorSchemes() {
    m_secondarySchemes.clear();
    return 1;
}

// Indices outside the list give null.
CAbstractSecondaryColorScheme* CAlignmentStore::GetSecondaryColorScheme(int index) const {
    if (index < 0 || index >= GetSecondaryColorSchemesCount()) return nullptr;
    return m_secondarySchemes[static_cast<size_t>(index)];
}
