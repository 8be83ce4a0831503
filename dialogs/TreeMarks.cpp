// Marking rules and item colours of the tree explorer.
#include "dialogs/TreeMarks.h"

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"

// Molecules count every chain. Chains and residues count only children that are non-null and have
// a name. Atoms and any other node have no children. Example: a chain holding a named residue, a
// null one and an unnamed one counts 1.
int CTreeMarks::CountChildren(CNode* node) {
    if (auto* molecule = dynamic_cast<CMolecule*>(node))
        return molecule->CountChains();
    if (auto* chain = dynamic_cast<CChain*>(node)) {
        int n = 0;
        for (int k = 0; k < chain->CountResidues(); ++k)
            n += chain->GetResidue(k) && chain->GetResidue(k)->m_name ? 1 : 0;
        return n;
    }
    if (auto* residue = dynamic_cast<CResidue*>(node)) {
        int n = 0;
        for (int k = 0; k < residue->CountAtoms(); ++k)
            n += residue->GetAtom(k) && residue->GetAtom(k)->m_name ? 1 : 0;
        return n;
    }
    return 0;
}

// The index runs over the same children CountChildren counts, so index k is the k-th named child.
// A chain whose residues are named, unnamed, named gives the third residue for index 1. An index
// past the end gives null.
CNode* CTreeMarks::GetChild(CNode* node, int index) {
    if (auto* molecule = dynamic_cast<CMolecule*>(node))
        return molecule->GetChain(index);
    if (auto* chain = dynamic_cast<CChain*>(node)) {
        for (int k = 0; k < chain->CountResidues(); ++k) {
            CResidue* r = chain->GetResidue(k);
            // The post-decrement tests the old value, so the skipped unnamed entries never use up
            // the index.
            if (r && r->m_name && index-- == 0)
                return r;
        }
        return nullptr;
    }
    if (auto* residue = dynamic_cast<CResidue*>(node)) {
        for (int k = 0; k < residue->CountAtoms(); ++k) {
            CAtom* a = residue->GetAtom(k);
            if (a && a->m_name && index-- == 0)
                return a;
        }
    }
    return nullptr;
}

// A molecule or any other node has no parent, which ends the ancestor loops in Mark.
CNode* CTreeMarks::GetParent(CNode* node) {
    if (auto* atom = dynamic_cast<CAtom*>(node))
        return atom->m_residue;
    if (auto* residue = dynamic_cast<CResidue*>(node))
        return residue->m_chain;
    if (auto* chain = dynamic_cast<CChain*>(node))
        return chain->m_molecule;
    return nullptr;
}

// Adds one for each molecule and each of its chains, then one for each named residue plus its
// named atoms.
int CTreeMarks::CountNodes(const std::vector<CNode*>& molecules) {
    int n = 0;
    for (CNode* molecule : molecules) {
        if (!molecule)
            continue;
        ++n;
        const int chains = CountChildren(molecule);
        for (int c = 0; c < chains; ++c) {
            CNode* chain = GetChild(molecule, c);
            ++n;
            auto* ch = static_cast<CChain*>(chain);
            for (int r = 0; ch && r < ch->CountResidues(); ++r) {
                CResidue* residue = ch->GetResidue(r);
                if (!residue || !residue->m_name)
                    continue;
                // One for the residue itself, then its named atoms.
                n += 1 + CountChildren(residue);
            }
        }
    }
    return n;
}

// An out-of-range mode is ignored and the previous mode stays.
void CTreeMarks::SetMode(int mode) {
    if (mode >= MODE_SINGLE && mode <= MODE_TOGGLE)
        m_nMode = mode;
}

void CTreeMarks::SetSubtree(CNode* node, bool marked) {
    if (marked)
        m_marked.insert(node);
    else
        m_marked.erase(node);
    const int n = CountChildren(node);
    for (int k = 0; k < n; ++k)
        if (CNode* child = GetChild(node, k))
            SetSubtree(child, marked);
}

void CTreeMarks::Mark(CNode* node, int mode, bool notify) {
    if (!node)
        return;
    // -1 stands for the mode the explorer currently holds.
    if (mode == -1)
        mode = m_nMode;
    switch (mode) {
    case MODE_SINGLE:
        m_marked.clear();
        SetSubtree(node, true);
        break;
    case MODE_ADD:
        SetSubtree(node, true);
        break;
    case MODE_TOGGLE:
        // Toggle also unmarks every ancestor, so no molecule, chain or residue stays marked while
        // a node below it is not.
        if (IsMarked(node)) {
            SetSubtree(node, false);
            for (CNode* up = GetParent(node); up; up = GetParent(up))
                m_marked.erase(up);
        } else {
            SetSubtree(node, true);
        }
        break;
    // An unknown mode changes nothing and skips the parent check.
    default:
        return;
    }
    if (!notify)
        return;
    // Only the direct parent is checked. Marking a residue's last unmarked atom marks the residue,
    // but not the chain, even if the chain's residues are now all marked.
    CNode* parent = GetParent(node);
    if (!parent || IsMarked(parent))
        return;
    const int n = CountChildren(parent);
    for (int k = 0; k < n; ++k)
        if (!IsMarked(GetChild(parent, k)))
            return;
    m_marked.insert(parent);
}

void CTreeMarks::MarkAll(const std::vector<CNode*>& molecules) {
    for (CNode* molecule : molecules)
        if (molecule)
            SetSubtree(molecule, true);
}

void CTreeMarks::UnmarkSubtree(CNode* node) {
    if (node)
        SetSubtree(node, false);
}

// Walks an unordered set, so nodes are selected in no particular order.
void CTreeMarks::SelectMarked() const {
    for (CNode* node : m_marked)
        node->Select();
}

void CTreeMarks::ItemColors(bool marked, bool selected, bool partial, COLORREF* background, COLORREF* text) {
    struct Row { COLORREF background, text; };
    // Index: marked * 4 + selected * 2 + partial.
    static const Row table[8] = {
        {0xFFFFFF, 0x000000},  // not marked, not selected
        {0xFFAAFF, 0xFFFFFF},  // partly selected
        {0x0000FF, 0xFFFFFF},  // selected
        {0xFF00FF, 0xFFFFFF},  // selected and partly selected
        {0xFF0000, 0xFFFFFF},  // marked
        {0x0099EE, 0xFFFFFF},  // marked, partly selected
        {0x00FFFF, 0xFFFFFF},  // marked, selected
        {0xFFFF00, 0x000000},  // marked, selected and partly selected
    };
    // The row index is built from three flags. Marked, not selected and partial gives 4 + 0 + 1 =
    // 5.
    const Row& row = table[(marked ? 4 : 0) + (selected ? 2 : 0) + (partial ? 1 : 0)];
    *background = row.background;
    *text = row.text;
}
