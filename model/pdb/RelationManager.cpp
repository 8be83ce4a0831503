// The covalent bond builder.
#include "model/pdb/RelationManager.h"

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"

namespace {

// Bonding reaches 0.6 x (rA + rB); the cell is 1.2 x the chain's largest radius, the longest
// possible bond.
const float BOND_FACTOR = 0.6f;
const float CELL_FACTOR = 1.2f;
const int HYDROGEN = 0;  // element index
// No real atom has this many covalent partners; atoms piled on one place (a broken file with all
// coordinates zero) would otherwise bond every pair, quadratic in time and memory.
const int MAX_BONDS_PER_ATOM = 16;
// Atoms within the cell distance of one atom: about 25 in a protein with hydrogens, a few times
// that with alternate locations. A pile of atoms on one place stops at this many per atom, so
// its cost grows with the atoms, not with their pairs.
const int MAX_CONTACTS_PER_ATOM = 128;

}  // namespace

CRelationManager::CRelationManager(int capacity) : m_capacity(capacity > 0 ? capacity : 0) {
    size_t n = static_cast<size_t>(m_capacity);
    m_atoms.reserve(n);
    m_xyz.reserve(3 * n);
    m_radius.reserve(n);
    m_altLoc.reserve(n);
}

bool CRelationManager::AreBonded(const CAtom* a, const CAtom* b) {
    const CVector_CBond* bonds = a->m_bonds.get();
    if (!bonds) return false;
    for (int i = 0; i < bonds->Size(); ++i) {
        const CBond* bond = bonds->Get(i);
        if (bond && (bond->m_atom1 == b || bond->m_atom2 == b)) return true;
    }
    return false;
}

CBond* CRelationManager::Bond(CAtom* a, CAtom* b) {
    // Registration is symmetric, so a pair unknown to a is unknown to b as well and both accept.
    if (!a || !b || a == b || AreBonded(a, b)) return nullptr;
    return new CBond(a, b);
}

void CRelationManager::CreateRelations(CMolecule* molecule, float distance) {
    if (!molecule) return;
    for (int c = 0; c < molecule->CountChains(); ++c) {
        CChain* chain = molecule->GetChain(c);
        if (chain) CreateChainRelations(chain, distance, molecule->m_maxChainAtoms);
    }
}

void CRelationManager::CreateChainRelations(CChain* chain, float distance, int maxCells) {
    m_atoms.clear();
    m_xyz.clear();
    m_radius.clear();
    m_altLoc.clear();
    float maxRadius = 0.0f;
    for (int r = 0; r < chain->CountResidues(); ++r) {
        CResidue* residue = chain->GetResidue(r);
        for (int a = 0; a < residue->CountAtoms(); ++a) {
            CAtom* atom = residue->GetAtom(a);
            m_atoms.push_back(atom);
            m_xyz.insert(m_xyz.end(), {atom->m_x, atom->m_y, atom->m_z});
            float radius = atom->GetCovRadius();
            m_radius.push_back(radius);
            if (radius > maxRadius) maxRadius = radius;
            m_altLoc.push_back(atom->m_altLoc);
        }
    }
    int count = static_cast<int>(m_atoms.size());
    if (count < 2) return;
    // The cell of the radius rule follows the radii as they are now (they may have been changed
    // since the chain was initialised).
    float cutoff = distance < 0.0f ? CELL_FACTOR * maxRadius : distance;
    if (maxCells < count) maxCells = count;
    m_grid.Build(m_xyz.data(), count, cutoff, maxCells);
    bool radiusRule = distance < 0.0f;
    m_grid.ForEachPair([&](int i, int j, float d2) {
        CAtom* a = m_atoms[static_cast<size_t>(i)];
        CAtom* b = m_atoms[static_cast<size_t>(j)];
        if (a->m_element == HYDROGEN && b->m_element == HYDROGEN) return;
        char la = m_altLoc[static_cast<size_t>(i)], lb = m_altLoc[static_cast<size_t>(j)];
        if (la != ' ' && lb != ' ' && la != lb) return;
        if (radiusRule) {
            float t = BOND_FACTOR * (m_radius[static_cast<size_t>(i)] + m_radius[static_cast<size_t>(j)]);
            if (!(d2 < t * t)) return;
        }
        if (a->CountBonds() >= MAX_BONDS_PER_ATOM || b->CountBonds() >= MAX_BONDS_PER_ATOM) return;
        Bond(a, b);
    }, MAX_CONTACTS_PER_ATOM);
}
