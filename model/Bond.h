// A bond between two atoms: covalent, or a backbone hydrogen bond. A bond registered with both of
// its atoms is deleted by the second of them to be destroyed, unless a molecule's bond store holds
// it (the bonds built when a file is read), which frees it with the molecule.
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
    // Sets the two atoms and registers the bond with a, then with b.
    void Register(CAtom* a, CAtom* b);

    CAtom* m_atom1 = nullptr;
    CAtom* m_atom2 = nullptr;
    int m_type = 0;
    bool m_inStore = false;  // held by a molecule's bond store, never deleted on its own
};
