// Pick ray: a half-line from an origin along a unit direction, tested against spheres, segments
// and triangles. Every distance is measured along the ray from the origin.
#pragma once

#include "vectrix/Tuple3f.h"

class CRay {
public:
    CPoint3f m_Origin;
    CVector3f m_Direction{0.0f, 0.0f, 1.0f};  // unit length
    // Ray parameter of the nearer crossing of the last sphere hit by Intersect (centre, radius);
    // negative when the origin lies inside that sphere.
    float m_fDistance = 0.0f;

    CRay() = default;
    CRay(const CTuple3f& origin, const CTuple3f& direction) : m_Origin(origin), m_Direction(direction) {}

    // Non-zero when the ray meets the sphere ahead of the origin (or the origin is inside it).
    int Intersect(const CTuple3f& centre, float radius);

    // Non-zero when the ray passes the segment a-b within the angular tolerance (radians, seen
    // from the origin) ahead of the origin; distance receives the ray parameter of the closest approach.
    int Intersect(const CTuple3f& a, const CTuple3f& b, float tolerance, float& distance) const;

    // Ray parameter of the hit on triangle a, b, c (either side), or -1 when the ray misses it.
    float Distance(const CTuple3f& a, const CTuple3f& b, const CTuple3f& c) const;
};
