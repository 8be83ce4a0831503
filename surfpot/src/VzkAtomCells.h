// Cells of 2.5 A over the atoms and surface dots, for finding the atoms within a cut-off of a dot.
// Atoms are stored cell by cell in the order a walk over the cells meets them, so that the walk
// reads whole rows of cells as one run of storage.
#pragma once

#include "VzkState.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

class CVzkAtomCells {
public:
    static constexpr float EDGE = 2.5f;

    // The box holds every atom and every dot (1..nSdot); the table runs up to the last cell that
    // holds an atom. False, with nothing stored, when that table would pass maxCells (CellCount
    // then tells how many it needed).
    bool Build(const CVzkMolecule& mol, const std::vector<std::array<float, 3>>& sdot, int nSdot, long long maxCells);
    long long CellCount() const { return m_nCells; }

    // Walks the cells that may hold an atom closer than sqrt(rc2) to point p, z layers outermost,
    // then y, then x, and in each cell the higher atom numbers first. Calls visit(slot, d2) for every
    // atom closer than that, with its squared distance; the slot numbers grow along the walk, so
    // that sorting by (d2, slot) orders equal distances as the walk met them. gaps is the caller's
    // scratch (one per thread).
    template <class Visit>
    void ForEachNear(const std::array<float, 3>& p, float rc2, float rcut, std::vector<float>& gaps, Visit visit) const;

    // The atom number stored at a slot.
    int AtomAt(uint32_t slot) const { return m_atom[slot]; }

private:
    void CellOf(const std::array<float, 3>& p, long long c[3]) const
    {
        for (int k = 0; k < 3; ++k) {
            c[k] = static_cast<long long>((p[k] - m_lo[k]) / EDGE + 1.0f);
            if (c[k] < 1)
                c[k] = 1;
        }
    }

    float m_lo[3] = {0, 0, 0};
    long long m_n[3] = {1, 1, 1};
    long long m_max[3] = {1, 1, 1};
    long long m_nCells = 0;
    std::vector<int> m_start;                // first slot of each cell (1-based cells), one past the last
    std::vector<int> m_atom;                 // atom number per slot
    std::vector<float> m_x, m_y, m_z;        // atom position relative to the box minimum, per slot
};

template <class Visit>
void CVzkAtomCells::ForEachNear(const std::array<float, 3>& p, float rc2, float rcut, std::vector<float>& gaps,
                                Visit visit) const
{
    const long long reach = static_cast<long long>(rcut / EDGE) + 1;
    long long c[3];
    CellOf(p, c);
    long long from[3], to[3];
    for (int k = 0; k < 3; ++k) {
        from[k] = std::max(1LL, c[k] - reach);
        to[k] = std::min(c[k] + reach, m_max[k]);
    }
    const float dr[3] = {p[0] - m_lo[0], p[1] - m_lo[1], p[2] - m_lo[2]};
    // squared gap between the point and each cell layer; cells wholly beyond the cut-off hold no pair
    const size_t width = static_cast<size_t>(2 * reach + 1);
    if (gaps.size() < 3 * width)
        gaps.resize(3 * width);
    float* gap2[3] = {gaps.data(), gaps.data() + width, gaps.data() + 2 * width};
    for (int k = 0; k < 3; ++k)
        for (long long ic = from[k]; ic <= to[k]; ++ic) {
            const float cellLo = static_cast<float>(ic - 1) * EDGE, cellHi = static_cast<float>(ic) * EDGE;
            const float g = dr[k] < cellLo ? cellLo - dr[k] : dr[k] > cellHi ? dr[k] - cellHi : 0.0f;
            gap2[k][ic - from[k]] = g * g;
        }
    const float* gx = gap2[0];
    const long long nx = to[0] - from[0];
    for (long long iz = from[2]; iz <= to[2]; ++iz) {
        const float gz = gap2[2][iz - from[2]];
        if (gz >= rc2)
            continue;
        for (long long iy = from[1]; iy <= to[1]; ++iy) {
            const float gyz = gz + gap2[1][iy - from[1]];
            if (gyz >= rc2)
                continue;
            // the gaps along x fall to the point's cell and rise after it: the cells within reach are one run
            long long x0 = 0, x1 = nx;
            while (x0 <= x1 && gyz + gx[x0] >= rc2)
                ++x0;
            while (x1 >= x0 && gyz + gx[x1] >= rc2)
                --x1;
            if (x0 > x1)
                continue;
            const long long row = (iz - 1) * m_n[0] * m_n[1] + (iy - 1) * m_n[0] + from[0];
            const int s0 = m_start[row + x0], s1 = m_start[row + x1 + 1];
            for (int s = s0; s < s1; ++s) {
                const float dx = dr[0] - m_x[s], dy = dr[1] - m_y[s], dz = dr[2] - m_z[s];
                const float d2 = dx * dx + dy * dy + dz * dz;
                if (d2 < rc2)
                    visit(static_cast<uint32_t>(s), d2);
            }
        }
    }
}
