// Tuples and 3x3 matrices: cross products, angles, inversion and axis-angle rotations.
#include <gtest/gtest.h>

#include "vectrix/Math.h"
#include "vectrix/Matrix3f.h"

// Checks vector and 3x3 matrix basics on hand-picked cases where the answer is known exactly:
// here, x & y must give +z, and swapping the operands flips the sign.
TEST(Tuple, CrossProductFollowsRightHandRule) {
    CVector3f x(1, 0, 0), y(0, 1, 0);
    CVector3f z = x & y;
    EXPECT_FLOAT_EQ(z.x, 0);
    EXPECT_FLOAT_EQ(z.y, 0);
    EXPECT_FLOAT_EQ(z.z, 1);
    EXPECT_FLOAT_EQ((y & x).z, -1);
}

// Opposite directions give pi whatever the lengths, and a zero-length operand is expected to give
// 0.
TEST(Tuple, AngleIsClampedAndZeroForZeroVectors) {
    CVector3f a(1, 0, 0), b(-2, 0, 0), zero;
    EXPECT_NEAR(a.Angle(b), CMath::PI, 1e-6);
    EXPECT_FLOAT_EQ(a.Angle(a), 0);
    EXPECT_FLOAT_EQ(a.Angle(zero), 0);
}

TEST(Tuple, NormalizeLeavesZeroVectorAlone) {
    CVector3f v;
    v.Normalize();
    EXPECT_FLOAT_EQ(v.Length(), 0);
    float f[3] = {0, 0, 0};
    CMath::normalize(f);
    EXPECT_FLOAT_EQ(f[0], 0);
}

TEST(Matrix, AxisAngleRotatesAndInvertUndoesIt) {
    CMatrix3f r;
    // The axis has length 2, yet (1,0,0) must land on (0,1,0), so the axis length must not scale
    // the turn.
    r.SetAxisAngle(CVector3f(0, 0, 2), CMath::PI / 2);
    CVector3f v = r * CVector3f(1, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);
    CMatrix3f inv = r;
    ASSERT_TRUE(inv.Invert());
    CVector3f back = inv * v;
    EXPECT_NEAR(back.x, 1, 1e-6);
    EXPECT_NEAR(back.y, 0, 1e-6);
    CMatrix3f singular;
    // An all-zero matrix has determinant 0, so Invert must report failure.
    singular.SetZero();
    EXPECT_FALSE(singular.Invert());
}
