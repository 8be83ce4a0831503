// The CA and O atoms of one amino-acid residue, listed by the chain in sequence for the
// secondary-structure and ribbon code.
#pragma once

class CAtom;

class CCAAtom {
public:
    CCAAtom() = default;
    ~CCAAtom() = default;
    CCAAtom(const CCAAtom&) = delete;
    CCAAtom& operator=(const CCAAtom&) = delete;

    CAtom* m_ca = nullptr;
    CAtom* m_o = nullptr;
};
