// TCB tangents at the keys and Hermite evaluation between them.
#include "vectrix/SplinePathInterpolator.h"

#include <algorithm>

void CSplinePathInterpolator::SetKeys(const CKeyFrameTCB* keys, int count) {
    m_Keys.assign(keys, keys + std::max(count, 0));
    const int n = static_cast<int>(m_Keys.size());
    m_In.assign(n, CVector3f());
    m_Out.assign(n, CVector3f());
    if (n < 2) return;
    for (int i = 0; i < n; ++i) {
        const CKeyFrameTCB& k = m_Keys[i];
        // Chords to the neighbours; an end key mirrors its one chord.
        CVector3f next = i + 1 < n ? m_Keys[i + 1].m_Position - k.m_Position : k.m_Position - m_Keys[i - 1].m_Position;
        CVector3f prev = i > 0 ? k.m_Position - m_Keys[i - 1].m_Position : next;
        float t = k.m_fTension, c = k.m_fContinuity, b = k.m_fBias;
        CVector3f out = prev * ((1 - t) * (1 + c) * (1 + b) / 2) + next * ((1 - t) * (1 - c) * (1 - b) / 2);
        CVector3f in = prev * ((1 - t) * (1 - c) * (1 + b) / 2) + next * ((1 - t) * (1 + c) * (1 - b) / 2);
        // Keys unevenly spaced in time: scale the tangents so that speed stays continuous.
        float dtPrev = i > 0 ? k.m_fTime - m_Keys[i - 1].m_fTime : 0.0f;
        float dtNext = i + 1 < n ? m_Keys[i + 1].m_fTime - k.m_fTime : 0.0f;
        if (i > 0 && i + 1 < n && dtPrev + dtNext > 0.0f) {
            out = out * (2.0f * dtNext / (dtPrev + dtNext));
            in = in * (2.0f * dtPrev / (dtPrev + dtNext));
        }
        m_In[i] = in;
        m_Out[i] = out;
    }
}

CPoint3f CSplinePathInterpolator::GetInterpolatedPosition(float time) const {
    const int n = static_cast<int>(m_Keys.size());
    if (n == 0) return CPoint3f();
    if (n == 1 || !(time > m_Keys.front().m_fTime)) return m_Keys.front().m_Position;
    if (time >= m_Keys.back().m_fTime) return m_Keys.back().m_Position;
    // First key whose time lies beyond the given one; the piece runs from the key before it.
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                               [](float v, const CKeyFrameTCB& k) { return v < k.m_fTime; });
    int i = static_cast<int>(it - m_Keys.begin()) - 1;
    const CKeyFrameTCB& a = m_Keys[i];
    const CKeyFrameTCB& b = m_Keys[i + 1];
    float span = b.m_fTime - a.m_fTime;
    if (!(span > 0.0f)) return b.m_Position;
    float s = (time - a.m_fTime) / span;
    float s2 = s * s, s3 = s2 * s;
    float h1 = 2 * s3 - 3 * s2 + 1, h2 = -2 * s3 + 3 * s2, h3 = s3 - 2 * s2 + s, h4 = s3 - s2;
    CVector3f p = CVector3f(a.m_Position) * h1 + CVector3f(b.m_Position) * h2 + m_Out[i] * h3 + m_In[i + 1] * h4;
    return CPoint3f(p);
}
