// Layout arithmetic of the matrix diagram.
#include "dialogs/ProximityGridGeometry.h"

#include <algorithm>

// Example: a client of 200×150 with n = 10 gives an area of 188×138 at (9, 3), cell 13, matrix
// 130, and origin (38, 7), which centres the matrix in the area.
void CProximityGridGeometry::Compute(int clientWidth, int clientHeight, int n) {
    m_nNodes = std::max(0, n);
    m_nAreaLeft = MARGIN + GAP + BAR_WIDTH;
    m_nAreaTop = MARGIN;
    m_nAreaWidth = std::max(0, clientWidth - 2 * MARGIN - GAP - BAR_WIDTH);
    m_nAreaHeight = std::max(0, clientHeight - 2 * MARGIN - GAP - BAR_WIDTH);
    // With more nodes than pixels the cell stays at 1 and the matrix overflows the area;
    // VisibleColumns and VisibleRows then limit what is drawn and set the scroll range.
    m_nCellSize = m_nNodes > 0 ? std::max(1, std::min(m_nAreaWidth, m_nAreaHeight) / m_nNodes) : 0;
    const int matrix = MatrixSize();
    m_nOriginX = m_nAreaLeft + std::max(0, m_nAreaWidth / 2 - matrix / 2);
    m_nOriginY = m_nAreaTop + std::max(0, m_nAreaHeight / 2 - matrix / 2);
}

int CProximityGridGeometry::VisibleColumns() const {
    // The count is capped at the node count, so large cells never show empty columns.
    return m_nCellSize > 0 ? std::min(m_nNodes, m_nAreaWidth / m_nCellSize) : 0;
}

int CProximityGridGeometry::VisibleRows() const {
    return m_nCellSize > 0 ? std::min(m_nNodes, m_nAreaHeight / m_nCellSize) : 0;
}

int CProximityGridGeometry::HorizontalMaximum() const { return std::max(0, m_nNodes - VisibleColumns()); }

int CProximityGridGeometry::VerticalMaximum() const { return std::max(0, m_nNodes - VisibleRows()); }

bool CProximityGridGeometry::CellAt(int x, int y, int hScroll, int vScroll, int* column, int* row) const {
    if (m_nCellSize <= 0)
        return false;
    const int dx = x - m_nOriginX;
    const int dy = y - m_nOriginY;
    if (dx < 0 || dy < 0)
        return false;
    const int c = dx / m_nCellSize;
    // Screen row 0 is the top, which PairRow maps to the highest pair row: with n = 10 and vScroll
    // 0 it is j = 9.
    const int r = dy / m_nCellSize;
    if (c >= VisibleColumns() || r >= VisibleRows())
        return false;
    const int i = PairColumn(c, hScroll);
    const int j = PairRow(r, vScroll);
    if (i < 0 || i >= m_nNodes || j < 0 || j >= m_nNodes)
        return false;
    *column = i;
    *row = j;
    return true;
}

bool CProximityGridGeometry::CellOrigin(int column, int row, int hScroll, int vScroll, int* x, int* y) const {
    const int c = column - hScroll;
    // Inverts PairRow, so CellAt and CellOrigin agree on every shown cell.
    const int r = m_nNodes - 1 - row - vScroll;
    if (m_nCellSize <= 0 || c < 0 || r < 0 || c >= VisibleColumns() || r >= VisibleRows())
        return false;
    *x = m_nOriginX + c * m_nCellSize;
    *y = m_nOriginY + r * m_nCellSize;
    return true;
}
