// Column-major 4x4 matrix arithmetic matching OpenGL's fixed-function matrix operations.
#include "view/GLMatrix.h"

#include <algorithm>

#include <cmath>

void CGLMatrix::SetIdentity() {
    m.fill(0.0f);
    // Elements 0, 5, 10 and 15 are the diagonal in column-major order.
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void CGLMatrix::Set(const float* values) {
    for (int i = 0; i < 16; ++i)
        m[i] = values[i];
}

// Result element (row, c) is the sum over k of this(row, k) times o(k, c), with element index 4 ×
// column + row. The result is built in r so that m is not overwritten while it is still being
// read.
void CGLMatrix::Multiply(const CGLMatrix& o) {
    std::array<float, 16> r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += m[4 * k + row] * o.m[4 * c + k];
            r[4 * c + row] = s;
        }
    m = r;
}

void CGLMatrix::Translate(float x, float y, float z) {
    // Only the last column changes: it becomes x, y, z times the first three columns, plus itself.
    // Example: identity translated by (1, 2, 3) gets m[12..14] = 1, 2, 3.
    for (int row = 0; row < 4; ++row)
        m[12 + row] += m[row] * x + m[4 + row] * y + m[8 + row] * z;
}

void CGLMatrix::Rotate(float angle, float x, float y, float z) {
    float l = std::sqrt(x * x + y * y + z * z);
    if (l <= 0.0f)
        return;
    x /= l;
    y /= l;
    z /= l;
    float a = angle * 3.14159265358979323846f / 180.0f;
    float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
    // r starts as identity, so its fourth row and column stay unit; only the upper 3x3 takes the
    // axis-angle terms.
    CGLMatrix r;
    r.m[0] = t * x * x + c;
    r.m[1] = t * x * y + s * z;
    r.m[2] = t * x * z - s * y;
    r.m[4] = t * x * y - s * z;
    r.m[5] = t * y * y + c;
    r.m[6] = t * y * z + s * x;
    r.m[8] = t * x * z + s * y;
    r.m[9] = t * y * z - s * x;
    r.m[10] = t * z * z + c;
    Multiply(r);
}

bool CGLMatrix::TurnMatrixFromZ(const CVector3f& d, CMatrix3f& turn) {
    const float l = d.Length();
    if (!(l > 0.0f))
        return false;
    turn.SetIdentity();
    // z × d = (−d.y, d.x, 0). Below 1e-6 of |d|, d counts as parallel to z: the turn stays
    // identity for +z and is half a turn about x for −z. Example: d = (1, 0, 0) gives k = (0, 1,
    // 0), c = 0, s = 1, and the rows map z onto x.
    const float rho = std::sqrt(d.x * d.x + d.y * d.y);  // length of z x d
    if (rho > 1e-6f * l) {
        // Rodrigues' formula about the unit axis k = (z x d) / rho, cosine d.z / l, sine rho / l.
        const float kx = -d.y / rho, ky = d.x / rho, c = d.z / l, s = rho / l, t = 1.0f - c;
        const float rows[9] = {c + t * kx * kx, t * kx * ky, s * ky, t * kx * ky, c + t * ky * ky, -s * kx,
                               -s * ky,         s * kx,      c};
        turn.Set(rows);
    } else if (d.z < 0.0f) {
        const float rows[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};  // half a turn about x
        turn.Set(rows);
    }
    return true;
}

CMatrix3f CGLMatrix::GetRotation() const {
    CMatrix3f r;
    for (int j = 0; j < 3; ++j)
        r.SetColumn(j, CVector3f(m[4 * j], m[4 * j + 1], m[4 * j + 2]));
    return r;
}

CVector3f CGLMatrix::GetTranslation() const { return CVector3f(m[12], m[13], m[14]); }

CPoint3f CGLMatrix::Transform(const CTuple3f& p) const {
    return CPoint3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                    m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

bool CGLMatrix::TurnFromZ(const CVector3f& d, float& angle, CVector3f& axis) {
    const float l = d.Length();
    if (!(l > 0.0f))
        return false;
    axis = CVector3f(0, 0, 1) & d;
    if (axis.Length() > 1e-6f * l) {
        // The cosine is clamped to [−1, 1], so rounding cannot push acos out of its range.
        // Example: d = (0, 1, 1) gives 45 degrees.
        const float c = std::max(-1.0f, std::min(1.0f, d.z / l));
        angle = std::acos(c) * 180.0f / 3.14159265358979323846f;
    } else if (d.z < 0.0f) {
        axis.Set(1, 0, 0);
        angle = 180.0f;
    } else {
        axis.Set(0, 0, 1);
        angle = 0.0f;
    }
    return true;
}
