// Primary schemes that colour a residue by its value on a numeric residue scale: strand, turn and
// helix propensities, buried index and Kyte-Doolittle hydropathy.
#pragma once

#include "model/schemes/AbstractPrimaryColorScheme.h"

// Fills its table from the strand propensity scale over the fixed range 0.64 to 1.49, and maps
// each value through ScaleColor.
class CStrandColorScheme : public CAbstractPrimaryColorScheme {
public:
    static const char* const m_name;
    CStrandColorScheme();
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName(m_name, nullptr, buffer, size); }
    ColorWord MakeColor(float value, float minimum, float maximum) override;

protected:
    // Refills the table from the strand scale. The constructor calls it directly.
    void UpdateColors() override;
};

class CBuriedColorScheme : public CAbstractPrimaryColorScheme {
public:
    static const char* const m_name;
    CBuriedColorScheme();
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName(m_name, nullptr, buffer, size); }
    ColorWord MakeColor(float value, float minimum, float maximum) override;

protected:
    // One buried index per residue, in the order A R N D C Q E G H I L K M F P S T W Y V.
    static const float BURIED_INDEX[20];
    // These are static and writable because each constructor recomputes them from BURIED_INDEX.
    // Every instance shares them, and they stay 0 until the first construction.
    static float BURIED_INDEX_MIN, BURIED_INDEX_MAX;
};

// Like Strand, Turn and Helix take their tables and fixed ranges from CResidueProperties, but
// neither overrides UpdateColors.
class CTurnColorScheme : public CAbstractPrimaryColorScheme {
public:
    static const char* const m_name;
    CTurnColorScheme();
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName(m_name, nullptr, buffer, size); }
    ColorWord MakeColor(float value, float minimum, float maximum) override;
};

class CHelixColorScheme : public CAbstractPrimaryColorScheme {
public:
    static const char* const m_name;
    CHelixColorScheme();
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName(m_name, nullptr, buffer, size); }
    ColorWord MakeColor(float value, float minimum, float maximum) override;
};

class CHydrophobicityColorScheme : public CAbstractPrimaryColorScheme {
public:
    static const char* const m_name;
    CHydrophobicityColorScheme();
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName(m_name, nullptr, buffer, size); }
    ColorWord MakeColor(float value, float minimum, float maximum) override;

protected:
    // Hydropathy values in the same alphabet order. Every entry lies within the fixed bounds
    // below.
    static const float HYDROPHOBICITY[20];
    static const float HYDROPHOBICITY_MIN, HYDROPHOBICITY_MAX;
};
