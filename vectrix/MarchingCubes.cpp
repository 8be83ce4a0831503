// Marching cubes in two sweeps over the lattice: first one vertex per crossed edge in lattice
// order (position by linear interpolation, normal from the interpolated field gradient), then the
// triangles of every cube from the case table, pointing at those shared vertices.
#include "vectrix/MarchingCubes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "vectrix/CubeCases.h"

CMarchingCubes::CMarchingCubes()
    : m_NormalsX(m_Index, m_Normals, 0), m_NormalsY(m_Index, m_Normals, 1), m_NormalsZ(m_Index, m_Normals, 2),
      m_PointsX(m_Index, m_Points, 0), m_PointsY(m_Index, m_Points, 1), m_PointsZ(m_Index, m_Points, 2),
      m_ColorsX(m_Index, m_Colors, 0), m_ColorsY(m_Index, m_Colors, 1), m_ColorsZ(m_Index, m_Colors, 2) {}

void CMarchingCubes::SetBounds(const CPoint3f* corners) {
    m_Min = corners[0];
    m_Max = corners[1];
}

void CMarchingCubes::Stop() {
    m_bStop.store(true);
    if (CFunctional* f = m_pFunctional.load()) f->Stop();
}

void CMarchingCubes::Clear() {
    m_Index.Clear();
    std::vector<CPoint3f>().swap(m_Points);
    std::vector<CVector3f>().swap(m_Normals);
    std::vector<CTuple3f>().swap(m_Colors);
    std::vector<uint32_t>().swap(m_Triangles);
}

int CMarchingCubes::Compute() {
    m_bStop.store(false);
    Clear();
    CFunctional* functional = m_pFunctional.load();
    const int W = m_nWidth, H = m_nHeight, D = m_nDepth;
    if (!functional || W <= 0 || H <= 0 || D <= 0) return 0;
    try {
        // The lattice values, one block, addressed through the caller's values[x][y][z] form.
        const size_t nx = size_t(W) + 1, ny = size_t(H) + 1, nz = size_t(D) + 1;
        std::vector<float> values(nx * ny * nz, 0.0f);
        std::vector<float*> rows(nx * ny);
        std::vector<float**> planes(nx);
        for (size_t x = 0; x < nx; ++x) {
            planes[x] = &rows[x * ny];
            for (size_t y = 0; y < ny; ++y) rows[x * ny + y] = &values[(x * ny + y) * nz];
        }
        functional->GetValues(W, H, D, planes.data());
        if (Stopped()) return 0;
        const float level = functional->GetLevelValue();

        m_Index.Reset(W, H, D);
        if (!BuildVertices(values, level) || !BuildTriangles(values, level)) {
            Clear();
            return 0;
        }
        if (m_Triangles.size() > size_t(INT_MAX / 3)) {  // the float count must fit the answer
            Clear();
            return 0;
        }
        return static_cast<int>(m_Triangles.size() * 3);
    } catch (const std::bad_alloc&) {
        Clear();
        return 0;
    }
}

bool CMarchingCubes::BuildVertices(const std::vector<float>& values, float level) {
    const int W = m_nWidth, H = m_nHeight, D = m_nDepth;
    const size_t sx = size_t(H + 1) * (D + 1), sy = size_t(D + 1);
    const float step[3] = {std::fabs(m_Max.x - m_Min.x) / W, std::fabs(m_Max.y - m_Min.y) / H,
                           std::fabs(m_Max.z - m_Min.z) / D};
    const int last[3] = {W, H, D};
    const size_t stride[3] = {sx, sy, 1};

    // Gradient of the field at a lattice point by central differences (one-sided at the border),
    // in field units per length.
    auto gradient = [&](const int p[3], size_t at) {
        float g[3];
        for (int a = 0; a < 3; ++a) {
            size_t lo = p[a] > 0 ? at - stride[a] : at, hi = p[a] < last[a] ? at + stride[a] : at;
            int cells = (p[a] > 0) + (p[a] < last[a]);
            float span = step[a] * cells;
            g[a] = span > 0 ? (values[hi] - values[lo]) / span : values[hi] - values[lo];
        }
        return CVector3f(g[0], g[1], g[2]);
    };

    size_t at = 0;
    for (int x = 0; x <= W; ++x) {
        if (Stopped()) return false;
        for (int y = 0; y <= H; ++y) {
            for (int z = 0; z <= D; ++z, ++at) {
                const float v0 = values[at];
                const bool in0 = v0 < level;
                const int p[3] = {x, y, z};
                for (int a = 0; a < 3; ++a) {
                    if (p[a] == last[a]) continue;
                    const size_t at1 = at + stride[a];
                    const float v1 = values[at1];
                    if ((v1 < level) == in0) continue;
                    float t = (level - v0) / (v1 - v0);
                    if (!std::isfinite(t)) t = 0.5f;
                    t = std::clamp(t, 0.0f, 1.0f);
                    CPoint3f point(m_Min.x + x * step[0], m_Min.y + y * step[1], m_Min.z + z * step[2]);
                    point[a] += t * step[a];
                    int p1[3] = {x, y, z};
                    ++p1[a];
                    CVector3f normal = gradient(p, at) * (1.0f - t) + gradient(p1, at1) * t;
                    normal.Normalize();
                    if (!(normal.Length() > 0.5f)) {
                        // No usable gradient: point along the edge towards the higher value.
                        normal.Set(0, 0, 0);
                        normal[a] = in0 ? 1.0f : -1.0f;
                    }
                    m_Index.Mark(at * 3 + a);
                    m_Points.push_back(point);
                    m_Normals.push_back(normal);
                }
            }
        }
    }
    m_Index.Finish();
    m_Colors.assign(m_Points.size(), CTuple3f(1.0f, 1.0f, 1.0f));
    return true;
}

bool CMarchingCubes::BuildTriangles(const std::vector<float>& values, float level) {
    const int W = m_nWidth, H = m_nHeight, D = m_nDepth;
    const size_t sx = size_t(H + 1) * (D + 1), sy = size_t(D + 1);
    const CCubeCases& cases = CCubeCases::Get();

    // Lattice offset of each cube corner, and edge number offset of each cube edge.
    size_t cornerOffset[8];
    for (int c = 0; c < 8; ++c) cornerOffset[c] = (c & 1) * sx + (c >> 1 & 1) * sy + (c >> 2 & 1);
    size_t edgeOffset[12];
    for (int e = 0; e < 12; ++e) {
        size_t start = CCubeCases::EdgeOffset(e, 0) * sx + CCubeCases::EdgeOffset(e, 1) * sy + CCubeCases::EdgeOffset(e, 2);
        edgeOffset[e] = start * 3 + CCubeCases::EdgeAxis(e);
    }

    for (int x = 0; x < W; ++x) {
        if (Stopped()) return false;
        for (int y = 0; y < H; ++y) {
            size_t at = x * sx + y * sy;
            for (int z = 0; z < D; ++z, ++at) {
                int pattern = 0;
                for (int c = 0; c < 8; ++c) pattern |= (values[at + cornerOffset[c]] < level) << c;
                if (pattern == 0 || pattern == 255) continue;
                const CCubeCases::SCase& cs = cases[pattern];
                for (int i = 0; i < 3 * cs.nTriangles; ++i) m_Triangles.push_back(m_Index.Rank(at * 3 + edgeOffset[cs.edges[i]]));
            }
        }
    }
    return true;
}

void CMarchingCubes::Result(float* vertices, float* normals) const {
    for (size_t i = 0; i < m_Triangles.size(); ++i) {
        const uint32_t v = m_Triangles[i];
        if (vertices) m_Points[v].Get(vertices + 3 * i);
        if (normals) m_Normals[v].Get(normals + 3 * i);
    }
}

void CMarchingCubes::GetColors(float* colors) const {
    for (size_t i = 0; i < m_Triangles.size(); ++i) m_Colors[m_Triangles[i]].Get(colors + 4 * i);
}
