// The selection frustum of a rectangle and the atom and backbone passes through it.
#include "view/picking/RectangleSelector.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "view/NodeRules.h"
#include "view/SceneRenderer.h"
#include "view/backbone/BackboneModels.h"

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

CSelectionRect CSelectionRect::Normalized() const {
    return CSelectionRect(std::min(m_nLeft, m_nRight), std::min(m_nTop, m_nBottom), std::max(m_nLeft, m_nRight),
                          std::max(m_nTop, m_nBottom));
}

// Clipping happens after normalising, so swapped corners clip correctly. For example,
// (300,200)–(-50,500) in a 640×480 window becomes (0,200)–(300,480). A band wholly outside ends
// with a width or height ≤ 0.
CSelectionRect CSelectionRect::ClippedTo(int w, int h) const {
    CSelectionRect r = Normalized();
    r.m_nLeft = std::max(r.m_nLeft, 0);
    r.m_nTop = std::max(r.m_nTop, 0);
    r.m_nRight = std::min(r.m_nRight, w);
    r.m_nBottom = std::min(r.m_nBottom, h);
    return r;
}

void CRectangleSelector::ApplySelectionOperation(CNode* node, int operation) {
    if (!node)
        return;
    switch (operation) {
    case NORMAL: node->Select(); break;
    case OR:
        if (!node->IsSelected())
            node->Select();
        break;
    case XOR: node->InverseSelection(); break;
    // Unknown operations change nothing.
    default: break;
    }
}

int CRectangleSelector::SelectInRectangle(const CSceneRenderer& renderer, const CSelectionRect& rect, int operation) {
    const CViewCamera& camera = renderer.Camera();
    const int w = camera.GetWidth(), h = camera.GetHeight();
    const CSelectionRect r = rect.ClippedTo(w, h);
    // A click without a drag, or a band wholly outside the window: nothing to select, and no
    // degenerate frustum is ever built from it.
    if (r.IsEmpty() || !renderer.GetMolecules())
        return 0;
    // The selection frustum is copied fresh from the camera on each call and then narrowed.
    m_Frustum = camera.m_SelectionFrustum;
    // The projection's focal length, so that the rectangle's edges are the drawn pixels' edges;
    // the window's x origin is mirrored like eye space.
    const float focal = (static_cast<float>(h) / 2) / std::tan(camera.GetVerticalAngle() * kDegToRad / 2);
    // The corner is measured from the window's centre with the sign flipped. For example, w = 800
    // and right = 500 give -100.
    m_Frustum.SetWindow(static_cast<float>(w) / 2 - static_cast<float>(r.m_nRight),
                        static_cast<float>(h) / 2 - static_cast<float>(r.m_nBottom), static_cast<float>(r.Width()),
                        static_cast<float>(r.Height()), focal);
    const CGLMatrix frame = camera.GetFrameMatrix();
    CMatrix3f inverse = frame.GetRotation();
    inverse.Invert();
    // The inverse of the frame transform carries the frustum into model coordinates, where the
    // atoms and curves are tested.
    m_Frustum.SetTransform(inverse, -frame.GetTranslation());
    // Both passes run on the same frustum; the result sums what each pass applied.
    return SelectAtoms(renderer, operation) + SelectBackbone(renderer, operation);
}

int CRectangleSelector::SelectAtoms(const CSceneRenderer& renderer, int operation) {
    const CViewSettings& settings = renderer.Settings();
    // The margin is measured again on every call by walking all atoms and bonds. Widening each
    // node's sphere by it means a molecule, chain or residue is skipped only when nothing drawn
    // for it can reach the band.
    const float margin = PickRules::CSceneReach::Measure(renderer.GetMolecules()).GetMargin(settings);
    auto Outside = [this, margin](const CNode* node) {
        return m_Frustum.Intersect(node->m_center, node->m_size + margin) == CMath::OUTSIDE;
    };
    const CVector_CNode* molecules = renderer.GetMolecules();
    int applied = 0;
    for (int i = 0; i < molecules->Size(); ++i) {
        auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(i));
        if (ViewRules::IsHidden(molecule) || Outside(molecule))
            continue;
        for (int c = 0; c < molecule->CountChains(); ++c) {
            CChain* chain = molecule->GetChain(c);
            if (ViewRules::IsHidden(chain) || Outside(chain))
                continue;
            for (int r = 0; r < chain->CountResidues(); ++r) {
                CResidue* residue = chain->GetResidue(r);
                if (ViewRules::IsHidden(residue) || Outside(residue))
                    continue;
                for (int a = 0; a < residue->CountAtoms(); ++a) {
                    CAtom* atom = residue->GetAtom(a);
                    if (ViewRules::IsHiddenOrOff(atom) || !atom->IsVisible())
                        continue;
                    const CPoint3f p(atom->m_x, atom->m_y, atom->m_z);
                    const float radius = PickRules::GetAtomRadius(atom, settings);
                    // INSIDE is taken at once and OUTSIDE is rejected; only a straddling sphere
                    // pays for the triangle test.
                    const int where = m_Frustum.Intersect(p, radius);
                    bool inside = where == CMath::INSIDE;
                    if (where == CMath::INTERSECT) {
                        // The sphere straddles an edge: the quadric's triangles decide.
                        const int slices = CViewSettings::GetSphereSegments(
                            PickRules::DetailAt(settings, renderer.GetDetailWeight(p)));
                        const CPoint3f* v = m_Sphere.GetVertices(slices, slices);
                        for (int t = 0; t + 2 < m_Sphere.GetVertexCount() && !inside; t += 3)
                            inside = m_Frustum.Intersect(p + v[t] * radius, p + v[t + 1] * radius,
                                                         p + v[t + 2] * radius) != CMath::OUTSIDE;
                    }
                    if (inside) {
                        ApplySelectionOperation(atom, operation);
                        ++applied;
                    }
                }
            }
        }
    }
    return applied;
}

int CRectangleSelector::SelectBackbone(const CSceneRenderer& renderer, int operation) {
    const CBackboneModels& backbone = renderer.Backbone();
    const int samples = renderer.Settings().GetCurveSamples();
    // matched keeps first-hit order, while seen rejects repeats; operations are applied only after
    // every test, so XOR inverts each residue once.
    std::vector<CResidue*> matched;
    std::unordered_set<CResidue*> seen;
    auto Match = [&matched, &seen](CResidue* residue) {
        if (residue && seen.insert(residue).second)
            matched.push_back(residue);
    };
    // Every chain by the segments of its line form (the same arrays and residue rule as the
    // drawing), a residue at its first segment not wholly outside.
    for (const auto& chain : backbone.Chains()) {
        if (chain->m_nCount <= 0 || ViewRules::IsHidden(chain->m_pMolecule))
            continue;
        const CLineArrays& lines = backbone.LinesOf(CBackboneModels::FamilyOf(chain->m_nStyle));
        // Chains whose range lies outside their family's arrays are skipped.
        if (chain->m_nStart < 0 || chain->m_nStart + chain->m_nCount > lines.Floats())
            continue;
        const float* v = lines.m_Vertices.data() + chain->m_nStart;
        for (int s = 0; s < chain->m_nCount / 6; ++s) {
            CResidue* residue = CBackboneModels::ResidueOfSegment(*chain, s, samples);
            // A residue already matched needs no more tests.
            if (!residue || seen.count(residue))
                continue;
            const CPoint3f a(v + 6 * s), b(v + 6 * s + 3);
            // The segment is tested as the degenerate triangle a, b, a.
            if (m_Frustum.Intersect(a, b, a) != CMath::OUTSIDE)
                Match(residue);
        }
    }
    // The lit models by their triangles (flat bands, tubes, the solid trace).
    renderer.SelectBackboneInFrustum(m_Frustum, Match);
    for (CResidue* residue : matched)
        ApplySelectionOperation(residue, operation);
    // Only residues are counted here, each of them once.
    return static_cast<int>(matched.size());
}
