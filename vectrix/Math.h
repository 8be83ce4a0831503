// Small math helpers shared by the model and the view, and the frustum test results.
#pragma once

#include <cmath>

class CMath {
public:
    // Results of the frustum intersection tests.
    static constexpr int OUTSIDE = 0;
    static constexpr int INTERSECT = 1;
    static constexpr int INSIDE = 2;

    static constexpr float PI = 3.14159265358979323846f;

    static float fabs(float v) { return v < 0.0f ? -v : v; }
    static float _sin(float a) { return std::sin(a); }
    static float _cos(float a) { return std::cos(a); }
    static float length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

    // Scales v to unit length in place; a zero vector is left as it is.
    static void normalize(float* v) {
        float l = length(v);
        if (l > 0.0f) { v[0] /= l; v[1] /= l; v[2] /= l; }
    }
};
