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
    int CountBonds() const { return m_bondCount; }
    CBond* GetBond(int index) const {
        return index >= 0 && index < m_bondCount ? m_bondSlots[index] : nullptr;
    }
    // Moves the bond list into slots (room for capacity bonds, at least CountBonds()), which
    // the caller keeps alive as long as the atom: the molecule's bond store sizes each atom's list
    // once when the bonds are built.
    void SetBondSlots(CBond** slots, int capacity);

    void CalculateBounds() override;
    void ProcessShowMode(CRenderingContextEntity* group) override;
    std::string GetSelectionInfo() const override;

    // The fields are ordered to leave no gaps: an atom is the bulk of a loaded structure. The
    // coordinates as read stay in the record's text (the molecule's kept lines); nothing else reads
    // them, nor the constructor's value (the reader gives 0).
    char m_altLoc = ' ';     // alternate-location indicator of the file (column 17), blank for none

private:
    bool m_ownsBondSlots = false;  // m_bondSlots is the atom's own array

public:
    float m_charge = 0.0f;
    float m_hydrophobicity = 0.0f;
    int m_serial;
    int m_atomFlags;         // CNode::CA_ATOM_MASK, HETEROGEN_MASK, SOLVENT_MASK
    int m_element;           // index into the element table
    float m_x, m_y, m_z;     // Å
    char* m_name;            // interned in the molecule's atom-name table
    CResidue* m_residue = nullptr;

private:
    // Gives the bond list room for one more bond; false when there is none to be had.
    bool GrowBondSlots();
    // Copies the list into slots (capacity of them), which the atom owns from then on or not.
    void MoveBondSlots(CBond** slots, int capacity, bool own);

    // The bonds registered with the atom, in order: m_bondCount of m_bondCapacity slots, in an
    // array of the atom's own (m_ownsBondSlots) or one a bond store gave it.
    CBond** m_bondSlots = nullptr;
    unsigned short m_bondCount = 0;
    unsigned short m_bondCapacity = 0;
    CAtomNodeProperty m_record;
};
