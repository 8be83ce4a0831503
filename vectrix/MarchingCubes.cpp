// Marching cubes in two sweeps over the lattice: first one vertex per crossed edge in lattice
// order (position by linear interpolation, normal from the interpolated field gradient), then the
// triangles of every cube from the case table, pointing at those shared vertices. Each sweep runs
// in slabs along x on the slab runner's threads: the crossed edges are marked plane by plane, the
// vertices computed word by word of the edge index (the index numbers them, so each lands in its
// place), and the triangles of each slab of cube layers kept in a list of their own, the lists in
// slab order. Every value is computed as one thread computes it, so the result is the same.
#include "vectrix/MarchingCubes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "vectrix/CubeCases.h"
#include "vectrix/SlabRunner.h"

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
    m_Points.clear();
    m_Normals.clear();
    m_Colors.clear();
    for (std::vector<uint32_t>& slab : m_Triangles) slab.clear();
}

void CMarchingCubes::Release() {
    m_Index.Release();
    std::vector<CPoint3f>().swap(m_Points);
    std::vector<CVector3f>().swap(m_Normals);
    std::vector<CTuple3f>().swap(m_Colors);
    std::vector<std::vector<uint32_t>>().swap(m_Triangles);
    m_Values.Release();
    std::vector<float*>().swap(m_Rows);
    std::vector<float**>().swap(m_Planes);
    m_nLattice[0] = m_nLattice[1] = m_nLattice[2] = 0;
}

int CMarchingCubes::Compute() {
    m_bStop.store(false);
    Clear();
    CFunctional* functional = m_pFunctional.load();
    const int W = m_nWidth, H = m_nHeight, D = m_nDepth;
    if (!functional || W <= 0 || H <= 0 || D <= 0) return 0;
    try {
        // The lattice values, one block, addressed through the caller's values[x][y][z] form; kept
        // from the last computation when the cell counts are the same.
        const size_t nx = size_t(W) + 1, ny = size_t(H) + 1, nz = size_t(D) + 1;
        if (m_nLattice[0] != W || m_nLattice[1] != H || m_nLattice[2] != D) {
            Release();
            if (!m_Values.Allocate(nx * ny * nz)) return 0;
            m_Rows.resize(nx * ny);
            m_Planes.resize(nx);
            for (size_t x = 0; x < nx; ++x) {
                m_Planes[x] = &m_Rows[x * ny];
                for (size_t y = 0; y < ny; ++y) m_Rows[x * ny + y] = m_Values.Data() + (x * ny + y) * nz;
            }
            m_nLattice[0] = W;
            m_nLattice[1] = H;
            m_nLattice[2] = D;
        } else {
            m_Values.Zero();
        }
        functional->GetValues(W, H, D, m_Planes.data());
        if (Stopped()) return 0;
        const float level = functional->GetLevelValue();

        m_Index.Reset(W, H, D);
        const int threads = SlabRunner::ThreadCount(m_nThreads);
        if (!BuildVertices(m_Values.Data(), level, threads) || !BuildTriangles(m_Values.Data(), level, threads)) {
            Clear();
            return 0;
        }
        const size_t indices = TriangleIndexCount();
        if (indices > size_t(INT_MAX / 3)) {  // the float count must fit the answer
            Clear();
            return 0;
        }
        return static_cast<int>(indices * 3);
    } catch (const std::bad_alloc&) {
        Release();
        return 0;
    }
}

void CMarchingCubes::MarkPlanes(const float* values, float level, int x0, int x1, bool shared) {
    const int W = m_nWidth, H = m_nHeight, D = m_nDepth;
    const size_t sx = size_t(H + 1) * (D + 1), sy = size_t(D + 1);
    auto mark = [this, shared](size_t edge) { shared ? m_Index.MarkShared(edge) : m_Index.Mark(edge); };
    // The crossed edges only: one bit each, row by row along z.
    for (int x = x0; x <= x1; ++x) {
        if (Stopped()) return;
        for (int y = 0; y <= H; ++y) {
            const size_t row = x * sx + y * sy;
            const float* v = &values[row];
            const float* vx = x < W ? v + sx : v;  // at the last plane the edge does not exist:
            const float* vy = y < H ? v + sy : v;  // comparing a value with itself never crosses
            for (int z = 0; z <= D; ++z) {
                const bool in = v[z] < level;
                const bool cx = (vx[z] < level) != in, cy = (vy[z] < level) != in;
                const bool cz = z < D && (v[z + 1] < level) != in;
                if (cx | cy | cz) {
                    const size_t edge = (row + z) * 3;
                    if (cx) mark(edge);
                    if (cy) mark(edge + 1);
                    if (cz) mark(edge + 2);
                }
            }
        }
    }
}

bool CMarchingCubes::BuildVertices(const float* values, float level, int threads) {
    const int W = m_nWidth, H = m_nHeight, D = m_nDepth;
    const size_t sx = size_t(H + 1) * (D + 1), sy = size_t(D + 1);

    // First the crossed edges, slab by slab of planes; two slabs may share a word of the index.
    const SlabRunner::CSplit planes = SlabRunner::Split(size_t(W) + 1, threads);
    SlabRunner::Run(planes.count, threads, [&](int s, bool) {
        const int x0 = static_cast<int>(s * planes.per);
        MarkPlanes(values, level, x0, std::min(W, x0 + static_cast<int>(planes.per) - 1), planes.count > 1);
    }, nullptr);
    if (Stopped()) return false;
    m_Index.Finish();
    if (Stopped()) return false;

    // Then one vertex per marked edge, numbered in edge order as the index numbers it.
    const size_t count = m_Index.Count();
    m_Points.resize(count);
    m_Normals.resize(count);
    m_Colors.assign(count, CTuple3f(1.0f, 1.0f, 1.0f));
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
    auto vertex = [&](size_t edge, size_t number) {
        const size_t at = edge / 3;
        const int a = static_cast<int>(edge % 3);
        const int p[3] = {static_cast<int>(at / sx), static_cast<int>(at % sx / sy), static_cast<int>(at % sy)};
        const size_t at1 = at + stride[a];
        const float v0 = values[at], v1 = values[at1];
        float t = (level - v0) / (v1 - v0);
        if (!std::isfinite(t)) t = 0.5f;
        t = std::clamp(t, 0.0f, 1.0f);
        CPoint3f point(m_Min.x + p[0] * step[0], m_Min.y + p[1] * step[1], m_Min.z + p[2] * step[2]);
        point[a] += t * step[a];
        int p1[3] = {p[0], p[1], p[2]};
        ++p1[a];
        CVector3f normal = gradient(p, at) * (1.0f - t) + gradient(p1, at1) * t;
        normal.Normalize();
        if (!(normal.Length() > 0.5f)) {
            // No usable gradient: point along the edge towards the higher value.
            normal.Set(0, 0, 0);
            normal[a] = v0 < level ? 1.0f : -1.0f;
        }
        m_Points[number] = point;
        m_Normals[number] = normal;
    };
    const size_t words = m_Index.WordCount();
    const SlabRunner::CSplit chunks = SlabRunner::Split(words, threads);
    const size_t STOP_WORDS = 4096;  // words between two looks at the stop flag
    SlabRunner::Run(chunks.count, threads, [&](int c, bool) {
        const size_t w0 = c * chunks.per, w1 = std::min(words, w0 + chunks.per);
        size_t number = m_Index.CountBefore(w0);
        for (size_t w = w0; w < w1; w += STOP_WORDS) {
            if (Stopped()) return;
            m_Index.ForEachMarked(w, std::min(w1, w + STOP_WORDS), [&](size_t edge) { vertex(edge, number++); });
        }
    }, nullptr);
    return !Stopped();
}

void CMarchingCubes::TriangulateLayers(const float* values, float level, int x0, int x1,
                                       std::vector<uint32_t>& out) const {
    const int H = m_nHeight, D = m_nDepth;
    const size_t sx = size_t(H + 1) * (D + 1), sy = size_t(D + 1);
    const CCubeCases& cases = CCubeCases::Get();

    // Edge number offset of each cube edge from the cube's first corner.
    size_t edgeOffset[12];
    for (int e = 0; e < 12; ++e) {
        size_t start = CCubeCases::EdgeOffset(e, 0) * sx + CCubeCases::EdgeOffset(e, 1) * sy + CCubeCases::EdgeOffset(e, 2);
        edgeOffset[e] = start * 3 + CCubeCases::EdgeAxis(e);
    }
    for (int x = x0; x <= x1; ++x) {
        if (Stopped()) return;
        for (int y = 0; y < H; ++y) {
            const size_t row = x * sx + y * sy;
            const float* v00 = &values[row];
            const float* v10 = v00 + sx;
            const float* v01 = v00 + sy;
            const float* v11 = v10 + sy;
            // The four corners of a cube face at one z, as bits 0 to 3 (corner c = dx | dy << 1).
            auto face = [&](int z) {
                return (v00[z] < level) | (v10[z] < level) << 1 | (v01[z] < level) << 2 | (v11[z] < level) << 3;
            };
            int lower = face(0);
            for (int z = 0; z < D; ++z) {
                const int upper = face(z + 1);
                const int pattern = lower | upper << 4;
                lower = upper;
                if (pattern == 0 || pattern == 255) continue;
                const CCubeCases::SCase& cs = cases[pattern];
                const size_t base = (row + z) * 3;
                for (int i = 0; i < 3 * cs.nTriangles; ++i) out.push_back(m_Index.Rank(base + edgeOffset[cs.edges[i]]));
            }
        }
    }
}

bool CMarchingCubes::BuildTriangles(const float* values, float level, int threads) {
    const int W = m_nWidth;
    const SlabRunner::CSplit layers = SlabRunner::Split(size_t(W), threads);
    m_Triangles.resize(layers.count);
    // A closed surface has about two triangles per vertex.
    const size_t expect = 6 * m_Points.size() / std::max(1, layers.count);
    SlabRunner::Run(layers.count, threads, [&](int s, bool) {
        std::vector<uint32_t>& out = m_Triangles[s];
        out.clear();
        out.reserve(expect);
        const int x0 = static_cast<int>(s * layers.per);
        TriangulateLayers(values, level, x0, std::min(W - 1, x0 + static_cast<int>(layers.per) - 1), out);
    }, nullptr);
    return !Stopped();
}

size_t CMarchingCubes::TriangleIndexCount() const {
    size_t n = 0;
    for (const std::vector<uint32_t>& slab : m_Triangles) n += slab.size();
    return n;
}

void CMarchingCubes::Result(float* vertices, float* normals) const {
    size_t i = 0;
    for (const std::vector<uint32_t>& slab : m_Triangles)
        for (const uint32_t v : slab) {
            if (vertices) m_Points[v].Get(vertices + 3 * i);
            if (normals) m_Normals[v].Get(normals + 3 * i);
            ++i;
        }
}

void CMarchingCubes::GetColors(float* colors) const {
    size_t i = 0;
    for (const std::vector<uint32_t>& slab : m_Triangles)
        for (const uint32_t v : slab) m_Colors[v].Get(colors + 4 * i++);
}
