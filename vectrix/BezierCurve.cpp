// Bernstein basis values.
#include "vectrix/BezierCurve.h"

float CBezierCurve::GetBasis(float t, int i, int n) {
    if (n < 0 || i < 0 || i > n) return 0.0f;
    // Binomial coefficient by the multiplicative formula, exact in double for the small n of curves.
    double binom = 1.0;
    for (int k = 1; k <= i; ++k) binom = binom * (n - i + k) / k;
    double v = binom;
    for (int k = 0; k < i; ++k) v *= t;
    for (int k = 0; k < n - i; ++k) v *= 1.0 - t;
    return static_cast<float>(v);
}
