// Primary colour schemes colour each cell of an alignment from its symbol, row and column; most do it
// through a table of twenty colours, one per amino acid. Holds the registry of the family.
#pragma once

#include <memory>
#include <vector>

#include "model/schemes/AbstractColorScheme.h"
#include "model/schemes/ColorSchemeRegistry.h"

class CAbstractPrimaryColorScheme : public CAbstractColorScheme {
public:
    static constexpr ColorWord DEFAULT_COLOR = 0x00FFFFFF;

    // Recomputes the colour table and applies the scheme.
    void Update() override;
    // The colour of the cell (column, row) of store holding symbol (its low byte counts). The base
    // rule: the default colour without a store or below the frequency threshold, else the table
    // entry of an amino acid, else (B, Z, X, gaps, lower case, anything else) the default colour.
    virtual ColorWord GetColor(const CAlignmentStore* store, int symbol, int row, int column);
    // The colour of one value on the scheme's scale; the base gives the default colour.
    virtual ColorWord MakeColor(float value, float minimum, float maximum);
    void SetThreshold(float threshold) { m_threshold = threshold; }
    ColorWord GetDefaultColor() const { return m_defaultColor; }

    // ---- registry
    static void InitStatic();
    static void DestroyStatic();
    static CAbstractPrimaryColorScheme* GetColorScheme(const char* name);
    static void SetFirstColorScheme();
    static CAbstractPrimaryColorScheme* GetNextColorScheme();

    static CColorSchemeRegistry<CAbstractPrimaryColorScheme>* m_vColorSchemes;

protected:
    virtual void UpdateColors() {}
    virtual void ApplyToAlignment() {}
    bool CheckThreshold(const CAlignmentStore* store, char symbol, int column) const;
    void InitColors(const float* values, float minimum, float maximum);
    void InitColors(const ColorWord* colors);
    static void AddColorScheme(std::unique_ptr<CAbstractPrimaryColorScheme> scheme);
    // The colour of a scale value: t = 255 (value - minimum) / (maximum - minimum) in single
    // precision and u = 255 - t; each channel is t, u or 0, truncated and kept to its low 8 bits.
    enum EChannel { CHANNEL_T, CHANNEL_U, CHANNEL_ZERO };
    static ColorWord ScaleColor(float value, float minimum, float maximum, EChannel red, EChannel green, EChannel blue);

    ColorWord m_defaultColor = DEFAULT_COLOR;
    std::vector<ColorWord> m_colors;  // 20 entries once InitColors ran
    float m_threshold = 0.0f;

};
