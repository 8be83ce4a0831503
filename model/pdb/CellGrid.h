// Cell lists for finding every pair of points closer than a cut-off: a uniform grid of cubic
// cells, each point compared only with points of its own cell and of the 13 forward neighbours.
// Storage is linear in the number of points (a counting sort of point indices by cell).
#pragma once

#include <cmath>
#include <vector>

class CCellGrid {
public:
    // Sorts count points (x, y, z at xyz[3 i]) into cells. The cell edge starts at cutoff and grows
    // by factors of 1.2 until the grid has no more than maxCells cells; pairs farther apart than
    // cutoff are never reported. Non-finite coordinates fall into an edge cell and pair with nothing.
    // Storage is kept for the next Build.
    void Build(const float* xyz, int count, float cutoff, int maxCells);

    // Calls visit(i, j, d2) for every pair i, j with squared distance d2 <= cutoff squared: cells in
    // index order (z outermost), for each cell itself then its forward neighbours, the points of
    // each cell in index order, each pair once (i before j inside one cell). With maxContacts > 0 a
    // point takes part in at most that many such pairs: points piled on one place (a broken file)
    // then cost linear work instead of every pair of the pile.
    template <class Visit>
    void ForEachPair(Visit&& visit, int maxContacts = 0) const;

    float GetCellSize() const { return m_cell; }
    int GetCellCount() const { return m_nx * m_ny * m_nz; }
    int GetCellsX() const { return m_nx; }
    int GetCellsY() const { return m_ny; }
    int GetCellsZ() const { return m_nz; }

    // The 13 forward neighbour offsets: one of each pair of opposite directions.
    static const int FORWARD[13][3];

private:
    // Calls pair(s, t) for the cell-order positions of every candidate pair (same or forward
    // neighbour cell), in the order ForEachPair promises; skip(s) leaves s out, and pair returning
    // true ends the candidates of s.
    template <class Skip, class Pair>
    void ForEachCandidate(Skip&& skip, Pair&& pair) const;

    float m_cutoff2 = 0.0f;
    float m_cell = 1.0f;
    int m_nx = 1, m_ny = 1, m_nz = 1;
    std::vector<int> m_cellStart;  // cells + 1 entries: where each cell's points begin in m_order
    std::vector<int> m_order;      // point indices ordered by cell, in index order inside a cell
    std::vector<int> m_cellOf;     // each point's cell
    std::vector<float> m_sorted;   // coordinates in m_order's order, for local memory access
    std::vector<int> m_next;       // fill positions while sorting
    int m_maxInCell = 0;           // points in the fullest cell
};

template <class Visit>
void CCellGrid::ForEachPair(Visit&& visit, int maxContacts) const {
    // s and t are positions in the cell order; the points' own indices go to visit.
    const float* p = m_sorted.data();
    auto distance2 = [p](int s, int t) {
        float dx = p[3 * s] - p[3 * t], dy = p[3 * s + 1] - p[3 * t + 1], dz = p[3 * s + 2] - p[3 * t + 2];
        return dx * dx + dy * dy + dz * dz;
    };
    // Only a grid with a cell fuller than the bound can hold a pile; any other takes the plain loops.
    if (maxContacts <= 0 || m_maxInCell <= maxContacts) {
        ForEachCandidate([](int) { return false; },
                         [&](int s, int t) {
                             float d2 = distance2(s, t);
                             if (d2 <= m_cutoff2) visit(m_order[s], m_order[t], d2);  // false for NaN as well
                             return false;
                         });
        return;
    }
    std::vector<int> contacts(m_order.size());
    auto full = [&](int s) { return contacts[s] >= maxContacts; };
    // Visits s and t when they are close; true when s has then reached its bound.
    ForEachCandidate(full, [&](int s, int t) {
        float d2 = distance2(s, t);
        if (!(d2 <= m_cutoff2) || full(t)) return false;
        ++contacts[t];
        visit(m_order[s], m_order[t], d2);
        return ++contacts[s] >= maxContacts;
    });
}

template <class Skip, class Pair>
void CCellGrid::ForEachCandidate(Skip&& skip, Pair&& pair) const {
    for (int iz = 0; iz < m_nz; ++iz)
        for (int iy = 0; iy < m_ny; ++iy)
            for (int ix = 0; ix < m_nx; ++ix) {
                int cell = (iz * m_ny + iy) * m_nx + ix;
                int begin = m_cellStart[cell], end = m_cellStart[cell + 1];
                if (begin == end) continue;
                for (int s = begin; s < end; ++s)
                    if (!skip(s))
                        for (int t = s + 1; t < end; ++t)
                            if (pair(s, t)) break;
                for (const int* d : FORWARD) {
                    int jx = ix + d[0], jy = iy + d[1], jz = iz + d[2];
                    if (jx < 0 || jy < 0 || jx >= m_nx || jy >= m_ny || jz >= m_nz) continue;
                    int other = (jz * m_ny + jy) * m_nx + jx;
                    int obegin = m_cellStart[other], oend = m_cellStart[other + 1];
                    for (int s = begin; s < end; ++s)
                        if (!skip(s))
                            for (int t = obegin; t < oend; ++t)
                                if (pair(s, t)) break;
                }
            }
}
