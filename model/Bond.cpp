// Bonds between atoms.
#include "model/Bond.h"

#include "model/Atom.h"

CBond::CBond(CAtom* a, CAtom* b) { Register(a, b); }

void CBond::Register(CAtom* a, CAtom* b) {
    m_atom1 = a;
    m_atom2 = b;
    if (a)
        a->AddBond(this);
    if (b)
        b->AddBond(this);
}

// Built through the default constructor and never passed to Register, so neither atom lists the
// copy and its m_inStore stays false.
CBond* CBond::clone() const {
    auto* bond = new CBond();
    bond->m_atom1 = m_atom1;
    bond->m_atom2 = m_atom2;
    return bond;
}
