// Backbone points of a chain and the peptide-plane frame with its flip rule.
#include "view/backbone/BackbonePoints.h"

#include <cmath>

#include "model/Atom.h"
#include "model/CAAtom.h"
#include "model/Chain.h"
#include "model/Residue.h"

namespace {

CPoint3f PositionOf(const CAtom* atom) { return CPoint3f(atom->m_x, atom->m_y, atom->m_z); }

// A unit vector across d (d need not be of unit length; a zero d gives x).
CVector3f AnyAcross(const CVector3f& d) {
    CVector3f axis = std::fabs(d.x) <= std::fabs(d.y) && std::fabs(d.x) <= std::fabs(d.z) ? CVector3f(1, 0, 0)
                     : std::fabs(d.y) <= std::fabs(d.z)                                   ? CVector3f(0, 1, 0)
                                                                                          : CVector3f(0, 0, 1);
    CVector3f m = (d & axis) & d;
    m.Normalize();
    return m.LengthSquared() > 0.0f ? m : CVector3f(1, 0, 0);
}

} // namespace

void CBackbonePoints::Read(const CChain* chain) {
    m_Points.clear();
    if (!chain)
        return;
    const int n = chain->CountCAAtoms();
    m_Points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const CCAAtom* pair = chain->GetCAAtom(i);
        if (!pair || !pair->m_ca)
            continue;
        CBackbonePoint p;
        p.m_CA = PositionOf(pair->m_ca);
        p.m_bHasO = pair->m_o != nullptr;
        p.m_O = p.m_bHasO ? PositionOf(pair->m_o) : p.m_CA;
        // The i-th amino-acid residue owns the i-th pair; the CA atom knows it too.
        p.m_pResidue = chain->GetAmino(i);
        if (!p.m_pResidue)
            p.m_pResidue = pair->m_ca->m_residue;
        m_Points.push_back(p);
    }
}

CVector3f CBackbonePoints::Carbonyl(int i) const {
    const CBackbonePoint& p = (*this)[i];
    return p.m_bHasO ? p.m_O - p.m_CA : CVector3f();
}

void CPeptideFrame::Next(const CVector3f& d, const CVector3f& o, bool flip, CVector3f& s, CVector3f& m) {
    s = d & o;
    m = s & d;
    // Relative test: the plane exists when d and o are far from parallel, whatever their lengths.
    const float scale = d.LengthSquared() * o.LengthSquared();
    if (!(s.LengthSquared() > 1e-10f * scale) || !(scale > 0.0f)) {
        if (m_bHasPrevious) {
            s = m_PreviousS;
            m = m_PreviousM;
            return;
        }
        m = AnyAcross(d);
        s = d & m;
        s.Normalize();
        if (!(s.LengthSquared() > 0.0f))
            s.Set(0, 0, 1);
    } else {
        s.Normalize();
        m.Normalize();
    }
    if (flip && m_bHasPrevious && m * m_PreviousM < 0.0f) {
        m.Negate();
        s.Negate();
    }
    m_bHasPrevious = true;
    m_PreviousS = s;
    m_PreviousM = m;
}
