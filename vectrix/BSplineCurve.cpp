// B-spline basis evaluation (the triangular Cox-de Boor scheme) and curve points.
#include "vectrix/BSplineCurve.h"

#include <algorithm>

void CBSplineCurve::SetValues(const float* knots, const CVector3f* values, int lastKnot, int controlCount,
                              int degree) {
    m_Knots.assign(knots, knots + std::max(lastKnot + 1, 0));
    m_Values.assign(values, values + std::max(controlCount, 0));
    m_nDegree = std::clamp(degree, 0, MAX_DEGREE);
}

int CBSplineCurve::FindInterval(float t) const {
    int last = static_cast<int>(m_Knots.size()) - 1;
    // Largest s with t_s <= t, moved down to the last non-empty interval at the upper end.
    int s = static_cast<int>(std::upper_bound(m_Knots.begin(), m_Knots.end(), t) - m_Knots.begin()) - 1;
    if (s >= last) s = last - 1;
    while (s > 0 && !(m_Knots[s] < m_Knots[s + 1])) --s;
    return s;
}

void CBSplineCurve::BasisOnInterval(int s, float t, float* out) const {
    // NURBS-book style: N(s - p .. s, p) from the left and right differences.
    const int p = m_nDegree;
    float left[MAX_DEGREE + 2], right[MAX_DEGREE + 2];
    out[0] = 1.0f;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - m_Knots[s + 1 - j];
        right[j] = m_Knots[s + j] - t;
        float saved = 0.0f;
        for (int r = 0; r < j; ++r) {
            float den = right[r + 1] + left[j - r];
            float temp = den != 0.0f ? out[r] / den : 0.0f;
            out[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        out[j] = saved;
    }
}

void CBSplineCurve::GetBasis(float t, int span, float* basis) const {
    const int p = m_nDegree;
    for (int k = 0; k <= p + 1; ++k) basis[k] = 0.0f;
    int last = static_cast<int>(m_Knots.size()) - 1;
    if (last < 1) return;
    t = std::clamp(t, m_Knots.front(), m_Knots.back());
    int s = FindInterval(t);
    if (s < 0) return;
    // The recursion reads knots s - p + 1 .. s + p; keep inside the vector.
    if (s - p + 1 < 0 || s + p > last) return;  // too few knots for the degree: all zero
    float local[MAX_DEGREE + 2];
    BasisOnInterval(s, t, local);
    int controls = static_cast<int>(m_Values.size());
    for (int k = 0; k <= p + 1; ++k) {
        int i = span + k;         // wanted basis function
        int r = i - (s - p);      // its place among the non-zero ones
        if (i < 0 || (controls > 0 && i >= controls) || r < 0 || r > p) continue;
        basis[k] = local[r];
    }
}

CVector3f CBSplineCurve::GetValue(float t) const {
    CVector3f sum;
    if (m_Knots.size() < 2 || m_Values.empty()) return sum;
    int s = FindInterval(std::clamp(t, m_Knots.front(), m_Knots.back()));
    int first = std::max(s - m_nDegree, 0);
    float b[MAX_DEGREE + 2];
    GetBasis(t, first, b);
    for (int k = 0; k <= m_nDegree + 1; ++k) {
        int i = first + k;
        if (i < static_cast<int>(m_Values.size())) sum += m_Values[i] * b[k];
    }
    return sum;
}
