/*
 * Basic 3x3 float matrix operations on the row-major array m[row][col]: setting identity, zero or
 * nine row-ordered values, normalizing columns, transposing, determinant, in-place inversion
 * through the adjugate, axis-angle rotation and the matrix product.
 */
#include "vectrix/Matrix3f.h"

#include <cmath>

void CMatrix3f::SetIdentity() {
    // Zeroing first clears the off-diagonal entries, which only the diagonal is then written over.
    SetZero();
    m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

void CMatrix3f::SetZero() {
    for (auto& row : m)
        for (float& v : row) v = 0.0f;
}

void CMatrix3f::Set(const float* rowMajor) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = rowMajor[r * 3 + c];
}

void CMatrix3f::NormalizeColumns() {
    for (int c = 0; c < 3; ++c) {
        CVector3f v = GetColumn(c);
        v.Normalize();
        SetColumn(c, v);
    }
}

void CMatrix3f::Transpose() {
    for (int r = 0; r < 3; ++r)
        for (int c = r + 1; c < 3; ++c) {
            float t = m[r][c];
            m[r][c] = m[c][r];
            m[c][r] = t;
        }
}

float CMatrix3f::Determinant() const {
    // Cofactor expansion along the first row; the identity gives 1 * (1 * 1 - 0) = 1.
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool CMatrix3f::Invert() {
    float det = Determinant();
    if (det == 0.0f || !std::isfinite(det)) return false;
    float inv = 1.0f / det;
    // The adjugate goes into a separate matrix because every entry reads the original m.
    CMatrix3f r;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    *this = r;
    return true;
}

void CMatrix3f::SetAxisAngle(const CTuple3f& axis, float angle) {
    CVector3f a(axis);
    float l = a.Length();
    if (l <= 0.0f) {
        SetIdentity();
        return;
    }
    // Axis (0, 0, 1) with angle pi / 2 gives c = 0, s = 1, t = 1, so m[0][1] = -1 and m[1][0] = 1,
    // turning x into y.
    a.Scale(1.0f / l);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    m[0][0] = t * a.x * a.x + c;
    m[0][1] = t * a.x * a.y - s * a.z;
    m[0][2] = t * a.x * a.z + s * a.y;
    m[1][0] = t * a.x * a.y + s * a.z;
    m[1][1] = t * a.y * a.y + c;
    m[1][2] = t * a.y * a.z - s * a.x;
    m[2][0] = t * a.x * a.z - s * a.y;
    m[2][1] = t * a.y * a.z + s * a.x;
    m[2][2] = t * a.z * a.z + c;
}

CMatrix3f CMatrix3f::operator*(const CMatrix3f& o) const {
    CMatrix3f r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}
