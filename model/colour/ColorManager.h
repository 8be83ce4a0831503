// The colour of an atom or a residue under a colour scheme, as three floats from 0 to 1, and the
// value colour scale of surface potentials; one manager per application.
#pragma once

#include "model/Vector.h"
#include "model/colour/ValueColorScale.h"

class CNode;
class CAtom;
class CResidue;
class CChain;
class CMolecule;

class CColorManager {
public:
    // Colour schemes (the node records' m_scheme); SCHEME_VALUE_DEPENDENT marks the schemes whose
    // surface colours come from per-vertex values.
    static const int SCHEME_ELEMENT = 0x1;
    static const int SCHEME_CHAIN = 0x2;
    static const int SCHEME_AMINO_ACID_CHAIN = 0x4;
    static const int SCHEME_RESIDUE = 0x8;
    static const int SCHEME_AMINO_ACID = 0x10;
    static const int SCHEME_MOLECULE = 0x20;
    static const int SCHEME_CUSTOM = 0x40;
    static const int SCHEME_PKA = 0x100;
    static const int SCHEME_SECONDARY_TYPE = 0x200;
    static const int SCHEME_ALIGNMENT = 0x400;
    static const int SCHEME_ATOM_HIDROPHOBICITY = 0x1000;
    static const int SCHEME_ATOM_CHARGE = 0x2000;
    static const int SCHEME_ALIGNMENT_EDIT = 0x20000;
    static const int SCHEME_VALUE_DEPENDENT = 0x100000;
    static const int SCHEME_HIDROPHOBICITY = 0x100080;
    static const int SCHEME_CHARGE = 0x104000;

    static const int ELEMENT_COLORS = 104;
    static const int RESIDUE_COLORS = 36;
    static const int CUSTOM_GROUPS = 8;

    CColorManager();
    virtual ~CColorManager();
    CColorManager(const CColorManager&) = delete;
    CColorManager& operator=(const CColorManager&) = delete;

    // The scene's molecule list (not owned); its contents may change between calls.
    void SetData(CVector_CNode* molecules);

    // The colour of node under scheme, given the node's flag word: the selection colour when flags
    // hold SELECTED_NODE, the custom group colour under SCHEME_CUSTOM, else the atom or residue
    // colour. 1 when rgb was written, 0 (rgb untouched) when the node has no colour.
    int GetColor(int flags, int scheme, CNode* node, float* rgb);
    // Colour of the first custom group, in mask order, that shares a bit with flags.
    int GetCustomColor(int flags, float* rgb);
    // Every custom group sharing a bit with groups takes the colour.
    void SetCustomColor(int groups, float* rgb);
    // The eight custom group masks, in order.
    int* GetGroups() { return m_groups; }

    // Value colour of value under SCHEME_CHARGE or SCHEME_HIDROPHOBICITY; 0 for other schemes.
    int GetColorByValue(int scheme, float value, float* rgb);
    void SetValueBorders(float lowest, float highest) { m_valueScale.SetBorders(lowest, highest); }

    // Current colour of the element with this symbol (upper case, as the element table has it).
    void SetColorByElement(const char* symbol, const float* rgb);
    int GetColorByElement(const char* symbol, float* rgb);
    void ResetDefaultElementColors();

private:
    int GetAtomColor(int scheme, CAtom* atom, float* rgb);
    int GetResidueColor(int scheme, CResidue* residue, float* rgb);
    int GetAlignmentEditColor(CResidue* residue, float* rgb);
    // Scene numbers of a chain (chains of earlier molecules plus its index) and of a molecule; -1
    // when there is no list or the node is not in it.
    int GetChainNumber(CChain* chain);
    int GetMoleculeNumber(CMolecule* molecule);
    // Element colour at index, wrapping around the table (large assemblies, many NMR models).
    void CopyWrappedElementColor(int index, float* rgb) const;

    float m_elementColors[ELEMENT_COLORS][3];
    float m_customColors[CUSTOM_GROUPS][3];
    // One-entry caches of the last chain and molecule numbered. Each entry also keeps where it was
    // found, and is used only after checking that the scene still holds it there.
    struct ChainCache {
        CChain* chain = nullptr;
        CMolecule* molecule = nullptr;
        int moleculeIndex = -1, chainIndex = -1, number = -1;
    } m_lastChain;
    struct MoleculeCache {
        CMolecule* molecule = nullptr;
        int index = -1;
    } m_lastMolecule;
    CVector_CNode* m_molecules = nullptr;
    float m_defaultElementColors[ELEMENT_COLORS][3];
    float m_residueColors[RESIDUE_COLORS][3];
    float m_hydrophobicityColors[RESIDUE_COLORS][3];
    float m_pkaColors[RESIDUE_COLORS][3];
    float m_selectionColor[3] = {1, 1, 0};
    float m_helixColor[3] = {1, 0, 0};
    float m_sheetColor[3] = {0, 0, 1};
    float m_turnColor[3] = {1, 1, 1};
    float m_otherColor[3] = {1, 1, 1};
    CValueColorScale m_valueScale;
    int m_groups[CUSTOM_GROUPS];
};
