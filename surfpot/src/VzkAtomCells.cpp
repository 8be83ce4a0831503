// Building the atom cells: the box, each atom's cell, and the atoms stored cell by cell.
#include "VzkAtomCells.h"

bool CVzkAtomCells::Build(const CVzkMolecule& mol, const std::vector<std::array<float, 3>>& sdot, int nSdot,
                          long long maxCells)
{
    const int natom = mol.natom;
    std::vector<std::array<float, 3>> at(natom + 1);
    for (int i = 1; i <= natom; ++i)
        for (int k = 0; k < 3; ++k)
            at[i][k] = static_cast<float>(mol.xyz[i][k]);
    float lo[3] = {1.0e11f, 1.0e11f, 1.0e11f}, hi[3] = {-1.0e11f, -1.0e11f, -1.0e11f};
    auto widen = [&](const std::array<float, 3>& p) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    };
    for (int i = 1; i <= natom; ++i)
        widen(at[i]);
    for (int d = 1; d <= nSdot; ++d)
        widen(sdot[d]);
    for (int k = 0; k < 3; ++k) {
        m_lo[k] = lo[k];
        m_n[k] = static_cast<long long>((hi[k] - lo[k]) / EDGE + 1.0f);
        m_max[k] = 1;
    }
    std::vector<long long> cellOfAtom(natom + 1, 0);
    for (int i = 1; i <= natom; ++i) {
        long long c[3];
        CellOf(at[i], c);
        for (int k = 0; k < 3; ++k)
            m_max[k] = std::max(m_max[k], c[k]);
        cellOfAtom[i] = (c[2] - 1) * m_n[0] * m_n[1] + (c[1] - 1) * m_n[0] + c[0];
    }
    m_nCells = (m_max[2] - 1) * m_n[0] * m_n[1] + (m_max[1] - 1) * m_n[0] + m_max[0];
    if (m_nCells > maxCells)
        return false;
    // slots in cell order; within a cell the highest atom number first (the order of a chain built by
    // putting each atom at the head of its cell)
    m_start.assign(static_cast<size_t>(m_nCells) + 2, 0);
    for (int i = 1; i <= natom; ++i)
        ++m_start[cellOfAtom[i] + 1];
    for (size_t c = 1; c < m_start.size(); ++c)
        m_start[c] += m_start[c - 1];
    std::vector<int> fill(m_start.begin(), m_start.end() - 1);
    m_atom.assign(natom, 0);
    m_x.assign(natom, 0.0f);
    m_y.assign(natom, 0.0f);
    m_z.assign(natom, 0.0f);
    for (int i = natom; i >= 1; --i) {
        const int slot = fill[cellOfAtom[i]]++;
        m_atom[slot] = i;
        m_x[slot] = at[i][0] - lo[0];
        m_y[slot] = at[i][1] - lo[1];
        m_z[slot] = at[i][2] - lo[2];
    }
    return true;
}
