// Strips drawn from a display list; residue pieces tested against a frustum and refitted.
#include "view/backbone/StripBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "model/Residue.h"
#include "vectrix/PyramidOfView.h"

void CStripBatch::Clear() {
    m_pCoordinates = m_pNormals = m_pColors = nullptr;
    m_First.clear();
    m_Count.clear();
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

void CStripBatch::AddStrip(int first, int count) {
    if (count < 3)
        return;
    m_First.push_back(first);
    m_Count.push_back(count);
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
        glNewList(m_nList, GL_COMPILE);
        DrawDirect();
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
