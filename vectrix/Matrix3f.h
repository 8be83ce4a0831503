// 3x3 float matrices; the view uses their columns as the axes of a frame.
#pragma once

#include "vectrix/Tuple3f.h"

class CMatrix3f {
public:
    // m[row][col]
    float m[3][3];

    CMatrix3f() { SetIdentity(); }

    void SetIdentity();
    void SetZero();
    void Set(const CMatrix3f& o) { *this = o; }
    // Nine values in row order.
    void Set(const float* rowMajor);
    void SetColumn(int col, const CTuple3f& v) { m[0][col] = v.x; m[1][col] = v.y; m[2][col] = v.z; }
    void GetColumn(int col, CTuple3f& v) const { v.Set(m[0][col], m[1][col], m[2][col]); }
    CVector3f GetColumn(int col) const { return CVector3f(m[0][col], m[1][col], m[2][col]); }
    void SetRow(int row, const CTuple3f& v) { m[row][0] = v.x; m[row][1] = v.y; m[row][2] = v.z; }
    void GetRow(int row, CTuple3f& v) const { v.Set(m[row][0], m[row][1], m[row][2]); }

    void NormalizeColumns();
    void Transpose();
    float Determinant() const;
    // Inverts in place; a singular matrix is left unchanged and false is returned.
    bool Invert();

    // Rotation by angle (radians) about axis (need not be unit length). A zero axis gives the identity.
    void SetAxisAngle(const CTuple3f& axis, float angle);

    CMatrix3f operator*(const CMatrix3f& o) const;
    // Matrix times column vector.
    CVector3f operator*(const CTuple3f& v) const {
        return CVector3f(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                         m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                         m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
    }
    void Transform(CTuple3f& v) const { CVector3f r = *this * v; v.Set(r.x, r.y, r.z); }
};
