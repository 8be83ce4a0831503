// A chain: one chain letter of one kind (protein or hetero) of a molecule, holding its residues,
// its amino-acid residues and their CA/O pairs in sequence, and its atom totals.
#pragma once

#include "model/BranchNode.h"

class CCAAtom;
class CMolecule;
class CResidue;

class CChain : public CBranchNode {
public:
    CChain(char id, int hetero);
    ~CChain() override;

    void SetMolecule(CMolecule* molecule);
    // Appends the residue (owned from now on).
    void AddResidue(CResidue* residue);
    // Derives totals, box, amino-acid list, CA list and display group; run once the chain is
    // complete.
    void Init();

    int CountResidues() const;
    CResidue* GetResidue(int index) const;
    int CountAtoms() const { return m_atomCount; }
    int CountAminos() const;
    CResidue* GetAmino(int index) const;
    int CountCAAtoms() const;
    CCAAtom* GetCAAtom(int index) const;
    int GetVisibleAtomCount() const { return m_visibleAtoms; }

    // Residues numbered outside first .. last get a pending hide, the others a pending show.
    void Truncate(int first, int last);
    void RemoveAtom(const char* name);
    void RestoreAtom(const char* name);
    void RemoveAtomByElement(const char* symbol);
    void RestoreAtomByElement(const char* symbol);
    // Recounts every residue, then the chain: the atoms of the residues that stay shown.
    int RecountVisibleAtoms();

    std::string GetSelectionInfo() const override;

    CMolecule* m_molecule = nullptr;
    std::unique_ptr<CVector_CNode> m_residues;
    std::unique_ptr<CVector_CNode> m_aminos;      // residues not owned
    std::unique_ptr<CVector_CCAAtom> m_caAtoms;   // records owned
    int m_atomCount = 0;
    char m_id;
    int m_hetero;            // 0, or CNode::HETEROGEN_MASK for a chain of HETATM records
    float m_maxCovRadius = 0.0f;
    int m_visibleAtoms = 0;

private:
    void DeleteCAAtoms();
    // Runs a residue's removal operation on every residue, then recounts the chain.
    void ForEachResidue(void (CResidue::*operation)(const char*), const char* text);

    CNodeProperty m_record;
};
