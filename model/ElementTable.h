// The fixed reference tables of the model: 104 chemical elements with radii, 35 residue types with
// hydrophobicity, pKa and partial charges, and the name lookups and classifications built on them.
#pragma once

class CAtom;

// One element. The current radius may be changed by the application; the default stays.
class CElement {
public:
    CElement(const char* symbol, int covRadius, float radius, int colorClass, const char* name)
        : m_symbol(symbol), m_covRadius(covRadius), m_radius(radius), m_defaultRadius(radius),
          m_colorClass(colorClass), m_name(name) {}
    virtual ~CElement() = default;

    const char* m_symbol;   // upper case, one or two letters; "?" for the unknown element
    int m_covRadius;        // covalent radius in 1/250 Å
    float m_radius;         // current van der Waals radius in Å
    float m_defaultRadius;  // the table's radius in Å
    int m_colorClass;       // 0 .. 15
    const char* m_name;     // upper-case English name
};

// One residue type.
class CAmino {
public:
    CAmino(const char* code, const char* fullName, float hydrophobicity, float pKa, int colorClass,
           const float* charges, const char* const* atomNames, char oneLetterCode, int atomCount)
        : m_code(code), m_fullName(fullName), m_hydrophobicity(hydrophobicity), m_pKa(pKa),
          m_colorClass(colorClass), m_charges(charges), m_atomNames(atomNames),
          m_oneLetterCode(oneLetterCode), m_atomCount(atomCount) {}
    CAmino(const char* code, const char* fullName, int colorClass)
        : CAmino(code, fullName, 0.0f, 0.0f, colorClass, nullptr, nullptr, 0, 0) {}
    virtual ~CAmino() = default;

    const char* m_code;              // PDB residue name
    const char* m_fullName;
    float m_hydrophobicity;          // 0 where the type has none
    float m_pKa;                     // side-chain pKa, 0 where the type has none
    int m_colorClass;
    const float* m_charges;          // 14 partial charges in atom-name order, or null
    const char* const* m_atomNames;  // 14 heavy-atom names (null past m_atomCount), or null
    char m_oneLetterCode;            // lower case, 0 where the type has none
    int m_atomCount;
};

class CElementsManager {
public:
    CElementsManager() = delete;

    static constexpr int ELEMENT_COUNT = 104;
    static constexpr int RESIDUE_TABLE_SIZE = 35;
    static constexpr int UNKNOWN_ELEMENT = 103;
    static constexpr int UNKNOWN_RESIDUE = 28;

    static CElement elements[ELEMENT_COUNT];
    static CAmino residues[RESIDUE_TABLE_SIZE];
    static const char* const bbElements[31];
    static const float charges[20][14];
    static const char* const aminoAtoms[20][14];

    static int ElementCount() { return ELEMENT_COUNT; }
    // The number of amino-acid types (indices 0 .. 23), not the table size.
    static int ResidueCount() { return 24; }

    static CElement* GetElement(int index);
    static int GetElementNo(const char* symbol);
    static CAmino* GetResidue(int index);
    static CAmino* GetResidue(const char* code);
    static int GetResNo(const char* code);

    static int IsAmino(const char* code);
    static int IsNucleotide(const char* code);
    static int IsSolvent(const char* code);
    static int IsBackBone(const char* name);
    // Element index for a PDB atom name: mode 0 compares whole symbols, any other mode takes the
    // first symbol (in table order) that is a prefix of the name.
    static int GetAtomRefNo(const char* name, int mode);

    static float GetMaxAminoHPH();
    static float GetMinAminoHPH();
    static float GetMaxAminoPKA();
    static float GetMinAminoPKA();

    static int IsAcceptor(const CAtom* atom);
    static int IsDonor(const CAtom* atom);

    // The old name of a nucleotide atom written in the current style ("C1'" -> "C1*",
    // "OP1" -> "O1P"); the name itself when it has no older form.
    static const char* GetLegacyAtomName(const char* name, char* buffer, int size);
};
