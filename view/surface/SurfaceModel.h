// Draws the molecular surfaces of the scene from the surface tables the view was handed: each shown
// molecule's triangle list in its surface style (points, dotted lines, an opaque or a transparent
// solid). The last step of the full frame; the tables belong to the application's surface set.
#pragma once

#include "app/surface/SurfaceSet.h"
#include "model/Vector.h"

class CSurfaceModel {
public:
    // Copies of the table pointers, drawn from until the next SetTables or Forget.
    void SetTables(const CSurfaceTables& tables) { m_Tables = tables; }
    void Forget() { m_Tables = CSurfaceTables(); }
    const CSurfaceTables& GetTables() const { return m_Tables; }
    bool HasTables() const { return m_Tables.m_nEntries > 0; }

    // With the frame transform current and a context that has the renderer's state: draws every
    // surface; restores polygon modes, point size and line width, leaves stippling and culling off
    // and blending on (source alpha, one minus source alpha). Returns the number of surfaces drawn.
    int Draw(const CVector_CNode* molecules) const;

    // The blending, polygon mode and culling of a surface style; false when the style draws nothing.
    struct CStyleState {
        bool blend = false;
        bool transparent = false;  // blend function source alpha, one minus source alpha (else zero)
        int polygonMode = 0;       // GL_POINT, GL_LINE or GL_FILL
        bool cullFront = false;
    };
    static bool StyleState(int style, CStyleState& state);

private:
    CSurfaceTables m_Tables;
};
