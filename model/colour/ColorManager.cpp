// Colour tables, colour schemes and the value colour scale of the colour manager.
#include "model/colour/ColorManager.h"

#include <cstring>

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Feature.h"
#include "model/Molecule.h"
#include "model/PropertyManager.h"
#include "model/Residue.h"
#include "model/colour/DefaultColors.h"

namespace {
void Copy3(const float* from, float* to) {
    to[0] = from[0]; to[1] = from[1]; to[2] = from[2];
}
void Set3(float* to, float r, float g, float b) {
    to[0] = r; to[1] = g; to[2] = b;
}
// A missing node, or one without a property record, reads as having no flags, so every flag test
// below simply fails for it.
int Flags(const CNode* node) { return node && node->m_property ? node->m_property->m_flags : 0; }
}  // namespace

// Element colours are copied twice, into the current table and into the defaults, so that
// ResetDefaultElementColors can bring back the start-up colours after SetColorByElement changes
// them.
CColorManager::CColorManager() {
    for (int e = 0; e < ELEMENT_COLORS; ++e) {
        CDefaultColors::ToFloat(CDefaultColors::m_elementRGB[e], m_defaultElementColors[e]);
        Copy3(m_defaultElementColors[e], m_elementColors[e]);
    }
    for (int r = 0; r < RESIDUE_COLORS; ++r) {
        Set3(m_residueColors[r], 1, 1, 1);
        Set3(m_hydrophobicityColors[r], 1, 1, 1);
        Set3(m_pkaColors[r], 1, 1, 1);
    }
    // The built-in table has 35 entries and the manager has 36 slots, so the last residue slot
    // stays white under the residue scheme.
    for (int r = 0; r < CDefaultColors::RESIDUE_COLORS; ++r)
        CDefaultColors::ToFloat(CDefaultColors::m_residueRGB[r], m_residueColors[r]);
    const float minHph = CElementsManager::GetMinAminoHPH(), maxHph = CElementsManager::GetMaxAminoHPH();
    const float minPka = CElementsManager::GetMinAminoPKA(), maxPka = CElementsManager::GetMaxAminoPKA();
    // A residue the element table lacks keeps white in both scales; pKa passes zeroIsWhite, so a
    // pKa of exactly 0 also comes out white.
    for (int r = 0; r < CElementsManager::ResidueCount() && r < RESIDUE_COLORS; ++r) {
        const CAmino* amino = CElementsManager::GetResidue(r);
        if (!amino) continue;
        CDefaultColors::ResidueScaleColor(amino->m_hydrophobicity, minHph, maxHph, false, m_hydrophobicityColors[r]);
        CDefaultColors::ResidueScaleColor(amino->m_pKa, minPka, maxPka, true, m_pkaColors[r]);
    }
    // The order of these masks sets priority: GetCustomColor takes the first group that matches,
    // so a node in both the backbone and solvent groups gets the backbone colour.
    const int groups[CUSTOM_GROUPS] = {
        CPropertyManager::PROTEIN_BACKBONE_GROUP, CPropertyManager::PROTEIN_SIDECHAIN_GROUP,
        CPropertyManager::SOLVENT_GROUP,          CPropertyManager::HETEROGENE_GROUP,
        CPropertyManager::NUCLEOTIDE_BACKBONE_GROUP, CPropertyManager::NUCLEOTIDE_BASE_GROUP,
        CPropertyManager::PROTEIN_STRUCTURE_GROUP, CPropertyManager::MOLECULE_SURFACE_GROUP};
    for (int g = 0; g < CUSTOM_GROUPS; ++g) {
        m_groups[g] = groups[g];
        Set3(m_customColors[g], 1, 1, 1);
    }
}

CColorManager::~CColorManager() = default;

// Both caches are emptied so that nothing remembered from the previous list is kept for the new
// one.
void CColorManager::SetData(CVector_CNode* molecules) {
    m_molecules = molecules;
    m_lastChain = ChainCache();
    m_lastMolecule = MoleculeCache();
}

// Selection overrides every scheme. The custom scheme needs only the flags, not the node, and a
// node that is neither an atom nor a residue has no colour.
int CColorManager::GetColor(int flags, int scheme, CNode* node, float* rgb) {
    if (!rgb) return 0;
    if (flags & CPropertyManager::SELECTED_NODE) {
        Copy3(m_selectionColor, rgb);
        return 1;
    }
    if (scheme == SCHEME_CUSTOM) return GetCustomColor(flags, rgb);
    if (CAtom* atom = dynamic_cast<CAtom*>(node)) return GetAtomColor(scheme, atom, rgb);
    if (CResidue* residue = dynamic_cast<CResidue*>(node)) return GetResidueColor(scheme, residue, rgb);
    return 0;
}

// The hydrophobicity and charge schemes colour the atom's own value on the same value scale that
// GetColorByValue uses; an element index outside the table gives no colour.
int CColorManager::GetAtomColor(int scheme, CAtom* atom, float* rgb) {
    switch (scheme) {
    case SCHEME_ELEMENT:
        if (atom->m_element < 0 || atom->m_element >= ELEMENT_COLORS) return 0;
        Copy3(m_elementColors[atom->m_element], rgb);
        return 1;
    case SCHEME_ATOM_HIDROPHOBICITY:
        m_valueScale.GetColor(atom->m_hydrophobicity, rgb);
        return 1;
    case SCHEME_ATOM_CHARGE:
        m_valueScale.GetColor(atom->m_charge, rgb);
        return 1;
    default:
        // Every other scheme colours an atom through its residue.
        return atom->m_residue ? GetResidueColor(scheme, atom->m_residue, rgb) : 0;
    }
}

int CColorManager::GetResidueColor(int scheme, CResidue* residue, float* rgb) {
    switch (scheme) {
    case SCHEME_RESIDUE:
        // This bound is the built-in table's 35, while the hydrophobicity and pKa case below
        // allows all 36 slots.
        if (residue->m_resNo < 0 || residue->m_resNo >= CDefaultColors::RESIDUE_COLORS) return 0;
        Copy3(m_residueColors[residue->m_resNo], rgb);
        return 1;
    case SCHEME_CHAIN:
        // A chain's scene number is offset by one, so chain 0 takes element colour 1 and a chain
        // not found (-1) takes colour 0.
        CopyWrappedElementColor(GetChainNumber(residue->m_chain) + 1, rgb);
        return 1;
    case SCHEME_MOLECULE:
        // Molecules are offset by six, so molecule 0 takes element colour 6 and one not found
        // takes 5.
        CopyWrappedElementColor(
            GetMoleculeNumber(residue->m_chain ? residue->m_chain->m_molecule : nullptr) + 6, rgb);
        return 1;
    case SCHEME_HIDROPHOBICITY:
    case SCHEME_PKA:
        if (!CElementsManager::IsAmino(residue->m_name)) return 0;
        if (residue->m_resNo < 0 || residue->m_resNo >= RESIDUE_COLORS) return 0;
        Copy3(scheme == SCHEME_PKA ? m_pkaColors[residue->m_resNo] : m_hydrophobicityColors[residue->m_resNo], rgb);
        return 1;
    case SCHEME_SECONDARY_TYPE:
        // Helix is tested first, so a residue with both helix and sheet bits shows the helix
        // colour.
        if (residue->m_feature & CFeature::HELIX_FEATURE) Copy3(m_helixColor, rgb);
        else if (residue->m_feature & CFeature::SHEET_FEATURE) Copy3(m_sheetColor, rgb);
        else if (residue->m_feature & CFeature::TURN_FEATURE) Copy3(m_turnColor, rgb);
        else Copy3(m_otherColor, rgb);
        return 1;
    case SCHEME_ALIGNMENT:
        if (Flags(residue) & CPropertyManager::ALIGNMENT_BLOCK) Set3(rgb, 1, 0, 0);
        else Set3(rgb, 1, 1, 1);
        return 1;
    case SCHEME_ALIGNMENT_EDIT:
        return GetAlignmentEditColor(residue, rgb);
    default:
        return 0;
    }
}

int CColorManager::GetAlignmentEditColor(CResidue* residue, float* rgb) {
    const int chainFlags = Flags(residue->m_chain);
    const int flags = Flags(residue);
    // The chain decides first: a chain with neither alignment flag is light grey whatever its
    // residues hold. Insert outranks delete, and in a locally aligned chain only residues flagged
    // ALIGNED are white, the rest darker grey.
    if (!(chainFlags & (CPropertyManager::ALIGNED | CPropertyManager::LOCAL_ALIGNED))) Set3(rgb, 0.7f, 0.7f, 0.7f);
    else if (flags & CPropertyManager::ALIGNMENT_INSERT) Set3(rgb, 0, 1, 0);
    else if (flags & CPropertyManager::ALIGNMENT_DELETE) Set3(rgb, 1, 0.6f, 0);
    else if (chainFlags & CPropertyManager::ALIGNED) Set3(rgb, 1, 1, 1);
    else if (flags & CPropertyManager::ALIGNED) Set3(rgb, 1, 1, 1);
    else Set3(rgb, 0.6f, 0.6f, 0.6f);
    return 1;
}

int CColorManager::GetMoleculeNumber(CMolecule* molecule) {
    if (!m_molecules || !molecule) return -1;
    const int count = m_molecules->Size();
    // The remembered index holds while the list still has this molecule there.
    if (m_lastMolecule.molecule == molecule && m_lastMolecule.index >= 0 && m_lastMolecule.index < count &&
        m_molecules->Get(m_lastMolecule.index) == molecule)
        return m_lastMolecule.index;
    int index = -1;
    for (int m = 0; m < count; ++m)
        if (m_molecules->Get(m) == molecule) { index = m; break; }
    m_lastMolecule.molecule = molecule;
    m_lastMolecule.index = index;
    return index;
}

int CColorManager::GetChainNumber(CChain* chain) {
    CMolecule* molecule = chain ? chain->m_molecule : nullptr;
    if (!m_molecules || !molecule) return -1;
    const int count = m_molecules->Size();
    // The remembered number holds while the scene still has the chain at the remembered place:
    // its molecule at the same index, the chain at the same index in it. The chains before it
    // are counted again, so that a scene whose earlier molecules changed is never misnumbered.
    ChainCache& c = m_lastChain;
    // For example, with molecules of 2 and 3 chains before it, chain 1 of the third molecule is
    // number 2 + 3 + 1 = 6.
    if (c.chain == chain && c.molecule == molecule && c.moleculeIndex >= 0 && c.moleculeIndex < count &&
        m_molecules->Get(c.moleculeIndex) == molecule && molecule->GetChain(c.chainIndex) == chain) {
        int before = 0;
        for (int m = 0; m < c.moleculeIndex; ++m) {
            // Entries that are not molecules add no chains to the count.
            CMolecule* earlier = dynamic_cast<CMolecule*>(m_molecules->Get(m));
            if (earlier) before += earlier->CountChains();
        }
        if (before + c.chainIndex == c.number) return c.number;
    }
    int before = 0, number = -1, moleculeIndex = -1, chainIndex = -1;
    // The scan ends once the chain's molecule is reached; chains of later molecules never enter
    // the count.
    for (int m = 0; m < count && moleculeIndex < 0; ++m) {
        CNode* node = m_molecules->Get(m);
        if (node == molecule) {
            moleculeIndex = m;
            for (int k = 0; k < molecule->CountChains(); ++k)
                if (molecule->GetChain(k) == chain) { chainIndex = k; break; }
            if (chainIndex >= 0) number = before + chainIndex;
        } else if (CMolecule* earlier = dynamic_cast<CMolecule*>(node)) {
            before += earlier->CountChains();
        }
    }
    c.chain = chain;
    c.molecule = molecule;
    // When the chain is not found in its molecule, the stored molecule index is -1, so the fast
    // path above never accepts this entry.
    c.moleculeIndex = number >= 0 ? moleculeIndex : -1;
    c.chainIndex = chainIndex;
    c.number = number;
    return number;
}

void CColorManager::CopyWrappedElementColor(int index, float* rgb) const {
    // The remainder keeps the sign of the index, so a negative index is moved up into the table;
    // for example, -1 becomes 103 and 110 becomes 6.
    index %= ELEMENT_COLORS;
    if (index < 0) index += ELEMENT_COLORS;
    Copy3(m_elementColors[index], rgb);
}

// The result is 0, with rgb untouched, when flags share no bit with any group.
int CColorManager::GetCustomColor(int flags, float* rgb) {
    if (!rgb) return 0;
    for (int g = 0; g < CUSTOM_GROUPS; ++g)
        if (flags & m_groups[g]) {
            Copy3(m_customColors[g], rgb);
            return 1;
        }
    return 0;
}

// One call can colour several groups; bits of groups that belongs to no mask are ignored.
void CColorManager::SetCustomColor(int groups, float* rgb) {
    if (!rgb) return;
    for (int g = 0; g < CUSTOM_GROUPS; ++g)
        if (groups & m_groups[g]) Copy3(rgb, m_customColors[g]);
}

int CColorManager::GetColorByValue(int scheme, float value, float* rgb) {
    if (!rgb || (scheme != SCHEME_CHARGE && scheme != SCHEME_HIDROPHOBICITY)) return 0;
    m_valueScale.GetColor(value, rgb);
    return 1;
}

void CColorManager::SetColorByElement(const char* symbol, const float* rgb) {
    // An unknown symbol gives a negative index and the call does nothing.
    int e = CElementsManager::GetElementNo(symbol);
    if (!rgb || e < 0 || e >= ELEMENT_COLORS) return;
    Copy3(rgb, m_elementColors[e]);
}

int CColorManager::GetColorByElement(const char* symbol, float* rgb) {
    int e = CElementsManager::GetElementNo(symbol);
    if (!rgb || e < 0 || e >= ELEMENT_COLORS) return 0;
    Copy3(m_elementColors[e], rgb);
    return 1;
}

// Only the element colours return to the defaults; custom, residue and structure colours keep
// their current values.
void CColorManager::ResetDefaultElementColors() {
    std::memcpy(m_elementColors, m_defaultElementColors, sizeof(m_elementColors));
}
