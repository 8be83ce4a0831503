/*
 * Negative counts size to zero, and resize keeps the vectors' capacity when they shrink, so
 * refilling reuses memory.
 */
#include "basekit/TriangleStripArray.h"

#include <cstddef>

void CTriangleStripArray::SetVertexCount(int count) {
    std::size_t floats = count > 0 ? static_cast<std::size_t>(count) * 3 : 0;
    m_coordinates.resize(floats);
    m_normals.resize(floats);
    m_colors.resize(floats);
}

void CTriangleStripArray::SetStripCount(int count) {
    m_stripVertexCounts.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}
