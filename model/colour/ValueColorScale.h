// Two-sided colour scale for surface potentials and per-atom values: blue at the lower border,
// white at 0, red at the upper border.
#pragma once

class CValueColorScale {
public:
    // Borders used until the first SetBorders: a unit scale around 0, which suits partial charges
    // (in e) and hydrophobicities alike.
    static constexpr float DEFAULT_LOWEST = -1.0f;
    static constexpr float DEFAULT_HIGHEST = 1.0f;

    void SetBorders(float lowest, float highest) { m_lowest = lowest; m_highest = highest; }
    float GetLowest() const { return m_lowest; }
    float GetHighest() const { return m_highest; }

    // Colour of v: white at 0; (1, t, t) with t = (H - v) / H above 0; (t, t, 1) with
    // t = (L - v) / L below 0. A value beyond a border takes the colour of that border, a border
    // on the wrong side of 0 (or at 0) makes every value on its side the full end colour, and a
    // value that is not a number is white: no input divides by zero or leaves the 0..1 range.
    void GetColor(float v, float* rgb) const;

private:
    float m_lowest = DEFAULT_LOWEST;
    float m_highest = DEFAULT_HIGHEST;
};
