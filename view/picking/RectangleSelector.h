// Rubber-band selection: everything whose drawn geometry lies in a window rectangle is selected,
// combined with the current selection by the document's operation (normal, OR, XOR). The view
// frustum is cut down to the rectangle; atoms are tested by their spheres (bounding spheres first,
// then the quadric's triangles where a sphere straddles the rectangle's edge), backbone residues by
// the segments of their line form and by the triangles of their lit models.
#pragma once
#include "vectrix/PyramidOfView.h"
#include "vectrix/Sphere.h"
#include "view/picking/PickRules.h"

class CNode;
class CSceneRenderer;

// A rectangle of window pixels between two corners as the mouse gave them (not normalised); edges
// are pixel boundaries, so equal corners make an empty rectangle.
struct CSelectionRect {
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;

    CSelectionRect() = default;
    CSelectionRect(int x1, int y1, int x2, int y2) : m_nLeft(x1), m_nTop(y1), m_nRight(x2), m_nBottom(y2) {}
    // Left <= right and top <= bottom.
    CSelectionRect Normalized() const;
    // Normalised and cut to the window 0 .. w, 0 .. h.
    CSelectionRect ClippedTo(int w, int h) const;
    int Width() const { return m_nRight - m_nLeft; }
    int Height() const { return m_nBottom - m_nTop; }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    bool operator==(const CSelectionRect& o) const {
        return m_nLeft == o.m_nLeft && m_nTop == o.m_nTop && m_nRight == o.m_nRight && m_nBottom == o.m_nBottom;
    }
};

class CRectangleSelector {
public:
    // The selection operations of the document.
    static constexpr int NORMAL = 0, OR = 1, XOR = 2;

    // Normal selects the node; OR selects it unless it is selected already; XOR inverts the
    // selection of the node and its subtree. A null node is ignored.
    static void ApplySelectionOperation(CNode* node, int operation);

    // Selects what the renderer's next frame (its camera now) draws inside the rectangle of its
    // viewport (device pixels). Atoms count when they were seen by the last culling. An empty
    // rectangle, after clipping, selects nothing. Every residue of a backbone model is matched at
    // most once per call, so XOR inverts it once however many of its pieces lie inside. Returns
    // the number of nodes the operation was applied to.
    int SelectInRectangle(const CSceneRenderer& renderer, const CSelectionRect& rect, int operation);

    // The frustum of the last selection, in model coordinates.
    const CPyramidOfView& GetFrustum() const { return m_Frustum; }

private:
    int SelectAtoms(const CSceneRenderer& renderer, int operation);
    int SelectBackbone(const CSceneRenderer& renderer, int operation);

    CPyramidOfView m_Frustum;
    CSphere m_Sphere;
};
