// A bond between two atoms: covalent, or a backbone hydrogen bond. A bond registered with both of
// its atoms is deleted by the second of them to be destroyed.
#pragma once

class CAtom;

class CBond {
public:
    static constexpr int HYDROGEN = 1;

    CBond() = default;
    // Registers the new bond with a, then with b; it exists even when an atom refuses it.
    CBond(CAtom* a, CAtom* b);
    CBond(const CBond&) = delete;
    CBond& operator=(const CBond&) = delete;

    // A new bond between the same atoms, type 0, registered with neither; the caller owns it.
    CBond* clone() const;

    CAtom* m_atom1 = nullptr;
    CAtom* m_atom2 = nullptr;
    int m_type = 0;
};
