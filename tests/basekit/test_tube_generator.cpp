// Tube pieces and caps of the solid schematic model: vertex counts, ring geometry, normals, phase.
#include "basekit/TubeGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kPi = 3.14159265358979f;
const float kRed[3] = {1.0f, 0.0f, 0.0f};

// Coordinates are packed as x, y, z triples, so vertex i starts at float 3i; normals below use the
// same layout.
CPoint3f Vertex(CTriangleStripArray& a, int i) { return CPoint3f(a.GetCoordinates() + 3 * i); }
CVector3f NormalAt(CTriangleStripArray& a, int i) { return CVector3f(a.GetNormals() + 3 * i); }

// axis1 and axis2 are the ring's two half-axes, already scaled by their extents; axis3 is the unit
// direction across the ring's plane.
struct Frame {
    CPoint3f centre;
    CVector3f axis1, axis2, axis3;
};

// Checks that vertex i lies on the ring's ellipse and its normal is the unit outward normal there.
void ExpectOnRing(CTriangleStripArray& a, int i, const Frame& f) {
    // u and v are d's coefficients along the two half-axes, which are perpendicular: a point
    // centre + cos θ·axis1 + sin θ·axis2 gives u = cos θ and v = sin θ, so u² + v² = 1 on the
    // ring.
    CVector3f d = Vertex(a, i) - f.centre;
    float u = (d * f.axis1) / f.axis1.LengthSquared();
    float v = (d * f.axis2) / f.axis2.LengthSquared();
    // Coordinates are floats around the centre: allow their rounding relative to a tiny ring.
    float rounding = 4e-7f * f.centre.Length() / std::sqrt(std::fmin(f.axis1.LengthSquared(), f.axis2.LengthSquared()));
    EXPECT_NEAR(u * u + v * v, 1.0f, 1e-4f + rounding) << "vertex " << i;
    // The vertex must also lie in the ring's plane, perpendicular to the unit axis3.
    EXPECT_NEAR(d * f.axis3, 0.0f, 1e-4f) << "vertex " << i;
    CVector3f n = NormalAt(a, i);
    // The gradient of u² + v² points outward from the ellipse; for a unit circle it is d itself.
    CVector3f gradient = f.axis1 * (u / f.axis1.LengthSquared()) + f.axis2 * (v / f.axis2.LengthSquared());
    gradient.Normalize();
    EXPECT_NEAR(n.Length(), 1.0f, 1e-4f) << "vertex " << i;
    // Both vectors have unit length, so a dot product near 1 means they point the same way.
    EXPECT_NEAR(n * gradient, 1.0f, 1e-4f) << "vertex " << i << ": normal not outward";
}

// A tilted frame: unit side, normal and tangent columns, axes scaled by the two extents.
Frame MakeFrame(const CPoint3f& centre, float angle, float extent1, float extent2) {
    // A fixed tangent tilted off the z axis, so no axis of the frame lines up with a coordinate
    // axis.
    CVector3f t(0.3f, -0.2f, 1.0f);
    t.Normalize();
    // Two cross products (&) give side and normal perpendicular to t and to each other; angle
    // turns the side about t.
    CVector3f side = CVector3f(std::cos(angle), std::sin(angle), 0.0f) & t;
    side.Normalize();
    CVector3f normal = t & side;
    // The half-axes carry the extents while axis3 stays of unit length, as ExpectOnRing needs.
    return {centre, side * extent1, normal * extent2, t};
}

}  // namespace

TEST(TubeGenerator, TubePieceRingsLieOnTheirEllipses) {
    const int S = 17;
    struct Case { float e1, e2, twist; bool flag; };
    // The last case has tiny extents, where float rounding around a centre far from the origin
    // dominates; ExpectOnRing's rounding allowance covers it.
    const Case cases[] = {{1.52f, 1.52f, 0.4f, true}, {0.4f, 0.4f, 0.0f, true},
                          {1.52f, 0.4f, 0.7f, false}, {0.001f, 0.002f, 0.1f, false}};
    for (const Case& c : cases) {
        Frame start = MakeFrame(CPoint3f(1, 2, 3), 0.0f, c.e1, c.e2);
        Frame end = MakeFrame(CPoint3f(1.5f, 2.2f, 4.5f), 0.5f, c.e1 * 1.2f, c.e2 * 0.8f);
        CTriangleStripArray array;
        // The piece is written from vertex 1 and needs 2S + 2 = 36 vertices; one more on each
        // side, 0 and 37, stays as a sentinel.
        array.SetVertexCount(2 * S + 2 + 2);
        // Any coordinate still 99 afterwards was never written.
        for (int i = 0; i < 3 * array.GetVertexCount(); ++i) array.GetCoordinates()[i] = 99.0f;
        float phase = 0.25f;
        ASSERT_TRUE(CTubeGenerator::GenerateTube(&array, 1, start.centre, start.axis1, start.axis2,
                                                 start.axis3, end.centre, end.axis1, end.axis2,
                                                 end.axis3, kRed, S, c.twist, phase, c.flag));
        // Exactly 2S + 2 vertices written, from the first vertex on.
        EXPECT_EQ(Vertex(array, 0), CPoint3f(99, 99, 99));
        EXPECT_EQ(Vertex(array, 2 * S + 3), CPoint3f(99, 99, 99));
        for (int i = 0; i <= S; ++i) {
            // From the piece's first vertex, vertices alternate between the start ring and the end
            // ring: here odd ones lie on start and even ones on end.
            ExpectOnRing(array, 1 + 2 * i, start);
            ExpectOnRing(array, 2 + 2 * i, end);
            // The first float of each colour triple is red, which kRed sets to 1.
            EXPECT_FLOAT_EQ(array.GetColors()[3 * (1 + 2 * i)], 1.0f);
        }
        // The strip closes on its first pair.
        EXPECT_EQ(Vertex(array, 1), Vertex(array, 1 + 2 * S));
        EXPECT_EQ(Vertex(array, 2), Vertex(array, 2 + 2 * S));
        // Round pieces carry the phase on by the twist; bands restart it at 0.
        EXPECT_NEAR(phase, c.flag ? 0.25f + c.twist : 0.0f, 1e-6f);
    }
}

TEST(TubeGenerator, PhaseCarriesSoConsecutivePiecesShareTheirRing) {
    const int S = 9;
    Frame f0 = MakeFrame(CPoint3f(0, 0, 0), 0.0f, 1.0f, 1.0f);
    Frame f1 = MakeFrame(CPoint3f(0, 0, 2), 0.8f, 1.0f, 1.0f);
    Frame f2 = MakeFrame(CPoint3f(0, 1, 4), 1.9f, 1.0f, 1.0f);
    CTriangleStripArray array;
    // Two pieces of 2S + 2 = 20 vertices each; the second is written from vertex 20.
    array.SetVertexCount(2 * (2 * S + 2));
    float phase = 0.0f;
    ASSERT_TRUE(CTubeGenerator::GenerateTube(&array, 0, f0.centre, f0.axis1, f0.axis2, f0.axis3, f1.centre,
                                             f1.axis1, f1.axis2, f1.axis3, kRed, S, 0.8f, phase, true));
    ASSERT_TRUE(CTubeGenerator::GenerateTube(&array, 2 * S + 2, f1.centre, f1.axis1, f1.axis2, f1.axis3,
                                             f2.centre, f2.axis1, f2.axis2, f2.axis3, kRed, S, 1.1f,
                                             phase, true));
    for (int i = 0; i <= S; ++i) {
        // Vertex 2i + 1 is on the first piece's end ring and vertex 20 + 2i on the second piece's
        // start ring; they match only because the phase after the first piece (0.8) is carried
        // into the second.
        EXPECT_LT(Vertex(array, 2 * i + 1).Distance(Vertex(array, 2 * S + 2 + 2 * i)), 1e-5f) << i;
    }
}

TEST(TubeGenerator, CupFillsItsRingAsOneStrip) {
    const int S = 17;
    Frame f = MakeFrame(CPoint3f(-3, 1, 2), 0.3f, 1.52f, 0.4f);
    for (bool flag : {true, false}) {
        CTriangleStripArray array;
        array.SetVertexCount(S);
        float phase = 1.0f;
        // A null colour array is passed; the cup is then coloured white.
        ASSERT_TRUE(CTubeGenerator::GenerateCup(&array, 0, f.centre, f.axis1, f.axis2, f.axis3, nullptr,
                                                S, phase, flag));
        EXPECT_FLOAT_EQ(phase, flag ? 1.0f : 0.0f);
        for (int i = 0; i < S; ++i) ExpectOnRing(array, i, f);
        EXPECT_FLOAT_EQ(array.GetColors()[0], 1.0f);  // no colour: white
        // Every strip triangle (odd ones reversed, as drawn) faces the same way, and together they
        // cover exactly the polygon of the ring: nothing folds over or is left open.
        float total = 0.0f;
        // A strip of S vertices holds S − 2 triangles.
        for (int k = 0; k + 2 < S; ++k) {
            CPoint3f a = Vertex(array, k), b = Vertex(array, k + 1), c = Vertex(array, k + 2);
            if (k % 2 == 1) std::swap(a, b);
            // Half the cross product of two edges, projected on the ring's axis, gives the
            // triangle's area, signed by its winding.
            float signedArea = 0.5f * (((b - a) & (c - a)) * f.axis3);
            EXPECT_GT(signedArea, 0.0f) << "triangle " << k;
            total += signedArea;
        }
        // A regular S-gon inscribed in a circle of radius r has area (S/2) r² sin(2π/S);
        // stretching the circle into the ellipse multiplies that area by the product of the
        // half-axis lengths over r².
        float polygon = 0.5f * S * f.axis1.Length() * f.axis2.Length() * std::sin(2 * kPi / S);
        EXPECT_NEAR(total, polygon, 1e-4f);
    }
}

TEST(TubeGenerator, ChainLayoutFillsTheArrayExactlyAndRefusesOverflow) {
    // 10 residues, 15 steps each, 17 sides: a start cap, 15 tube pieces and an end cap per residue.
    const int n = 10, L = 15, S = 17;
    CTriangleStripArray array;
    // Each residue takes 2S + L(2S + 2) = 34 + 15·36 = 574 vertices, 5740 for ten; the formula is
    // the same count regrouped.
    array.SetVertexCount(n * (S + L * (S + 1)) * 2);
    array.SetStripCount(n * (L + 2));
    EXPECT_EQ(array.GetVertexCount(), 5740);
    EXPECT_EQ(array.GetStripCount(), 170);
    Frame f = MakeFrame(CPoint3f(0, 0, 0), 0.0f, 0.4f, 0.4f);
    int vertex = 0;
    float phase = 0.0f;
    for (int k = 0; k < n; ++k) {
        ASSERT_TRUE(CTubeGenerator::GenerateCup(&array, vertex, f.centre, f.axis1, f.axis2, f.axis3, kRed, S,
                                                phase, true));
        vertex += S;
        for (int j = 0; j < L; ++j) {
            ASSERT_TRUE(CTubeGenerator::GenerateTube(&array, vertex, f.centre, f.axis1, f.axis2, f.axis3,
                                                     f.centre + f.axis3, f.axis1, f.axis2, f.axis3, kRed, S,
                                                     0.1f, phase, true));
            vertex += 2 * S + 2;
        }
        ASSERT_TRUE(CTubeGenerator::GenerateCup(&array, vertex, f.centre, f.axis1, f.axis2, f.axis3, kRed, S,
                                                phase, true));
        vertex += S;
    }
    EXPECT_EQ(vertex, array.GetVertexCount());
    // A cup placed one vertex later than the last one would need vertex 5740, one past the end, so
    // it is refused.
    EXPECT_FALSE(CTubeGenerator::GenerateCup(&array, vertex - S + 1, f.centre, f.axis1, f.axis2, f.axis3,
                                             kRed, S, phase, true));
    // A tube of two sides is refused.
    EXPECT_FALSE(CTubeGenerator::GenerateTube(&array, 0, f.centre, f.axis1, f.axis2, f.axis3, f.centre,
                                              f.axis1, f.axis2, f.axis3, kRed, 2, 0.0f, phase, true));
    EXPECT_FALSE(CTubeGenerator::GenerateCup(nullptr, 0, f.centre, f.axis1, f.axis2, f.axis3, kRed, S,
                                             phase, true));
}
