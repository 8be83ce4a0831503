// Builds the half-bond, star and hydrogen-bond line arrays from the molecule tree.
#include "view/BondLineArrays.h"

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "view/NodeRules.h"

// Entry k and entry k + 3 point in opposite directions along one axis. BuildLines joins each such
// pair into one segment through the atom, whose length equals the star size. Example: star size
// 0.4 at (1, 2, 3) gives an x segment from (1.2, 2, 3) to (0.8, 2, 3).
const float CBondLineArrays::m_StarOffsets[6][3] = {{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f},
                                                    {-0.5f, 0, 0}, {0, -0.5f, 0}, {0, 0, -0.5f}};

namespace {

// One vertex or one colour is three consecutive floats; every array here keeps that layout.
void PushPoint(std::vector<float>& v, float x, float y, float z) {
    v.push_back(x);
    v.push_back(y);
    v.push_back(z);
}

// With colours, the same colour is pushed for both ends, so the colour array stays vertex for
// vertex in step with the vertex array. With a null colors, rgb is never read.
void PushLine(std::vector<float>* vertices, std::vector<float>* colors, const CTuple3f& a, const CTuple3f& b,
              const float* rgb) {
    PushPoint(*vertices, a.x, a.y, a.z);
    PushPoint(*vertices, b.x, b.y, b.z);
    if (colors) {
        PushPoint(*colors, rgb[0], rgb[1], rgb[2]);
        PushPoint(*colors, rgb[0], rgb[1], rgb[2]);
    }
}

CPoint3f Position(const CAtom* a) { return CPoint3f(a->m_x, a->m_y, a->m_z); }

// Computed per coordinate as a + (b − a) / 2. Example: x = 0 and x = 3 give 1.5.
CPoint3f Midpoint(const CAtom* a, const CAtom* b) {
    return CPoint3f(a->m_x + (b->m_x - a->m_x) / 2, a->m_y + (b->m_y - a->m_y) / 2, a->m_z + (b->m_z - a->m_z) / 2);
}

} // namespace

void CBondLineArrays::LineColor(const CViewSettings& settings, CNode* node, float* rgb) {
    // When GetColor reports no colour for the node's flags and scheme, the result is white.
    if (!settings.GetColor(ViewRules::Flags(node), ViewRules::Scheme(node), node, rgb))
        rgb[0] = rgb[1] = rgb[2] = 1.0f;
}

void CBondLineArrays::BuildBondLines(const CVector_CNode* molecules, const CViewSettings& settings) {
    BuildLines(molecules, settings, false);
}

void CBondLineArrays::BuildSelectedBondLines(const CVector_CNode* molecules, const CViewSettings& settings) {
    BuildLines(molecules, settings, true);
}

void CBondLineArrays::BuildLines(const CVector_CNode* molecules, const CViewSettings& settings, bool selected) {
    // One walk serves both bond arrays. It goes molecule, chain, residue, atom, and skips any
    // level that is hidden; atoms are also skipped when off. Each drawn bond is split at its
    // midpoint. Each half goes into the array whose selection state matches that half's own atom,
    // so one bond can put one half in each array. An atom without any visible non-hydrogen bond
    // gets a three-line star instead.
    std::vector<float>& vertices = selected ? m_SelectedLineVertices : m_BondLineVertices;
    // The selected array carries no colours. With a null pointer here, PushLine writes vertices
    // only, and own and other are never filled.
    std::vector<float>* colors = selected ? nullptr : &m_BondLineColors;
    // Fresh arrays: a rebuild with fewer lines, or none, keeps no memory of more.
    std::vector<float>().swap(vertices);
    if (colors)
        std::vector<float>().swap(*colors);
    float own[3] = {1, 1, 1}, other[3] = {1, 1, 1};
    for (int i = 0; molecules && i < molecules->Size(); ++i) {
        // A node that is not a molecule casts to null. IsHidden counts null as hidden, so it is
        // skipped before any dereference.
        auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(i));
        if (ViewRules::IsHidden(molecule))
            continue;
        for (int c = 0; c < molecule->CountChains(); ++c) {
            CChain* chain = molecule->GetChain(c);
            if (ViewRules::IsHidden(chain))
                continue;
            for (int r = 0; r < chain->CountResidues(); ++r) {
                CResidue* residue = chain->GetResidue(r);
                if (ViewRules::IsHidden(residue))
                    continue;
                for (int a = 0; a < residue->CountAtoms(); ++a) {
                    CAtom* atom = residue->GetAtom(a);
                    if (ViewRules::IsHiddenOrOff(atom))
                        continue;
                    bool atomSelected = atom->IsSelected() != 0;
                    // Colours are looked up only for the coloured, unselected array.
                    if (!selected)
                        LineColor(settings, atom, own);
                    bool hasVisibleBond = false;
                    for (int b = 0; b < atom->CountBonds(); ++b) {
                        CBond* bond = atom->GetBond(b);
                        // Null bonds and hydrogen bonds are left out; hydrogen bonds are drawn
                        // from m_hBonds by BuildHBondLines.
                        if (!bond || (bond->m_type & CBond::HYDROGEN))
                            continue;
                        // Only m_atom1's turn emits a bond, so a bond listed on both atoms is not
                        // drawn twice. The m_atom2 side still records a visible partner, which
                        // keeps a star off this atom.
                        if (bond->m_atom2 == atom) {
                            // Emitted in the first atom's turn.
                            if (!ViewRules::IsHiddenOrOff(bond->m_atom1))
                                hasVisibleBond = true;
                            continue;
                        }
                        CAtom* partner = bond->m_atom2;
                        if (ViewRules::IsHiddenOrOff(partner))
                            continue;
                        hasVisibleBond = true;
                        CPoint3f mid = Midpoint(atom, partner);
                        if (atomSelected == selected)
                            PushLine(&vertices, colors, Position(atom), mid, own);
                        // The partner's half follows the partner's own selection state. Example:
                        // atom unselected, partner selected: the unselected pass draws atom to
                        // midpoint, and the selected pass draws midpoint to partner.
                        if ((partner->IsSelected() != 0) == selected) {
                            if (!selected)
                                LineColor(settings, partner, other);
                            PushLine(&vertices, colors, mid, Position(partner), other);
                        }
                    }
                    // A star is drawn only for an atom with no visible non-hydrogen bond. It goes
                    // into the array that matches the atom's selection state.
                    if (!hasVisibleBond && atomSelected == selected) {
                        float s = settings.m_fStarSize;
                        CPoint3f p = Position(atom);
                        // Pairs +x with −x, +y with −y and +z with −z, giving one segment per axis
                        // centred on the atom.
                        for (int k = 0; k < 3; ++k) {
                            CPoint3f from(p.x + s * m_StarOffsets[k][0], p.y + s * m_StarOffsets[k][1],
                                          p.z + s * m_StarOffsets[k][2]);
                            CPoint3f to(p.x + s * m_StarOffsets[k + 3][0], p.y + s * m_StarOffsets[k + 3][1],
                                        p.z + s * m_StarOffsets[k + 3][2]);
                            PushLine(&vertices, colors, from, to, own);
                        }
                    }
                }
            }
        }
    }
}

// Counts floats, not lines: a half is two vertices of three floats, hence 6, credited to the side
// of its own atom. A bond with either end hidden or off adds nothing. A null molecule or a missing
// list gives zeros.
void CBondLineArrays::CountHBondHalves(const CMolecule* molecule, int& unselected, int& selected) {
    unselected = selected = 0;
    const CVector_CBond* list = molecule ? molecule->m_hBonds.get() : nullptr;
    for (int i = 0; list && i < list->Size(); ++i) {
        CBond* bond = list->Get(i);
        if (!bond || ViewRules::IsHiddenOrOff(bond->m_atom1) || ViewRules::IsHiddenOrOff(bond->m_atom2))
            continue;
        for (CAtom* end : {bond->m_atom1, bond->m_atom2})
            (end->IsSelected() ? selected : unselected) += 6;
    }
}

// All three arrays start empty. For each bond, the half from m_atom1 to the midpoint and the half
// from the midpoint to m_atom2 each go to the selected or unselected array by their own atom's
// state.
void CBondLineArrays::BuildHBondLines(const CVector_CNode* molecules, const CViewSettings& settings) {
    std::vector<float>().swap(m_HBondVertices);
    std::vector<float>().swap(m_HBondColors);
    std::vector<float>().swap(m_SelectedHBondVertices);
    float rgb[3];
    for (int i = 0; molecules && i < molecules->Size(); ++i) {
        auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(i));
        if (ViewRules::IsHidden(molecule) || !molecule->m_hBonds)
            continue;
        const CVector_CBond* list = molecule->m_hBonds.get();
        for (int b = 0; b < list->Size(); ++b) {
            CBond* bond = list->Get(b);
            if (!bond || ViewRules::IsHiddenOrOff(bond->m_atom1) || ViewRules::IsHiddenOrOff(bond->m_atom2))
                continue;
            CPoint3f mid = Midpoint(bond->m_atom1, bond->m_atom2);
            const CAtom* ends[2] = {bond->m_atom1, bond->m_atom2};
            for (int e = 0; e < 2; ++e) {
                CAtom* end = const_cast<CAtom*>(ends[e]);
                // For e = 0 the line runs from m_atom1 to the midpoint, for e = 1 from the
                // midpoint to m_atom2. The two halves together span the bond from atom1 to atom2.
                CPoint3f from = e == 0 ? Position(end) : mid;
                CPoint3f to = e == 0 ? mid : Position(end);
                if (end->IsSelected()) {
                    // No colour pointer is passed, so rgb is not read here.
                    PushLine(&m_SelectedHBondVertices, nullptr, from, to, rgb);
                } else {
                    // Each unselected half takes its own atom's colour.
                    LineColor(settings, end, rgb);
                    PushLine(&m_HBondVertices, &m_HBondColors, from, to, rgb);
                }
            }
        }
    }
}
