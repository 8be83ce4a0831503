// The covalent bond builder: finds, chain by chain, the pairs of atoms close enough to be bonded.
#pragma once

class CMolecule;

class CRelationManager {
public:
    // Serves chains of at most capacity atoms.
    explicit CRelationManager(int capacity);
    ~CRelationManager();
    CRelationManager(const CRelationManager&) = delete;
    CRelationManager& operator=(const CRelationManager&) = delete;

    // Bonds every chain of the molecule; a negative distance selects the radius rule.
    void CreateRelations(CMolecule* molecule, float distance);

private:
    int m_capacity;
};
