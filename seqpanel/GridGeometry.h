// Geometry of the sequence grid without a window: how many cells fit, which scroll bars are needed,
// how far each may scroll, and where a point snaps to the cell grid. A cell size of 0 (nothing
// measured yet) makes every count 0 instead of dividing by it.
#pragma once

// The cell holding a pixel offset, for cells of the given size: floored division in single
// precision, and 0 for a size of 0 (nothing measured yet) instead of a division by zero.
int CellIndex(int offset, int size);

class CGridGeometry {
public:
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_labelWidth = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_barWidth = 0;   // width of the vertical scroll bar
    int m_barHeight = 0;  // height of the horizontal scroll bar
    int m_widestRow = 0;  // columns of the widest row
    int m_totalLines = 0; // caption and symbol lines of the painted rows

    // Whole cells in a width (less the label column) or a height.
    int VisibleColumns(int width) const;
    int VisibleLines(int height) const;

    struct CBars {
        bool horizontal = false;
        bool vertical = false;
        int horizontalRange = 0;  // the largest first column
        int verticalRange = 0;    // the largest number of lines scrolled out at the top
    };
    // Which bars show and their ranges: a bar shows only when the content is larger than the area,
    // the other bar's room taken into account. Ranges are never negative.
    CBars ComputeBars() const;

    // The largest first column and line offset, given which bars show.
    int MaxFirstColumn(bool verticalBar) const;
    int MaxLineOffset(bool horizontalBar) const;

    // The top-left corner of the cell under a client point.
    int SnapX(int x) const;
    int SnapY(int y) const;
};
