// Propensity distance of a column: s = 255 / range x |scale[row 0] - scale[row 1]|, red 255 - s, blue s.
#include "model/schemes/PropensitySecondaryColorScheme.h"

#include <cmath>

#include "model/align/AlignmentStore.h"

// The scale is borrowed, not copied. A null scale makes every column white.
CPropensitySecondaryColorScheme::CPropensitySecondaryColorScheme(const char* scaleName, const float* scale,
                                                                 float minimum, float maximum)
    : m_pScale(scale), m_scaleName(scaleName ? scaleName : ""), m_minimum(minimum), m_maximum(maximum) {}

int CPropensitySecondaryColorScheme::GetSchemeName(char* buffer, int size) {
    return CopySchemeName(m_scaleName.c_str(), " propensity", buffer, size);
}

// Only rows 0 and 1 count, and a column where either character has no index from 0 to 19 stays
// white. The low byte is red and bits 16 to 23 are blue. Example with the helix bounds 0.52 and
// 1.47: the range is 0.95, so a distance of 0.5 gives s of about 134.2, red int(120.8) = 120 and
// blue 134. Equal scale values give pure red.
ColorWord CPropensitySecondaryColorScheme::GetColor(const CAlignmentStore* store, int column) {
    if (!store || store->GetRowsNum() < 2 || !m_pScale) return m_defaultColor;
    const int i0 = GetAAIndex(store->GetCharacter(column, 0));
    const int i1 = GetAAIndex(store->GetCharacter(column, 1));
    if (i0 < 0 || i1 < 0 || i0 >= 20 || i1 >= 20) return m_defaultColor;
    const float d = std::fabs(m_pScale[i0] - m_pScale[i1]);
    const float s = 255.0f / (m_maximum - m_minimum) * d;
    return (static_cast<ColorWord>(static_cast<int>(255.0f - s)) & 0xFF) |
           ((static_cast<ColorWord>(static_cast<int>(s)) & 0xFF) << 16);
}
