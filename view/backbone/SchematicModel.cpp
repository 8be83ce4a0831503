// Schematic paths through the residues' axis points, their frames and extents, and the solid pieces.
#include "view/backbone/SchematicModel.h"

#include <algorithm>
#include <cmath>

#include "basekit/TubeGenerator.h"
#include "model/Feature.h"
#include "model/Residue.h"
#include "vectrix/KeyFrameTCB.h"
#include "vectrix/Math.h"

namespace {

// The frame (side, normal, tangent) at axis point a with the next axis point b and the orientation
// point o; false when they give none (coincident samples, o on the axis line).
bool MakeFrame(const CPoint3f& a, const CPoint3f& b, const CPoint3f& o, CMatrix3f& frame) {
    CVector3f t = b - a, w = o - a;
    CVector3f p = t & w;
    CVector3f m = p & t;
    t.Normalize();
    p.Normalize();
    m.Normalize();
    if (!(t.LengthSquared() > 0.0f) || !(p.LengthSquared() > 0.0f) || !(m.LengthSquared() > 0.0f))
        return false;
    frame.SetColumn(0, m);
    frame.SetColumn(1, p);
    frame.SetColumn(2, t);
    return true;
}

// The frame's side column after the frame is turned so that its tangent lies along +z.
CVector3f SideSeenAlongZ(const CMatrix3f& frame) {
    const CVector3f t = frame.GetColumn(2), z(0, 0, 1);
    CVector3f axis = t & z;
    const float angle = t.Angle(z);
    if (!(axis.LengthSquared() > 1e-12f))
        axis = t.z < 0.0f ? CVector3f(1, 0, 0) : z;  // along -z: half a turn about x
    CMatrix3f turn;
    turn.SetAxisAngle(axis, angle);
    return turn * frame.GetColumn(0);
}

} // namespace

void CSchematicModel::Resize(int totalFloats, int chains, int samples) {
    m_nSamples = std::max(samples, 1);
    m_Lines.Resize(totalFloats);
    const size_t frames = static_cast<size_t>(std::max(totalFloats, 0)) / 6 + static_cast<size_t>(std::max(chains, 0));
    BackboneRules::Refill(m_Frames, frames, CMatrix3f());
    BackboneRules::Refill(m_Twists, frames, 0.0f);
    BackboneRules::Refill(m_FirstExtents, 2 * frames, 0.0f);
    BackboneRules::Refill(m_SecondExtents, 2 * frames, 0.0f);
    m_Paths.resize(static_cast<size_t>(std::max(chains, 0)));
    m_OrientationPaths.resize(static_cast<size_t>(std::max(chains, 0)));
    m_Solid.Clear();
}

void CSchematicModel::BuildPath(const CChainSlice& chain, const CViewSettings& settings, int& offset) {
    const CBackbonePoints& P = chain.m_Points;
    const int n = P.Count(), L = settings.GetCurveSamples();
    const int count = CountFloats(n, L);
    const int index = chain.m_nSchematicIndex;
    if (count <= 0 || offset + count > Floats() || index < 0 || index >= static_cast<int>(m_Paths.size()))
        return;
    std::vector<CPoint3f> position(static_cast<size_t>(n) + 1);
    std::vector<CVector3f> D(static_cast<size_t>(n) + 1), H(static_cast<size_t>(n) + 1);
    position[0] = P[0].m_pResidue ? P[0].m_pResidue->m_axisStart : P[0].m_CA;
    for (int k = 0; k < n; ++k) {
        const CResidue* r = P[k].m_pResidue;
        position[k + 1] = r ? r->m_axisEnd : P[k].m_CA;
        D[k] = r ? r->m_axisEnd - r->m_axisStart : CVector3f();
    }
    D[n] = D[n - 1];
    // Side vectors: the normal of the plane of three CA atoms near the residue, made square to the
    // axis. A residue whose CA atoms or axis give no plane takes its neighbour's.
    int firstGood = -1;
    for (int k = 0; k < n; ++k) {
        const int a = std::min(k, n - 3), b = std::min(k + 1, n - 2), c = std::min(k + 2, n - 1);
        const CVector3f g = (P[b].m_CA - P[a].m_CA) & (P[c].m_CA - P[a].m_CA);
        H[k] = (g & D[k]) & D[k];
        if (H[k].LengthSquared() > 0.0f) {
            if (firstGood < 0)
                firstGood = k;
        } else if (k > 0) {
            H[k] = H[k - 1];
        }
    }
    for (int k = 0; k < firstGood; ++k)
        H[k] = H[firstGood];
    H[n] = H[n - 1];
    // Carry the sides' sense along the chain: H(k + 1) is compared with H(k) turned the way the axis
    // turns from D(k) to D(k + 1), and turned over when the two point apart.
    for (int k = 0; k < n; ++k) {
        CMatrix3f turn;
        turn.SetAxisAngle(D[k] & D[k + 1], D[k].Angle(D[k + 1]));
        if (H[k + 1].Angle(turn * H[k]) > CMath::PI / 2)
            H[k + 1].Negate();
    }
    std::vector<CKeyFrameTCB> axisKeys(static_cast<size_t>(n) + 1), sideKeys(static_cast<size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
        const float time = static_cast<float>(k) / static_cast<float>(n);
        axisKeys[k].m_Position = position[k];
        axisKeys[k].m_fTime = time;
        sideKeys[k].m_Position = position[k] + H[k];
        sideKeys[k].m_fTime = time;
    }
    if (!m_Paths[index])
        m_Paths[index] = std::make_unique<CSplinePathInterpolator>();
    if (!m_OrientationPaths[index])
        m_OrientationPaths[index] = std::make_unique<CSplinePathInterpolator>();
    m_Paths[index]->SetKeys(axisKeys.data(), n + 1);
    m_OrientationPaths[index]->SetKeys(sideKeys.data(), n + 1);

    const CSplinePathInterpolator& path = *m_Paths[index];
    const float step = 1.0f / static_cast<float>(n * L);
    CPoint3f previous = path.GetInterpolatedPosition(0.0f);
    float rgb[3];
    for (int k = 0; k < n; ++k) {
        BackboneRules::ResidueColor(settings, chain.m_pChain, P[k].m_pResidue, rgb);
        for (int j = 0; j < L; ++j) {
            const CPoint3f next = path.GetInterpolatedPosition(static_cast<float>(k * L + j + 1) * step);
            m_Lines.PutLine(offset, previous, next, rgb);
            previous = next;
        }
    }
}

bool CSchematicModel::IsArrowHead(const CBackbonePoints& points, int k) {
    const CResidue* r = points[k].m_pResidue;
    if (!r || !(r->m_feature & CFeature::SHEET_FEATURE))
        return false;
    if (k + 1 >= points.Count())
        return true;
    const CResidue* next = points[k + 1].m_pResidue;
    return !next || !(next->m_feature & CFeature::SHEET_FEATURE) || next->m_featureObject != r->m_featureObject;
}

CSchematicModel::SExtents CSchematicModel::StepExtents(const CResidue* residue, bool arrowHead, int j,
                                                       const CViewSettings& settings) {
    const int feature = residue ? residue->m_feature : 0;
    const int L = settings.GetCurveSamples();
    // Across: 1.52 in helices and sheets, 0.4 elsewhere (the ribbon's factors without its width).
    float X = feature & (CFeature::HELIX_FEATURE | CFeature::SHEET_FEATURE) ? 1.52f : 0.4f;
    float Y = BackboneRules::GetSchematicHeightFactor(residue);
    float dX = 0.0f, dY = 0.0f;
    if (feature & CFeature::SHEET_FEATURE) {
        X *= settings.m_fStrandWidth;
        if (arrowHead) {
            // The arrow head: 1.5 times the band where the residue starts, narrowing to a point
            // where the strand ends, so that it points along the chain.
            X *= 1.5f;
            Y *= 1.5f;
            dX = (X - 0.001f) / static_cast<float>(L);
            dY = (Y - 0.001f) / static_cast<float>(L);
        }
    } else if (feature & CFeature::HELIX_FEATURE) {
        X *= settings.m_fHelixRadius;
        Y *= settings.m_fHelixRadius;
    }
    return {X - static_cast<float>(j) * dX, X - static_cast<float>(j + 1) * dX, Y - static_cast<float>(j) * dY,
            Y - static_cast<float>(j + 1) * dY};
}

void CSchematicModel::BuildFrames(const CChainSlice& chain, const CViewSettings& settings) {
    const CBackbonePoints& P = chain.m_Points;
    const int n = P.Count(), L = settings.GetCurveSamples();
    const int index = chain.m_nSchematicIndex;
    if (chain.m_nCount <= 0 || index < 0 || index >= static_cast<int>(m_Paths.size()) || !m_Paths[index])
        return;
    const CSplinePathInterpolator& axis = *m_Paths[index];
    const CSplinePathInterpolator& side = *m_OrientationPaths[index];
    const int steps = n * L;
    const float dt = 1.0f / static_cast<float>(steps);
    auto At = [dt](const CSplinePathInterpolator& path, int s) {
        return path.GetInterpolatedPosition(static_cast<float>(s) * dt);
    };
    CMatrix3f start, end;
    bool haveStart = MakeFrame(At(axis, 0), At(axis, 1), At(side, 0), start);
    for (int Q = 0; Q < steps; ++Q) {
        const int q = chain.m_nFrameStart + Q;
        // The last step has no sample beyond its end: its end frame is taken one step back.
        const int s = Q + 2 <= steps ? Q + 1 : Q;
        bool haveEnd = MakeFrame(At(axis, s), At(axis, s + 1), At(side, s), end);
        // Coincident samples give no frame: the neighbouring one is kept instead.
        if (!haveEnd)
            end = start;
        if (!haveStart)
            start = end;
        haveStart = haveStart || haveEnd;
        m_Frames[q] = start;
        m_Frames[q + 1] = end;
        // Turned back by the frames' own turn about the tangent: the tube's vertices run straight.
        const CVector3f a = SideSeenAlongZ(start), b = SideSeenAlongZ(end);
        m_Twists[q] = -std::atan2((a & b).z, a.x * b.x + a.y * b.y);
        const SExtents e = StepExtents(P[Q / L].m_pResidue, IsArrowHead(P, Q / L), Q % L, settings);
        m_FirstExtents[2 * q] = e.m_fFirstStart;
        m_FirstExtents[2 * q + 1] = e.m_fFirstEnd;
        m_SecondExtents[2 * q] = e.m_fSecondStart;
        m_SecondExtents[2 * q + 1] = e.m_fSecondEnd;
        start = end;
    }
}

void CSchematicModel::BuildSurfaces(const std::vector<const CChainSlice*>& solid, int sides) {
    m_Solid.Clear();
    const int L = m_nSamples;
    int vertices = 0;
    for (const CChainSlice* chain : solid)
        if (chain->m_nCount > 0)
            vertices += chain->m_Points.Count() * (sides + L * (sides + 1)) * 2;
    BackboneRules::SizeTubes(m_Tubes, vertices, m_Solid);
    const float* V = m_Lines.m_Vertices.data();
    const float* C = m_Lines.m_Colors.data();
    int cursor = 0;
    for (const CChainSlice* chain : solid) {
        if (chain->m_nCount <= 0)
            continue;
        float phase = 0.0f;
        for (int k = 0; k < chain->m_Points.Count(); ++k) {
            CResidue* residue = chain->m_Points[k].m_pResidue;
            const bool round = !(residue && (residue->m_feature & CFeature::SHEET_FEATURE));
            m_Solid.BeginPiece(residue);
            for (int j = 0; j < L; ++j) {
                const int at = chain->m_nStart + (k * L + j) * 6;
                const int q = chain->m_nFrameStart + k * L + j;
                const CMatrix3f& a = m_Frames[q];
                const CMatrix3f& b = m_Frames[q + 1];
                const CPoint3f c0(V + at), c1(V + at + 3);
                // The band's breadth (the first extent) lies along the side column, which points to
                // the orientation path, in the plane of the sheet; its height along the normal.
                const CVector3f a1 = a.GetColumn(0) * m_FirstExtents[2 * q], a2 = a.GetColumn(1) * m_SecondExtents[2 * q];
                const CVector3f b1 = b.GetColumn(0) * m_FirstExtents[2 * q + 1],
                                b2 = b.GetColumn(1) * m_SecondExtents[2 * q + 1];
                const float* rgb = C + at;
                if (j == 0) {
                    CTubeGenerator::GenerateCup(&m_Tubes, cursor, c0, a1, a2, a.GetColumn(2), rgb, sides, phase, round);
                    m_Solid.AddStrip(cursor, sides, true);
                    cursor += sides;
                }
                CTubeGenerator::GenerateTube(&m_Tubes, cursor, c0, a1, a2, a.GetColumn(2), c1, b1, b2, b.GetColumn(2),
                                             rgb, sides, m_Twists[q], phase, round);
                m_Solid.AddStrip(cursor, 2 * sides + 2);
                cursor += 2 * sides + 2;
                if (j == L - 1) {
                    CTubeGenerator::GenerateCup(&m_Tubes, cursor, c1, b1, b2, b.GetColumn(2), rgb, sides, phase, round);
                    m_Solid.AddStrip(cursor, sides, true);
                    cursor += sides;
                }
            }
        }
    }
    m_Solid.RefitResidueBounds();
}
