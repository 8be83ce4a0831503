// Pick radii, detail and the reach of a scene's drawing beyond its boxes.
#include "view/picking/PickRules.h"

#include <algorithm>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "view/NodeRules.h"

namespace PickRules {

float GetAtomRadius(const CAtom* atom, const CViewSettings& settings) {
    return ViewRules::GetStyleRadius(atom, settings, settings.m_fStarSize / 2);
}

CSceneReach CSceneReach::Measure(const CVector_CNode* molecules) {
    CSceneReach reach;
    for (int i = 0; molecules && i < molecules->Size(); ++i) {
        auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(i));
        if (!molecule)
            continue;
        for (int c = 0; c < molecule->CountChains(); ++c) {
            CChain* chain = molecule->GetChain(c);
            for (int r = 0; chain && r < chain->CountResidues(); ++r) {
                CResidue* residue = chain->GetResidue(r);
                for (int a = 0; residue && a < residue->CountAtoms(); ++a) {
                    CAtom* atom = residue->GetAtom(a);
                    if (!atom)
                        continue;
                    reach.m_fMaxElementRadius = std::max(reach.m_fMaxElementRadius, atom->GetRadius());
                    for (int b = 0; b < atom->CountBonds(); ++b) {
                        const CBond* bond = atom->GetBond(b);
                        if (!bond || !bond->m_atom1 || !bond->m_atom2)
                            continue;
                        CVector3f d(bond->m_atom2->m_x - bond->m_atom1->m_x, bond->m_atom2->m_y - bond->m_atom1->m_y,
                                    bond->m_atom2->m_z - bond->m_atom1->m_z);
                        reach.m_fMaxHalfBond = std::max(reach.m_fMaxHalfBond, d.Length() / 2);
                    }
                }
            }
        }
    }
    return reach;
}

float CSceneReach::GetMargin(const CViewSettings& s) const {
    // A sphere larger than the element radius sticks out of the atom's box by the difference; a
    // half bond reaches half the bond's length from its atom, as thick as a stick.
    const float sphere = std::max({m_fMaxElementRadius * (s.m_fCPKScale - 1.0f), s.m_fBallSize, s.m_fStickSize,
                                   s.m_fStarSize / 2});
    return std::max(sphere, m_fMaxHalfBond + s.m_fStickSize) + 0.01f;
}

} // namespace PickRules
