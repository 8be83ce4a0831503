// The pick ray and its two passes: atoms and bonds, then hydrogen bonds and backbone models.
#include "view/picking/ScenePicker.h"

#include <algorithm>
#include <cmath>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "view/NodeRules.h"
#include "view/SceneRenderer.h"
#include "view/backbone/BackboneModels.h"

using PM = CPropertyManager;

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

bool HasBondStyle(int style) { return style & (PM::ATOM_MODEL_BALL_STICK | PM::ATOM_MODEL_STICK); }

// Wire atoms and atoms without a style show as lines only.
bool IsLineStyle(int style) {
    return !(style & (PM::ATOM_MODEL_CPK | PM::ATOM_MODEL_BALL_STICK | PM::ATOM_MODEL_STICK));
}

CPoint3f Position(const CAtom* atom) { return CPoint3f(atom->m_x, atom->m_y, atom->m_z); }

} // namespace

CNode* CScenePicker::PickNode(const CSceneRenderer& renderer, float x, float y) {
    m_fBest = -1.0f;
    m_pBest = nullptr;
    const CVector_CNode* molecules = renderer.GetMolecules();
    if (!molecules || molecules->Size() == 0)
        return nullptr;
    if (!m_bMeasured || m_pMeasuredScene != molecules) {
        m_Reach = PickRules::CSceneReach::Measure(molecules);
        m_pMeasuredScene = molecules;
        m_bMeasured = true;
    }
    MakeRay(renderer, x, y);
    PickAtoms(renderer, m_Reach.GetMargin(renderer.Settings()));
    PickHBonds(renderer);
    PickBackbone(renderer);
    return m_pBest;
}

void CScenePicker::MakeRay(const CSceneRenderer& renderer, float x, float y) {
    const CViewCamera& camera = renderer.Camera();
    const float w = static_cast<float>(camera.GetWidth()), h = static_cast<float>(camera.GetHeight());
    // The projection's own focal length (pixels): half the height over the tangent of half the
    // vertical angle. Eye x points to the screen's left, so the column is mirrored.
    const float focal = (h / 2) / std::tan(camera.GetVerticalAngle() * kDegToRad / 2);
    CVector3f eye(w / 2 - x, h / 2 - y, focal);
    const float length = eye.Length();
    const CGLMatrix frame = renderer.GetLastFrameMatrix();
    CMatrix3f inverse = frame.GetRotation();
    inverse.Invert();
    m_Ray.m_Origin.Set(inverse * (-frame.GetTranslation()));
    CVector3f direction = inverse * eye;
    direction.Normalize();
    m_Ray.m_Direction = direction;
    // The eye depth of a point at distance t is t * focal / length: clip like the near and far planes.
    m_fNear = camera.m_fNearPlane * length / focal;
    m_fFar = camera.m_fFarPlane * length / focal;
}

void CScenePicker::Take(float t, CNode* node) {
    if (!node || !Closer(t))
        return;
    m_fBest = t;
    m_pBest = node;
}

bool CScenePicker::LinesAhead(const CTuple3f& centre, float radius) const {
    if (!m_bUseBounds)
        return true;
    const CVector3f v(centre.x - m_Ray.m_Origin.x, centre.y - m_Ray.m_Origin.y, centre.z - m_Ray.m_Origin.z);
    const float along = v * m_Ray.m_Direction;
    if (along + radius < 0.0f || (m_fBest >= 0.0f && along - radius > m_fBest))
        return false;
    // A segment is taken within the tolerance angle seen from the eye: at the sphere's far side the
    // widest, so the sphere grows by that much (tangent of the small angle as the angle itself,
    // with room to spare).
    const float reach = radius + (std::max(along, 0.0f) + radius) * PickRules::SEGMENT_TOLERANCE * 1.01f;
    return v.LengthSquared() - along * along <= reach * reach;
}

bool CScenePicker::SphereAhead(const CTuple3f& centre, float radius) {
    if (!m_bUseBounds)
        return true;
    if (!m_Ray.Intersect(centre, radius))
        return false;
    return m_fBest < 0.0f || m_Ray.m_fDistance <= m_fBest;
}

CRay CScenePicker::LocalRay(const CTuple3f& p, const CMatrix3f& inverseTurn, const CTuple3f& scale) const {
    // A point u of the unit shape is drawn at p + turn * (scale * u); the ray mapped back by the
    // inverse keeps its parameter, so local distances are model distances.
    CVector3f o = inverseTurn * CVector3f(m_Ray.m_Origin.x - p.x, m_Ray.m_Origin.y - p.y, m_Ray.m_Origin.z - p.z);
    CVector3f d = inverseTurn * m_Ray.m_Direction;
    CRay local;
    local.m_Origin.Set(o.x / scale.x, o.y / scale.y, o.z / scale.z);
    local.m_Direction.Set(d.x / scale.x, d.y / scale.y, d.z / scale.z);
    return local;
}

float CScenePicker::NearestTriangle(const CPoint3f* v, int count, const CRay& local) const {
    float nearest = -1.0f;
    for (int i = 0; i + 2 < count; i += 3) {
        const float t = local.Distance(v[i], v[i + 1], v[i + 2]);
        if (t > 0.0f && Closer(t) && (nearest < 0.0f || t < nearest))
            nearest = t;
    }
    return nearest;
}

// ---- pass 1: atoms and bonds ----

void CScenePicker::PickAtoms(const CSceneRenderer& renderer, float margin) {
    const CVector_CNode* molecules = renderer.GetMolecules();
    for (int i = 0; i < molecules->Size(); ++i) {
        auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(i));
        // Widened by the segment tolerance: wire atoms are picked by their lines.
        if (ViewRules::IsHidden(molecule) || !LinesAhead(molecule->m_center, molecule->m_size + margin))
            continue;
        for (int c = 0; c < molecule->CountChains(); ++c) {
            CChain* chain = molecule->GetChain(c);
            if (ViewRules::IsHidden(chain) || !LinesAhead(chain->m_center, chain->m_size + margin))
                continue;
            for (int r = 0; r < chain->CountResidues(); ++r) {
                CResidue* residue = chain->GetResidue(r);
                if (ViewRules::IsHidden(residue) || !LinesAhead(residue->m_center, residue->m_size + margin))
                    continue;
                // The frame draws spheres and cylinders only under visible ancestors (culling).
                const bool drawn = molecule->IsVisible() && chain->IsVisible() && residue->IsVisible();
                for (int a = 0; a < residue->CountAtoms(); ++a) {
                    CAtom* atom = residue->GetAtom(a);
                    if (!ViewRules::IsHiddenOrOff(atom))
                        PickAtom(renderer, atom, drawn && atom->IsVisible());
                }
            }
        }
    }
}

void CScenePicker::PickAtom(const CSceneRenderer& renderer, CAtom* atom, bool drawn) {
    const CViewSettings& settings = renderer.Settings();
    const int style = ViewRules::Style(atom);
    const CPoint3f p = Position(atom);
    const int k = PickRules::DetailAt(settings, renderer.GetDetailWeight(p));
    // The atom's sphere, as the quadric draws it (a wire atom's star counts as a small sphere).
    const float radius = PickRules::GetAtomRadius(atom, settings);
    if (radius > 0.0f && (drawn || IsLineStyle(style)) && SphereAhead(p, radius)) {
        const int slices = CViewSettings::GetSphereSegments(k);
        const CPoint3f* v = m_Sphere.GetVertices(slices, slices);
        CMatrix3f identity;
        Take(NearestTriangle(v, m_Sphere.GetVertexCount(), LocalRay(p, identity, CPoint3f(radius, radius, radius))),
             atom);
    }
    if (atom->CountBonds() == 0 || !(HasBondStyle(style) || IsLineStyle(style)))
        return;
    // Each atom owns the half of each of its bonds next to it, drawn by its own style: a cylinder
    // for ball-and-stick and stick, a line for wire. The partner's half is the partner's turn.
    for (int b = 0; b < atom->CountBonds(); ++b) {
        const CBond* bond = atom->GetBond(b);
        if (!bond || (bond->m_type & CBond::HYDROGEN))
            continue;
        const CAtom* partner = bond->m_atom1 == atom ? bond->m_atom2 : bond->m_atom1;
        if (!partner || partner == atom || ViewRules::IsHiddenOrOff(partner))
            continue;
        if (HasBondStyle(style)) {
            if (drawn)
                PickHalfBond(renderer, atom, partner, k);
        } else {
            const CPoint3f q = Position(partner);
            const CPoint3f middle = p + (q - p) * 0.5f;
            float t = 0.0f;
            if (m_Ray.Intersect(p, middle, PickRules::SEGMENT_TOLERANCE, t))
                Take(t, atom);
        }
    }
}

void CScenePicker::PickHalfBond(const CSceneRenderer& renderer, CAtom* atom, const CAtom* partner, int k) {
    const CPoint3f p = Position(atom);
    const CVector3f d = Position(partner) - p;
    float angle = 0.0f;
    CVector3f axis;
    if (!CGLMatrix::TurnFromZ(d, angle, axis))
        return;
    const float r = renderer.Settings().m_fStickSize;
    const float h = d.Length() / 2;
    if (!SphereAhead(p + d * 0.25f, h / 2 + r))
        return;
    // The cylinder and its end disk in the turn the frame gives them.
    CMatrix3f inverse;
    inverse.SetAxisAngle(axis, angle * kDegToRad);
    inverse.Transpose();
    const CRay local = LocalRay(p, inverse, CPoint3f(r, r, h));
    const int sides = CViewSettings::GetCylinderSegments(k);
    const CPoint3f* v = m_Cylinder.GetVertices(sides, 1);
    Take(NearestTriangle(v, m_Cylinder.GetVertexCount(), local), atom);
    if (m_nDiskSides != sides) {
        // The quadric disk: a fan of slices about the centre, ring points at (sin, cos) of their
        // azimuth like the cylinder's.
        m_Disk.clear();
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2.0f * CMath::PI * i / sides, a1 = 2.0f * CMath::PI * (i + 1) / sides;
            m_Disk.push_back(CPoint3f(0, 0, 1));
            m_Disk.push_back(CPoint3f(std::sin(a0), std::cos(a0), 1));
            m_Disk.push_back(CPoint3f(std::sin(a1), std::cos(a1), 1));
        }
        m_nDiskSides = sides;
    }
    Take(NearestTriangle(m_Disk.data(), static_cast<int>(m_Disk.size()), local), atom);
}

// ---- pass 2: hydrogen bonds and backbone models ----

void CScenePicker::PickHBonds(const CSceneRenderer& renderer) {
    const CVector_CNode* molecules = renderer.GetMolecules();
    for (int i = 0; i < molecules->Size(); ++i) {
        auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(i));
        if (ViewRules::IsHidden(molecule) || !molecule->m_hBonds ||
            !LinesAhead(molecule->m_center, molecule->m_size))
            continue;
        // Picked whether or not the document shows hydrogen bonds: hovering over where one would be
        // drawn names its atoms.
        for (int b = 0; b < molecule->m_hBonds->Size(); ++b) {
            const CBond* bond = molecule->m_hBonds->Get(b);
            if (!bond || ViewRules::IsHiddenOrOff(bond->m_atom1) || ViewRules::IsHiddenOrOff(bond->m_atom2))
                continue;
            const CPoint3f p1 = Position(bond->m_atom1), p2 = Position(bond->m_atom2);
            const CPoint3f middle = p1 + (p2 - p1) * 0.5f;
            if (!LinesAhead(middle, (p2 - p1).Length() / 2))
                continue;
            float t = 0.0f;
            if (m_Ray.Intersect(p1, middle, PickRules::SEGMENT_TOLERANCE, t))
                Take(t, bond->m_atom1);
            if (m_Ray.Intersect(middle, p2, PickRules::SEGMENT_TOLERANCE, t))
                Take(t, bond->m_atom2);
        }
    }
}

void CScenePicker::ForgetBackboneBounds() {
    m_pMeasuredBackbone = nullptr;
    m_WireBounds.clear();
    for (SBatchBounds& bounds : m_BatchBounds)
        bounds = SBatchBounds();
}

void CScenePicker::PickBackbone(const CSceneRenderer& renderer) {
    const CBackboneModels& backbone = renderer.Backbone();
    if (m_pMeasuredBackbone != &backbone || m_nMeasuredBuild != backbone.CountBuilds()) {
        ForgetBackboneBounds();
        m_pMeasuredBackbone = &backbone;
        m_nMeasuredBuild = backbone.CountBuilds();
    }
    for (const auto& chain : backbone.Chains()) {
        if (chain->m_nCount <= 0 || ViewRules::IsHidden(chain->m_pMolecule))
            continue;
        if (CBackboneModels::IsWireStyle(chain->m_nStyle))
            PickWire(renderer, *chain);
        else if (chain->m_nStyle == PM::PROTEIN_STRUCTURE_TRACE_SOLID)
            PickTraceSolid(renderer, *chain);
    }
    const std::vector<const CStripBatch*> batches = backbone.GetBatches();
    for (size_t i = 0; i < batches.size() && i < 4; ++i)
        PickStrips(*batches[i], m_BatchBounds[i]);
}

void CScenePicker::PickWire(const CSceneRenderer& renderer, const CChainSlice& chain) {
    const CLineArrays& lines = renderer.Backbone().LinesOf(CBackboneModels::FamilyOf(chain.m_nStyle));
    if (chain.m_nStart < 0 || chain.m_nStart + chain.m_nCount > lines.Floats())
        return;
    const int samples = renderer.Settings().GetCurveSamples();
    const float* v = lines.m_Vertices.data() + chain.m_nStart;
    const int segments = chain.m_nCount / 6;
    // Runs of segments each in a sphere of its own, measured once: only the runs the ray passes
    // near are tested segment by segment.
    constexpr int RUN = 32;
    SWireBounds& bounds = m_WireBounds[&chain];
    if (!bounds.m_bMeasured) {
        bounds.m_bMeasured = true;
        for (int first = 0; first < segments; first += RUN) {
            const int last = std::min(first + RUN, segments);
            float lo[3], hi[3];
            for (int k = 0; k < 3; ++k)
                lo[k] = hi[k] = v[6 * first + k];
            for (int i = 6 * first; i < 6 * last; i += 3)
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], v[i + k]);
                    hi[k] = std::max(hi[k], v[i + k]);
                }
            SBoundingSphere group;
            group.m_Centre.Set((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
            group.m_fRadius = CVector3f((hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2, (hi[2] - lo[2]) / 2).Length();
            bounds.m_Groups.push_back(group);
        }
    }
    for (size_t g = 0; g < bounds.m_Groups.size(); ++g) {
        if (!LinesAhead(bounds.m_Groups[g].m_Centre, bounds.m_Groups[g].m_fRadius))
            continue;
        const int last = std::min(static_cast<int>(g + 1) * RUN, segments);
        for (int s = static_cast<int>(g) * RUN; s < last; ++s) {
            float t = 0.0f;
            if (m_Ray.Intersect(CPoint3f(v + 6 * s), CPoint3f(v + 6 * s + 3), PickRules::SEGMENT_TOLERANCE, t) &&
                Closer(t))
                Take(t, CBackboneModels::ResidueOfSegment(chain, s, samples));
        }
    }
}

void CScenePicker::PickTraceSolid(const CSceneRenderer& renderer, const CChainSlice& chain) {
    const CTraceModel::DetailWeight weight = [&renderer](const CTuple3f& p) { return renderer.GetDetailWeight(p); };
    for (int i = 0; i + 1 < chain.m_Points.Count(); ++i) {
        const CPoint3f& next = chain.m_Points[i + 1].m_CA;
        const CPoint3f& ca = chain.m_Points[i].m_CA;
        const float r = renderer.Settings().m_fTraceRadius;
        // The piece's own bounding sphere: around the two CA atoms, widened by the radius.
        if (!SphereAhead(ca + (next - ca) * 0.5f, (next - ca).Length() / 2 + r))
            continue;
        const CTraceSolidPiece piece = CTraceModel::GetSolidPiece(chain, i, renderer.Settings(), weight);
        CMatrix3f identity;
        const CPoint3f* v = m_Sphere.GetVertices(piece.m_nSlices, piece.m_nSlices);
        Take(NearestTriangle(v, m_Sphere.GetVertexCount(), LocalRay(ca, identity, CPoint3f(r, r, r))),
             piece.m_pResidue);
        if (!piece.m_bCylinder)
            continue;
        CMatrix3f inverse = piece.m_Turn;
        inverse.Transpose();
        const CPoint3f* c = m_Cylinder.GetVertices(piece.m_nSides, 1);
        Take(NearestTriangle(c, m_Cylinder.GetVertexCount(), LocalRay(ca, inverse, CPoint3f(r, r, piece.m_fLength))),
             piece.m_pResidue);
    }
}

void CScenePicker::PickStrips(const CStripBatch& batch, SBatchBounds& bounds) {
    const float* v = batch.Coordinates();
    if (!v || batch.CountStrips() == 0)
        return;
    const std::vector<CStripPiece>& pieces = batch.Pieces();
    if (!bounds.m_bMeasured || bounds.m_Pieces.size() != pieces.size()) {
        // A new build of the strips: the sphere around every piece's vertices, measured once.
        bounds.m_Pieces.assign(pieces.size(), SBoundingSphere());
        for (size_t i = 0; i < pieces.size(); ++i) {
            float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
            bool any = false;
            for (int s = pieces[i].m_nFirstStrip; s < pieces[i].m_nFirstStrip + pieces[i].m_nStrips; ++s) {
                const float* p = v + static_cast<size_t>(batch.GetStripFirst(s)) * 3;
                for (int j = 0; j < batch.GetStripCount(s) * 3; j += 3) {
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = any ? std::min(lo[k], p[j + k]) : p[j + k];
                        hi[k] = any ? std::max(hi[k], p[j + k]) : p[j + k];
                    }
                    any = true;
                }
            }
            if (!any)
                continue;
            const CVector3f half((hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2, (hi[2] - lo[2]) / 2);
            bounds.m_Pieces[i].m_Centre.Set(lo[0] + half.x, lo[1] + half.y, lo[2] + half.z);
            bounds.m_Pieces[i].m_fRadius = half.Length() + 1e-3f;
        }
        bounds.m_bMeasured = true;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const SBoundingSphere& sphere = bounds.m_Pieces[i];
        if (sphere.m_fRadius < 0.0f || !pieces[i].m_pResidue || !SphereAhead(sphere.m_Centre, sphere.m_fRadius))
            continue;
        for (int s = pieces[i].m_nFirstStrip; s < pieces[i].m_nFirstStrip + pieces[i].m_nStrips; ++s) {
            const float* p = v + static_cast<size_t>(batch.GetStripFirst(s)) * 3;
            for (int t = 0; t + 2 < batch.GetStripCount(s); ++t) {
                const float d = m_Ray.Distance(CPoint3f(p + 3 * t), CPoint3f(p + 3 * t + 3), CPoint3f(p + 3 * t + 6));
                if (d > 0.0f)
                    Take(d, pieces[i].m_pResidue);
            }
        }
    }
}
