// The covalent bond builder: within each chain, every pair of atoms closer than 0.6 x the sum of
// their element radii is bonded (never two hydrogens, never two different alternate locations),
// found through cell lists so that the work and the memory stay linear in the number of atoms
// (an atom takes at most 16 bonds, which only atoms piled on one place of a broken file reach).
#pragma once

#include <vector>

#include "model/pdb/CellGrid.h"

class CAtom;
class CChain;
class CMolecule;

class CRelationManager {
public:
    // capacity: the largest number of atoms of one chain the builder expects (storage is
    // reserved for it and grows when a larger chain comes). Throws std::bad_alloc when the
    // storage cannot be had.
    explicit CRelationManager(int capacity);
    CRelationManager(const CRelationManager&) = delete;
    CRelationManager& operator=(const CRelationManager&) = delete;

    // Bonds every chain of the molecule. A negative distance selects the radius rule; a distance
    // of 0 or more bonds every pair of a chain closer than it.
    void CreateRelations(CMolecule* molecule, float distance);

    // Registers a new bond between a and b with both atoms, or does nothing when they are already
    // bonded: a bond is never known to one atom only. Returns the bond, or null. The bond is held
    // by store when one is given, else by its atoms.
    static class CBond* Bond(CAtom* a, CAtom* b, class CBondStore* store = nullptr);
    static bool AreBonded(const CAtom* a, const CAtom* b);

private:
    void CreateChainRelations(CMolecule* molecule, CChain* chain, float distance, int maxCells);

    int m_capacity;
    std::vector<CAtom*> m_atoms;   // the chain being processed, in residue and atom order
    std::vector<float> m_xyz;      // their coordinates
    std::vector<float> m_radius;   // their element radii
    std::vector<char> m_altLoc;    // their alternate-location indicators
    std::vector<int> m_counts;     // their bonds as the pairs are accepted
    std::vector<int> m_pairs;      // accepted pairs of the chain, two indices each, in order
    CCellGrid m_grid;
};
