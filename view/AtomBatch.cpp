// Spheres and half-bond cylinders in shared vertex arrays, drawn in 16-bit indexed chunks.
#include "view/AtomBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "view/GLMatrix.h"

namespace {

// The template directions are computed in double and only rounded to float when stored.
constexpr double kPi = 3.14159265358979323846;

// Appends triangle a, b, c of a unit shape, wound clockwise seen from outside: the eye-space mirror
// (+x to the screen's left) turns that counter-clockwise on the screen, so the faces turned away
// are the ones the view's GL_FRONT culling drops.
void PutWound(std::vector<unsigned short>& triangles, const std::vector<CVector3f>& points, const CVector3f& outside,
              unsigned short a, unsigned short b, unsigned short c) {
    const CVector3f face = (points[b] - points[a]) & (points[c] - points[a]);
    // The cross product of the edges points out of the face when a, b, c run counter-clockwise
    // seen from outside; a positive dot with outside means exactly that, and swapping a and b
    // reverses the order to clockwise.
    if (face * outside > 0.0f)
        std::swap(a, b);
    triangles.insert(triangles.end(), {a, b, c});
}

} // namespace

// Records the floats in use before clearing, so Trim can compare the largest batch since the last
// Trim with the capacity; clear keeps the capacity.
void CAtomBatch::Clear() {
    m_nLargestFloats = std::max(m_nLargestFloats, m_Vertices.size());
    m_Vertices.clear();
    m_Indices[0].clear();
    m_Indices[1].clear();
    m_Chunks.clear();
    m_nTriangles = 0;
}

bool CAtomBatch::Trim() {
    Clear();
    const size_t largest = m_nLargestFloats;
    m_nLargestFloats = 0;
    // For example, a largest batch of 1000 floats against a capacity of 4096 frees the arrays,
    // since 4096 > 2000, while a capacity of 1500 is kept; only a swap with an empty vector gives
    // the memory back, which clear alone does not.
    if (m_Vertices.capacity() <= 2 * largest)
        return false;
    std::vector<float>().swap(m_Vertices);
    std::vector<unsigned short>().swap(m_Indices[0]);
    std::vector<unsigned short>().swap(m_Indices[1]);
    std::vector<SChunk>().swap(m_Chunks);
    return true;
}

// The cached sphere and ring templates are not counted.
size_t CAtomBatch::GetCapacityBytes() const {
    return m_Vertices.capacity() * sizeof(float) +
           (m_Indices[0].capacity() + m_Indices[1].capacity()) * sizeof(unsigned short) +
           m_Chunks.capacity() * sizeof(SChunk);
}

// Built once per segment count and cached; the returned reference stays valid because std::map
// never moves its elements on insert.
const CAtomBatch::STemplate& CAtomBatch::Sphere(int n) {
    auto found = m_Spheres.find(n);
    if (found != m_Spheres.end())
        return found->second;
    // Vertex 0 is the pole at +z, then stacks 1 .. n-1 of n slices each (slice angle from +y towards
    // +x, as gluSphere places them), then the pole at -z.
    std::vector<CVector3f> points;
    points.emplace_back(0, 0, 1);
    for (int j = 1; j < n; ++j) {
        const double phi = kPi * j / n;
        for (int i = 0; i < n; ++i) {
            const double theta = 2 * kPi * i / n;
            points.emplace_back(static_cast<float>(std::sin(phi) * std::sin(theta)),
                                static_cast<float>(std::sin(phi) * std::cos(theta)), static_cast<float>(std::cos(phi)));
        }
    }
    points.emplace_back(0, 0, -1);
    STemplate t;
    // Maps a stack and slice to a vertex index, with the slice taken modulo n; for n = 8, At(2, 8)
    // = 1 + 8 + 0 = 9, which closes the ring. There are n * (n - 1) + 2 vertices, 58 for n = 8.
    auto At = [n](int stack, int slice) { return static_cast<unsigned short>(1 + (stack - 1) * n + slice % n); };
    const auto south = static_cast<unsigned short>(points.size() - 1);
    for (int i = 0; i < n; ++i) {
        // The fans around the poles, then the quads between stacks.
        PutWound(t.m_Triangles, points, points[0] + points[At(1, i)], 0, At(1, i), At(1, i + 1));
        PutWound(t.m_Triangles, points, points[south] + points[At(n - 1, i)], south, At(n - 1, i), At(n - 1, i + 1));
        for (int j = 1; j + 1 < n; ++j) {
            const unsigned short a = At(j, i), b = At(j, i + 1), c = At(j + 1, i), d = At(j + 1, i + 1);
            // Split along the diagonal a quad strip of gluSphere gets (stack j + 1's slice i to
            // stack j's slice i + 1), so the shading inside each quad stays the same.
            PutWound(t.m_Triangles, points, points[b] + points[c], a, b, c);
            PutWound(t.m_Triangles, points, points[b] + points[c], b, d, c);
        }
    }
    for (const CVector3f& p : points)
        t.m_Points.insert(t.m_Points.end(), {p.x, p.y, p.z});
    // emplace returns the inserted element, so the caller gets the stored template, not the
    // moved-from local.
    return m_Spheres.emplace(n, std::move(t)).first->second;
}

const CAtomBatch::STemplate& CAtomBatch::Ring(int n) {
    auto found = m_Rings.find(n);
    if (found != m_Rings.end())
        return found->second;
    // Side vertices: n at z = 0, then n at z = 1 (slice angle from +y towards +x, as gluCylinder and
    // gluDisk place them); the cap: its centre at z = 1, then n more at z = 1 facing +z.
    std::vector<CVector3f> points;
    STemplate t;
    // m_Points keeps only the n unit directions at z = 0; the heights and the cap are added per
    // bond by AddHalfBond. The local points exist only to decide the winding.
    for (int i = 0; i < n; ++i) {
        const double theta = 2 * kPi * i / n;
        t.m_Points.insert(t.m_Points.end(),
                          {static_cast<float>(std::sin(theta)), static_cast<float>(std::cos(theta)), 0.0f});
    }
    for (int z = 0; z < 2; ++z)
        for (int i = 0; i < n; ++i)
            points.emplace_back(t.m_Points[3 * i], t.m_Points[3 * i + 1], static_cast<float>(z));
    points.emplace_back(0, 0, 1);
    for (int i = 0; i < n; ++i)
        points.emplace_back(t.m_Points[3 * i], t.m_Points[3 * i + 1], 1.0f);
    for (int i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned short>(i), b = static_cast<unsigned short>((i + 1) % n);
        const auto c = static_cast<unsigned short>(n + i), d = static_cast<unsigned short>(n + (i + 1) % n);
        // The outward direction at the middle of side edge a-b, with z dropped so that only the
        // radial part counts.
        const CVector3f outside = CVector3f(points[a].x + points[b].x, points[a].y + points[b].y, 0);
        PutWound(t.m_Triangles, points, outside, a, b, d);
        PutWound(t.m_Triangles, points, outside, a, d, c);
    }
    // The cap's indices start at 2n, matching the vertex order AddHalfBond writes: 2n side
    // vertices, the middle, then n cap vertices.
    const auto centre = static_cast<unsigned short>(2 * n);
    for (int i = 0; i < n; ++i)
        PutWound(t.m_Triangles, points, CVector3f(0, 0, 1), centre, static_cast<unsigned short>(centre + 1 + i),
                 static_cast<unsigned short>(centre + 1 + (i + 1) % n));
    return m_Rings.emplace(n, std::move(t)).first->second;
}

unsigned short CAtomBatch::Reserve(int count) {
    const size_t vertices = m_Vertices.size() / kFloats;
    // A chunk holds at most 65536 vertices so that its local indices fit in 16 bits; for example,
    // with the open chunk starting at vertex 0 and holding 65000, a request for 600 opens a new
    // chunk at 65000 and returns 0.
    if (m_Chunks.empty() || vertices - m_Chunks.back().m_nFirstVertex + static_cast<size_t>(count) > size_t{65536}) {
        SChunk chunk;
        chunk.m_nFirstVertex = vertices;
        // The chunk records where its indices begin in both lists, so Draw can find each chunk's
        // range.
        chunk.m_nFirstIndex[0] = m_Indices[0].size();
        chunk.m_nFirstIndex[1] = m_Indices[1].size();
        m_Chunks.push_back(chunk);
    }
    // The new vertices are zero-filled here and overwritten by the caller through PutVertex.
    m_Vertices.resize(m_Vertices.size() + static_cast<size_t>(count) * kFloats);
    return static_cast<unsigned short>(vertices - m_Chunks.back().m_nFirstVertex);
}

float* CAtomBatch::PutVertex(float* at, const CTuple3f& p, const CTuple3f& n, const float* rgb) {
    at[0] = p.x, at[1] = p.y, at[2] = p.z;
    at[3] = n.x, at[4] = n.y, at[5] = n.z;
    at[6] = rgb[0], at[7] = rgb[1], at[8] = rgb[2];
    // Each vertex takes kFloats = 9 floats: position at 0 to 2, normal at 3 to 5, colour at 6 to
    // 8.
    return at + kFloats;
}

void CAtomBatch::PutTriangles(const std::vector<unsigned short>& triangles, size_t from, size_t to,
                              unsigned short base, bool closed) {
    std::vector<unsigned short>& indices = m_Indices[closed ? 0 : 1];
    for (size_t i = from; i < to; ++i)
        indices.push_back(static_cast<unsigned short>(triangles[i] + base));
    m_nTriangles += static_cast<int>((to - from) / 3);
}

void CAtomBatch::AddSphere(const CPoint3f& centre, float radius, int segments, const float* rgb) {
    const STemplate& t = Sphere(segments);
    const int count = static_cast<int>(t.m_Points.size() / 3);
    const unsigned short base = Reserve(count);
    // The write pointer is taken only after Reserve, whose resize may move the array.
    float* at = &m_Vertices[m_Vertices.size() - static_cast<size_t>(count) * kFloats];
    for (int i = 0; i < count; ++i) {
        const CVector3f u(&t.m_Points[3 * static_cast<size_t>(i)]);
        // On a unit sphere the direction from the centre is also the normal, so u serves as both.
        at = PutVertex(at, CPoint3f(centre.x + radius * u.x, centre.y + radius * u.y, centre.z + radius * u.z), u, rgb);
    }
    PutTriangles(t.m_Triangles, 0, t.m_Triangles.size(), base, true);
}

bool CAtomBatch::AddHalfBond(const CPoint3f& a, const CPoint3f& b, float radius, int segments, bool cap,
                             bool closed, const float* rgb) {
    const CVector3f d = b - a;
    // The turn the per-atom drawing gives the quadric, so the vertices land where the quadric's would.
    CMatrix3f r;
    // On failure this returns before anything is reserved, so the batch is unchanged.
    if (!CGLMatrix::TurnMatrixFromZ(d, r))
        return false;
    // h is half of a-b, the length of this half bond.
    const float h = d.Length() / 2;
    const STemplate& t = Ring(segments);
    const int n = segments;
    // A capped half bond takes 3n + 1 vertices: two rings of n, the cap's middle and its ring of
    // n; without the cap, only the two rings.
    const int count = cap ? 3 * n + 1 : 2 * n;
    const unsigned short base = Reserve(count);
    float* at = &m_Vertices[m_Vertices.size() - static_cast<size_t>(count) * kFloats];
    const CVector3f up = r * CVector3f(0, 0, 1);
    for (int z = 0; z < 2; ++z)
        for (int i = 0; i < n; ++i) {
            const CVector3f u = r * CVector3f(&t.m_Points[3 * static_cast<size_t>(i)]);
            // The ring with z = 0 sits at a and the ring with z = 1 sits h along the turned axis;
            // both use the same radial normal u.
            const CVector3f along = up * (static_cast<float>(z) * h);
            at = PutVertex(at, CPoint3f(a.x + radius * u.x + along.x, a.y + radius * u.y + along.y, a.z + radius * u.z + along.z),
                      u, rgb);
        }
    // The first 6n template indices are the side quads: two triangles of three indices per slice.
    PutTriangles(t.m_Triangles, 0, static_cast<size_t>(6 * n), base, closed);
    if (!cap)
        return true;
    const CPoint3f middle(a.x + up.x * h, a.y + up.y * h, a.z + up.z * h);
    // Every cap vertex gets the axis as its normal, so the disk is lit flat.
    at = PutVertex(at, middle, up, rgb);
    for (int i = 0; i < n; ++i) {
        const CVector3f u = r * CVector3f(&t.m_Points[3 * static_cast<size_t>(i)]);
        at = PutVertex(at, CPoint3f(middle.x + radius * u.x, middle.y + radius * u.y, middle.z + radius * u.z), up, rgb);
    }
    // The remaining template indices are the cap fan; they refer to the vertices written just
    // after the sides.
    PutTriangles(t.m_Triangles, static_cast<size_t>(6 * n), t.m_Triangles.size(), base, closed);
    return true;
}

void CAtomBatch::Draw() const {
    if (m_Chunks.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const GLsizei stride = kFloats * sizeof(float);
    for (size_t c = 0; c < m_Chunks.size(); ++c) {
        // The arrays are pointed at the chunk's first vertex, so that chunk's 16-bit indices reach
        // its vertices.
        const float* v = m_Vertices.data() + m_Chunks[c].m_nFirstVertex * kFloats;
        glVertexPointer(3, GL_FLOAT, stride, v);
        glNormalPointer(GL_FLOAT, stride, v + 3);
        glColorPointer(3, GL_FLOAT, stride, v + 6);
        for (int kind = 0; kind < 2; ++kind) {
            const std::vector<unsigned short>& indices = m_Indices[kind];
            const size_t first = m_Chunks[c].m_nFirstIndex[kind];
            // A chunk's indices run up to the next chunk's first index, or to the end of the list
            // for the last chunk.
            const size_t end = c + 1 < m_Chunks.size() ? m_Chunks[c + 1].m_nFirstIndex[kind] : indices.size();
            if (end == first)
                continue;
            // Only closed shapes are culled; open ones are drawn with culling off, and culling is
            // left off afterwards.
            if (kind == 0)
                glEnable(GL_CULL_FACE);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_SHORT, indices.data() + first);
            if (kind == 0)
                glDisable(GL_CULL_FACE);
        }
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
