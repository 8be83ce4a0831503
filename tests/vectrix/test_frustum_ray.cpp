// Frustum and ray tests on known cases, and the sphere and cylinder triangle generators.
#include <gtest/gtest.h>

#include <cmath>

#include "vectrix/Cylinder.h"
#include "vectrix/PyramidOfView.h"
#include "vectrix/Ray.h"
#include "vectrix/Sphere.h"

namespace {

// The view's set-up: eye at the origin looking along +z, a 400 x 300 pixel window at the
// projection distance of a 60 degree vertical angle, near 1, far 100.
CPyramidOfView WindowFrustum() {
    CPyramidOfView f;
    f.m_fAspect = 400.0f / 300.0f;
    f.m_fAngle = 60.0f;
    f.m_fNear = 1.0f;
    f.m_fFar = 100.0f;
    float distance = 150.0f / std::tan(30.0f * CMath::PI / 180.0f);
    f.SetWindow(-200, -150, 400, 300, distance);
    return f;
}

}  // namespace

TEST(PyramidOfView, SpheresAgainstTheWindowFrustum) {
    CPyramidOfView f = WindowFrustum();
    // Half-height at depth 10 is 10 tan 30 = 5.77; half-width 7.70.
    struct SCase {
        CPoint3f centre;
        float radius;
        int expected;
    } cases[] = {
        {CPoint3f(0, 0, 10), 1, CMath::INSIDE},
        {CPoint3f(0, 0, -5), 1, CMath::OUTSIDE},     // behind the eye
        {CPoint3f(0, 0, 0.5f), 0.2f, CMath::OUTSIDE},  // before the near plane
        {CPoint3f(0, 0, 150), 1, CMath::OUTSIDE},    // beyond the far plane
        {CPoint3f(0, 0, 100), 1, CMath::INTERSECT},  // on the far plane
        {CPoint3f(0, 7.0f, 10), 0.5f, CMath::OUTSIDE},
        {CPoint3f(0, 5.5f, 10), 0.5f, CMath::INTERSECT},
        {CPoint3f(9.0f, 0, 10), 0.5f, CMath::OUTSIDE},
        {CPoint3f(7.5f, 0, 10), 0.5f, CMath::INTERSECT},
        {CPoint3f(0, 0, 10), 50, CMath::INTERSECT},  // encloses the eye
    };
    for (const SCase& c : cases)
        EXPECT_EQ(f.Intersect(c.centre, c.radius), c.expected) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    EXPECT_NEAR(f.Distance(CPoint3f(3, 4, 0)), 5.0f, 1e-5f);
}

TEST(PyramidOfView, NarrowedWindowAndTrianglesAndSegments) {
    CPyramidOfView f = WindowFrustum();
    float distance = 150.0f / std::tan(30.0f * CMath::PI / 180.0f);
    // Only the quarter of the window with x in [0, 200] and y in [0, 150].
    f.SetWindow(0, 0, 200, 150, distance);
    EXPECT_EQ(f.Intersect(CPoint3f(2, 2, 10), 0.5f), CMath::INSIDE);
    EXPECT_EQ(f.Intersect(CPoint3f(-2, 2, 10), 0.5f), CMath::OUTSIDE);
    EXPECT_EQ(f.Intersect(CPoint3f(2, -2, 10), 0.5f), CMath::OUTSIDE);

    // A triangle across the lower-left corner of the window whose vertices all lie outside it.
    CPoint3f a(-3, 4, 10), b(4, -3, 10), c(-3, -3, 10);
    EXPECT_EQ(f.Intersect(a, b, c), CMath::INTERSECT);
    // The same shape moved off the corner: each plane has a vertex inside, yet it misses.
    CPoint3f a2(-2, 1, 10), b2(1, -2, 10), c2(-3, -3, 10);
    EXPECT_EQ(f.Intersect(a2, b2, c2), CMath::OUTSIDE);
    EXPECT_EQ(f.Intersect(CPoint3f(1, 1, 10), CPoint3f(2, 1, 10), CPoint3f(1, 2, 10)), CMath::INSIDE);
    // Segments are passed as a, b, a.
    CPoint3f s0(-5, 2, 10), s1(5, 2, 10);
    EXPECT_EQ(f.Intersect(s0, s1, s0), CMath::INTERSECT);
    CPoint3f s2(-5, -2, 10), s3(-1, -2, 10);
    EXPECT_EQ(f.Intersect(s2, s3, s2), CMath::OUTSIDE);

    f.SetWindow(10, 10, 0, 20, distance);
    EXPECT_EQ(f.Intersect(CPoint3f(0, 0, 10), 100), CMath::OUTSIDE) << "an empty window holds nothing";
}

TEST(PyramidOfView, TransformPlacesTheFrustumInModelCoordinates) {
    // Modelview: turn 90 degrees about y (model +x comes to eye +z... model -x to eye +z), then move
    // 20 along eye z. The frustum gets the inverse rotation and the negated translation.
    CMatrix3f r;
    r.SetAxisAngle(CVector3f(0, 1, 0), CMath::PI / 2);
    CVector3f t(0, 0, 20);
    CMatrix3f inv = r;
    ASSERT_TRUE(inv.Invert());
    CPyramidOfView f = WindowFrustum();
    f.SetTransform(inv, CVector3f(-t.x, -t.y, -t.z));

    // A model point p is seen at r p + t; its frustum answer must match the untransformed one.
    CPyramidOfView eye = WindowFrustum();
    const CPoint3f points[] = {CPoint3f(0, 0, 0), CPoint3f(12, 0, 0), CPoint3f(-30, 0, 0), CPoint3f(0, 9, 0),
                               CPoint3f(5, 2, 3), CPoint3f(-100, 0, 0)};
    for (const CPoint3f& p : points) {
        CVector3f seen = r * p + t;
        EXPECT_EQ(f.Intersect(p, 0.5f), eye.Intersect(seen, 0.5f)) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(f.Distance(p), seen.Length(), 1e-3f);
    }
}

TEST(Ray, SphereSegmentAndTriangleHits) {
    CRay ray(CPoint3f(0, 0, -10), CVector3f(0, 0, 1));
    ASSERT_TRUE(ray.Intersect(CPoint3f(0, 0, 0), 2.0f));
    EXPECT_NEAR(ray.m_fDistance, 8.0f, 1e-5f);
    EXPECT_FALSE(ray.Intersect(CPoint3f(3, 0, 0), 2.0f));
    EXPECT_FALSE(ray.Intersect(CPoint3f(0, 0, -20), 2.0f)) << "behind the origin";
    ASSERT_TRUE(ray.Intersect(CPoint3f(0, 0, -10), 1.0f)) << "origin inside";
    EXPECT_LT(ray.m_fDistance, 0.0f);

    // Segment across the ray at z = 10, passing 0.1 beside it: 0.1 / 20 = 0.005 rad.
    float d = 0;
    EXPECT_TRUE(ray.Intersect(CPoint3f(-1, 0.1f, 10), CPoint3f(1, 0.1f, 10), 0.0087266f, d));
    EXPECT_NEAR(d, 20.0f, 1e-4f);
    EXPECT_FALSE(ray.Intersect(CPoint3f(-1, 0.3f, 10), CPoint3f(1, 0.3f, 10), 0.0087266f, d));
    EXPECT_FALSE(ray.Intersect(CPoint3f(0.5f, 0, 10), CPoint3f(2, 0, 10), 0.0087266f, d)) << "ends short of the ray";
    EXPECT_FALSE(ray.Intersect(CPoint3f(-1, 0, -30), CPoint3f(1, 0, -30), 0.0087266f, d)) << "behind";
    EXPECT_TRUE(ray.Intersect(CPoint3f(0, 0.05f, 0), CPoint3f(0, 0.05f, 5), 0.0087266f, d)) << "along the ray";

    // Triangle in the plane z = 5, hit from either side; missed outside its corners.
    CPoint3f a(-1, -1, 5), b(1, -1, 5), c(0, 1, 5);
    EXPECT_NEAR(ray.Distance(a, b, c), 15.0f, 1e-4f);
    EXPECT_NEAR(ray.Distance(a, c, b), 15.0f, 1e-4f);
    EXPECT_LE(ray.Distance(CPoint3f(2, 2, 5), CPoint3f(3, 2, 5), CPoint3f(2, 3, 5)), 0.0f);
    CRay away(CPoint3f(0, 0, 10), CVector3f(0, 0, 1));
    EXPECT_LE(away.Distance(a, b, c), 0.0f);
}

// The generators give closed triangle lists of the right size, on the unit shapes and wound
// counter-clockwise seen from outside.
TEST(Generators, SphereAndCylinderTriangles) {
    CSphere sphere;
    for (auto [slices, stacks] : {std::pair{3, 3}, std::pair{18, 18}, std::pair{7, 2}}) {
        const CPoint3f* v = sphere.GetVertices(slices, stacks);
        int n = sphere.GetVertexCount();
        ASSERT_EQ(n, slices * (stacks - 1) * 6);
        for (int i = 0; i < n; i += 3) {
            for (int k = 0; k < 3; ++k) ASSERT_NEAR(v[i + k].Length(), 1.0f, 1e-5f);
            CVector3f normal = (v[i + 1] - v[i]) & (v[i + 2] - v[i]);
            CVector3f centre = CVector3f(v[i]) + CVector3f(v[i + 1]) + CVector3f(v[i + 2]);
            ASSERT_GT(normal * centre, 0.0f) << slices << "x" << stacks << " triangle " << i / 3;
        }
    }
    // A ray from outside crosses the tessellated sphere twice.
    const CPoint3f* v = sphere.GetVertices(10, 10);
    CRay ray(CPoint3f(0.1f, 0.2f, -5), CVector3f(0, 0, 1));
    int hits = 0;
    for (int i = 0; i < sphere.GetVertexCount(); i += 3) hits += ray.Distance(v[i], v[i + 1], v[i + 2]) > 0;
    EXPECT_EQ(hits, 2);

    CCylinder cylinder;
    const CPoint3f* w = cylinder.GetVertices(5, 2);
    ASSERT_EQ(cylinder.GetVertexCount(), 5 * 2 * 6);
    for (int i = 0; i < cylinder.GetVertexCount(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_NEAR(std::hypot(w[i + k].x, w[i + k].y), 1.0f, 1e-5f);
            ASSERT_GE(w[i + k].z, 0.0f);
            ASSERT_LE(w[i + k].z, 1.0f);
        }
        CVector3f normal = (w[i + 1] - w[i]) & (w[i + 2] - w[i]);
        CVector3f radial(w[i].x + w[i + 1].x + w[i + 2].x, w[i].y + w[i + 1].y + w[i + 2].y, 0);
        ASSERT_GT(normal * radial, 0.0f);
    }
}
