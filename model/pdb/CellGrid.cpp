// Cell lists for finding every pair of points closer than a cut-off.
#include "model/pdb/CellGrid.h"

#include <algorithm>

const int CCellGrid::FORWARD[13][3] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {1, 1, 0},  {1, 0, 1},
                                       {0, 1, 1},  {1, -1, 0}, {-1, 0, 1}, {0, -1, 1}, {1, 1, 1},
                                       {-1, 1, 1}, {1, -1, 1}, {-1, -1, 1}};

namespace {

// The smallest cell edge used: a zero, negative or NaN cut-off still gives a usable grid.
const float MIN_CELL = 1e-3f;

// Cell coordinate of a point's offset from the grid's corner, kept inside 0 .. n - 1.
int CellIndex(float offset, float cell, int n) {
    float v = offset / cell;
    if (!(v >= 0.0f)) return 0;  // negative or NaN
    if (v >= static_cast<float>(n)) return n - 1;
    return static_cast<int>(v);
}

}  // namespace

void CCellGrid::Build(const float* xyz, int count, float cutoff, int maxCells) {
    if (count < 0) count = 0;
    m_cutoff2 = cutoff * cutoff;
    if (!(cutoff >= 0.0f)) m_cutoff2 = -1.0f;  // a negative or NaN cut-off pairs nothing
    if (maxCells < 1) maxCells = 1;

    // Box of the finite coordinates.
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const float* p = xyz + 3 * i;
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
        for (int k = 0; k < 3; ++k) {
            if (!any || p[k] < lo[k]) lo[k] = p[k];
            if (!any || p[k] > hi[k]) hi[k] = p[k];
        }
        any = true;
    }

    // Grow the cell until the grid fits; counted in double so that a tiny cell cannot overflow.
    float cell = cutoff > MIN_CELL ? cutoff : MIN_CELL;
    double n[3];
    for (;;) {
        for (int k = 0; k < 3; ++k) n[k] = std::floor(static_cast<double>(hi[k] - lo[k]) / cell) + 1.0;
        if (n[0] * n[1] * n[2] <= static_cast<double>(maxCells)) break;
        cell *= 1.2f;
    }
    m_cell = cell;
    m_nx = static_cast<int>(n[0]);
    m_ny = static_cast<int>(n[1]);
    m_nz = static_cast<int>(n[2]);
    int cells = m_nx * m_ny * m_nz;

    // Counting sort of the point indices by cell: index order is kept inside each cell.
    m_cellStart.assign(static_cast<size_t>(cells) + 1, 0);
    m_cellOf.resize(static_cast<size_t>(count));
    m_order.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float* p = xyz + 3 * i;
        int c = (CellIndex(p[2] - lo[2], cell, m_nz) * m_ny + CellIndex(p[1] - lo[1], cell, m_ny)) * m_nx +
                CellIndex(p[0] - lo[0], cell, m_nx);
        m_cellOf[i] = c;
        ++m_cellStart[c + 1];
    }
    m_maxInCell = 0;
    for (int c = 0; c < cells; ++c) {
        if (m_cellStart[c + 1] > m_maxInCell) m_maxInCell = m_cellStart[c + 1];
        m_cellStart[c + 1] += m_cellStart[c];
    }
    m_next.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    m_sorted.resize(3 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int slot = m_next[m_cellOf[i]]++;
        m_order[slot] = i;
        for (int k = 0; k < 3; ++k) m_sorted[3 * static_cast<size_t>(slot) + k] = xyz[3 * i + k];
    }
}
