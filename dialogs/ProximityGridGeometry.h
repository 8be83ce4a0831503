// Where the matrix diagram's cells, colour bars and scroll ranges lie in its window: the matrix area
// inside margins and bars, a square cell size, a centred origin, and the cell under a point.
// Row index j of the pair counts from the bottom; screen rows count from the top.
#pragma once

class CProximityGridGeometry {
public:
    static constexpr int MARGIN = 3;
    static constexpr int GAP = 3;
    static constexpr int BAR_WIDTH = 3;
    static constexpr int MARKER_SIZE = 5;

    // Lays the matrix of n nodes out in a client area of width x height pixels.
    void Compute(int clientWidth, int clientHeight, int n);

    // The matrix area: the client less the margin, and less gap and bar on the left and at the bottom.
    int AreaLeft() const { return m_nAreaLeft; }
    int AreaTop() const { return m_nAreaTop; }
    int AreaWidth() const { return m_nAreaWidth; }
    int AreaHeight() const { return m_nAreaHeight; }
    int NodeCount() const { return m_nNodes; }
    // Pixels per cell (at least 1 once there are nodes; 0 before).
    int CellSize() const { return m_nCellSize; }
    int MatrixSize() const { return m_nCellSize * m_nNodes; }
    int OriginX() const { return m_nOriginX; }
    int OriginY() const { return m_nOriginY; }

    // Columns and rows the area shows (never more than there are nodes).
    int VisibleColumns() const;
    int VisibleRows() const;
    // A scroll bar is needed when the area cannot show every node; its range is 0 .. the returned
    // maximum (0 without a bar).
    bool NeedsHorizontalBar() const { return VisibleColumns() < m_nNodes; }
    bool NeedsVerticalBar() const { return VisibleRows() < m_nNodes; }
    int HorizontalMaximum() const;
    int VerticalMaximum() const;

    // The pair (i, j) shown in screen column c and screen row r for the scroll positions.
    int PairColumn(int c, int hScroll) const { return c + hScroll; }
    int PairRow(int r, int vScroll) const { return m_nNodes - 1 - (r + vScroll); }
    // The pair under a client point; false outside the shown matrix.
    bool CellAt(int x, int y, int hScroll, int vScroll, int* column, int* row) const;
    // The screen rectangle (left, top) of a pair's cell, or false when it is not shown.
    bool CellOrigin(int column, int row, int hScroll, int vScroll, int* x, int* y) const;

private:
    int m_nAreaLeft = 0, m_nAreaTop = 0, m_nAreaWidth = 0, m_nAreaHeight = 0;
    int m_nNodes = 0;
    int m_nCellSize = 0;
    int m_nOriginX = 0, m_nOriginY = 0;
};
