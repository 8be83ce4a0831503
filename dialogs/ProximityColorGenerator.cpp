// Pair colours and texts of the matrix diagram for atoms, residues and amino-acid residues.
#include "dialogs/ProximityColorGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"

namespace {
// dynamic_cast yields null both for a null node and for a node of another kind, so every caller
// tests the result instead of checking the kind first.
CAtom* AsAtom(CNode* node) { return dynamic_cast<CAtom*>(node); }
CResidue* AsResidue(CNode* node) { return dynamic_cast<CResidue*>(node); }

// Matches the exact residue name "CYS"; a null residue or a residue without a name counts as not
// cysteine.
bool IsCysteine(const CResidue* residue) { return residue && residue->m_name && std::strcmp(residue->m_name, "CYS") == 0; }

// True only for an atom named exactly "SG" whose own residue is a cysteine, so an SG atom in any
// other residue never forms a disulphide.
bool IsCysteineSulphur(const CAtom* atom) {
    return atom && atom->m_name && std::strcmp(atom->m_name, "SG") == 0 && IsCysteine(atom->m_residue);
}

// Plain Euclidean distance between the two atoms' coordinates; both pointers must be non-null.
float AtomDistance(const CAtom* a, const CAtom* b) {
    const float dx = a->m_x - b->m_x, dy = a->m_y - b->m_y, dz = a->m_z - b->m_z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// An atom is resolved through its residue, and a residue is used as it is; the result is null when
// there is no residue, or the residue has no chain.
CMolecule* MoleculeOf(CNode* node) {
    CResidue* residue = AsResidue(node);
    if (CAtom* atom = AsAtom(node))
        residue = atom->m_residue;
    if (!residue || !residue->m_chain)
        return nullptr;
    return residue->m_chain->m_molecule;
}

// The attribute lets the compiler check each call's arguments against its printf-style format
// string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text longer than 511 characters is cut by vsnprintf, which still ends the buffer with a
// terminator.
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
} // namespace

// ---- base ----

void CAtomProximityColorGeneratorBase::SetUpperMode(int mode) {
    if (IsMode(mode))
        m_nUpperMode = mode;
}

void CAtomProximityColorGeneratorBase::SetLowerMode(int mode) {
    if (IsMode(mode))
        m_nLowerMode = mode;
}

// ---- atoms ----

void CAtomProximityColorGeneratorAtoms::SetNodes(CVector_CNode* nodes) {
    // The partner table is keyed by the addresses of the listed nodes, so a new list needs a
    // rebuild whenever either triangle currently shows hydrogen bonds.
    CAtomProximityColorGeneratorBase::SetNodes(nodes);
    if (m_nUpperMode == HYDROGEN_BONDS || m_nLowerMode == HYDROGEN_BONDS)
        RebuildWhenShown();
}

void CAtomProximityColorGeneratorAtoms::SetUpperMode(int mode) {
    CAtomProximityColorGeneratorBase::SetUpperMode(mode);
    // The table is rebuilt even when the mode was already HYDROGEN_BONDS, so it always matches the
    // current node list.
    if (mode == HYDROGEN_BONDS)
        RebuildWhenShown();
}

void CAtomProximityColorGeneratorAtoms::SetLowerMode(int mode) {
    CAtomProximityColorGeneratorBase::SetLowerMode(mode);
    if (mode == HYDROGEN_BONDS)
        RebuildWhenShown();
}

void CAtomProximityColorGeneratorAtoms::RebuildWhenShown() {
    // Clearing first drops the partners of a previous node list before the new list is read.
    FreeHBondLists();
    BuildHBondLists(m_pNodes);
}

COLORREF CAtomProximityColorGeneratorAtoms::GetPairColor(int i, int j) {
    const int n = GetRowCount();
    if (i < 0 || j < 0 || i >= n || j >= n)
        return 0;
    // The diagonal belongs to the upper mode: (2, 5) and (3, 3) use the upper mode, (5, 2) uses
    // the lower one.
    return GetModeColor(i <= j ? m_nUpperMode : m_nLowerMode, m_pNodes->Get(i), m_pNodes->Get(j));
}

COLORREF CAtomProximityColorGeneratorAtoms::GetModeColor(int mode, CNode* a, CNode* b) {
    switch (mode) {
    case DISTANCE: return GetDistanceColor(a, b);
    case IDENTITY: return GetIdentityColor(a, b);
    case SS_BOND: return GetSSBondColor(a, b);
    case HYDROGEN_BONDS: return GetHBondColor(a, b);
    // An unknown mode colours the cell 0, the same value as an out-of-range index.
    default: return 0;
    }
}

float CAtomProximityColorGeneratorAtoms::HueToChannel(float p, float q, float hue) {
    if (hue < 0.0f)
        hue += 360.0f;
    // Brings any hue into [0, 360) after the shift by ±120, e.g. 480 becomes 120 and -120 becomes
    // 240.
    hue -= 360.0f * std::floor(hue / 360.0f);
    if (hue < 60.0f)
        return p + (q - p) * hue / 60.0f;
    if (hue < 180.0f)
        return q;
    if (hue < 240.0f)
        return p + (q - p) * (240.0f - hue) / 60.0f;
    return p;
}

// Worked values: 0 Å gives h 0, l 0.25, q 0.5, p 0, so RGB(127, 0, 0); 13.5 Å gives RGB(0, 191,
// 0); 27 Å gives h 240, q 1, p 0, so RGB(0, 0, 255). Negative distances clamp to 0, and the cast
// truncates (0.5 × 255 → 127).
COLORREF CAtomProximityColorGeneratorAtoms::DistanceToColor(float distance) {
    const float x = std::clamp(distance, 0.0f, 27.0f);
    const float h = x * 240.0f / 27.0f;
    const float s = 1.0f;
    const float l = 0.25f + x * 0.25f / 27.0f;
    const float q = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    const int red = static_cast<int>(HueToChannel(p, q, h + 120.0f) * 255.0f);
    const int green = static_cast<int>(HueToChannel(p, q, h) * 255.0f);
    const int blue = static_cast<int>(HueToChannel(p, q, h - 120.0f) * 255.0f);
    return RGB(red, green, blue);
}

float CAtomProximityColorGeneratorAtoms::GetDistance(CNode* a, CNode* b) const {
    CAtom* x = AsAtom(a);
    CAtom* y = AsAtom(b);
    // A pair where either node is not an atom reads as 0 Å and so takes the 0 Å colour.
    return x && y ? AtomDistance(x, y) : 0.0f;
}

bool CAtomProximityColorGeneratorAtoms::IsIdentical(CNode* a, CNode* b) const {
    CAtom* x = AsAtom(a);
    CAtom* y = AsAtom(b);
    // Atoms are identical when their elements match, so two different carbon atoms count as
    // identical.
    return x && y && x->m_element == y->m_element;
}

COLORREF CAtomProximityColorGeneratorAtoms::GetIdentityColor(CNode* a, CNode* b) const {
    if (!a || !b)
        return 0;
    // IsIdentical is virtual, so the residue generators reuse this colouring with their own
    // identity rule.
    return IsIdentical(a, b) ? 0x0000FF : 0xFFFFFF;
}

COLORREF CAtomProximityColorGeneratorAtoms::GetSSBondColor(CNode* a, CNode* b) const {
    CAtom* x = AsAtom(a);
    CAtom* y = AsAtom(b);
    if (!x || !y)
        return 0;
    // Cysteine SG atoms close enough for a disulphide bond.
    if (x != y && IsCysteineSulphur(x) && IsCysteineSulphur(y) && AtomDistance(x, y) < SS_BOND_DISTANCE)
        return SS_BOND_COLOR;
    return 0xFFFFFF;
}

CNode* CAtomProximityColorGeneratorAtoms::BondEndNode(CNode* atom) const { return atom; }

void CAtomProximityColorGeneratorAtoms::FreeHBondLists() {
    m_partners.clear();
    // With the flag cleared, GetHBondInfo returns empty until the table is built again.
    m_bHBondTable = false;
}

void CAtomProximityColorGeneratorAtoms::BuildHBondLists(CVector_CNode* nodes) {
    if (!nodes || nodes->Size() < 1)
        return;
    // The flag is set before the molecule lookup, so a list whose molecule has no hydrogen bonds
    // still counts as built and reports every pair as absent.
    m_bHBondTable = true;
    // Used only as a membership test for the bond ends; the stored index is not read.
    std::unordered_map<CNode*, int> listed;
    for (int k = 0; k < nodes->Size(); ++k)
        listed.emplace(nodes->Get(k), k);
    // Hydrogen bonds are read only from the molecule of the first listed node.
    CMolecule* molecule = MoleculeOf(nodes->Get(0));
    if (!molecule || !molecule->m_hBonds)
        return;
    for (int k = 0; k < molecule->m_hBonds->Size(); ++k) {
        CBond* bond = molecule->m_hBonds->Get(k);
        if (!bond || !bond->m_atom1 || !bond->m_atom2)
            continue;
        // Mapping both bond ends through BondEndNode makes the residue generators record residue
        // pairs; a bond is kept only when both mapped ends are in the list.
        CNode* a = BondEndNode(bond->m_atom1);
        CNode* b = BondEndNode(bond->m_atom2);
        if (!listed.count(a) || !listed.count(b))
            continue;
        // Skipping repeats means several bonds between the same two nodes, e.g. two atom-level
        // bonds between one residue pair, give one entry.
        auto add = [this](CNode* to, CNode* partner) {
            std::vector<CNode*>& list = m_partners[to];
            if (std::find(list.begin(), list.end(), partner) == list.end())
                list.push_back(partner);
        };
        // Both directions are stored, so IsHBondPartner is symmetric and the upper and lower
        // triangles agree.
        add(a, b);
        add(b, a);
    }
}

bool CAtomProximityColorGeneratorAtoms::IsHBondPartner(CNode* a, CNode* b) const {
    auto it = m_partners.find(a);
    return it != m_partners.end() && std::find(it->second.begin(), it->second.end(), b) != it->second.end();
}

COLORREF CAtomProximityColorGeneratorAtoms::GetHBondColor(CNode* a, CNode* b) const {
    if (!a || !b)
        return 0xFFFFFF;
    return IsHBondPartner(a, b) ? HBOND_COLOR : 0xFFFFFF;
}

const char* CAtomProximityColorGeneratorAtoms::NodeName(CNode* node) const {
    CAtom* atom = AsAtom(node);
    return atom && atom->m_name ? atom->m_name : nullptr;
}

std::string CAtomProximityColorGeneratorAtoms::GetPairInfo(int i, int j) {
    const int n = GetRowCount();
    if (i < 0 || j < 0 || i >= n || j >= n)
        return {};
    CNode* a = m_pNodes->Get(i);
    CNode* b = m_pNodes->Get(j);
    if (!a || !b)
        return {};
    // j < i selects the lower mode, matching GetPairColor, so each text describes the relation
    // that coloured its cell.
    switch (j < i ? m_nLowerMode : m_nUpperMode) {
    case DISTANCE: return GetDistanceInfo(a, b, i, j);
    case IDENTITY: return GetIdentityInfo(a, b, i, j);
    case SS_BOND: return GetSSBondInfo(a, b, i, j);
    case HYDROGEN_BONDS: return GetHBondInfo(a, b, i, j);
    default: return {};
    }
}

// The pair indices are unused for atoms; the residue overrides add them to the names.
std::string CAtomProximityColorGeneratorAtoms::GetDistanceInfo(CNode* a, CNode* b, int, int) const {
    const char* x = NodeName(a);
    const char* y = NodeName(b);
    // A missing name prints as an empty string, but a node that is not an atom gives no text at
    // all.
    if (!AsAtom(a) || !AsAtom(b))
        return {};
    return Format("Distance between %s and %s is %f", x ? x : "", y ? y : "", GetDistance(a, b));
}

std::string CAtomProximityColorGeneratorAtoms::GetIdentityInfo(CNode* a, CNode* b, int, int) const {
    const char* x = NodeName(a);
    const char* y = NodeName(b);
    if (!AsAtom(a) || !AsAtom(b))
        return {};
    return Format("Atoms %s and %s are %s", x ? x : "", y ? y : "", IsIdentical(a, b) ? "identical" : "not identical");
}

std::string CAtomProximityColorGeneratorAtoms::GetSSBondInfo(CNode* a, CNode* b, int, int) const {
    if (!AsAtom(a) || !AsAtom(b))
        return {};
    // Reuses the colour test, so the text always agrees with the cell's colour.
    if (GetSSBondColor(a, b) == SS_BOND_COLOR)
        return Format("SS bond between %s and %s", NodeName(a), NodeName(b));
    return "No SS bond";
}

std::string CAtomProximityColorGeneratorAtoms::GetHBondInfo(CNode* a, CNode* b, int, int) const {
    // Empty until BuildHBondLists has run on a non-empty list.
    if (!m_bHBondTable)
        return {};
    const char* x = NodeName(a);
    const char* y = NodeName(b);
    return Format(GetHBondColor(a, b) == HBOND_COLOR ? "H-Bond is present between %s and %s"
                                                      : "H-Bond is absent between %s and %s",
                  x ? x : "", y ? y : "");
}

// ---- residues ----

float CAtomProximityColorGeneratorResidues::GetDistance(CNode* a, CNode* b) const {
    if (!AsResidue(a) || !AsResidue(b))
        return 0.0f;
    // The result is the distance m_center.Distance gives between the two residues' centres; a pair
    // with a non-residue node reads as 0.
    return a->m_center.Distance(b->m_center);
}

bool CAtomProximityColorGeneratorResidues::IsIdentical(CNode* a, CNode* b) const {
    CResidue* x = AsResidue(a);
    CResidue* y = AsResidue(b);
    // Identity by residue name: two ALA residues anywhere in the list count as identical; a
    // missing name never matches.
    return x && y && x->m_name && y->m_name && std::strcmp(x->m_name, y->m_name) == 0;
}

COLORREF CAtomProximityColorGeneratorResidues::GetSSBondColor(CNode* a, CNode* b) const {
    CResidue* x = AsResidue(a);
    CResidue* y = AsResidue(b);
    if (!x || !y)
        return 0;
    // Each cysteine's SG atom is looked up by name; if either has none, the pair has no disulphide
    // bond.
    if (x != y && IsCysteine(x) && IsCysteine(y)) {
        CAtom* sx = x->GetAtom("SG");
        CAtom* sy = y->GetAtom("SG");
        if (sx && sy && AtomDistance(sx, sy) < SS_BOND_DISTANCE)
            return SS_BOND_COLOR;
    }
    return 0xFFFFFF;
}

CNode* CAtomProximityColorGeneratorResidues::BondEndNode(CNode* atom) const {
    CAtom* a = AsAtom(atom);
    // An atom stands for its residue; any other node passes through unchanged.
    return a ? a->m_residue : atom;
}

const char* CAtomProximityColorGeneratorResidues::NodeName(CNode* node) const {
    CResidue* residue = AsResidue(node);
    return residue && residue->m_name ? residue->m_name : nullptr;
}

std::string CAtomProximityColorGeneratorResidues::GetDistanceInfo(CNode* a, CNode* b, int i, int j) const {
    const char* x = NodeName(a);
    const char* y = NodeName(b);
    if (!x || !y)
        return {};
    // i and j are positions in the node list, not residue numbers, e.g. "Distance between ALA3 and
    // GLY7 is 5.200000".
    return Format("Distance between %s%d and %s%d is %f", x, i, y, j, GetDistance(a, b));
}

std::string CAtomProximityColorGeneratorResidues::GetIdentityInfo(CNode* a, CNode* b, int i, int j) const {
    const char* x = NodeName(a);
    const char* y = NodeName(b);
    if (!x || !y)
        return {};
    // Uses the same list-position suffixes, so two ALA residues print as ALA2 and ALA9.
    return Format("Amino acids %s%d and %s%d are %s", x, i, y, j, IsIdentical(a, b) ? "identical" : "not identical");
}

std::string CAtomProximityColorGeneratorResidues::GetSSBondInfo(CNode* a, CNode* b, int i, int j) const {
    if (!AsResidue(a) || !AsResidue(b))
        return {};
    if (GetSSBondColor(a, b) == SS_BOND_COLOR)
        return Format("SS bond between %s%d and %s%d", NodeName(a), i, NodeName(b), j);
    return "No SS bond";
}

// ---- amino-acid residues ----

bool CAtomProximityColorGeneratorAAResidues::IsIdentical(CNode* a, CNode* b) const {
    CResidue* x = AsResidue(a);
    CResidue* y = AsResidue(b);
    // Identical only when both residues have the same m_resNo, regardless of their names.
    return x && y && x->m_resNo == y->m_resNo;
}
