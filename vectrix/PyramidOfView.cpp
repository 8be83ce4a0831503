// View frustum planes built from the window corners and tested against spheres and triangles.
#include "vectrix/PyramidOfView.h"

#include <cmath>
#include <vector>

CPyramidOfView::CPyramidOfView() { Update(); }

void CPyramidOfView::SetWindow(float x, float y, float width, float height, float distance) {
    m_bWindow = true;
    m_fWinX = x;
    m_fWinY = y;
    m_fWinWidth = width;
    m_fWinHeight = height;
    m_fWinDistance = distance;
    Update();
}

void CPyramidOfView::SetTransform(const CMatrix3f& rotation, const CTuple3f& translation) {
    m_Rotation = rotation;
    m_Translation = CVector3f(translation);
    Update();
}

void CPyramidOfView::Update() {
    // Eye-space frame: z along the direction, y the up vector made perpendicular to it, x = y x z.
    CVector3f zAxis = m_Direction;
    zAxis.Normalize();
    if (zAxis.Length() == 0.0f) zAxis.Set(0, 0, 1);
    CVector3f yAxis = m_Up - zAxis * (m_Up * zAxis);
    yAxis.Normalize();
    if (yAxis.Length() == 0.0f) {
        // Up parallel to the direction: any perpendicular will do.
        yAxis = CVector3f(std::fabs(zAxis.x) < 0.9f ? 1.0f : 0.0f, std::fabs(zAxis.x) < 0.9f ? 0.0f : 1.0f, 0.0f);
        yAxis = (zAxis & yAxis) & zAxis;
        yAxis.Normalize();
    }
    CVector3f xAxis = yAxis & zAxis;

    float wx, wy, ww, wh, dist;
    if (m_bWindow && std::isfinite(m_fWinDistance) && m_fWinDistance > 0.0f) {
        wx = m_fWinX;
        wy = m_fWinY;
        ww = m_fWinWidth;
        wh = m_fWinHeight;
        dist = m_fWinDistance;
        if (ww < 0) { wx += ww; ww = -ww; }
        if (wh < 0) { wy += wh; wh = -wh; }
    } else {
        float half = std::tan(m_fAngle * CMath::PI / 360.0f);
        dist = 1.0f;
        wh = 2.0f * half;
        ww = wh * m_fAspect;
        wx = -ww / 2;
        wy = -wh / 2;
    }
    m_bEmpty = !(ww > 0.0f && wh > 0.0f && m_fFar >= m_fNear);

    // Everything is placed in model coordinates through the transform, then the planes are made
    // from points so that any invertible rotation part works.
    auto toModelPoint = [this](const CTuple3f& e) {
        return CPoint3f(m_Rotation * (CVector3f(e) + m_Translation));
    };
    auto toModelVector = [this](const CTuple3f& v) { return m_Rotation * v; };

    m_ModelEye = toModelPoint(m_Eye);
    CVector3f corner[4];  // directions from the eye to the window corners, counter-clockwise
    const float cx[4] = {wx, wx + ww, wx + ww, wx};
    const float cy[4] = {wy, wy, wy + wh, wy + wh};
    for (int i = 0; i < 4; ++i) corner[i] = toModelVector(xAxis * cx[i] + yAxis * cy[i] + zAxis * dist);
    CVector3f centreRay = toModelVector(xAxis * (wx + ww / 2) + yAxis * (wy + wh / 2) + zAxis * dist);
    CVector3f mz = toModelVector(zAxis);

    auto makePlane = [](CVector3f n, const CPoint3f& through, const CVector3f& insideDir) {
        SPlane p;
        n.Normalize();
        if (n * insideDir < 0) n = -n;
        p.n = n;
        p.d = -(n * through);
        return p;
    };
    for (int i = 0; i < 4; ++i) m_Planes[i] = makePlane(corner[i] & corner[(i + 1) % 4], m_ModelEye, centreRay);
    // Near and far planes are perpendicular to the viewing direction in eye space; in model
    // coordinates their normal is the image of x cross y.
    CVector3f depthNormal = toModelVector(xAxis) & toModelVector(yAxis);
    CPoint3f nearPoint = toModelPoint(CVector3f(m_Eye) + zAxis * m_fNear);
    CPoint3f farPoint = toModelPoint(CVector3f(m_Eye) + zAxis * m_fFar);
    m_Planes[4] = makePlane(depthNormal, nearPoint, mz);
    m_Planes[5] = makePlane(depthNormal, farPoint, -mz);
}

int CPyramidOfView::Intersect(const CTuple3f& centre, float radius) const {
    if (m_bEmpty) return CMath::OUTSIDE;
    if (!(radius > 0.0f)) radius = 0.0f;
    int result = CMath::INSIDE;
    for (const SPlane& p : m_Planes) {
        float s = p.Signed(centre);
        if (s < -radius) return CMath::OUTSIDE;
        if (s < radius) result = CMath::INTERSECT;
    }
    return result;
}

int CPyramidOfView::Intersect(const CTuple3f& a, const CTuple3f& b, const CTuple3f& c) const {
    if (m_bEmpty) return CMath::OUTSIDE;
    bool allInside = true;
    for (const SPlane& p : m_Planes) {
        float sa = p.Signed(a), sb = p.Signed(b), sc = p.Signed(c);
        if (sa < 0 && sb < 0 && sc < 0) return CMath::OUTSIDE;
        if (sa < 0 || sb < 0 || sc < 0) allInside = false;
    }
    if (allInside) return CMath::INSIDE;

    // Clip the triangle by every plane in turn; whatever is left lies in the pyramid.
    std::vector<CTuple3f> poly{a, b, c}, next;
    for (const SPlane& p : m_Planes) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const CTuple3f& u = poly[i];
            const CTuple3f& v = poly[(i + 1) % poly.size()];
            float su = p.Signed(u), sv = p.Signed(v);
            if (su >= 0) next.push_back(u);
            if ((su >= 0) != (sv >= 0)) {
                float t = su / (su - sv);
                next.push_back(CTuple3f(u.x + (v.x - u.x) * t, u.y + (v.y - u.y) * t, u.z + (v.z - u.z) * t));
            }
        }
        poly.swap(next);
        if (poly.empty()) return CMath::OUTSIDE;
    }
    return CMath::INTERSECT;
}

float CPyramidOfView::Distance(const CTuple3f& p) const {
    return CPoint3f(p).Distance(m_ModelEye);
}
