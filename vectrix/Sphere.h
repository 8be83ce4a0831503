// Triangles of a unit sphere about the origin, for picking and selection tests on spheres; the
// same triangles a GLU quadric sphere of those slices and stacks draws.
#pragma once

#include <vector>

#include "vectrix/Tuple3f.h"

class CSphere {
public:
    // Triangle list (three points per triangle, counter-clockwise seen from outside) of the unit
    // sphere with the given slices around z (at least 3) and stacks from +z to -z (at least 2).
    // The array belongs to the generator and stays valid until the next call with other counts.
    const CPoint3f* GetVertices(int slices, int stacks);
    // Number of points of the last GetVertices.
    int GetVertexCount() const { return static_cast<int>(m_Vertices.size()); }

private:
    int m_nSlices = 0, m_nStacks = 0;
    std::vector<CPoint3f> m_Vertices;
};
