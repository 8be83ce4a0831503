// Mouse work of the sequence editor on the alignment store: marking cells, selecting and sliding gap
// runs, opening and closing gaps at a split point of a row, and removing selected gaps or gapped columns.
#include "model/align/AlignmentStore.h"

#include <algorithm>

// Writes the mark state into bits 16-19 of the word and keeps its character and kind. It indexes
// cells directly, so the row must already be unpacked and full width; the callers ensure this
// through MaterializeRows. A state above 15 loses its high bits to MARK_MASK.
void CAlignmentStore::SetMark(int column, int row, int state) {
    int& word = m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    word = (word & ~MARK_MASK) | ((state << MARK_SHIFT) & MARK_MASK);
}

// A column outside the grid counts as gapped, and so does any column of a store with no rows; one
// non-gap word in any row makes it false.
bool CAlignmentStore::IsGapColumn(int column) const {
    if (column < 0 || column >= m_columnCount) return true;
    for (const SRow& row : m_rows)
        if (!IsGapWord(WordAt(row, column))) return false;
    return true;
}

// Scans from the right and returns -1 when every column is gapped.
int CAlignmentStore::LastNonGapColumn() const {
    for (int c = m_columnCount - 1; c >= 0; --c)
        if (!IsGapColumn(c)) return c;
    return -1;
}

// Start and end both sit at the pressed cell, so the first SetGapSelectionEnd unmarks only that
// cell before it marks the new range.
void CAlignmentStore::SetGapOperationStart(int column, int row) {
    m_gapStartColumn = m_gapEndColumn = column;
    m_gapStartRow = m_gapEndRow = row;
}

// Clears the previous range before marking the new one, so a shrinking drag unmarks the cells it
// leaves behind; only gap cells of the start row take part. Example: start 5, old end 9, new
// column 7: cells 5-9 go back to normal, then cells 5-7 get the gap-selection mark.
void CAlignmentStore::SetGapSelectionEnd(int column, int row) {
    if (!IsColAndRowValid(column, row) || row != m_gapStartRow) return;
    SelectUnitArea(std::min(m_gapStartColumn, m_gapEndColumn), row, std::max(m_gapStartColumn, m_gapEndColumn), row,
                   1, MARK_STATE_NORMAL, true);
    SelectUnitArea(std::min(m_gapStartColumn, column), row, std::max(m_gapStartColumn, column), row, 1,
                   MARK_STATE_GAP, true);
    m_gapEndColumn = column;
    m_gapEndRow = row;
}

void CAlignmentStore::SelectSubChainFromPointLastMousePoint() {
    if (!IsColAndRowValid(m_gapStartColumn, m_gapStartRow)) return;
    int first = 0, last = 0;
    // Marks the whole run of plain gap cells around the start cell; a facing gap has another kind
    // and ends the run.
    if (!FindColumnBounds(m_gapStartColumn, m_gapStartRow, first, last, KIND_MASK, KIND_GAP, false)) return;
    MaterializeRows();
    for (int c = first; c <= last; ++c) SetMark(c, m_gapStartRow, MARK_STATE_GAP);
}

bool CAlignmentStore::SelectUnitArea(int firstColumn, int firstRow, int lastColumn, int lastRow, int mode, int state,
                                     bool gapsOnly) {
    // Mode 1 starts a fresh selection count, mode 3 toggles each cell between selected and normal,
    // and any other mode writes the given state.
    if (mode == 1) m_selectedCount = 0;
    firstRow = std::max(firstRow, 0);
    firstColumn = std::max(firstColumn, 0);
    // The editor's store has two rows; rows from 2 on are never marked.
    lastRow = std::min(lastRow, 1);
    lastColumn = std::min(lastColumn, m_columnCount - 1);
    lastRow = std::min(lastRow, GetRowsNum() - 1);
    // An empty or off-grid rectangle returns true without unpacking any row; there is no path that
    // returns false.
    if (firstRow > lastRow || firstColumn > lastColumn) return true;
    MaterializeRows();
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const int word = m_rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)];
            // With gapsOnly true, only gap cells are touched; with it false, only non-gap cells
            // are.
            if (IsGapWord(word) != gapsOnly) continue;
            const int current = (word & MARK_MASK) >> MARK_SHIFT;
            if (mode == 3) {
                if (current == MARK_STATE_SELECTED) {
                    SetMark(c, r, MARK_STATE_NORMAL);
                    --m_selectedCount;
                } else {
                    SetMark(c, r, MARK_STATE_SELECTED);
                    ++m_selectedCount;
                }
            } else {
                // The count rises only when a cell newly becomes selected.
                if (state == MARK_STATE_SELECTED && current != MARK_STATE_SELECTED) ++m_selectedCount;
                SetMark(c, r, state);
            }
        }
    }
    return true;
}

bool CAlignmentStore::FindColumnBounds(int column, int row, int& first, int& last, int mask, int value,
                                       bool negate) const {
    auto qualifies = [&](int c) { return ((GetSymbol(c, row) & mask) == value) != negate; };
    // A cell qualifies when its masked word equals value, or, with negate, when it differs. On
    // false, first and last keep their old values.
    if (!IsColAndRowValid(column, row) || !qualifies(column)) return false;
    first = column;
    while (first > 0 && qualifies(first - 1)) --first;
    last = column;
    while (last + 1 < m_columnCount && qualifies(last + 1)) ++last;
    return true;
}

void CAlignmentStore::MoveSelectedSubChainToPosition(int column, int row) {
    if (column == m_gapStartColumn || row != m_gapStartRow || !IsColAndRowValid(column, row)) return;
    if (!IsColAndRowValid(m_gapStartColumn, row)) return;
    const int startWord = GetSymbol(m_gapStartColumn, row);
    // MARKED_GAP is kind gap plus mark state gap, so the press must be on a gap cell that belongs
    // to a gap selection.
    if ((startWord & MARK_KIND_MASK) != MARKED_GAP) return;
    int a = 0, b = 0;
    FindColumnBounds(m_gapStartColumn, row, a, b, MARK_KIND_MASK, MARKED_GAP, false);
    MaterializeRows();
    SRow& line = m_rows[static_cast<size_t>(row)];
    const int n = b - a + 1;
    const int L = m_columnCount;
    // The shift is clamped so the run stays inside the grid: with L 10 and a run at 7-8, a request
    // of +4 becomes +1.
    int d = column - m_gapStartColumn;
    if (d >= 0 && b + d >= L) d = L - 1 - b;
    if (d < 0 && a + d < 0) d = -a;
    // The run passes over at most d residues and stops at the first gap beyond it, so it can
    // travel less than asked. Example: run 3-4, d 3, residues at 5 and 6, a gap at 7: m is 2, the
    // residues move to 3-4 and the gaps to 5-6.
    if (d > 0) {
        int m = 0;
        while (m < d && b + 1 + m < L && !IsGapWord(line.cells[static_cast<size_t>(b + 1 + m)])) ++m;
        for (int i = 0; i < m; ++i) {
            line.cells[static_cast<size_t>(a + i)] = line.cells[static_cast<size_t>(b + 1 + i)];
            line.residueIndices[static_cast<size_t>(a + i)] = line.residueIndices[static_cast<size_t>(b + 1 + i)];
        }
        for (int i = 0; i < n; ++i) {
            // Every moved gap cell takes the pressed word, mark included, and residue index 0.
            line.cells[static_cast<size_t>(a + m + i)] = startWord;
            line.residueIndices[static_cast<size_t>(a + m + i)] = 0;
        }
    } else if (d < 0) {
        // Mirrors the right move: up to -d residues directly before the run pass to its right
        // side.
        int m = 0;
        while (m < -d && a - 1 - m >= 0 && !IsGapWord(line.cells[static_cast<size_t>(a - 1 - m)])) ++m;
        // The m residues before the run end at column b, in their order.
        for (int i = 0; i < m; ++i) {
            line.cells[static_cast<size_t>(b - i)] = line.cells[static_cast<size_t>(a - 1 - i)];
            line.residueIndices[static_cast<size_t>(b - i)] = line.residueIndices[static_cast<size_t>(a - 1 - i)];
        }
        for (int i = 0; i < n; ++i) {
            line.cells[static_cast<size_t>(a - m + i)] = startWord;
            line.residueIndices[static_cast<size_t>(a - m + i)] = 0;
        }
    }
    // The start column follows the requested column even when the run moved fewer cells.
    m_gapStartColumn = column;
    Update();
}

void CAlignmentStore::StartDisplacement(int column, int row) {
    // Inside the grid or at or past the row end.
    if (row < 0 || row >= GetRowsNum() || column < 0) return;
    m_displacementColumn = column;
    // The split point is where the following SetChainFragmentationPointEnd calls cut the row; it
    // may lie past the last column.
    m_splitPoint = column;
    m_displacementRow = row;
}

void CAlignmentStore::EndDisplacement(int column, int row) {
    if (row != m_displacementRow || row < 0 || row >= GetRowsNum() || column < 0) return;
    // Records how far the drag went and lets the next left drag close gaps again.
    m_displacementDistance = column - m_displacementColumn;
    m_leftMoveLock = false;
}

void CAlignmentStore::SetChainFragmentationPointEnd(int column, int row) {
    if (!IsColAndRowValid(column, row) || column == m_gapStartColumn || m_splitPoint < 0) return;
    // The drag distance is counted from the gap operation start column, not from the split point.
    const int d = column - m_gapStartColumn;
    const int L = m_columnCount;
    // A split point at or past the row end acts at the row end: nothing beyond it can move.
    int s = std::min(m_splitPoint, L);
    MaterializeRows();
    SRow& line = m_rows[static_cast<size_t>(row)];
    if (d < 0) {
        if (m_leftMoveLock) return;
        // A left drag closes up to -d gap cells just before the split point and pulls the rest of
        // the row left. Example: s 6, d -3, cells 5 and 4 gaps, cell 3 a residue: k is 2, column 6
        // lands on 4, and the split point becomes 4.
        int k = 0;
        while (k < -d && s - 1 - k >= 0 && IsGapWord(line.cells[static_cast<size_t>(s - 1 - k)])) ++k;
        // When there is no gap to close, the row stays as it is and later left drags return early.
        // The lock holds until EndDisplacement or a right drag clears it.
        if (k == 0) m_leftMoveLock = true;
        for (int c = s; c < L; ++c) {
            line.cells[static_cast<size_t>(c - k)] = line.cells[static_cast<size_t>(c)];
            line.residueIndices[static_cast<size_t>(c - k)] = line.residueIndices[static_cast<size_t>(c)];
        }
        for (int c = L - k; c < L; ++c) line.cells[static_cast<size_t>(c)] = GAP_SYMBOL;
        // The width shrinks only as far as the other rows still hold non-gap cells.
        const int newCount = std::max(L - k, LastNonGapColumn() + 1);
        for (int c = L - k; c < newCount; ++c) line.residueIndices[static_cast<size_t>(c)] = 0;
        m_columnCount = newCount;
        m_splitPoint = s - k;
    } else {
        // A right drag acts only once the pointer is past the split point.
        if (column <= s) return;
        int g = 0;
        // The row's trailing gaps (column 0 excepted) are used up first; only the remainder widens
        // the grid. Example: L 10, s 4, d 3, one trailing gap: e is 2, the row grows to 12 cells,
        // cells 4-8 move to 7-11, and cells 4-6 become gaps.
        for (int c = L - 1; c >= 1 && IsGapWord(line.cells[static_cast<size_t>(c)]); --c) ++g;
        const int e = g < d ? d - g : 0;
        const int dropped = std::min(d, g);
        std::vector<int> cells(static_cast<size_t>(L + e), GAP_SYMBOL);
        std::vector<int> residues(static_cast<size_t>(L + e), 0);
        std::copy(line.cells.begin(), line.cells.begin() + s, cells.begin());
        std::copy(line.residueIndices.begin(), line.residueIndices.begin() + s, residues.begin());
        // The moved part keeps its residue indices; only the inserted gaps get 0.
        std::copy(line.cells.begin() + s, line.cells.begin() + (L - dropped), cells.begin() + s + d);
        std::copy(line.residueIndices.begin() + s, line.residueIndices.begin() + (L - dropped),
                  residues.begin() + s + d);
        line.cells = std::move(cells);
        line.residueIndices = std::move(residues);
        if (e > 0) {
            // Every other row gets the e new gap columns at its start or at its end, as the gap
            // insertion mode says, so all rows keep one width.
            const bool atBegin = GetGapInsertionMode();
            for (int r = 0; r < GetRowsNum(); ++r) {
                if (r == row) continue;
                SRow& other = m_rows[static_cast<size_t>(r)];
                other.cells.resize(static_cast<size_t>(L));
                other.residueIndices.resize(static_cast<size_t>(L));
                const auto at = atBegin ? 0 : static_cast<std::ptrdiff_t>(L);
                other.cells.insert(other.cells.begin() + at, static_cast<size_t>(e), GAP_SYMBOL);
                other.residueIndices.insert(other.residueIndices.begin() + at, static_cast<size_t>(e), 0);
            }
        }
        m_columnCount = L + e;
        m_leftMoveLock = false;
        m_splitPoint = s + d;
    }
    // After either drag, every row counts as filled over the full width.
    for (SRow& each : m_rows) each.length = m_columnCount;
    Update();
}

void CAlignmentStore::RemoveSelectedGaps() {
    const int L = m_columnCount;
    MaterializeRows();
    int longest = 0;
    for (SRow& row : m_rows) {
        row.length = L;
        int kept = 0;
        for (int c = 0; c < L; ++c) {
            const int word = row.cells[static_cast<size_t>(c)];
            // A cell is dropped when its mark state is gap selection, whatever its kind; the cells
            // after it close up and the tail fills with gaps.
            if ((word & MARK_MASK) == (MARK_STATE_GAP << MARK_SHIFT)) continue;
            row.cells[static_cast<size_t>(kept)] = word;
            row.residueIndices[static_cast<size_t>(kept)] = row.residueIndices[static_cast<size_t>(c)];
            ++kept;
        }
        for (int c = kept; c < L; ++c) {
            row.cells[static_cast<size_t>(c)] = GAP_SYMBOL;
            row.residueIndices[static_cast<size_t>(c)] = 0;
        }
        row.length = kept;
        longest = std::max(longest, kept);
    }
    // The width becomes that of the longest remaining row, then sheds trailing all-gap columns,
    // but never drops below one column.
    m_columnCount = longest;
    while (m_columnCount > 1 && IsGapColumn(m_columnCount - 1)) --m_columnCount;
    Update();
}

void CAlignmentStore::RemoveGappedColumns() {
    MaterializeRows();
    std::vector<char> gapped(static_cast<size_t>(m_columnCount));
    // The gapped columns are all found before any row changes, so every row drops the same
    // columns.
    for (int c = 0; c < m_columnCount; ++c) gapped[static_cast<size_t>(c)] = IsGapColumn(c);
    for (SRow& row : m_rows) {
        int kept = 0, removedBelowLength = 0;
        for (int c = 0; c < m_columnCount; ++c) {
            if (gapped[static_cast<size_t>(c)]) {
                // A row's length falls only by the removed columns it had received.
                if (c < row.length) ++removedBelowLength;
                continue;
            }
            row.cells[static_cast<size_t>(kept)] = row.cells[static_cast<size_t>(c)];
            row.residueIndices[static_cast<size_t>(kept)] = row.residueIndices[static_cast<size_t>(c)];
            ++kept;
        }
        row.cells.resize(static_cast<size_t>(kept));
        row.residueIndices.resize(static_cast<size_t>(kept));
        row.length -= removedBelowLength;
    }
    // gapped holds 0 or 1 for each column, so counting the 1s gives the number of removed columns.
    m_columnCount -= static_cast<int>(std::count(gapped.begin(), gapped.end(), 1));
    RecalculateCAlignment();
    Update();
}
