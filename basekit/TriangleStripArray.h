// Vertex, normal and colour arrays of a set of triangle strips, laid out for drawing as client arrays.
#pragma once

#include <vector>

// Strips are stored one after another: strip i starts at the sum of the vertex counts of strips 0..i-1.
// Sizing keeps the allocated memory, so one array can be refilled every frame without reallocating.
class CTriangleStripArray {
public:
    // Number of vertices of all strips together; coordinates, normals and colours get 3 floats each.
    void SetVertexCount(int count);
    // Number of strips; their vertex counts are set through GetStripVertexCounts.
    void SetStripCount(int count);

    int GetVertexCount() const { return static_cast<int>(m_coordinates.size() / 3); }
    int GetStripCount() const { return static_cast<int>(m_stripVertexCounts.size()); }

    // Writable vertices per strip (GetStripCount entries); null when there are no strips.
    int* GetStripVertexCounts() { return m_stripVertexCounts.empty() ? nullptr : m_stripVertexCounts.data(); }
    // Three floats per vertex each; null when there are no vertices.
    float* GetCoordinates() { return Data(m_coordinates); }
    float* GetNormals() { return Data(m_normals); }
    float* GetColors() { return Data(m_colors); }

private:
    static float* Data(std::vector<float>& v) { return v.empty() ? nullptr : v.data(); }

    std::vector<float> m_coordinates;
    std::vector<float> m_normals;
    std::vector<float> m_colors;
    std::vector<int> m_stripVertexCounts;
};
