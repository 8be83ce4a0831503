// The two-sided value colour scale.
#include "model/colour/ValueColorScale.h"

namespace {
// Keeps t inside 0..1; a NaN becomes 0 (the full end colour).
float Unit(float t) {
    if (!(t > 0.0f)) return 0.0f;
    return t > 1.0f ? 1.0f : t;
}
}  // namespace

void CValueColorScale::GetColor(float v, float* rgb) const {
    // Clamp to the borders first, so that a value beyond a border gets that border's colour.
    if (v > m_highest) v = m_highest;
    if (v < m_lowest) v = m_lowest;
    if (v > 0.0f) {
        float t = m_highest > 0.0f ? Unit((m_highest - v) / m_highest) : 0.0f;
        rgb[0] = 1.0f; rgb[1] = t; rgb[2] = t;
    } else if (v < 0.0f) {
        float t = m_lowest < 0.0f ? Unit((m_lowest - v) / m_lowest) : 0.0f;
        rgb[0] = t; rgb[1] = t; rgb[2] = 1.0f;
    } else {
        rgb[0] = rgb[1] = rgb[2] = 1.0f;
    }
}
