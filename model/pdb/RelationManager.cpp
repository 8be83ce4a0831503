// The covalent bond builder.
#include "model/pdb/RelationManager.h"

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/BondStore.h"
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
    for (int i = 0; i < a->CountBonds(); ++i) {
        const CBond* bond = a->GetBond(i);
        if (bond && (bond->m_atom1 == b || bond->m_atom2 == b)) return true;
    }
    return false;
}

CBond* CRelationManager::Bond(CAtom* a, CAtom* b, CBondStore* store) {
    // Registration is symmetric, so a pair unknown to a is unknown to b as well and both accept.
    if (!a || !b || a == b || AreBonded(a, b)) return nullptr;
    return store ? store->NewBond(a, b) : new CBond(a, b);
}

void CRelationManager::CreateRelations(CMolecule* molecule, float distance) {
    if (!molecule) return;
    for (int c = 0; c < molecule->CountChains(); ++c) {
        CChain* chain = molecule->GetChain(c);
        if (chain) CreateChainRelations(molecule, chain, distance, molecule->m_maxChainAtoms);
    }
}

void CRelationManager::CreateChainRelations(CMolecule* molecule, CChain* chain, float distance, int maxCells) {
    m_atoms.clear();
    m_xyz.clear();
    m_radius.clear();
    m_altLoc.clear();
    float maxRadius = 0.0f;
    bool bonded = false;  // whether an atom of the chain has bonds already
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
            if (atom->CountBonds() > 0) bonded = true;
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
    CBondStore* store = molecule->GetBondStore();
    // Whether two atoms may bond: element, alternate location and distance.
    auto bondable = [&](int i, int j, float d2) {
        CAtom* a = m_atoms[static_cast<size_t>(i)];
        CAtom* b = m_atoms[static_cast<size_t>(j)];
        if (a->m_element == HYDROGEN && b->m_element == HYDROGEN) return false;
        char la = m_altLoc[static_cast<size_t>(i)], lb = m_altLoc[static_cast<size_t>(j)];
        if (la != ' ' && lb != ' ' && la != lb) return false;
        if (radiusRule) {
            float t = BOND_FACTOR * (m_radius[static_cast<size_t>(i)] + m_radius[static_cast<size_t>(j)]);
            if (!(d2 < t * t)) return false;
        }
        return true;
    };
    if (bonded) {
        // Bonds made before (a second run, or bonds made by hand): each pair is checked against
        // the atoms' lists as they stand.
        m_grid.ForEachPair([&](int i, int j, float d2) {
            if (!bondable(i, j, d2)) return;
            CAtom* a = m_atoms[static_cast<size_t>(i)];
            CAtom* b = m_atoms[static_cast<size_t>(j)];
            if (a->CountBonds() >= MAX_BONDS_PER_ATOM || b->CountBonds() >= MAX_BONDS_PER_ATOM) return;
            Bond(a, b, store);
        }, MAX_CONTACTS_PER_ATOM);
        return;
    }
    // No atom has a bond yet: every pair is new, so the pairs are counted first and each atom's
    // list is then cut to its size from the molecule's store, and the bonds are made in the same
    // order as pair by pair.
    m_counts.assign(static_cast<size_t>(count), 0);
    m_pairs.clear();
    m_grid.ForEachPair([&](int i, int j, float d2) {
        if (!bondable(i, j, d2)) return;
        int& ci = m_counts[static_cast<size_t>(i)];
        int& cj = m_counts[static_cast<size_t>(j)];
        if (ci >= MAX_BONDS_PER_ATOM || cj >= MAX_BONDS_PER_ATOM) return;
        ++ci;
        ++cj;
        m_pairs.push_back(i);
        m_pairs.push_back(j);
    }, MAX_CONTACTS_PER_ATOM);
    if (m_pairs.empty()) return;
    store->Expect(m_pairs.size() / 2, m_pairs.size());
    CBond** slots = store->NewSlots(m_pairs.size());
    for (int i = 0; i < count; ++i) {
        int n = m_counts[static_cast<size_t>(i)];
        if (n == 0) continue;
        m_atoms[static_cast<size_t>(i)]->SetBondSlots(slots, n);
        slots += n;
    }
    for (size_t k = 0; k < m_pairs.size(); k += 2)
        store->NewBond(m_atoms[static_cast<size_t>(m_pairs[k])], m_atoms[static_cast<size_t>(m_pairs[k + 1])]);
}
