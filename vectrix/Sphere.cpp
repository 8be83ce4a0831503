// Unit sphere tessellated by slices and stacks exactly as a GLU quadric sphere: the same ring
// points (slice j at (sin, cos) of its azimuth, as the quadric places them), so tests on these
// triangles meet the pixels a drawn quadric sphere covers.
#include "vectrix/Sphere.h"

#include <algorithm>
#include <cmath>

#include "vectrix/Math.h"

const CPoint3f* CSphere::GetVertices(int slices, int stacks) {
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    if (slices == m_nSlices && stacks == m_nStacks && !m_Vertices.empty()) return m_Vertices.data();
    m_nSlices = slices;
    m_nStacks = stacks;
    m_Vertices.clear();
    m_Vertices.reserve(static_cast<size_t>(slices) * (stacks - 1) * 6);

    // Ring points: stack i at polar angle i * pi / stacks, slice j at azimuth j * 2 pi / slices.
    auto point = [&](int i, int j) {
        if (i == 0) return CPoint3f(0, 0, 1);
        if (i == stacks) return CPoint3f(0, 0, -1);
        float polar = CMath::PI * i / stacks, azimuth = 2.0f * CMath::PI * (j % slices) / slices;
        float r = std::sin(polar);
        return CPoint3f(r * std::sin(azimuth), r * std::cos(azimuth), std::cos(polar));
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            CPoint3f a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            if (i > 0) {  // the top stack is a fan around the pole: one triangle per slice
                m_Vertices.push_back(a);
                m_Vertices.push_back(d);
                m_Vertices.push_back(b);
            }
            if (i < stacks - 1) {  // so is the bottom one
                m_Vertices.push_back(d);
                m_Vertices.push_back(c);
                m_Vertices.push_back(b);
            }
        }
    }
    return m_Vertices.data();
}
