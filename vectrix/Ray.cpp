// Ray tests: sphere crossing, closest approach to a segment and the triangle hit.
#include "vectrix/Ray.h"

#include <algorithm>
#include <cmath>

int CRay::Intersect(const CTuple3f& centre, float radius) {
    CVector3f d = m_Direction;
    float dd = d * d;
    if (dd <= 0.0f) return 0;
    CVector3f oc(m_Origin.x - centre.x, m_Origin.y - centre.y, m_Origin.z - centre.z);
    // |o + t d - c|^2 = r^2  ->  dd t^2 + 2 b t + cc = 0
    float b = oc * d;
    float cc = oc * oc - radius * radius;
    float disc = b * b - dd * cc;
    if (disc < 0.0f) return 0;
    float root = std::sqrt(disc);
    float tFar = (-b + root) / dd;
    if (tFar < 0.0f) return 0;  // the sphere lies behind the origin
    m_fDistance = (-b - root) / dd;
    return 1;
}

int CRay::Intersect(const CTuple3f& a, const CTuple3f& b, float tolerance, float& distance) const {
    // Closest points of the line o + t d and the segment a + s (b - a), s in [0, 1].
    CVector3f d = m_Direction;
    CVector3f e(b.x - a.x, b.y - a.y, b.z - a.z);
    CVector3f w(m_Origin.x - a.x, m_Origin.y - a.y, m_Origin.z - a.z);
    float dd = d * d, de = d * e, ee = e * e, dw = d * w, ew = e * w;
    if (dd <= 0.0f) return 0;
    float denom = dd * ee - de * de;
    float s;
    if (ee <= 0.0f) {
        s = 0.0f;  // the segment is a point
    } else if (denom > 1e-12f * dd * ee) {
        s = (dd * ew - de * dw) / denom;
    } else {
        s = 0.0f;  // parallel: any point will do, the clamp below settles it
    }
    s = std::clamp(s, 0.0f, 1.0f);
    CVector3f p = CVector3f(a) + e * s;  // point of the segment
    float t = (d * (p - CVector3f(m_Origin))) / dd;
    if (ee > 0.0f) {
        // Re-project the ray's point onto the segment once more after the clamp.
        CVector3f q = CVector3f(m_Origin) + d * std::max(t, 0.0f);
        s = std::clamp((e * (q - CVector3f(a))) / ee, 0.0f, 1.0f);
        p = CVector3f(a) + e * s;
        t = (d * (p - CVector3f(m_Origin))) / dd;
    }
    if (t <= 0.0f) return 0;
    CVector3f q = CVector3f(m_Origin) + d * t;
    float miss = (p - q).Length();
    float along = t * std::sqrt(dd);
    if (std::atan2(miss, along) > tolerance) return 0;
    distance = t;
    return 1;
}

float CRay::Distance(const CTuple3f& a, const CTuple3f& b, const CTuple3f& c) const {
    // Moeller-Trumbore without back-face rejection.
    CVector3f e1(b.x - a.x, b.y - a.y, b.z - a.z);
    CVector3f e2(c.x - a.x, c.y - a.y, c.z - a.z);
    CVector3f p = m_Direction & e2;
    float det = e1 * p;
    if (std::fabs(det) < 1e-12f) return -1.0f;
    float inv = 1.0f / det;
    CVector3f s(m_Origin.x - a.x, m_Origin.y - a.y, m_Origin.z - a.z);
    float u = (s * p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    CVector3f q = s & e1;
    float v = (m_Direction * q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    float t = (e2 * q) * inv;
    return t > 0.0f ? t : -1.0f;
}
