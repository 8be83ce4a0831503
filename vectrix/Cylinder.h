// Triangles of the side of a unit cylinder, for picking and selection tests on bonds and traces;
// the same side a GLU quadric cylinder of those sides draws.
#pragma once

#include <vector>

#include "vectrix/Tuple3f.h"

class CCylinder {
public:
    // Triangle list (three points per triangle, counter-clockwise seen from outside) of the side
    // of the cylinder of radius 1 along +z from z = 0 to z = 1, with the given sides (at least 3)
    // and stacks along z (at least 1); no caps. The array belongs to the generator and stays valid
    // until the next call with other counts.
    const CPoint3f* GetVertices(int sides, int stacks);
    // Number of points of the last GetVertices.
    int GetVertexCount() const { return static_cast<int>(m_Vertices.size()); }

private:
    int m_nSides = 0, m_nStacks = 0;
    std::vector<CPoint3f> m_Vertices;
};
