// A path through key frames in time: Kochanek-Bartels (TCB) Hermite pieces between the keys.
#pragma once

#include <vector>

#include "vectrix/KeyFrameTCB.h"

class CSplinePathInterpolator {
public:
    // Copies the keys (in time order); the caller may free its array right after.
    void SetKeys(const CKeyFrameTCB* keys, int count);
    int GetKeyCount() const { return static_cast<int>(m_Keys.size()); }

    // Point of the path at the time: each key's position at its own time; times before the first
    // key or after the last give the end positions; the origin when there is no key.
    CPoint3f GetInterpolatedPosition(float time) const;

private:
    std::vector<CKeyFrameTCB> m_Keys;
    // Per key: the tangent arriving at it and the tangent leaving it.
    std::vector<CVector3f> m_In, m_Out;
};
