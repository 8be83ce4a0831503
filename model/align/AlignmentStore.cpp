// The alignment store's grid: cells, rows and their IDs, filling, copying, clearing and the colour-scheme
// slots. Cells a row has not received read as the gap symbol, so every cell the store creates is a gap.
#include "model/align/AlignmentStore.h"
#include "model/align/AlignmentEditSettings.h"

#include <algorithm>
#include <cstring>

// The primary colour scheme family is built on top of the store; its Update is called once the family
// is part of the library.
#include "model/schemes/AbstractPrimaryColorScheme.h"

CAlignmentStore::CAlignmentStore() = default;

CAlignmentStore::~CAlignmentStore() { Clear(); }

void CAlignmentStore::SetRowCount(int n) {
    if (n < 0 || n > GetRowsNum()) return;
    m_rows.resize(static_cast<size_t>(n));
}

bool CAlignmentStore::IsColAndRowValid(int column, int row) const {
    return column >= 0 && column < m_columnCount && row >= 0 && row < GetRowsNum();
}

int CAlignmentStore::WordAt(const SRow& row, int column) const {
    return column < static_cast<int>(row.cells.size()) ? row.cells[static_cast<size_t>(column)] : GAP_SYMBOL;
}

int CAlignmentStore::GetSymbol(int column, int row) const {
    if (!IsColAndRowValid(column, row)) return BARE_GAP_SYMBOL;
    return WordAt(m_rows[static_cast<size_t>(row)], column);
}

char CAlignmentStore::GetCharacter(int column, int row, int* kind) const {
    const int word = GetSymbol(column, row);
    if (kind) *kind = word & KIND_MASK;
    return static_cast<char>(word & CHARACTER_MASK);
}

int CAlignmentStore::GetSymbolType(int column, int row) const {
    if (!IsColAndRowValid(column, row)) return -1;
    return GetSymbol(column, row) & KIND_MASK;
}

bool CAlignmentStore::IsElementSatisfyCondition(int column, int row, int mask, int value) const {
    return IsColAndRowValid(column, row) && (GetSymbol(column, row) & mask) == value;
}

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

CAlignmentStore::SRow* CAlignmentStore::EnsureRow(int row) {
    if (row < 0) return nullptr;
    if (row >= GetRowsNum()) m_rows.resize(static_cast<size_t>(row) + 1);
    return &m_rows[static_cast<size_t>(row)];
}

void CAlignmentStore::EnsureCells(SRow& row, int size) {
    if (static_cast<int>(row.cells.size()) < size) {
        row.cells.resize(static_cast<size_t>(size), GAP_SYMBOL);
        row.residueIndices.resize(static_cast<size_t>(size), 0);
    }
}

void CAlignmentStore::MaterializeRows() {
    for (SRow& row : m_rows) EnsureCells(row, m_columnCount);
}

void CAlignmentStore::BeginNewSymbolLine() { m_rows.emplace_back(); }

void CAlignmentStore::SetCurrentSequenceID(const char* id) { SetSequenceID(id, GetRowsNum() - 1); }

void CAlignmentStore::SetSequenceID(const char* id, int row) {
    SRow* target = EnsureRow(row);
    if (!target) return;
    if (id)
        target->id = std::string(id);
    else
        target->id.reset();
    m_columnCount = std::max(m_columnCount, 1);
}

void CAlignmentStore::AddSymbol(int symbol) {
    if (m_rows.empty()) return;
    SRow& row = m_rows.back();
    const size_t at = static_cast<size_t>(row.length);
    EnsureCells(row, row.length + 1);
    row.cells[at] = symbol;
    // Cells are numbered on from the start position; a conformity check rewrites them for its row.
    row.residueIndices[at] = m_startPositionIndex + row.length;
    ++row.length;
    m_columnCount = std::max(m_columnCount, row.length);
}

void CAlignmentStore::AddCharacter(char character, int kind) {
    AddSymbol((kind & KIND_MASK) | static_cast<unsigned char>(character));
}

void CAlignmentStore::SetSymbol(int column, int row, int symbol) {
    if (column < 0) return;
    SRow* target = EnsureRow(row);
    if (!target) return;
    EnsureCells(*target, column + 1);
    target->cells[static_cast<size_t>(column)] = symbol;
    target->residueIndices[static_cast<size_t>(column)] = 0;
    target->length = std::max(target->length, column + 1);
    m_columnCount = std::max(m_columnCount, column + 1);
}

// Writes words over the cells [column, column + count) of row: the cells it already has are
// overwritten and the rest appended, so new cells are written once rather than gap-filled first.
void CAlignmentStore::PutCells(SRow& row, int column, const int* words, int count, int firstIndex, int indexStep) {
    EnsureCells(row, column);
    const size_t at = static_cast<size_t>(column);
    const size_t overlap = std::min(row.cells.size() - at, static_cast<size_t>(count));
    std::copy(words, words + overlap, row.cells.begin() + column);
    row.cells.insert(row.cells.end(), words + overlap, words + count);
    const size_t end = at + static_cast<size_t>(count);
    row.residueIndices.resize(row.cells.size());
    for (size_t i = at; i < end; ++i)
        row.residueIndices[i] = firstIndex + indexStep * static_cast<int>(i - at);
    row.length = std::max(row.length, column + count);
    m_columnCount = std::max(m_columnCount, row.length);
}

void CAlignmentStore::SetSymbols(int column, int row, const int* words, int count) {
    if (!words) return;
    if (column < 0) {
        // Cells left of the grid are dropped, as SetSymbol drops them.
        words -= column;
        count += column;
        column = 0;
    }
    if (count <= 0) return;
    SRow* target = EnsureRow(row);
    if (target) PutCells(*target, column, words, count, 0, 0);
}

void CAlignmentStore::AddSymbols(const int* words, int count) {
    if (m_rows.empty() || count <= 0 || !words) return;
    SRow& row = m_rows.back();
    // Cells are numbered on from the start position, as AddSymbol numbers them.
    PutCells(row, row.length, words, count, m_startPositionIndex + row.length, 1);
}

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

void CAlignmentStore::Clear() {
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_pChain = nullptr;
    m_columnCount = 0;
    m_gapStartColumn = m_gapStartRow = -1;
    m_gapEndColumn = m_gapEndRow = -1;
    m_displacementColumn = m_displacementRow = -1;
    m_displacementDistance = 0;
    m_selectedCount = 0;
}

void CAlignmentStore::AssignFrom(const CAlignmentStore* other) {
    // A store assigned from itself keeps its contents.
    if (!other || other == this) return;
    Clear();
    m_pChain = other->m_pChain;
    m_columnCount = other->m_columnCount;
    m_rows = other->m_rows;
    MaterializeRows();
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
    m_hasStatistics = other->m_hasStatistics;
    m_statOffsets = other->m_statOffsets;
    m_statChars = other->m_statChars;
    m_statFreqs = other->m_statFreqs;
    m_consensus = other->m_consensus;
}

bool CAlignmentStore::GetGapInsertionMode() const {
    return m_pSettings && m_pSettings->GetBeginGapInsertion();
}

void CAlignmentStore::Update() {
    ComputeStatistics();
    UpdateColorSchemes();
}

void CAlignmentStore::UpdateColorSchemes() {
    if (m_pPrimaryScheme) m_pPrimaryScheme->Update();
}

void CAlignmentStore::AddSecondaryColorScheme(CAbstractSecondaryColorScheme* scheme) {
    if (std::find(m_secondarySchemes.begin(), m_secondarySchemes.end(), scheme) == m_secondarySchemes.end())
        m_secondarySchemes.push_back(scheme);
}

int CAlignmentStore::RemoveSecondaryColorScheme(CAbstractSecondaryColorScheme* scheme) {
    auto it = std::find(m_secondarySchemes.begin(), m_secondarySchemes.end(), scheme);
    if (it == m_secondarySchemes.end()) return 0;
    m_secondarySchemes.erase(it);
    return 1;
}

int CAlignmentStore::RemoveAllSecondaryColorSchemes() {
    m_secondarySchemes.clear();
    return 1;
}

CAbstractSecondaryColorScheme* CAlignmentStore::GetSecondaryColorScheme(int index) const {
    if (index < 0 || index >= GetSecondaryColorSchemesCount()) return nullptr;
    return m_secondarySchemes[static_cast<size_t>(index)];
}
