// Worm curve by quadratic Bezier pieces, its tube frames and the solid strips.
#include "view/backbone/WormModel.h"

#include <algorithm>

#include "basekit/TubeGenerator.h"
#include "vectrix/BezierCurve.h"

int CWormModel::CountFloats(int n, int L) {
    // Each of the n - 2 pieces is cut into L - 1 segments of 6 floats. For example, n = 5 and L =
    // 4 give 3 · 3 · 6 = 54 floats.
    if (n < 3 || L < 2)
        return 0;
    return (n - 2) * (L - 1) * 6;
}

void CWormModel::Resize(int totalFloats, int chains, int samples) {
    // Clamped to at least 1 for SegmentPoint in BuildSurfaces.
    m_nSamples = std::max(samples, 1);
    m_Lines.Resize(totalFloats);
    const size_t n = static_cast<size_t>(std::max(totalFloats, 0));
    BackboneRules::Refill(m_Orientation, n, 0.0f);
    // A chain of S segments uses frames q .. q + S, one more than its segments, hence the extra
    // frame per chain.
    BackboneRules::Refill(m_Frames, n / 6 + static_cast<size_t>(std::max(chains, 0)), CMatrix3f());
    BackboneRules::Refill(m_Twists, m_Frames.size(), 0.0f);
    // Strips would refer to tube vertices from the old sizes.
    m_Solid.Clear();
}

void CWormModel::BuildCurve(const CChainSlice& chain, const CViewSettings& settings, int& offset) {
    const CBackbonePoints& P = chain.m_Points;
    const int n = P.Count(), L = settings.GetCurveSamples();
    const int count = CountFloats(n, L);
    if (count <= 0 || offset + count > Floats())
        return;
    // The quadratic basis weights at t = s / (L - 1) are computed once per chain. L ≥ 2 is
    // guaranteed by count > 0, so there is no division by zero; L = 3 samples t at 0, 0.5 and 1.
    std::vector<float> basis(static_cast<size_t>(L) * 3);
    for (int s = 0; s < L; ++s)
        for (int k = 0; k < 3; ++k)
            basis[static_cast<size_t>(s) * 3 + k] = CBezierCurve::GetBasis(static_cast<float>(s) / (L - 1), k, 2);
    auto Blend = [&basis](int s, const CPoint3f* control) {
        CVector3f sum;
        for (int k = 0; k < 3; ++k)
            sum += CVector3f(control[k]) * basis[static_cast<size_t>(s) * 3 + k];
        return CPoint3f(sum);
    };
    CPeptideFrame frame;
    float rgb[3];
    for (int i = 1; i <= n - 2; ++i) {
        CPoint3f A[3];
        // Piece i runs from the midpoint of CA i - 1 and CA i, through CA i as control, to the
        // next midpoint. The first and last pieces start and end on the end CAs, so the curve
        // reaches both ends of the chain.
        A[0] = i == 1 ? P[0].m_CA : CPoint3f((P[i - 1].m_CA + P[i].m_CA) * 0.5f);
        A[1] = P[i].m_CA;
        A[2] = i == n - 2 ? P[n - 1].m_CA : CPoint3f((P[i].m_CA + P[i + 1].m_CA) * 0.5f);
        CVector3f s1, m1, s2, m2;
        // frame is kept outside the loop, and Next is called in chain order, once for each CA
        // step.
        frame.Next(P[i].m_CA - P[i - 1].m_CA, P.Carbonyl(i - 1), true, s1, m1);
        frame.Next(P[i + 1].m_CA - P[i].m_CA, P.Carbonyl(i), true, s2, m2);
        // The orientation points get the same blend as the curve, so each stays beside its vertex.
        const CPoint3f O[3] = {A[0] + m1, A[1] + m2, A[2] + m2};
        BackboneRules::ResidueColor(settings, chain.m_pChain, P[i].m_pResidue, rgb);
        for (int s = 0; s + 1 < L; ++s) {
            // at is taken before PutLine, so the orientation floats land at the same offset as the
            // segment's vertices.
            const int at = offset;
            m_Lines.PutLine(offset, Blend(s, A), Blend(s + 1, A), rgb);
            Blend(s, O).Get(&m_Orientation[static_cast<size_t>(at)]);
            Blend(s + 1, O).Get(&m_Orientation[static_cast<size_t>(at) + 3]);
        }
    }
}

void CWormModel::BuildFrames(const CChainSlice& chain, float radius) {
    const int segments = chain.m_nCount / 6;
    const float* V = m_Lines.m_Vertices.data();
    const float* O = m_Orientation.data();
    bool havePrevious = false;
    CMatrix3f previous;
    // The frame (b, u, t) at curve vertex e with orientation point o and unit direction t; false
    // when the three give no frame (coincident samples, an orientation point on the curve's line).
    auto MakeFrame = [radius](const CVector3f& e, const CVector3f& o, CVector3f t, CMatrix3f& frame) {
        // u points from the orientation point to the curve vertex.
        CVector3f u = e - o;
        u.Normalize();
        t.Normalize();
        CVector3f b = u & t;
        b.Normalize();
        // Written as !(x > 0) so that a NaN length also fails.
        if (!(b.LengthSquared() > 0.0f))
            return false;
        u = t & b;  // across the tube, square to its direction
        // The columns are scaled by the radius, so the frame carries unit vectors to the tube's
        // surface.
        frame.SetColumn(0, b * radius);
        frame.SetColumn(1, u * radius);
        frame.SetColumn(2, t * radius);
        return true;
    };
    for (int j = 0; j < segments; ++j) {
        const int at = chain.m_nStart + j * 6;
        const int q = chain.m_nFrameStart + j;
        const CVector3f e0(V + at), e1(V + at + 3);
        CVector3f t0 = e1 - e0;
        // The end frame follows the next segment's direction, smoothing the joint; the last
        // segment, or a zero-length next step, reuses t0.
        CVector3f t1 = j + 1 < segments ? CVector3f(V + at + 9) - e1 : t0;
        if (!(t1.LengthSquared() > 0.0f))
            t1 = t0;
        CMatrix3f start, end;
        const bool startOk = t0.LengthSquared() > 0.0f && MakeFrame(e0, CVector3f(O + at), t0, start);
        const bool endOk = MakeFrame(e1, CVector3f(O + at + 3), t1, end);
        // A failed start takes the previous segment's end, or else this segment's own end.
        if (!startOk)
            start = havePrevious ? previous : end;
        if (!endOk)
            end = start;
        // A leading run of degenerate segments is skipped until one gives a frame.
        if (!startOk && !endOk && !havePrevious)
            continue;  // nothing to orient by yet: the frames stay as they are
        havePrevious = true;
        previous = end;
        m_Frames[q] = start;
        // Slot q + 1 is overwritten by the next segment's start frame; the twist below is taken
        // from this segment's own pair.
        m_Frames[q + 1] = end;
        m_Twists[q] = BackboneRules::TwistBetween(start, end);
    }
}

void CWormModel::BuildSurfaces(const std::vector<const CChainSlice*>& solid, int sides) {
    m_Solid.Clear();
    int vertices = 0;
    for (const CChainSlice* chain : solid)
        vertices += chain->m_nCount / 6 * (2 * sides + 2);
    BackboneRules::SizeTubes(m_Tubes, vertices, m_Solid);
    const float* V = m_Lines.m_Vertices.data();
    const float* C = m_Lines.m_Colors.data();
    int cursor = 0;
    for (const CChainSlice* chain : solid) {
        // phase is carried from one segment's tube to the next and restarts for every chain.
        float phase = 0.0f;
        int owner = -1;
        for (int j = 0; j < chain->m_nCount / 6; ++j) {
            const int at = chain->m_nStart + j * 6;
            const int q = chain->m_nFrameStart + j;
            // Clamped to the last point. With L = 4, segments 0–2 belong to point 1 and segments
            // 3–5 to point 2.
            const int point = std::min(SegmentPoint(j, m_nSamples), chain->m_Points.Count() - 1);
            // A new piece starts only when the owning residue changes, so strips are grouped by
            // residue.
            if (point != owner) {
                owner = point;
                m_Solid.BeginPiece(chain->m_Points[point].m_pResidue);
            }
            const CMatrix3f& a = m_Frames[q];
            const CMatrix3f& b = m_Frames[q + 1];
            CTubeGenerator::GenerateTube(&m_Tubes, cursor, CPoint3f(V + at), a.GetColumn(0), a.GetColumn(1),
                                         a.GetColumn(2), CPoint3f(V + at + 3), b.GetColumn(0), b.GetColumn(1),
                                         b.GetColumn(2), C + at, sides, m_Twists[q], phase, true);
            m_Solid.AddStrip(cursor, 2 * sides + 2);
            cursor += 2 * sides + 2;
        }
    }
    // Bounds are refitted after all strips exist.
    m_Solid.RefitResidueBounds();
}
