// The backbone of one chain as the backbone models read it: the CA and carbonyl O positions of its
// amino-acid residues in chain order, and the peptide-plane frame of a CA-to-CA step.
#pragma once
#include <vector>

#include "vectrix/Tuple3f.h"

class CChain;
class CResidue;

// One amino-acid residue that has a CA atom. Residues without a CA are left out of the list, so a
// gap in the coordinates never becomes a point at the origin; a residue without its O keeps its
// place and the frame built from it reuses the previous in-plane direction.
struct CBackbonePoint {
    CPoint3f m_CA;
    CPoint3f m_O;
    bool m_bHasO = false;
    CResidue* m_pResidue = nullptr;
};

class CBackbonePoints {
public:
    // The chain's CA/O pairs, in order; residues without a CA are skipped.
    void Read(const CChain* chain);
    int Count() const { return static_cast<int>(m_Points.size()); }
    const CBackbonePoint& operator[](int i) const { return m_Points[static_cast<size_t>(i)]; }
    // Carbonyl direction of point i (its O minus its CA); zero when the residue has no O.
    CVector3f Carbonyl(int i) const;

    std::vector<CBackbonePoint> m_Points;
};

// The local frame of a backbone step: for the CA-to-CA vector d and a carbonyl vector o, the
// peptide-plane normal s = d x o and the in-plane direction across the chain m = s x d, both of
// unit length. With the flip rule, a new m pointing against the previous one is turned over (m and s
// negated), so that the frame never turns half a circle between neighbours. A step that gives no
// plane (coincident CA atoms, a missing O, an O on the CA-CA line) reuses the previous frame, or,
// at a chain's start, any direction across d.
class CPeptideFrame {
public:
    void Reset() { m_bHasPrevious = false; }
    // Computes s and m for (d, o). flip: apply the flip rule against the previous step.
    void Next(const CVector3f& d, const CVector3f& o, bool flip, CVector3f& s, CVector3f& m);

private:
    bool m_bHasPrevious = false;
    CVector3f m_PreviousS, m_PreviousM;
};
