// Fit to window by the atoms' projected span: measuring the span and reach of a set of balls, and
// the bisection on depth that gives a turned scene the span of the unturned one.
#include "view/SceneFit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/Atom.h"
#include "model/Node.h"

namespace {
void CollectAtoms(const CNode* node, std::vector<CFitBall>& out) {
    if (!node)
        return;
    if (const auto* atom = dynamic_cast<const CAtom*>(node)) {
        // An atom's bounds are its centre +- its radius in each axis.
        out.push_back({CPoint3f(atom->m_x, atom->m_y, atom->m_z), (atom->m_maxX - atom->m_minX) / 2});
        return;
    }
    for (int i = 0; i < node->CountChildren(); ++i)
        CollectAtoms(node->GetChild(i), out);
}
} // namespace

std::vector<CFitBall> CSceneFit::FromMolecules(const CVector_CNode* molecules) {
    std::vector<CFitBall> balls;
    for (int i = 0; molecules && i < molecules->Size(); ++i)
        CollectAtoms(molecules->Get(i), balls);
    return balls;
}

std::vector<CFitBall> CSceneFit::FromBox(const float* min, const float* max) {
    std::vector<CFitBall> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({CPoint3f(i & 1 ? max[0] : min[0], i & 2 ? max[1] : min[1], i & 4 ? max[2] : min[2]), 0.0f});
    return corners;
}

CSceneFit::CSceneFit(std::vector<CFitBall> balls, float tanHalf) : m_balls(std::move(balls)), m_fTanHalf(tanHalf) {}

CSceneFit::CExtent CSceneFit::Measure(const std::vector<CFitBall>& eye, float vx, float vy, float vz) const {
    float lo[2] = {0, 0}, hi[2] = {0, 0}, reach = 0;
    bool first = true;
    for (const CFitBall& b : eye) {
        const float z = b.m_center.z + vz;
        if (!(z > 0))
            continue;
        const float inv = 1.0f / z;
        const float c[2] = {b.m_center.x + vx, b.m_center.y + vy};
        for (int k = 0; k < 2; ++k) {
            const float l = (c[k] - b.m_radius) * inv, h = (c[k] + b.m_radius) * inv;
            lo[k] = first ? l : std::min(lo[k], l);
            hi[k] = first ? h : std::max(hi[k], h);
            reach = std::max(reach, std::max(-l, h));
        }
        first = false;
    }
    // The span is measured against the whole field (2 tan), the reach against its half (tan).
    return {std::max(hi[0] - lo[0], hi[1] - lo[1]) / (2 * m_fTanHalf), reach / m_fTanHalf};
}

CVector3f CSceneFit::NearFaceFit(const float* min, const float* max, float tanHalf) {
    const float hx = (max[0] - min[0]) / 2, hy = (max[1] - min[1]) / 2;
    const float d = std::max(std::max(hx, hy) / tanHalf, MIN_DISTANCE);
    return CVector3f(-(min[0] + max[0]) / 2, -(min[1] + max[1]) / 2, -min[2] + d);
}

CVector3f CSceneFit::Fit(const CMatrix3f& r, const CVector3f& unturned) const {
    if (m_balls.empty())
        return unturned;
    const float target = Measure(m_balls, unturned.x, unturned.y, unturned.z).m_span;

    std::vector<CFitBall> eye(m_balls);
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (size_t i = 0; i < eye.size(); ++i) {
        const CVector3f p = r * eye[i].m_center;
        eye[i].m_center.Set(p);
        for (int k = 0; k < 3; ++k) {
            lo[k] = i == 0 ? p[k] - eye[i].m_radius : std::min(lo[k], p[k] - eye[i].m_radius);
            hi[k] = i == 0 ? p[k] + eye[i].m_radius : std::max(hi[k], p[k] + eye[i].m_radius);
        }
    }
    // The near-face rule on the turned balls' own box centres them and keeps every ball in the field;
    // only the depth is then sought.
    const CVector3f start = NearFaceFit(lo, hi, m_fTanHalf);
    auto fits = [&](float vz) {
        const CExtent e = Measure(eye, start.x, start.y, vz);
        return e.m_span <= target && e.m_reach <= 1.0f;
    };
    // Span and reach only shrink as the balls move away, so "fits" holds from some depth on; the
    // nearest depth allowed has the front of the balls at the minimum distance.
    float nearest = MIN_DISTANCE - lo[2];
    if (fits(nearest))
        return CVector3f(start.x, start.y, nearest);
    float step = std::max(start.z - nearest, 1.0f);
    float farthest = nearest + step;
    for (int i = 0; i < 32 && !fits(farthest); ++i) {
        step *= 2;
        farthest = nearest + step;
    }
    // A span that no depth reaches (an unturned scene seen as a point): keep the near-face rule.
    if (!fits(farthest))
        return start;
    for (int i = 0; i < 48; ++i) {
        const float mid = nearest + (farthest - nearest) / 2;
        if (!(mid > nearest && mid < farthest))
            break;
        (fits(mid) ? farthest : nearest) = mid;
    }
    return CVector3f(start.x, start.y, farthest);
}
