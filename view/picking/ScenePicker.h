// Ray picking: the node under a window point is the atom, or the residue of a backbone model, whose
// drawn geometry the ray through that pixel meets nearest to the eye. It tests what the last frame
// drew, in the frame's own camera: atom spheres and half-bond cylinders as the quadrics tessellate
// them at the frame's detail, half-bond and hydrogen-bond lines and wire backbones within a small
// angle, and the lit backbone strips and solid traces triangle by triangle. Bounding spheres of
// molecules, chains, residues and strip pieces are tested first and skip whatever lies behind the
// best hit so far.
#pragma once
#include <map>
#include <vector>

#include "vectrix/Cylinder.h"
#include "vectrix/Matrix3f.h"
#include "vectrix/Ray.h"
#include "vectrix/Sphere.h"
#include "view/picking/PickRules.h"

class CAtom;
class CBackboneModels;
class CNode;
class CSceneRenderer;
class CStripBatch;
struct CChainSlice;

class CScenePicker {
public:
    // The node under the pixel whose centre is (x, y) in the renderer's viewport (device pixels, y
    // counted from the top): a CAtom or a CResidue, or null.
    CNode* PickNode(const CSceneRenderer& renderer, float x, float y);
    // The scene changed (rebuilt, atoms moved): measure it again at the next pick. (The bounds of
    // the backbone models also follow every rebuild of them without this.)
    void Invalidate() {
        m_bMeasured = false;
        ForgetBackboneBounds();
    }

    // The ray of the last pick (model coordinates, unit direction) and the distance along it of the
    // node found, -1 when none was.
    const CRay& GetRay() const { return m_Ray; }
    float GetDistance() const { return m_fBest; }

    // Bounding spheres only skip what cannot be the nearest hit; off, everything is tested (for
    // checking that the result is the same).
    bool m_bUseBounds = true;

private:
    struct SBoundingSphere {
        CPoint3f m_Centre;
        float m_fRadius = -1.0f;
    };
    // The bounding spheres of a batch's pieces, measured once per build of the strips.
    struct SBatchBounds {
        bool m_bMeasured = false;
        std::vector<SBoundingSphere> m_Pieces;
    };

    void MakeRay(const CSceneRenderer& renderer, float x, float y);
    // A hit at distance t counts when it lies between the near and far planes and nearer than the
    // best so far; it then becomes the best, with the node.
    bool Closer(float t) const { return t >= m_fNear && t <= m_fFar && (m_fBest < 0.0f || t < m_fBest); }
    void Take(float t, CNode* node);
    // Whether the ray meets the sphere, not beyond the best hit.
    bool SphereAhead(const CTuple3f& centre, float radius);
    // The same, the sphere widened by the segment tolerance at its distance: whether a line inside
    // it can be picked.
    bool LinesAhead(const CTuple3f& centre, float radius) const;
    // The nearest counting hit of a triangle list (three points a triangle) mapped by the ray given
    // in the list's own coordinates (distances stay those of the model ray); -1 for none.
    float NearestTriangle(const CPoint3f* v, int count, const CRay& local) const;
    // The ray in the local frame of a unit shape placed by p + turn * scale (component-wise).
    CRay LocalRay(const CTuple3f& p, const CMatrix3f& inverseTurn, const CTuple3f& scale) const;

    void PickAtoms(const CSceneRenderer& renderer, float margin);
    void PickAtom(const CSceneRenderer& renderer, CAtom* atom, bool drawn);
    void PickHalfBond(const CSceneRenderer& renderer, CAtom* atom, const CAtom* partner, int k);
    void PickHBonds(const CSceneRenderer& renderer);
    void PickBackbone(const CSceneRenderer& renderer);
    void ForgetBackboneBounds();
    void PickWire(const CSceneRenderer& renderer, const CChainSlice& chain);
    void PickTraceSolid(const CSceneRenderer& renderer, const CChainSlice& chain);
    void PickStrips(const CStripBatch& batch, SBatchBounds& bounds);

    CRay m_Ray;
    float m_fNear = 0.0f, m_fFar = 0.0f;  // ray distances of the near and far planes
    float m_fBest = -1.0f;
    CNode* m_pBest = nullptr;
    CSphere m_Sphere;
    CCylinder m_Cylinder;
    std::vector<CPoint3f> m_Disk;  // a half bond's end disk (unit, at z = 1)
    int m_nDiskSides = 0;

    bool m_bMeasured = false;
    const void* m_pMeasuredScene = nullptr;
    PickRules::CSceneReach m_Reach;
    // The backbone build the bounds below were measured on.
    const CBackboneModels* m_pMeasuredBackbone = nullptr;
    unsigned m_nMeasuredBuild = 0;
    SBatchBounds m_BatchBounds[4];
    // The spheres around runs of a wire chain's segments, measured once per build.
    struct SWireBounds {
        bool m_bMeasured = false;
        std::vector<SBoundingSphere> m_Groups;
    };
    std::map<const CChainSlice*, SWireBounds> m_WireBounds;
};
