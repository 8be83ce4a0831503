// An atom: a leaf of the structure tree with coordinates, element, interned name, display group
// and the bonds registered with it.
#pragma once

#include "model/Node.h"

class CBond;
class CResidue;

class CAtom : public CNode {
public:
    CAtom(int serial, char* name, int element, float x, float y, float z, float value, int flags);
    ~CAtom() override;

    // Links the atom to its residue and assigns its display group from its name and the
    // residue's name.
    void SetResidue(CResidue* residue);
    float GetCovRadius() const;
    float GetRadius() const;
    // Registers a bond; 0 (refused, nothing changed) when the atom is already bonded to the
    // bond's other end.
    int AddBond(CBond* bond);
    // Empties the bond list without deleting the bonds.
    void ClearBonds();
    int CountBonds() const;
    CBond* GetBond(int index) const;

    void CalculateBounds() override;
    void ProcessShowMode(CRenderingContextEntity* group) override;
    std::string GetSelectionInfo() const override;

    float m_charge = 0.0f;
    float m_hydrophobicity = 0.0f;
    int m_serial;
    int m_atomFlags;         // CNode::CA_ATOM_MASK, HETEROGEN_MASK, SOLVENT_MASK
    char* m_name;            // interned in the molecule's atom-name table
    int m_element;           // index into the element table
    float m_x, m_y, m_z;     // Å
    float m_x0, m_y0, m_z0;  // as read
    float m_value;
    char m_altLoc = ' ';     // alternate-location indicator of the file (column 17), blank for none
    CResidue* m_residue = nullptr;
    std::unique_ptr<CVector_CBond> m_bonds;

private:
    CAtomNodeProperty m_record;
};
