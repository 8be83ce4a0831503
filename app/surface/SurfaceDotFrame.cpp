// Choosing the whole-ångström shift of a run and applying it to structure records.
#include "app/surface/SurfaceDotFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/pdb/PDBColumns.h"

bool CSurfaceDotFrame::Fit(const float* dots, int count) {
    // Starts from no shift, so an earlier fit never carries over.
    m_Shift[0] = m_Shift[1] = m_Shift[2] = 0.0f;
    if (!dots || count <= 0)
        return true;
    for (int k = 0; k < 3; ++k) {
        float lo = dots[k], hi = dots[k];
        for (int i = 1; i < count; ++i) {
            lo = std::min(lo, dots[3 * i + k]);
            hi = std::max(hi, dots[3 * i + k]);
        }
        // The span limit is 1097.998 Å. The 2 Å below the column range leaves room for rounding
        // the shift to whole ångströms, and the finiteness test rejects NaN and infinite dots.
        if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo > DOT_MAX - DOT_MIN - 2.0f)
            return false;
        if (lo >= DOT_MIN && hi <= DOT_MAX)
            continue;
        // Moves the dots' centre to the columns' centre, which is 450. Dots from -150 to -50 have
        // centre -100, so the shift is round(450 + 100) = 550, which puts the dots at 400 to 500.
        m_Shift[k] = std::round((DOT_MIN + DOT_MAX) / 2 - (lo + hi) / 2);
    }
    return true;
}

bool CSurfaceDotFrame::AtomFits(float x, float y, float z) const {
    const float v[3] = {x + m_Shift[0], y + m_Shift[1], z + m_Shift[2]};
    // The negated comparison also rejects NaN coordinates.
    for (float c : v)
        if (!(c >= ATOM_MIN && c <= ATOM_MAX))
            return false;
    return true;
}

bool CSurfaceDotFrame::ShiftRecord(const std::string& line, std::string& out) const {
    out = line;
    // The records are recognised by their first six columns only. Other lines, and every line when
    // there is no shift, are copied unchanged.
    const bool atom = line.compare(0, 6, "ATOM  ") == 0 || line.compare(0, 6, "HETATM") == 0;
    if (!atom || !IsShifted())
        return true;
    const char* text = line.c_str();
    float xyz[3];
    for (int k = 0; k < 3; ++k)
        xyz[k] = pdbcolumns::ReadFloat(text, line.size(), 30 + 8 * k, 8);
    if (!AtomFits(xyz[0], xyz[1], xyz[2]))
        return false;
    // The coordinates are read with three decimals and moved by whole ångströms, so printing them
    // with three decimals again is exact.
    char columns[3 * 8 + 1];
    std::snprintf(columns, sizeof columns, "%8.3f%8.3f%8.3f", xyz[0] + m_Shift[0], xyz[1] + m_Shift[1],
                  xyz[2] + m_Shift[2]);
    // A short record is padded to 54 characters, so the replace covers exactly the 24 coordinate
    // columns.
    if (out.size() < 54)
        out.resize(54, ' ');
    out.replace(30, 24, columns);
    return true;
}
