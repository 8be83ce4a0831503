// View frustum: a pyramid from the eye through a window rectangle, cut by a near and a far plane,
// for culling spheres and selecting triangles in model coordinates.
#pragma once

#include "vectrix/Math.h"
#include "vectrix/Matrix3f.h"
#include "vectrix/Tuple3f.h"

class CPyramidOfView {
public:
    // Shape in eye space. The angle is the full vertical opening in degrees; near and far are
    // distances along the direction. Change these before SetWindow / SetTransform, which build the
    // planes from them.
    float m_fAspect = 1.0f;
    float m_fAngle = 45.0f;
    float m_fNear = 1.0f;
    float m_fFar = 1000.0f;
    CPoint3f m_Eye;
    CVector3f m_Direction{0.0f, 0.0f, 1.0f};
    CVector3f m_Up{0.0f, 1.0f, 0.0f};

    CPyramidOfView();

    // The window rectangle [x, x + width] x [y, y + height] lies in the plane at the projection
    // distance along the direction; its x axis is up x direction and its y axis is up (for the
    // default frame eye-space x and y). Units only need to agree with the distance (pixels).
    // A window of zero width or height contains nothing. Without a window the pyramid follows
    // the aspect and the vertical angle.
    void SetWindow(float x, float y, float width, float height, float distance);

    // Places the pyramid in model coordinates: an eye-space point e becomes rotation * (e + translation)
    // (the inverse of the modelview rotation and the negated modelview translation). Replaces the
    // previous transform.
    void SetTransform(const CMatrix3f& rotation, const CTuple3f& translation);

    // CMath::OUTSIDE, CMath::INTERSECT or CMath::INSIDE for a sphere. Spheres near an edge of the
    // pyramid may answer INTERSECT while lying just outside it.
    int Intersect(const CTuple3f& centre, float radius) const;
    // The same for the triangle a, b, c (a segment is passed as a, b, a); exact.
    int Intersect(const CTuple3f& a, const CTuple3f& b, const CTuple3f& c) const;

    // Euclidean distance of p from the eye, in model coordinates.
    float Distance(const CTuple3f& p) const;

private:
    struct SPlane {
        CVector3f n;  // unit normal pointing inside
        float d = 0;  // signed distance of p is n * p + d
        float Signed(const CTuple3f& p) const { return n * p + d; }
    };

    void Update();

    bool m_bWindow = false;
    float m_fWinX = 0, m_fWinY = 0, m_fWinWidth = 0, m_fWinHeight = 0, m_fWinDistance = 1;
    CMatrix3f m_Rotation;
    CVector3f m_Translation;

    bool m_bEmpty = false;
    CPoint3f m_ModelEye;
    SPlane m_Planes[6];
};
