// Built-in colour tables of the colour manager: element and residue colours as 8-bit RGB, and the
// two-sided residue scale from which the hydrophobicity and pKa colours are derived.
#pragma once

class CDefaultColors {
public:
    static const int ELEMENT_COLORS = 104;
    static const int RESIDUE_COLORS = 35;

    // By element-table index (the last entry is the unknown element "?").
    static const unsigned char m_elementRGB[ELEMENT_COLORS][3];
    // By residue-table index.
    static const unsigned char m_residueRGB[RESIDUE_COLORS][3];

    // Writes the table entry as floats from 0 to 1 (each byte / 255).
    static void ToFloat(const unsigned char* bytes, float* rgb);

    // Colour of a residue value v on the residue-table scale [min, max]: with t = (v - min) / width,
    // blue-to-white (t, t, 1) below the split, white at it, (1, t, t) above. The split is half the
    // width of the range, (max - min) / 2, as the tables were always coloured. zeroIsWhite: a value
    // of exactly 0 means "no value" and is white (the pKa table). An empty range gives white.
    static void ResidueScaleColor(float v, float min, float max, bool zeroIsWhite, float* rgb);
};
