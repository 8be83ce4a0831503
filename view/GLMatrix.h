// Column-major 4x4 matrices as OpenGL keeps them: the camera's modelview matrix lives here, outside
// the GL context, so that navigation is plain arithmetic and the renderer only loads the result.
#pragma once
#include <array>
#include "vectrix/Matrix3f.h"
#include "vectrix/Tuple3f.h"

class CGLMatrix {
public:
    std::array<float, 16> m{};  // element (row r, column c) is m[4c + r]

    CGLMatrix() { SetIdentity(); }
    void SetIdentity();
    void Set(const float* values);
    const float* Data() const { return m.data(); }

    // this = this * other, as glMultMatrixf does.
    void Multiply(const CGLMatrix& other);
    // this = this * translation, as glTranslatef does.
    void Translate(float x, float y, float z);
    // this = this * rotation by angle degrees about axis, as glRotatef does (the axis is normalised;
    // a zero axis leaves the matrix as it is).
    void Rotate(float angle, float x, float y, float z);

    // The turn (degrees about axis, as glRotatef takes it) that brings +z onto the direction d, so
    // that a cylinder drawn along local z runs along d: about z x d by the angle between them; for d
    // along -z, where z x d vanishes, half a turn about x. False for a zero d (nothing to turn to).
    static bool TurnFromZ(const CVector3f& d, float& angle, CVector3f& axis);
    // The same turn as a matrix, without trigonometry (for geometry built outside GL).
    static bool TurnMatrixFromZ(const CVector3f& d, CMatrix3f& turn);

    // The upper-left 3x3 part (column j from elements 4j .. 4j + 2) and the translation (12 .. 14).
    CMatrix3f GetRotation() const;
    CVector3f GetTranslation() const;
    // Full transform of a point (w = 1).
    CPoint3f Transform(const CTuple3f& p) const;
};
