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

void CStripBatch::BuildTriangles(std::vector<float>& coordinates, std::vector<float>& normals,
                                 std::vector<float>& colors, std::vector<unsigned>& indices, size_t& flatStart) const {
    coordinates.clear();
    normals.clear();
    colors.clear();
    indices.clear();
    std::vector<unsigned> flat;
    std::vector<unsigned> previous, current;  // the compact index of each vertex of a strip
    auto Same = [](const float* a, const float* b, float tolerance) {
        return std::fabs(a[0] - b[0]) <= tolerance && std::fabs(a[1] - b[1]) <= tolerance &&
               std::fabs(a[2] - b[2]) <= tolerance;
    };
    for (size_t s = 0; s < m_First.size(); ++s) {
        const int first = m_First[s], count = m_Count[s];
        current.assign(static_cast<size_t>(count), 0);
        // A tube piece starts on the ring where the previous piece of the same size ended: those
        // vertices are taken once, so every ring is lit once.
        const bool joins = s > 0 && m_Count[s - 1] == count && count % 2 == 0 && !previous.empty();
        for (int i = 0; i < count; ++i) {
            const size_t v = static_cast<size_t>(first + i) * 3;
            if (joins && i % 2 == 0) {
                const size_t w = static_cast<size_t>(m_First[s - 1] + i + 1) * 3;
                if (Same(m_pCoordinates + v, m_pCoordinates + w, 1e-4f) &&
                    (!m_pNormals || Same(m_pNormals + v, m_pNormals + w, 1e-3f)) &&
                    (!m_pColors || Same(m_pColors + v, m_pColors + w, 0.0f))) {
                    current[static_cast<size_t>(i)] = previous[static_cast<size_t>(i) + 1];
                    continue;
                }
            }
            current[static_cast<size_t>(i)] = static_cast<unsigned>(coordinates.size() / 3);
            coordinates.insert(coordinates.end(), m_pCoordinates + v, m_pCoordinates + v + 3);
            if (m_pNormals)
                normals.insert(normals.end(), m_pNormals + v, m_pNormals + v + 3);
            if (m_pColors)
                colors.insert(colors.end(), m_pColors + v, m_pColors + v + 3);
        }
        // The strip's triangles, every second one turned as a strip turns it.
        for (int t = 0; t + 2 < count; ++t) {
            const unsigned a = current[static_cast<size_t>(t)], b = current[static_cast<size_t>(t) + 1],
                           c = current[static_cast<size_t>(t) + 2];
            if (a == b || b == c || a == c)
                continue;
            unsigned p = a, q = b;
            if (t % 2 != 0)
                std::swap(p, q);
            // Closed tubes: every triangle wound clockwise seen from outside (its vertex normals'
            // side). The eye-space mirror (+x to the screen's left) turns that counter-clockwise on
            // the screen, so the faces turned away are the ones the view's GL_FRONT culling drops.
            if (m_Flat[s]) {
                flat.insert(flat.end(), {p, q, c});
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
        previous.swap(current);
    }
    flatStart = indices.size();
    indices.insert(indices.end(), flat.begin(), flat.end());
}

void CStripBatch::Draw() {
    if (m_First.empty() || !m_pCoordinates)
        return;
    if (m_bDirty || m_nList == 0) {
        if (m_nList == 0)
            m_nList = glGenLists(1);
        if (m_nList == 0) {  // no list to be had: draw from the arrays
            DrawDirect();
            return;
        }
        // The list keeps its own copy of the shared vertices and the triangles.
        std::vector<float> coordinates, normals, colors;
        std::vector<unsigned> indices;
        size_t flatStart = 0;
        BuildTriangles(coordinates, normals, colors, indices, flatStart);
        m_nTriangles = static_cast<int>(indices.size() / 3);
        m_nSharedVertices = static_cast<int>(coordinates.size() / 3);
        glNewList(m_nList, GL_COMPILE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, coordinates.data());
        if (!normals.empty()) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, normals.data());
        }
        if (!colors.empty()) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(3, GL_FLOAT, 0, colors.data());
        }
        // The faces turned away from the eye lie behind the tube's near side: culled, they cost
        // neither setup nor pixels.
        if (m_bClosed)
            glEnable(GL_CULL_FACE);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(flatStart), GL_UNSIGNED_INT, indices.data());
        if (m_bClosed)
            glDisable(GL_CULL_FACE);
        if (flatStart < indices.size())
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size() - flatStart), GL_UNSIGNED_INT,
                           indices.data() + flatStart);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glEndList();
        m_bDirty = false;
    }
    glCallList(m_nList);
}

void CStripBatch::ReleaseGL() {
    if (m_nList != 0)
        glDeleteLists(m_nList, 1);
    m_nList = 0;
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
