// Fit to window in any orientation: the translation that centres the scene's atoms as the view sees
// them and sets their depth so that they fill the view as much as the unturned fit makes them fill it.
#pragma once

#include <vector>

#include "model/Vector.h"
#include "vectrix/Matrix3f.h"

// A ball the fit keeps in view: an atom (its bounds are centre +- radius) or a corner of a box.
struct CFitBall {
    CPoint3f m_center;
    float m_radius = 0.0f;
};

class CSceneFit {
public:
    // The fit never brings anything nearer the eye than this (the unturned fit's minimum distance).
    static constexpr float MIN_DISTANCE = 2.0f;

    // The balls of every atom of the molecules, hidden ones too: they make up the scene box that the
    // unturned fit starts from. Null or atom-free molecules give no balls.
    static std::vector<CFitBall> FromMolecules(const CVector_CNode* molecules);
    // The eight corners of a box (an atom-free scene still fits by its box).
    static std::vector<CFitBall> FromBox(const float* min, const float* max);

    // The rule of the unturned fit, also where the turned one starts looking: the translation that
    // centres the box across the view and puts its near face where its larger half width or height
    // just fills the field (tanHalf), at least MIN_DISTANCE away.
    static CVector3f NearFaceFit(const float* min, const float* max, float tanHalf);

    // tanHalf: tangent of the half field of view, the same both ways (the view is at least that wide).
    CSceneFit(std::vector<CFitBall> balls, float tanHalf);

    // The translation v that places the balls turned by r (p goes to r * p + v, the eye looking along
    // +z) centred across the view, at the depth where their projected span equals the span they have
    // unturned at the translation `unturned`, with every ball inside the field of view and none nearer
    // than MIN_DISTANCE. The span shrinks with depth, so the depth is found by bisection; unturned
    // balls come back to the unturned translation (to the bisection's precision).
    CVector3f Fit(const CMatrix3f& r, const CVector3f& unturned) const;

private:
    struct CExtent {
        float m_span;   // the larger of the projected spans across and up the view
        float m_reach;  // the largest projected offset of a ball from the view's centre
    };
    // Both in units of the field of view's extent at depth 1 (1: the span fills it; the reach of a
    // ball on its edge), for balls already turned and moved by (vx, vy, vz).
    CExtent Measure(const std::vector<CFitBall>& eye, float vx, float vy, float vz) const;

    std::vector<CFitBall> m_balls;
    float m_fTanHalf;
};
