// Builds closed tube pieces (elliptic rings joined by a triangle strip) and their end caps into a
// CTriangleStripArray, for the solid schematic model of chains.
#pragma once

#include "basekit/TriangleStripArray.h"
#include "vectrix/Tuple3f.h"

// A ring of `sides` points lies on the ellipse centre + cos(a) * axis1 + sin(a) * axis2, at the angles
// a = phase + 2 pi i / sides. Its normals are the ellipse's outward normals in the ring's plane; axis3
// (the tube's direction) is only a fallback for a degenerate ring.
//
// The running phase is carried from piece to piece through `phase`. With flag true (round pieces:
// helix and coil) the end ring of a tube is turned by the twist and the phase grows by the twist, so the
// next piece's start ring falls exactly on this piece's end ring. With flag false (flat strand bands)
// rings stay aligned with the band's axes: the twist is not applied and the phase is reset to 0.
//
// Both operations write nothing and return false when the array is null, sides < 3 or the vertices
// would not fit into the array's vertex count.
class CTubeGenerator {
public:
    // Writes a flat cap of `sides` vertices, ordered as one triangle strip, from firstVertex on.
    // Its normals are those of the ring, so an end shades as if rounded whichever way it faces.
    // colour: three floats (null gives white).
    static bool GenerateCup(CTriangleStripArray* array, int firstVertex, const CPoint3f& centre,
                            const CVector3f& axis1, const CVector3f& axis2, const CVector3f& axis3,
                            const float* colour, int sides, float& phase, bool flag);

    // Writes one tube piece of 2 * sides + 2 vertices from firstVertex on: start and end ring points
    // alternate, and the first pair is repeated at the end to close the tube.
    // twist: radians by which the end ring is turned (used when flag is true).
    static bool GenerateTube(CTriangleStripArray* array, int firstVertex, const CPoint3f& startCentre,
                             const CVector3f& startAxis1, const CVector3f& startAxis2,
                             const CVector3f& startAxis3, const CPoint3f& endCentre,
                             const CVector3f& endAxis1, const CVector3f& endAxis2,
                             const CVector3f& endAxis3, const float* colour, int sides, float twist,
                             float& phase, bool flag);
};
