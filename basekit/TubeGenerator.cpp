/*
 * Writes ring vertices straight into the three arrays of a CTriangleStripArray. Fits checks the
 * range, Ring gives each point and normal on an ellipse, and Put stores position, normal and
 * colour at three floats per vertex. GenerateCup orders one ring so that it forms a strip, and
 * GenerateTube interleaves two rings and hands the phase on to the next piece.
 */
#include "basekit/TubeGenerator.h"

#include <cmath>

namespace {

const float kTwoPi = 6.28318530717958647692f;
const float kWhite[3] = {1.0f, 1.0f, 1.0f};

// One ellipse given by its centre and axes; gives points and outward normals by angle.
struct Ring {
    CPoint3f centre;
    CVector3f axis1, axis2, axis3;

    CPoint3f Point(float a) const {
        return centre + axis1 * std::cos(a) + axis2 * std::sin(a);
    }

    // The curve's tangent crossed with the plane normal (axis1 x axis2) points outwards in the plane;
    // for perpendicular axes it is cos(a) axis1/|axis1|^2 + sin(a) axis2/|axis2|^2, the ellipse's
    // gradient direction.
    CVector3f Normal(float a) const {
        CVector3f tangent = axis2 * std::cos(a) - axis1 * std::sin(a);
        CVector3f n = tangent & (axis1 & axis2);
        // Parallel or zero axes make the plane normal zero, so the radial direction is used
        // instead, and axis3 when that is zero too.
        if (n.LengthSquared() <= 0.0f) n = axis1 * std::cos(a) + axis2 * std::sin(a);
        if (n.LengthSquared() <= 0.0f) n = axis3;
        n.Normalize();
        return n;
    }
};

bool Fits(CTriangleStripArray* array, int firstVertex, int count, int sides) {
    // The sum is taken as long long so that a firstVertex near INT_MAX cannot wrap and pass the
    // check.
    return array && sides >= 3 && firstVertex >= 0 &&
           static_cast<long long>(firstVertex) + count <= array->GetVertexCount();
}

void Put(CTriangleStripArray* array, int vertex, const CPoint3f& p, const CVector3f& n,
         const float* colour) {
    // Vertex v owns floats 3v to 3v+2 of each of the three arrays.
    size_t k = static_cast<size_t>(vertex) * 3;
    p.Get(array->GetCoordinates() + k);
    n.Get(array->GetNormals() + k);
    float* c = array->GetColors() + k;
    c[0] = colour[0];
    c[1] = colour[1];
    c[2] = colour[2];
}

}  // namespace

bool CTubeGenerator::GenerateCup(CTriangleStripArray* array, int firstVertex, const CPoint3f& centre,
                                 const CVector3f& axis1, const CVector3f& axis2,
                                 const CVector3f& axis3, const float* colour, int sides,
                                 float& phase, bool flag) {
    if (!Fits(array, firstVertex, sides, sides)) return false;
    if (!colour) colour = kWhite;
    // With flag true the cup uses phase as given and leaves it unchanged, so it matches the ring
    // of the piece that set it.
    if (!flag) phase = 0.0f;
    Ring ring{centre, axis1, axis2, axis3};
    // Ring points in the order 0, 1, S-1, 2, S-2, ...: as a strip this fills the convex ring.
    int low = 1, high = sides - 1;
    for (int k = 0; k < sides; ++k) {
        int i = 0;
        // Odd steps take the next index from the low end and even steps from the high end: for
        // sides 6 the order is 0, 1, 5, 2, 4, 3.
        if (k > 0) i = (k % 2 == 1) ? low++ : high--;
        float a = phase + kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
        Put(array, firstVertex + k, ring.Point(a), ring.Normal(a), colour);
    }
    return true;
}

bool CTubeGenerator::GenerateTube(CTriangleStripArray* array, int firstVertex,
                                  const CPoint3f& startCentre, const CVector3f& startAxis1,
                                  const CVector3f& startAxis2, const CVector3f& startAxis3,
                                  const CPoint3f& endCentre, const CVector3f& endAxis1,
                                  const CVector3f& endAxis2, const CVector3f& endAxis3,
                                  const float* colour, int sides, float twist, float& phase,
                                  bool flag) {
    if (!Fits(array, firstVertex, 2 * sides + 2, sides)) return false;
    if (!colour) colour = kWhite;
    if (!flag) {
        phase = 0.0f;
        twist = 0.0f;
    }
    Ring start{startCentre, startAxis1, startAxis2, startAxis3};
    Ring end{endCentre, endAxis1, endAxis2, endAxis3};
    float endPhase = phase + twist;
    for (int i = 0; i <= sides; ++i) {
        // i % sides gives the last pair a step of exactly 0 rather than a rounded 2 pi, so the
        // closing pair repeats the first.
        float step = kTwoPi * static_cast<float>(i % sides) / static_cast<float>(sides);
        float a = phase + step, b = endPhase + step;
        Put(array, firstVertex + 2 * i, start.Point(a), start.Normal(a), colour);
        Put(array, firstVertex + 2 * i + 1, end.Point(b), end.Normal(b), colour);
    }
    // Example: phase 0 and twist 0.5 end with phase 0.5, the end ring's angle, which the next
    // tube's start ring uses. fmod keeps its size below 2 pi.
    phase = std::fmod(endPhase, kTwoPi);
    return true;
}
