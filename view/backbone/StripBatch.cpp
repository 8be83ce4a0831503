// Strips drawn from a display list; residue pieces tested against a frustum and refitted.
#include "view/backbone/StripBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "model/Residue.h"
#include "vectrix/PyramidOfView.h"
#include "vectrix/Tuple3f.h"

void CStripBatch::Clear() {
    m_pCoordinates = m_pNormals = m_pColors = nullptr;
    m_First.clear();
    m_Count.clear();
    m_Flat.clear();
    m_Pieces.clear();
    m_nVertices = 0;
    m_bDirty = true;
}

void CStripBatch::SetArrays(const float* coordinates, const float* normals, const float* colors) {
    m_pCoordinates = coordinates;
    m_pNormals = normals;
    m_pColors = colors;
    m_bDirty = true;
}

void CStripBatch::AddStrip(int first, int count, bool flat) {
    if (count < 3)
        return;
    m_First.push_back(first);
    m_Count.push_back(count);
    m_Flat.push_back(flat);
    m_nVertices += count;
    if (!m_Pieces.empty())
        ++m_Pieces.back().m_nStrips;
    m_bDirty = true;
}

void CStripBatch::BeginPiece(CResidue* residue) {
    CStripPiece piece;
    piece.m_pResidue = residue;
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

void CStripBatch::ShareVertices(std::vector<float>& coordinates, std::vector<float>& normals,
                                std::vector<float>& colors, std::vector<unsigned>& shared,
                                std::vector<char>& joins) const {
    coordinates.clear();
    normals.clear();
    colors.clear();
    shared.assign(static_cast<size_t>(m_nVertices), 0);
    joins.assign(m_First.size(), 0);
    auto Same = [](const float* a, const float* b, float tolerance) {
        return std::fabs(a[0] - b[0]) <= tolerance && std::fabs(a[1] - b[1]) <= tolerance &&
               std::fabs(a[2] - b[2]) <= tolerance;
    };
    size_t at = 0, previousAt = 0;
    for (size_t s = 0; s < m_First.size(); ++s) {
        const int first = m_First[s], count = m_Count[s];
        unsigned* current = shared.data() + at;
        const unsigned* previous = shared.data() + previousAt;
        // A tube piece starts on the ring where the previous piece of the same size ended: those
        // vertices are taken once, so every ring is lit once.
        const bool mayJoin = s > 0 && m_Count[s - 1] == count && count % 2 == 0;
        bool joined = mayJoin;
        for (int i = 0; i < count; ++i) {
            const size_t v = static_cast<size_t>(first + i) * 3;
            if (mayJoin && i % 2 == 0) {
                const size_t w = static_cast<size_t>(m_First[s - 1] + i + 1) * 3;
                if (Same(m_pCoordinates + v, m_pCoordinates + w, 1e-4f) &&
                    (!m_pNormals || Same(m_pNormals + v, m_pNormals + w, 1e-3f)) &&
                    (!m_pColors || Same(m_pColors + v, m_pColors + w, 0.0f))) {
                    current[i] = previous[i + 1];
                    continue;
                }
                joined = false;
            }
            current[i] = static_cast<unsigned>(coordinates.size() / 3);
            coordinates.insert(coordinates.end(), m_pCoordinates + v, m_pCoordinates + v + 3);
            if (m_pNormals)
                normals.insert(normals.end(), m_pNormals + v, m_pNormals + v + 3);
            if (m_pColors)
                colors.insert(colors.end(), m_pColors + v, m_pColors + v + 3);
        }
        // Only tube pieces continue one another; a flat cap never does.
        joins[s] = joined && !m_Flat[s] && !m_Flat[s - 1];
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
        if (a == b || b == c || a == c)
            continue;
        unsigned p = a, q = b;
        if (t % 2 != 0)
            std::swap(p, q);
        // Closed tubes: every triangle wound clockwise seen from outside (its vertex normals'
        // side). The eye-space mirror (+x to the screen's left) turns that counter-clockwise on
        // the screen, so the faces turned away are the ones the view's GL_FRONT culling drops.
        if (flat) {
            flatIndices.insert(flatIndices.end(), {p, q, c});
            continue;
        }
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
    ShareVertices(coordinates, normals, colors, shared, joins);
    indices.clear();
    size_t at = 0;
    for (size_t s = 0; s < m_First.size(); ++s) {
        PutStripTriangles(shared.data() + at, m_Count[s], m_Flat[s], coordinates, normals, indices, flat);
        at += static_cast<size_t>(m_Count[s]);
    }
    flatStart = indices.size();
    indices.insert(indices.end(), flat.begin(), flat.end());
}

void CStripBatch::PrepareRuns() {
    ForgetRuns(true);
    std::vector<float>& coordinates = m_SharedCoordinates;
    const std::vector<float>& normals = m_SharedNormals;
    std::vector<unsigned> shared, merged;
    std::vector<char> joins;
    ShareVertices(m_SharedCoordinates, m_SharedNormals, m_SharedColors, shared, joins);
    m_nSharedVertices = static_cast<int>(coordinates.size() / 3);
    m_nTriangles = 0;
    std::vector<size_t> at(m_First.size() + 1, 0);  // each strip's place in shared
    for (size_t s = 0; s < m_First.size(); ++s)
        at[s + 1] = at[s] + static_cast<size_t>(m_Count[s]);
    std::vector<char> used(coordinates.size() / 3, 0);
    for (size_t runFirst = 0; runFirst < m_First.size(); runFirst += kRunStrips) {
        const size_t runEnd = std::min(m_First.size(), runFirst + kRunStrips);
        m_Runs.emplace_back();
        SRun& run = m_Runs.back();
        // Bounds of the run's vertices and its longest tube piece.
        float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        for (size_t i = at[runFirst]; i < at[runEnd]; ++i)
            for (int k = 0; k < 3; ++k) {
                const float x = coordinates[3 * static_cast<size_t>(shared[i]) + k];
                lo[k] = i == at[runFirst] ? x : std::min(lo[k], x);
                hi[k] = i == at[runFirst] ? x : std::max(hi[k], x);
            }
        run.m_Centre.Set((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
        run.m_fRadius = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                  (hi[2] - lo[2]) * (hi[2] - lo[2])) / 2;
        for (size_t s = runFirst; s < runEnd; ++s) {
            if (m_Flat[s] || m_Count[s] % 2 != 0)
                continue;
            for (int i = 0; i + 1 < m_Count[s]; i += 2) {
                const CVector3f start(&coordinates[3 * static_cast<size_t>(shared[at[s] + i])]);
                const CVector3f end(&coordinates[3 * static_cast<size_t>(shared[at[s] + i + 1])]);
                run.m_fPiece = std::max(run.m_fPiece, (end - start).Length());
            }
        }
        for (int level = 0; level < kLevels; ++level) {
            const size_t stride = static_cast<size_t>(level) + 1;
            std::vector<unsigned>& indices = run.m_Indices[level];
            std::vector<unsigned>& flat = run.m_FlatIndices[level];
            for (size_t s = runFirst; s < runEnd;) {
                // The strips from s that continue one another, up to stride of them, drawn as one
                // from the first's start ring to the last's end ring.
                size_t last = s;
                while (level > 0 && last + 1 < runEnd && last + 1 < s + stride && joins[last + 1])
                    ++last;
                if (last == s) {
                    PutStripTriangles(shared.data() + at[s], m_Count[s], m_Flat[s], coordinates, normals, indices, flat);
                } else {
                    merged.assign(shared.begin() + static_cast<std::ptrdiff_t>(at[s]),
                                  shared.begin() + static_cast<std::ptrdiff_t>(at[s + 1]));
                    for (int i = 1; i < m_Count[s]; i += 2)
                        merged[static_cast<size_t>(i)] = shared[at[last] + static_cast<size_t>(i)];
                    PutStripTriangles(merged.data(), m_Count[s], false, coordinates, normals, indices, flat);
                }
                s = last + 1;
            }
            run.m_Triangles[level] = static_cast<int>((indices.size() + flat.size()) / 3);
            int vertices = 0;
            for (const std::vector<unsigned>* list : {&indices, &flat})
                for (unsigned v : *list)
                    if (used[v] != level + 1) {
                        used[v] = static_cast<char>(level + 1);
                        ++vertices;
                    }
            run.m_Vertices[level] = vertices;
            if (level == 0)
                m_nTriangles += run.m_Triangles[0];
        }
    }
    m_nWaitingLists = static_cast<int>(m_Runs.size()) * kLevels;
    m_bDirty = false;
}

void CStripBatch::SendRun(const SRun& run, int level) const {
    const std::vector<unsigned>& indices = run.m_Indices[level];
    const std::vector<unsigned>& flat = run.m_FlatIndices[level];
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_SharedCoordinates.data());
    if (!m_SharedNormals.empty()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, m_SharedNormals.data());
    }
    if (!m_SharedColors.empty()) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, m_SharedColors.data());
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

void CStripBatch::CompileRun(SRun& run, int level) {
    run.m_Lists[level] = glGenLists(1);
    if (run.m_Lists[level] == 0)
        return;
    // The list keeps its own copy of the vertices its triangles use.
    glNewList(run.m_Lists[level], GL_COMPILE);
    SendRun(run, level);
    glEndList();
    std::vector<unsigned>().swap(run.m_Indices[level]);
    std::vector<unsigned>().swap(run.m_FlatIndices[level]);
    if (--m_nWaitingLists == 0) {
        std::vector<float>().swap(m_SharedCoordinates);
        std::vector<float>().swap(m_SharedNormals);
        std::vector<float>().swap(m_SharedColors);
    }
}

void CStripBatch::Draw(const PixelSize& pixel) {
    m_nDrawnTriangles = m_nDrawnVertices = 0;
    if (m_First.empty() || !m_pCoordinates)
        return;
    if (m_bDirty)
        PrepareRuns();
    for (SRun& run : m_Runs) {
        int level = 0;
        const float size = pixel ? pixel(run.m_Centre, run.m_fRadius) : 1.0f;
        if (!(size > 0.0f))
            continue;
        if (pixel && run.m_fPiece > 0.0f) {
            const float pieces = kMaxPiecePixels * size / run.m_fPiece;
            while (level + 1 < kLevels && static_cast<float>(level + 2) <= pieces)
                ++level;
        }
        if (run.m_Lists[level] == 0)
            CompileRun(run, level);
        if (run.m_Lists[level] != 0)
            glCallList(run.m_Lists[level]);
        else  // no list to be had: the same triangles straight from the shared vertices
            SendRun(run, level);
        m_nDrawnTriangles += run.m_Triangles[level];
        m_nDrawnVertices += run.m_Vertices[level];
    }
}

void CStripBatch::ForgetRuns(bool deleteLists) {
    for (const SRun& run : m_Runs)
        for (unsigned list : run.m_Lists)
            if (deleteLists && list != 0)
                glDeleteLists(list, 1);
    m_Runs.clear();
    std::vector<float>().swap(m_SharedCoordinates);
    std::vector<float>().swap(m_SharedNormals);
    std::vector<float>().swap(m_SharedColors);
    m_nWaitingLists = 0;
    m_bDirty = true;
}

int CStripBatch::SelectInFrustum(const CPyramidOfView& frustum, const std::function<void(CResidue*)>& hit) const {
    if (!m_pCoordinates)
        return 0;
    int hits = 0;
    for (const CStripPiece& piece : m_Pieces) {
        bool found = false;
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
