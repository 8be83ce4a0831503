// Unit cylinder side tessellated by sides and stacks exactly as a GLU quadric cylinder: side j at
// (sin, cos) of its azimuth, as the quadric places it, so tests on these triangles meet the pixels a
// drawn quadric cylinder covers.
#include "vectrix/Cylinder.h"

#include <algorithm>
#include <cmath>

#include "vectrix/Math.h"

const CPoint3f* CCylinder::GetVertices(int sides, int stacks) {
    sides = std::max(sides, 3);
    stacks = std::max(stacks, 1);
    if (sides == m_nSides && stacks == m_nStacks && !m_Vertices.empty()) return m_Vertices.data();
    m_nSides = sides;
    m_nStacks = stacks;
    m_Vertices.clear();
    m_Vertices.reserve(static_cast<size_t>(sides) * stacks * 6);

    auto point = [&](int i, int j) {
        float azimuth = 2.0f * CMath::PI * (j % sides) / sides;
        return CPoint3f(std::sin(azimuth), std::cos(azimuth), static_cast<float>(i) / stacks);
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < sides; ++j) {
            CPoint3f a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
            m_Vertices.push_back(a);
            m_Vertices.push_back(c);
            m_Vertices.push_back(b);
            m_Vertices.push_back(a);
            m_Vertices.push_back(d);
            m_Vertices.push_back(c);
        }
    }
    return m_Vertices.data();
}
