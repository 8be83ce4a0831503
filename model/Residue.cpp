// Residues: their atoms, classification and the per-residue half of atom removal.
#include "model/Residue.h"

#include <cstring>

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Feature.h"

// The one-letter code comes from the residue-table entry for the name. The node's display record
// is the residue's own member m_record.
CResidue::CResidue(int number, char* name)
    : m_number(number), m_name(name), m_code(CElementsManager::GetResidue(name)->m_oneLetterCode),
      m_feature(CFeature::UNKNOWN_FEATURE), m_axisStart(0.0f, 0.0f, 0.0f), m_axisEnd(0.0f, 0.0f, 0.0f) {
    m_property = &m_record;
}

// The residue owns its atoms. Dispose deletes each one built with new, and only destroys one built
// in the molecule's blocks.
CResidue::~CResidue() {
    if (!m_atoms)
        return;
    for (int i = 0; i < m_atoms->Size(); ++i)
        Dispose(m_atoms->Get(i));
}

// Both links are set, so GetParent leads from the residue to its chain.
void CResidue::SetChain(CChain* chain) {
    m_chain = chain;
    m_parent = chain;
}

// A null atom, or one the list refuses, is neither counted nor added to the box. The list also
// serves as the branch node's child list. The first atom sets the box and later ones widen it,
// with the centre and size recomputed each time.
void CResidue::AddAtomA(CAtom* atom) {
    if (!atom)
        return;
    if (!m_atoms) {
        m_atoms = std::make_unique<CVector_CNode>(1u);
        m_children = m_atoms.get();
    }
    if (!m_atoms->Add(atom))
        return;
    m_visibleAtoms++;
    if (m_atoms->Size() == 1)
        CopyBox(*atom);
    else
        WidenBox(*atom);
    SetCenterAndSize();
}

// A new list gets count slots and a grow step of count. An existing list is resized to its size
// plus count.
void CResidue::ReserveAtoms(int count) {
    if (count < 1)
        return;
    if (!m_atoms) {
        m_atoms = std::make_unique<CVector_CNode>(static_cast<unsigned>(count));
        m_children = m_atoms.get();
    } else {
        m_atoms->Resize(m_atoms->Size() + count);
    }
}

int CResidue::CountAtoms() const { return m_atoms ? m_atoms->Size() : 0; }

CAtom* CResidue::GetAtom(int index) const {
    return m_atoms ? static_cast<CAtom*>(m_atoms->Get(index)) : nullptr;
}

// Compares the text with strcmp, unlike RemoveAtom, which compares name pointers.
CAtom* CResidue::GetAtom(const char* name) const {
    if (!name)
        return nullptr;
    for (int i = 0; i < CountAtoms(); ++i) {
        // First characters first: most atoms of a residue differ from the name there.
        CAtom* atom = GetAtom(i);
        if (atom && atom->m_name && atom->m_name[0] == name[0] && std::strcmp(atom->m_name, name) == 0)
            return atom;
    }
    return nullptr;
}

// The name test comes before the four name searches. A named amino acid that lacks its O atom
// gives 0.
int CResidue::IsAmino() const {
    if (!CElementsManager::IsAmino(m_name))
        return 0;
    return (GetAtom("C") && GetAtom("CA") && GetAtom("O") && GetAtom("N")) ? 1 : 0;
}

int CResidue::IsNucleo() const { return CElementsManager::IsNucleotide(m_name); }

int CResidue::IsSolvent() const { return CElementsManager::IsSolvent(m_name); }

template <class Match>
void CResidue::MarkAtoms(Match match, bool hide) {
    for (int i = 0; i < CountAtoms(); ++i) {
        CAtom* atom = GetAtom(i);
        if (!atom || !match(atom))
            continue;
        // Whether the atom ends hidden once the pending marks settle decides, so that repeated
        // removes and restores before settling mark each atom once.
        bool hidden = atom->IsHiddenAfterApply() != 0;
        if (hide && !hidden)
            atom->Hide();
        else if (!hide && hidden)
            atom->Show();
    }
    RecountVisibleAtoms();
}

void CResidue::RemoveAtom(const char* name) {
    // Matches the name pointer, not its text. Only the interned pointer finds atoms; a copy of the
    // same text matches none.
    MarkAtoms([name](CAtom* a) { return a->m_name == name; }, true);
}

void CResidue::RestoreAtom(const char* name) {
    MarkAtoms([name](CAtom* a) { return a->m_name == name; }, false);
}

void CResidue::RemoveAtomByElement(const char* symbol) {
    int element = CElementsManager::GetElementNo(symbol);
    MarkAtoms([element](CAtom* a) { return a->m_element == element; }, true);
}

void CResidue::RestoreAtomByElement(const char* symbol) {
    int element = CElementsManager::GetElementNo(symbol);
    MarkAtoms([element](CAtom* a) { return a->m_element == element; }, false);
}

// Counts by the state after pending marks settle, so the count is already right before
// ApplyChanges.
int CResidue::RecountVisibleAtoms() {
    int visible = 0;
    for (int i = 0; i < CountAtoms(); ++i) {
        CAtom* atom = GetAtom(i);
        if (atom && !atom->IsHiddenAfterApply())
            visible++;
    }
    m_visibleAtoms = visible;
    return visible;
}

// Name and number are joined without a space, as in Residue ALA12. A null name gives Residue 12.
std::string CResidue::GetSelectionInfo() const {
    return LimitInfo(std::string("Residue ") + (m_name ? m_name : "") + std::to_string(m_number));
}
