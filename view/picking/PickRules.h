// The shapes picking and rubber-band selection test, taken from what the frame draws: an atom's
// sphere by its style, the detail of a point, the segment tolerance of thin lines, and the reach
// by which bounding spheres are widened so that no drawn piece lies outside its node's sphere.
#pragma once
#include "model/Vector.h"
#include "view/ViewSettings.h"

class CAtom;

namespace PickRules {

// Angular tolerance of the segment tests (thin lines are hard to hit exactly): pi / 360.
constexpr float SEGMENT_TOLERANCE = 0.0087266f;

// The radius an atom is picked and selected by: the element radius times the CPK scale for CPK,
// the ball size for ball-and-stick, the stick size for stick, half the star size otherwise (wire
// atoms show as lines and a star of that half length).
float GetAtomRadius(const CAtom* atom, const CViewSettings& settings);

// The detail value k of a point of weight w: the whole-number part of the level times w.
inline int DetailAt(const CViewSettings& settings, float weight) {
    return static_cast<int>(static_cast<float>(settings.m_nDetailLevel) * weight);
}

// What a scene's drawing can add beyond the boxes of its nodes (an atom's box holds the atom's
// element radius): the largest element radius and the longest half of a covalent bond. Measured
// once per scene rebuild.
struct CSceneReach {
    float m_fMaxElementRadius = 0.0f;
    float m_fMaxHalfBond = 0.0f;

    static CSceneReach Measure(const CVector_CNode* molecules);
    // The margin by which a node's bounding sphere grows so that every sphere, half-bond cylinder
    // and half-bond line drawn for its atoms lies inside it under these settings.
    float GetMargin(const CViewSettings& settings) const;
};

} // namespace PickRules
