// Triangulation of the 256 inside/outside patterns of a lattice cube's corners. The table is
// derived once from the contour on the cube's faces, which makes neighbouring cubes agree.
#pragma once

#include <cstdint>
#include <vector>

// Corner c of a cube sits at offset (c & 1, c >> 1 & 1, c >> 2 & 1). Edge e runs along axis
// e / 4 from the corner whose offsets on the two other axes (in increasing axis order) are
// (e & 1, e >> 1 & 1) and whose offset on its own axis is 0.
class CCubeCases {
public:
    static constexpr int MAX_TRIANGLES = 12;

    struct SCase {
        int nTriangles = 0;
        int8_t edges[3 * MAX_TRIANGLES] = {};  // three cube edges per triangle
    };

    // The table, built on first use (thread-safe).
    static const CCubeCases& Get();

    // Case of a cube from its corners: bit c set when corner c lies below the level.
    const SCase& operator[](int pattern) const { return m_Cases[pattern & 255]; }

    static int EdgeAxis(int e) { return e / 4; }
    // Offset of the edge's start corner along axis 0, 1 or 2.
    static int EdgeOffset(int e, int axis);

private:
    CCubeCases();
    static void Triangulate(const std::vector<int>& loop, SCase& out);
    SCase m_Cases[256];
};
