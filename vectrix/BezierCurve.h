// Bernstein polynomials, the basis of Bezier curves.
#pragma once

class CBezierCurve {
public:
    // B(i, n)(t) = C(n, i) t^i (1 - t)^(n - i); 0 when i lies outside 0..n.
    static float GetBasis(float t, int i, int n);
};
