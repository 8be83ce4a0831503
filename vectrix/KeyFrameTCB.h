// One key of a Kochanek-Bartels (tension, continuity, bias) spline path.
#pragma once

#include "vectrix/Tuple3f.h"

class CKeyFrameTCB {
public:
    CPoint3f m_Position;
    // A second triple carried with the key (a scale, usually (1, 1, 1)); it does not shape the path.
    CVector3f m_Scale{1.0f, 1.0f, 1.0f};
    float m_fTension = 0.0f;     // -1 loose .. 1 tight (1 gives straight lines between keys)
    float m_fContinuity = 0.0f;  // 0 keeps the tangent continuous through the key
    float m_fBias = 0.0f;        // > 0 leans the tangent towards the previous key, < 0 the next
    float m_fTime = 0.0f;        // when the path passes the key; keys are given in time order
};
