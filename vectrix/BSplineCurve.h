// B-spline curve over a knot vector: basis functions by the Cox-de Boor recursion and points of
// the curve through its control values.
#pragma once

#include <vector>

#include "vectrix/Tuple3f.h"

class CBSplineCurve {
public:
    static constexpr int MAX_DEGREE = 15;

    // Copies knots[0 .. lastKnot] (non-decreasing) and values[0 .. controlCount - 1]; the degree
    // is clamped to 0 .. MAX_DEGREE.
    void SetValues(const float* knots, const CVector3f* values, int lastKnot, int controlCount, int degree);

    // Fills basis[k] = N(span + k, degree)(t) for k = 0 .. degree + 1 (five values for a cubic),
    // 0 for indices outside the control points. span is the index of the first basis function
    // wanted: on the knot interval [t_(span + degree), t_(span + degree + 1)) the non-zero ones are
    // basis[0 .. degree]. t is clamped to the knot range; at its upper end the last basis function is 1.
    void GetBasis(float t, int span, float* basis) const;

    // Point of the curve at t: the sum of the basis values times the control values.
    CVector3f GetValue(float t) const;

    int GetDegree() const { return m_nDegree; }
    int GetControlCount() const { return static_cast<int>(m_Values.size()); }

private:
    // Index s of the knot interval [t_s, t_(s+1)) holding t (the last non-empty one at the end).
    int FindInterval(float t) const;
    // The degree + 1 basis functions N(s - degree .. s) at t on interval s.
    void BasisOnInterval(int s, float t, float* out) const;

    std::vector<float> m_Knots;
    std::vector<CVector3f> m_Values;
    int m_nDegree = 3;
};
