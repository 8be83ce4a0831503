// Ribbon strands by B-spline sampling, their solid frames, and the flat and solid strips.
#include "view/backbone/RibbonModel.h"

#include <algorithm>

#include "basekit/TubeGenerator.h"
#include "model/Residue.h"
#include "vectrix/BSplineCurve.h"

int CRibbonModel::CountFloats(int n, int L) {
    if (n < 3 || L < 1)
        return 0;
    return std::max(((n - 2) * L - 1) * 18, 0);
}

void CRibbonModel::Resize(int totalFloats, int samples) {
    m_nSamples = std::max(samples, 1);
    m_Lines.Resize(totalFloats);
    const size_t n = static_cast<size_t>(std::max(totalFloats, 0));
    BackboneRules::Refill(m_Normals, n, 0.0f);
    BackboneRules::Refill(m_Tangents, n, 0.0f);
    BackboneRules::Refill(m_Frames, totalFloats > 0 ? n / 18 + 1 : 0, CMatrix3f());
    BackboneRules::Refill(m_Twists, totalFloats > 0 ? n / 18 + 1 : 0, 0.0f);
    m_Flat.Clear();
    m_Solid.Clear();
}

void CRibbonModel::BuildStrands(const CChainSlice& chain, const CViewSettings& settings, int& offset) {
    const CBackbonePoints& P = chain.m_Points;
    const int n = P.Count(), L = settings.GetCurveSamples();
    const int count = CountFloats(n, L);
    if (count <= 0 || offset + count > Floats())
        return;

    // Control points: one per CA but the last. Chains of 3 or 4 points have too few controls for a
    // cubic; they take the highest degree their controls allow, with the same number of samples.
    const int m = n - 1;
    const int p = std::min(3, m - 1);
    for (auto& strand : m_Controls)
        strand.resize(static_cast<size_t>(m));
    m_Sides.resize(static_cast<size_t>(m));
    m_Directions.resize(static_cast<size_t>(m));
    CPeptideFrame frame;
    float previousWidth = 0.0f;  // the ribbon starts in a point
    for (int i = 1; i < n; ++i) {
        CVector3f d = P[i].m_CA - P[i - 1].m_CA, s, across;
        frame.Next(d, P.Carbonyl(i), true, s, across);
        const float w0 = BackboneRules::GetRibbonHalfWidth(settings, P[i - 1].m_pResidue);
        const float w1 = BackboneRules::GetRibbonHalfWidth(settings, P[i].m_pResidue);
        const float w = std::min({w0, w1, previousWidth});
        previousWidth = w0;
        for (int k = 0; k < 3; ++k)
            m_Controls[k][i - 1] = P[i - 1].m_CA + across * (static_cast<float>(k - 1) * w);
        m_Sides[i - 1] = s;
        m_Directions[i - 1] = d;
    }
    // Clamped uniform knots: p + 1 zeros, the interior steps, p + 1 ones.
    m_Knots.resize(static_cast<size_t>(m + p + 1));
    for (int j = 0; j <= m + p; ++j)
        m_Knots[j] = j <= p ? 0.0f : j >= m ? 1.0f : static_cast<float>(j - p) / static_cast<float>(m - p);
    CBSplineCurve curve;
    curve.SetValues(m_Knots.data(), m_Directions.data(), m + p, m, p);

    const int T = (n - 2) * L;
    CPoint3f strand[3], previous[3];
    CVector3f side, direction, previousSide, previousDirection;
    float rgb[3] = {1, 1, 1};
    float basis[CBSplineCurve::MAX_DEGREE + 2];
    for (int sample = 0; sample < T; ++sample) {
        const float t = T > 1 ? static_cast<float>(sample) / static_cast<float>(T - 1) : 0.0f;
        if (sample % L == 0)
            BackboneRules::ResidueColor(settings, chain.m_pChain, P[sample / L].m_pResidue, rgb);
        const int span = std::clamp(static_cast<int>(t * static_cast<float>(m - p)), 0, m - p);
        curve.GetBasis(t, span, basis);
        for (auto& point : strand)
            point.Set(0, 0, 0);
        side.Set(0, 0, 0);
        direction.Set(0, 0, 0);
        for (int j = span; j < std::min(span + p + 2, m); ++j) {
            const float b = basis[j - span];
            for (int k = 0; k < 3; ++k)
                strand[k] += m_Controls[k][j] * b;
            side += m_Sides[j] * b;
            direction += m_Directions[j] * b;
        }
        if (sample > 0) {
            for (int k = 0; k < 3; ++k) {
                const int at = offset;
                m_Lines.PutLine(offset, previous[k], strand[k], rgb);
                previousSide.Get(&m_Normals[at]);
                side.Get(&m_Normals[at + 3]);
                previousDirection.Get(&m_Tangents[at]);
                previousDirection.Get(&m_Tangents[at + 3]);
            }
        }
        for (int k = 0; k < 3; ++k)
            previous[k] = strand[k];
        previousSide = side;
        previousDirection = direction;
    }
}

void CRibbonModel::BuildFrames(const CChainSlice& chain) {
    const int groups = chain.m_nCount / 18;
    const float* V = m_Lines.m_Vertices.data();
    bool havePrevious = false;
    CMatrix3f previous;
    // A frame at one end of a group: the centre strand's vertex at index centre, strand 0's at edge.
    auto MakeFrame = [&](int edge, int centre, CMatrix3f& frame) {
        CVector3f a = CVector3f(V + edge) - CVector3f(V + centre);
        CVector3f b(&m_Normals[static_cast<size_t>(centre)]);
        b.Normalize();
        if (!(a.LengthSquared() > 0.0f) || !(b.LengthSquared() > 0.0f)) {
            // No width or no plane here: keep the previous frame rather than a zero axis.
            if (havePrevious)
                frame = previous;
            return havePrevious;
        }
        frame.SetColumn(0, a);
        frame.SetColumn(1, b * (a.Length() / 4));
        frame.SetColumn(2, CVector3f(&m_Tangents[static_cast<size_t>(centre)]));
        return true;
    };
    for (int g = 1; g < groups; ++g) {
        const int base = chain.m_nStart + g * 18;
        const int q = base / 18;
        CMatrix3f start, end;
        if (!MakeFrame(base, base + 6, start))
            continue;
        havePrevious = true;
        previous = start;
        MakeFrame(base + 3, base + 9, end);
        previous = end;
        m_Frames[q] = start;
        m_Frames[q + 1] = end;
        // The end ring is turned back by the frame's own turn about the tangent, so that each
        // vertex runs straight along the tube whichever way the band twists.
        m_Twists[q] = BackboneRules::TwistBetween(start, end);
    }
}

void CRibbonModel::BuildSurfaces(const std::vector<const CChainSlice*>& flat,
                                 const std::vector<const CChainSlice*>& solid, int sides) {
    m_Flat.Clear();
    m_Solid.Clear();
    const float* V = m_Lines.m_Vertices.data();
    const float* C = m_Lines.m_Colors.data();

    // Flat: each group is one strip across the three strands.
    m_Flat.SetArrays(V, m_Normals.data(), C);
    for (const CChainSlice* chain : flat) {
        const int groups = chain->m_nCount / 18;
        int owner = -1;
        for (int g = 0; g < groups; ++g) {
            const int point = GroupPoint(g, m_nSamples);
            if (point != owner) {
                owner = point;
                m_Flat.BeginPiece(chain->m_Points[std::min(point, chain->m_Points.Count() - 1)].m_pResidue);
            }
            m_Flat.AddStrip((chain->m_nStart + g * 18) / 3, 6);
        }
    }

    // Solid: every group but the chain's first is a tube piece between its two frames.
    int vertices = 0;
    for (const CChainSlice* chain : solid)
        vertices += std::max(chain->m_nCount / 18 - 1, 0) * (2 * sides + 2);
    BackboneRules::SizeTubes(m_Tubes, vertices, m_Solid);
    int cursor = 0;
    for (const CChainSlice* chain : solid) {
        const int groups = chain->m_nCount / 18;
        float phase = 0.0f;
        int owner = -1;
        for (int g = 1; g < groups; ++g) {
            const int base = chain->m_nStart + g * 18;
            const int q = base / 18;
            const int point = GroupPoint(g, m_nSamples);
            if (point != owner) {
                owner = point;
                m_Solid.BeginPiece(chain->m_Points[std::min(point, chain->m_Points.Count() - 1)].m_pResidue);
            }
            const CMatrix3f& a = m_Frames[q];
            const CMatrix3f& b = m_Frames[q + 1];
            CTubeGenerator::GenerateTube(&m_Tubes, cursor, CPoint3f(V + base + 6), a.GetColumn(0), a.GetColumn(1),
                                         a.GetColumn(2), CPoint3f(V + base + 9), b.GetColumn(0), b.GetColumn(1),
                                         b.GetColumn(2), C + base, sides, m_Twists[q], phase, true);
            m_Solid.AddStrip(cursor, 2 * sides + 2);
            cursor += 2 * sides + 2;
        }
    }
    m_Solid.RefitResidueBounds();
}

void CRibbonModel::ReleaseGL() {
    m_Flat.ReleaseGL();
    m_Solid.ReleaseGL();
}

void CRibbonModel::ForgetGL() {
    m_Flat.ForgetGL();
    m_Solid.ForgetGL();
}
