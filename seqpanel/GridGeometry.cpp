// Cell counts, scroll bar needs and ranges, and snapping of the sequence grid.
#include "seqpanel/GridGeometry.h"

#include <algorithm>
#include <cmath>

int CellIndex(int offset, int size) {
    if (size <= 0)
        return 0;
    return static_cast<int>(std::floor(static_cast<float>(offset) / static_cast<float>(size)));
}

int CGridGeometry::VisibleColumns(int width) const {
    if (m_cellWidth <= 0)
        return 0;
    return std::max(0, (width - m_labelWidth) / m_cellWidth);
}

int CGridGeometry::VisibleLines(int height) const {
    if (m_cellHeight <= 0)
        return 0;
    return std::max(0, height / m_cellHeight);
}

int CGridGeometry::MaxFirstColumn(bool verticalBar) const {
    return std::max(0, m_widestRow - VisibleColumns(m_clientWidth - (verticalBar ? m_barWidth : 0)));
}

int CGridGeometry::MaxLineOffset(bool horizontalBar) const {
    return std::max(0, m_totalLines - VisibleLines(m_clientHeight - (horizontalBar ? m_barHeight : 0)));
}

CGridGeometry::CBars CGridGeometry::ComputeBars() const {
    // A bar is needed when the content does not fit the whole area; once one bar takes its room the
    // other is checked again with what is left.
    bool horizontal = MaxFirstColumn(false) > 0;
    bool vertical = MaxLineOffset(horizontal) > 0;
    if (vertical && !horizontal)
        horizontal = MaxFirstColumn(true) > 0;
    CBars bars;
    bars.horizontalRange = MaxFirstColumn(vertical);
    bars.verticalRange = MaxLineOffset(horizontal);
    bars.horizontal = bars.horizontalRange > 0;
    bars.vertical = bars.verticalRange > 0;
    return bars;
}

int CGridGeometry::SnapX(int x) const {
    return CellIndex(x - m_labelWidth, m_cellWidth) * m_cellWidth + m_labelWidth;
}

int CGridGeometry::SnapY(int y) const { return CellIndex(y, m_cellHeight) * m_cellHeight; }
