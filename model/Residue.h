// A residue: one residue number of a chain, holding its atoms, its residue-table number and
// one-letter code, and its secondary-structure mark and axis piece.
#pragma once

#include "model/BranchNode.h"

class CAtom;
class CChain;
class CFeature;

class CResidue : public CBranchNode {
public:
    CResidue(int number, char* name);
    ~CResidue() override;

    void SetChain(CChain* chain);
    // Appends the atom (owned from now on) and widens the residue's box by it.
    void AddAtomA(CAtom* atom);
    // Makes room for count atoms in all before they are added: a reader that knows a residue's atoms
    // sizes the list once.
    void ReserveAtoms(int count);
    int CountAtoms() const;
    CAtom* GetAtom(int index) const;
    // The first atom whose name equals the text.
    CAtom* GetAtom(const char* name) const;

    // 1 for an amino acid by name that has its C, CA, O and N atoms.
    int IsAmino() const;
    int IsNucleo() const;
    int IsSolvent() const;
    int GetVisibleAtomCount() const { return m_visibleAtoms; }

    // Pending hide (or show) of the atoms carrying this interned name pointer, or of the atoms of
    // an element given by its symbol.
    void RemoveAtom(const char* name);
    void RestoreAtom(const char* name);
    void RemoveAtomByElement(const char* symbol);
    void RestoreAtomByElement(const char* symbol);
    // Sets the visible-atom count to the atoms that are shown once pending marks are settled.
    int RecountVisibleAtoms();

    std::string GetSelectionInfo() const override;

    int m_number;
    int m_resNo = 0;
    char* m_name;            // interned in the molecule's residue-name table
    char m_code;             // lower-case one-letter code, 0 for non-standard names
    char m_insertionCode = ' ';  // insertion code of the file (column 27): 52 and 52A are two residues
    int m_feature;           // CFeature type bits
    CPoint3f m_axisStart;
    CPoint3f m_axisEnd;
    CFeature* m_featureObject = nullptr;
    std::unique_ptr<CVector_CNode> m_atoms;
    CChain* m_chain = nullptr;
    CAtom* m_caAtom = nullptr;
    int m_visibleAtoms = 0;

private:
    template <class Match>
    void MarkAtoms(Match match, bool hide);

    CResidueNodeProperty m_record;
};
