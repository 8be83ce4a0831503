// Strips drawn from a display list; residue pieces tested against a frustum and refitted.
#include "view/backbone/StripBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "model/Residue.h"
#include "vectrix/PyramidOfView.h"
#include "vectrix/Tuple3f.h"

// Forgetting the strips also invalidates the runs, but their display lists cannot be deleted here
// without a current context, so Clear moves their names to m_StaleLists instead.
void CStripBatch::Clear() {
    m_pCoordinates = m_pNormals = m_pColors = nullptr;
    // Swapping with an empty vector frees the capacity as well as the contents; clear() would keep
    // the memory of a large scene.
    std::vector<int>().swap(m_First);
    std::vector<int>().swap(m_Count);
    std::vector<bool>().swap(m_Flat);
    std::vector<CStripPiece>().swap(m_Pieces);
    m_nVertices = 0;
    // The lists need the context to go: they wait for the next Draw or ReleaseGL.
    for (const SRun& run : m_Runs)
        for (unsigned list : run.m_Lists)
            if (list != 0)
                m_StaleLists.push_back(list);
    // The runs go with their list names already moved to m_StaleLists; m_bDirty makes the next
    // Draw split the strips into runs afresh.
    std::vector<SRun>().swap(m_Runs);
    m_bDirty = true;
}

void CStripBatch::SetArrays(const float* coordinates, const float* normals, const float* colors) {
    m_pCoordinates = coordinates;
    m_pNormals = normals;
    m_pColors = colors;
    // The runs' bounds, shared vertices and counts are all read from these arrays, so new arrays
    // need new runs.
    m_bDirty = true;
}

void CStripBatch::AddStrip(int first, int count, bool flat) {
    // A strip of fewer than three vertices has no triangle: it is dropped and counts neither in
    // m_nVertices nor in the open piece.
    if (count < 3)
        return;
    m_First.push_back(first);
    m_Count.push_back(count);
    m_Flat.push_back(flat);
    m_nVertices += count;
    // Strips added before the first BeginPiece belong to no piece, so SelectInFrustum and
    // RefitResidueBounds never see them.
    if (!m_Pieces.empty())
        ++m_Pieces.back().m_nStrips;
    m_bDirty = true;
}

void CStripBatch::BeginPiece(CResidue* residue) {
    CStripPiece piece;
    piece.m_pResidue = residue;
    // The new piece starts at the index the next AddStrip will take, and has no strips until one
    // is added.
    piece.m_nFirstStrip = CountStrips();
    m_Pieces.push_back(piece);
}

void CStripBatch::DrawDirect() const {
    if (m_First.empty() || !m_pCoordinates)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_pCoordinates);
    if (m_pNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, m_pNormals);
    }
    if (m_pColors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, m_pColors);
    }
    for (size_t i = 0; i < m_First.size(); ++i)
        glDrawArrays(GL_TRIANGLE_STRIP, m_First[i], m_Count[i]);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void CStripBatch::ShareVertices(size_t from, size_t to, std::vector<float>& coordinates, std::vector<float>& normals,
                                std::vector<float>& colors, std::vector<unsigned>& shared,
                                std::vector<char>& joins) const {
    coordinates.clear();
    normals.clear();
    colors.clear();
    size_t vertices = 0;
    for (size_t s = from; s < to; ++s)
        vertices += static_cast<size_t>(m_Count[s]);
    // shared gets one slot per strip vertex of the strips from .. to - 1, in strip order; joins
    // gets one flag per strip.
    shared.assign(vertices, 0);
    joins.assign(to - from, 0);
    auto Same = [](const float* a, const float* b, float tolerance) {
        return std::fabs(a[0] - b[0]) <= tolerance && std::fabs(a[1] - b[1]) <= tolerance &&
               std::fabs(a[2] - b[2]) <= tolerance;
    };
    // at is where strip s's vertices begin in shared, and previousAt is where strip s - 1's begin,
    // so previous[i] is the shared index of the previous strip's vertex i.
    size_t at = 0, previousAt = 0;
    for (size_t s = from; s < to; ++s) {
        const int first = m_First[s], count = m_Count[s];
        unsigned* current = shared.data() + at;
        const unsigned* previous = shared.data() + previousAt;
        // A tube piece starts on the ring where the previous piece of the same size ended: those
        // vertices are taken once, so every ring is lit once.
        const bool mayJoin = s > from && m_Count[s - 1] == count && count % 2 == 0;
        bool joined = mayJoin;
        for (int i = 0; i < count; ++i) {
            const size_t v = static_cast<size_t>(first + i) * 3;
            // In a tube strip the even vertices lie on its start ring and the odd ones on its end
            // ring, so vertex i here is matched with vertex i + 1 of the previous strip. For
            // example, with two 8-vertex strips whose rings meet, the second adds only its four
            // odd vertices: 8 + 4 = 12 shared vertices rather than 16.
            if (mayJoin && i % 2 == 0) {
                const size_t w = static_cast<size_t>(m_First[s - 1] + i + 1) * 3;
                // Positions must agree within 1e-4 and normals within 1e-3, while colours must be
                // equal. A null array is not compared.
                if (Same(m_pCoordinates + v, m_pCoordinates + w, 1e-4f) &&
                    (!m_pNormals || Same(m_pNormals + v, m_pNormals + w, 1e-3f)) &&
                    (!m_pColors || Same(m_pColors + v, m_pColors + w, 0.0f))) {
                    current[i] = previous[i + 1];
                    continue;
                }
                // One vertex that fails to match keeps its own copy and makes the strip count as
                // not joined, though other matching vertices are still shared.
                joined = false;
            }
            // A vertex that is not shared gets the next free index, which is the number of shared
            // vertices laid out so far.
            current[i] = static_cast<unsigned>(coordinates.size() / 3);
            coordinates.insert(coordinates.end(), m_pCoordinates + v, m_pCoordinates + v + 3);
            if (m_pNormals)
                normals.insert(normals.end(), m_pNormals + v, m_pNormals + v + 3);
            if (m_pColors)
                colors.insert(colors.end(), m_pColors + v, m_pColors + v + 3);
        }
        // Only tube pieces continue one another; a flat cap never does.
        joins[s - from] = joined && !m_Flat[s] && !m_Flat[s - 1];
        previousAt = at;
        at += static_cast<size_t>(count);
    }
}

void CStripBatch::PutStripTriangles(const unsigned* strip, int count, bool flat, const std::vector<float>& coordinates,
                                    const std::vector<float>& normals, std::vector<unsigned>& indices,
                                    std::vector<unsigned>& flatIndices) const {
    // The strip's triangles, every second one turned as a strip turns it.
    for (int t = 0; t + 2 < count; ++t) {
        const unsigned a = strip[t], b = strip[t + 1], c = strip[t + 2];
        // Sharing can make two strip vertices one index, and a triangle with a repeated index has
        // no area, so it is left out.
        if (a == b || b == c || a == c)
            continue;
        unsigned p = a, q = b;
        // A triangle strip turns every second triangle; swapping its first two vertices keeps all
        // of the strip's triangles wound alike.
        if (t % 2 != 0)
            std::swap(p, q);
        // Closed tubes: every triangle wound clockwise seen from outside (its vertex normals'
        // side). The eye-space mirror (+x to the screen's left) turns that counter-clockwise on
        // the screen, so the faces turned away are the ones the view's GL_FRONT culling drops.
        if (flat) {
            flatIndices.insert(flatIndices.end(), {p, q, c});
            continue;
        }
        // When the triangle's own turn points the same way as the sum of its vertex normals, p and
        // q swap, so every non-flat triangle of a closed tube faces against its normals. Without
        // normals the strip's winding stays.
        if (m_bClosed && !normals.empty()) {
            const CVector3f pa(&coordinates[3 * p]), pb(&coordinates[3 * q]), pc(&coordinates[3 * c]);
            const CVector3f face = (pb - pa) & (pc - pa);
            const CVector3f outside =
                CVector3f(&normals[3 * p]) + CVector3f(&normals[3 * q]) + CVector3f(&normals[3 * c]);
            if (face * outside > 0.0f)
                std::swap(p, q);
        }
        indices.insert(indices.end(), {p, q, c});
    }
}

void CStripBatch::BuildTriangles(std::vector<float>& coordinates, std::vector<float>& normals,
                                 std::vector<float>& colors, std::vector<unsigned>& indices, size_t& flatStart) const {
    std::vector<unsigned> shared, flat;
    std::vector<char> joins;
    // The whole batch is shared at once here, so joins cross run borders, unlike the lists that
    // Draw compiles.
    ShareVertices(0, m_First.size(), coordinates, normals, colors, shared, joins);
    indices.clear();
    size_t at = 0;
    for (size_t s = 0; s < m_First.size(); ++s) {
        PutStripTriangles(shared.data() + at, m_Count[s], m_Flat[s], coordinates, normals, indices, flat);
        at += static_cast<size_t>(m_Count[s]);
    }
    // Flat triangles were gathered apart and are appended last, so flatStart equals indices.size()
    // when there are none.
    flatStart = indices.size();
    indices.insert(indices.end(), flat.begin(), flat.end());
}

void CStripBatch::ShareRun(const SRun& run, SLayout& layout) const {
    // The strip before the run is laid out too: the run's first strip may start on its end ring,
    // and takes those vertices as the whole batch's triangles would.
    const size_t from = run.m_nFirstStrip > 0 ? run.m_nFirstStrip - 1 : 0;
    ShareVertices(from, run.m_nEndStrip, layout.m_Coordinates, layout.m_Normals, layout.m_Colors, layout.m_Shared,
                  layout.m_Joins);
    layout.m_nFrom = from;
    // m_At is a prefix sum of strip counts: for strips of 8 and 6 from m_nFrom it is {0, 8, 14},
    // so m_At.back() is the number of strip vertices laid out.
    layout.m_At.assign(run.m_nEndStrip - from + 1, 0);
    for (size_t s = from; s < run.m_nEndStrip; ++s)
        layout.m_At[s - from + 1] = layout.m_At[s - from] + static_cast<size_t>(m_Count[s]);
}

void CStripBatch::PutRunTriangles(const SRun& run, int level, SLayout& layout) const {
    // Level 0 draws every piece alone; level l merges up to l + 1 consecutive joined pieces.
    const size_t stride = static_cast<size_t>(level) + 1;
    const std::vector<unsigned>& shared = layout.m_Shared;
    auto At = [&layout](size_t s) { return layout.m_At[s - layout.m_nFrom]; };
    layout.m_Indices.clear();
    layout.m_FlatIndices.clear();
    for (size_t s = run.m_nFirstStrip; s < run.m_nEndStrip;) {
        // The strips from s that continue one another, up to stride of them, drawn as one from the
        // first's start ring to the last's end ring.
        size_t last = s;
        // Merging stops at the run's end, at stride pieces or at the first strip that does not
        // continue the one before, and the joins are indexed from m_nFrom.
        while (level > 0 && last + 1 < run.m_nEndStrip && last + 1 < s + stride &&
               layout.m_Joins[last + 1 - layout.m_nFrom])
            ++last;
        if (last == s) {
            PutStripTriangles(shared.data() + At(s), m_Count[s], m_Flat[s], layout.m_Coordinates, layout.m_Normals,
                              layout.m_Indices, layout.m_FlatIndices);
        } else {
            // The merged strip keeps strip s's even (start-ring) indices and takes its odd
            // (end-ring) indices from strip last. This needs strips s .. last to have equal
            // counts, which a join guarantees. A joined strip is never flat, so the merged one
            // goes with the tube triangles.
            layout.m_Merged.assign(shared.begin() + static_cast<std::ptrdiff_t>(At(s)),
                                   shared.begin() + static_cast<std::ptrdiff_t>(At(s + 1)));
            for (int i = 1; i < m_Count[s]; i += 2)
                layout.m_Merged[static_cast<size_t>(i)] = shared[At(last) + static_cast<size_t>(i)];
            PutStripTriangles(layout.m_Merged.data(), m_Count[s], false, layout.m_Coordinates, layout.m_Normals,
                              layout.m_Indices, layout.m_FlatIndices);
        }
        s = last + 1;
    }
}

void CStripBatch::PrepareRuns() {
    // PrepareRuns is only reached from Draw, after DeleteStaleLists, so deleting the old runs'
    // lists here happens with the context current.
    ForgetRuns(true);
    m_nSharedVertices = 0;
    m_nTriangles = 0;
    SLayout layout;
    std::vector<char> used;
    // Each run holds at most kRunStrips strips; for 600 strips the runs are 0..255, 256..511 and
    // 512..599.
    for (size_t runFirst = 0; runFirst < m_First.size(); runFirst += kRunStrips) {
        m_Runs.emplace_back();
        SRun& run = m_Runs.back();
        run.m_nFirstStrip = runFirst;
        run.m_nEndStrip = std::min(m_First.size(), runFirst + kRunStrips);
        ShareRun(run, layout);
        const std::vector<float>& coordinates = layout.m_Coordinates;
        const std::vector<unsigned>& shared = layout.m_Shared;
        // The run's own vertices: those of the strip before it count with that strip's run.
        const size_t begin = layout.m_At[runFirst - layout.m_nFrom], end = layout.m_At.back();
        // The strip before the run is the first laid out, so it shares nothing and adds exactly
        // one vertex per strip vertex; subtracting begin therefore leaves only the shared vertices
        // of the run's own strips.
        m_nSharedVertices += static_cast<int>(coordinates.size() / 3 - begin);
        // Bounds of the run's vertices and its longest tube piece.
        float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        // The box is taken over the run's strip vertices through their shared indices; the first
        // of them starts lo and hi.
        for (size_t i = begin; i < end; ++i)
            for (int k = 0; k < 3; ++k) {
                const float x = coordinates[3 * static_cast<size_t>(shared[i]) + k];
                lo[k] = i == begin ? x : std::min(lo[k], x);
                hi[k] = i == begin ? x : std::max(hi[k], x);
            }
        run.m_Centre.Set((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
        // The sphere's radius is half the box diagonal: a box of 2 × 2 × 1 gives a radius of 1.5
        // about its centre.
        run.m_fRadius = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                  (hi[2] - lo[2]) * (hi[2] - lo[2])) / 2;
        for (size_t s = run.m_nFirstStrip; s < run.m_nEndStrip; ++s) {
            // Flat caps and odd strips are not ring-to-ring pieces, so they do not set the longest
            // piece that Draw uses to choose a level.
            if (m_Flat[s] || m_Count[s] % 2 != 0)
                continue;
            const size_t at = layout.m_At[s - layout.m_nFrom];
            for (int i = 0; i + 1 < m_Count[s]; i += 2) {
                const CVector3f start(&coordinates[3 * static_cast<size_t>(shared[at + i])]);
                const CVector3f end(&coordinates[3 * static_cast<size_t>(shared[at + i + 1])]);
                run.m_fPiece = std::max(run.m_fPiece, (end - start).Length());
            }
        }
        // The counts of every level. The triangles themselves are laid out again when a list is
        // compiled, so that nothing of them waits between frames for a level no frame has needed.
        used.assign(coordinates.size() / 3, 0);
        for (int level = 0; level < kLevels; ++level) {
            PutRunTriangles(run, level, layout);
            run.m_Triangles[level] = static_cast<int>((layout.m_Indices.size() + layout.m_FlatIndices.size()) / 3);
            int vertices = 0;
            for (const std::vector<unsigned>* list : {&layout.m_Indices, &layout.m_FlatIndices})
                for (unsigned v : *list)
                    if (used[v] != level + 1) {
                        used[v] = static_cast<char>(level + 1);
                        ++vertices;
                    }
            run.m_Vertices[level] = vertices;
        }
        // CountTriangles reports full detail only, which is level 0.
        m_nTriangles += run.m_Triangles[0];
    }
    m_bDirty = false;
}

void CStripBatch::SendRun(const SLayout& layout) const {
    const std::vector<unsigned>& indices = layout.m_Indices;
    const std::vector<unsigned>& flat = layout.m_FlatIndices;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, layout.m_Coordinates.data());
    if (!layout.m_Normals.empty()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, layout.m_Normals.data());
    }
    if (!layout.m_Colors.empty()) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, layout.m_Colors.data());
    }
    // The faces turned away from the eye lie behind the tube's near side: culled, they cost
    // neither setup nor pixels.
    if (m_bClosed && !indices.empty()) {
        glEnable(GL_CULL_FACE);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
        glDisable(GL_CULL_FACE);
    } else if (!indices.empty()) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
    }
    if (!flat.empty())
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(flat.size()), GL_UNSIGNED_INT, flat.data());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void CStripBatch::Draw(const PixelSize& pixel) {
    // The drawn counts start from zero on every call, including one that returns early with
    // nothing to draw.
    m_nDrawnTriangles = m_nDrawnVertices = 0;
    DeleteStaleLists();
    if (m_First.empty() || !m_pCoordinates) {
        // Nothing to draw any more: no list is kept for it either.
        ForgetRuns(true);
        return;
    }
    if (m_bDirty)
        PrepareRuns();
    SLayout layout;
    for (SRun& run : m_Runs) {
        int level = 0;
        // Without pixel each run counts as visible and stays at level 0; a size of 0 (or NaN)
        // skips the run entirely.
        const float size = pixel ? pixel(run.m_Centre, run.m_fRadius) : 1.0f;
        if (!(size > 0.0f))
            continue;
        if (pixel && run.m_fPiece > 0.0f) {
            // pieces is how many of the run's longest pieces fit in kMaxPiecePixels. With 0.1
            // units per pixel and a longest piece of 0.2, pieces = 1.5 and the level stays 0; at
            // 0.2 units per pixel, pieces = 3, so level 1 merges pieces in twos.
            const float pieces = kMaxPiecePixels * size / run.m_fPiece;
            while (level + 1 < kLevels && static_cast<float>(level + 2) <= pieces)
                ++level;
        }
        // A name of 0 means the run has no list at this level yet; a reference is taken so that
        // the new name is stored in the run.
        unsigned& list = run.m_Lists[level];
        if (list == 0) {
            // The list keeps its own copy of the vertices its triangles use. With no list to be
            // had, the same triangles are sent straight from the layout.
            ShareRun(run, layout);
            PutRunTriangles(run, level, layout);
            // When glGenLists gives 0, SendRun draws immediately instead of compiling. The run
            // keeps 0 at this level, so the next frame tries again.
            list = glGenLists(1);
            if (list != 0)
                glNewList(list, GL_COMPILE);
            SendRun(layout);
            if (list != 0)
                glEndList();
        }
        if (list != 0)
            glCallList(list);
        m_nDrawnTriangles += run.m_Triangles[level];
        m_nDrawnVertices += run.m_Vertices[level];
    }
}

// With deleteLists false, the lists are taken to be gone with their context: both the stale names
// and the runs' names are dropped without any GL call.
void CStripBatch::ForgetRuns(bool deleteLists) {
    if (deleteLists)
        DeleteStaleLists();
    std::vector<unsigned>().swap(m_StaleLists);
    for (const SRun& run : m_Runs)
        for (unsigned list : run.m_Lists)
            if (deleteLists && list != 0)
                glDeleteLists(list, 1);
    std::vector<SRun>().swap(m_Runs);
    // m_bDirty makes the next Draw rebuild the runs from the strips, which are kept.
    m_bDirty = true;
}

void CStripBatch::DeleteStaleLists() {
    for (unsigned list : m_StaleLists)
        glDeleteLists(list, 1);
    std::vector<unsigned>().swap(m_StaleLists);
}

int CStripBatch::SelectInFrustum(const CPyramidOfView& frustum, const std::function<void(CResidue*)>& hit) const {
    if (!m_pCoordinates)
        return 0;
    int hits = 0;
    for (const CStripPiece& piece : m_Pieces) {
        bool found = false;
        // The test reads the caller's arrays directly, not the shared vertices, and a piece stops
        // at its first triangle not wholly outside the frustum.
        for (int s = piece.m_nFirstStrip; s < piece.m_nFirstStrip + piece.m_nStrips && !found; ++s) {
            const float* v = m_pCoordinates + static_cast<size_t>(m_First[s]) * 3;
            for (int t = 0; t + 2 < m_Count[s] && !found; ++t) {
                CPoint3f a(v + 3 * t), b(v + 3 * (t + 1)), c(v + 3 * (t + 2));
                found = frustum.Intersect(a, b, c) != CMath::OUTSIDE;
            }
        }
        if (found) {
            ++hits;
            if (hit && piece.m_pResidue)
                hit(piece.m_pResidue);
        }
    }
    return hits;
}

void CStripBatch::RefitResidueBounds() const {
    if (!m_pCoordinates)
        return;
    for (const CStripPiece& piece : m_Pieces) {
        CResidue* residue = piece.m_pResidue;
        if (!residue || piece.m_nStrips == 0)
            continue;
        float lo[3], hi[3];
        bool any = false;
        for (int s = piece.m_nFirstStrip; s < piece.m_nFirstStrip + piece.m_nStrips; ++s) {
            const float* v = m_pCoordinates + static_cast<size_t>(m_First[s]) * 3;
            for (int i = 0; i < m_Count[s] * 3; i += 3)
                for (int k = 0; k < 3; ++k) {
                    // lo and hi start at the first vertex; any turns true only after all three
                    // coordinates of that vertex are stored.
                    lo[k] = any ? std::min(lo[k], v[i + k]) : v[i + k];
                    hi[k] = any ? std::max(hi[k], v[i + k]) : v[i + k];
                    if (k == 2)
                        any = true;
                }
        }
        if (!any)
            continue;
        // The old sphere stays inside: its inscribed cube joins the box, so the size never shrinks.
        if (residue->m_size > 0.0f) {
            // A cube inscribed in a sphere of radius r has a half edge of r/√3, so r = 3 gives h ≈
            // 1.732. Because the new radius is half the diagonal of a box holding that cube, it is
            // never below r.
            const float h = residue->m_size / std::sqrt(3.0f);
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], residue->m_center[k] - h);
                hi[k] = std::max(hi[k], residue->m_center[k] + h);
            }
        }
        residue->m_center.Set((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
        const float dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
        residue->m_size = std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
    }
}
