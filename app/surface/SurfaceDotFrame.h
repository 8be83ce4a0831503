// A translation that brings a molecule's surface dots into the fixed columns of the dot file. A
// coordinate there has seven characters with three decimals (-99.999 to 999.999); real entries reach
// past that (large assemblies below -100 Å), and a longer number would shift the columns the
// potential program reads. Potentials depend only on distances, so the dots and the structure are
// moved together by whole ångströms for the run, and the values read back need no moving at all.
#pragma once

#include <string>

class CSurfaceDotFrame {
public:
    // What the dot file's seven-character columns hold, and what the structure file's eight-character
    // columns hold.
    static constexpr float DOT_MIN = -99.999f, DOT_MAX = 999.999f;
    static constexpr float ATOM_MIN = -999.999f, ATOM_MAX = 9999.999f;

    // Finds the shift for dots (x, y, z per dot): none when every dot fits; otherwise whole
    // ångströms per axis that centre the dots in the columns. False when the dots span more than the
    // columns hold on some axis (nothing can bring them in).
    bool Fit(const float* dots, int count);
    bool IsShifted() const { return m_Shift[0] != 0.0f || m_Shift[1] != 0.0f || m_Shift[2] != 0.0f; }
    const float* GetShift() const { return m_Shift; }

    // Whether a shifted atom coordinate still fits the structure file's columns.
    bool AtomFits(float x, float y, float z) const;
    // One structure-file line with the shift applied to its coordinates (ATOM and HETATM records;
    // other lines as they are). False when the record's coordinates do not fit once shifted.
    bool ShiftRecord(const std::string& line, std::string& out) const;

private:
    float m_Shift[3] = {0.0f, 0.0f, 0.0f};
};
