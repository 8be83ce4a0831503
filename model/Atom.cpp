// Atoms: display groups by name, bonds, bounds and backbone show levels.
#include "model/Atom.h"

#include <cstring>
#include <new>

#include "model/Bond.h"
#include "model/BondStore.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Molecule.h"
#include "model/RenderingContext.h"
#include "model/Residue.h"

// The initializer list sets the element and coordinates before the body runs, which
// CalculateBounds needs. The name pointer itself is stored, and the unnamed float parameter is
// dropped.
CAtom::CAtom(int serial, char* name, int element, float x, float y, float z, float, int flags)
    : m_serial(serial), m_atomFlags(flags), m_element(element), m_x(x), m_y(y), m_z(z), m_name(name) {
    m_property = &m_record;
    CalculateBounds();
}

// When the other end of a bond is already gone, this atom holds the bond last, so it deletes the
// bond unless a store holds it. Otherwise it only clears its own end, and the partner later sees a
// half-bond and deletes it.
CAtom::~CAtom() {
    for (int i = 0; i < m_bondCount; ++i) {
        CBond* bond = m_bondSlots[i];
        if (!bond)
            continue;
        if (!bond->m_atom1 || !bond->m_atom2) {
            if (!bond->m_inStore)
                delete bond;
        } else if (bond->m_atom1 == this) {
            bond->m_atom1 = nullptr;
        } else if (bond->m_atom2 == this) {
            bond->m_atom2 = nullptr;
        }
    }
    // Slots given by a bond store are left for the store.
    if (m_ownsBondSlots)
        delete[] m_bondSlots;
}

namespace {

// A null name never matches. The first-character test rejects most names before strcmp runs.
bool IsNamed(const char* name, const char* text) { return name && name[0] == text[0] && std::strcmp(name, text) == 0; }

// The sugar-phosphate atoms of a nucleotide, by their old names; current names are mapped to
// these first.
bool IsNucleotideBackboneName(const char* name) {
    static const char* const kNames[] = {"C1*", "C2*", "C3*", "C4*", "C5*", "O4*", "O5*", "P", "O1P", "O2P"};
    char buffer[8];
    const char* legacy = CElementsManager::GetLegacyAtomName(name, buffer, sizeof buffer);
    for (const char* n : kNames) {
        if (IsNamed(legacy, n))
            return true;
    }
    return false;
}

} // namespace

// A null residue only clears the links and leaves the display group as it was.
void CAtom::SetResidue(CResidue* residue) {
    m_residue = residue;
    m_parent = residue;
    if (!residue)
        return;
    int group;
    if (CElementsManager::IsAmino(residue->m_name)) {
        // The backbone levels nest. CA is in all four, N and C in every level but trace, and O
        // only in the group and complete levels. A show mask of PROTEIN_BACKBONE_TRACE alone
        // therefore matches CA atoms only.
        if (IsNamed(m_name, "CA")) {
            residue->m_caAtom = this;
            group = CPropertyManager::PROTEIN_BACKBONE_GROUP | CPropertyManager::PROTEIN_BACKBONE_COMPLETE |
                    CPropertyManager::PROTEIN_BACKBONE_PARTIAL | CPropertyManager::PROTEIN_BACKBONE_TRACE;
        } else if (IsNamed(m_name, "N") || IsNamed(m_name, "C")) {
            group = CPropertyManager::PROTEIN_BACKBONE_GROUP | CPropertyManager::PROTEIN_BACKBONE_COMPLETE |
                    CPropertyManager::PROTEIN_BACKBONE_PARTIAL;
        } else if (IsNamed(m_name, "O")) {
            group = CPropertyManager::PROTEIN_BACKBONE_GROUP | CPropertyManager::PROTEIN_BACKBONE_COMPLETE;
        } else {
            group = CPropertyManager::PROTEIN_SIDECHAIN_GROUP;
        }
    } else if (residue->IsNucleo()) {
        group = IsNucleotideBackboneName(m_name) ? CPropertyManager::NUCLEOTIDE_BACKBONE_GROUP
                                                 : CPropertyManager::NUCLEOTIDE_BASE_GROUP;
    } else {
        group = residue->IsSolvent() ? CPropertyManager::SOLVENT_GROUP : CPropertyManager::HETEROGENE_GROUP;
    }
    // The group replaces m_group but is ORed into m_flags.
    m_record.m_group = group;
    m_record.m_flags |= group;
}

// An element index missing from the table falls back to the unknown element's radius.
float CAtom::GetRadius() const {
    CElement* element = CElementsManager::GetElement(m_element);
    if (!element)
        element = CElementsManager::GetElement(CElementsManager::UNKNOWN_ELEMENT);
    return element->m_radius;
}

float CAtom::GetCovRadius() const { return GetRadius(); }

// Every bond of this atom has this atom at one end, so a slot that touches the partner at either
// end is a bond to that same partner.
int CAtom::AddBond(CBond* bond) {
    if (!bond)
        return 0;
    CAtom* partner = bond->m_atom1 == this ? bond->m_atom2 : bond->m_atom1;
    for (int i = 0; i < m_bondCount; ++i) {
        CBond* other = m_bondSlots[i];
        if (other && (other->m_atom1 == partner || other->m_atom2 == partner))
            return 0;
    }
    if (m_bondCount == m_bondCapacity && !GrowBondSlots())
        return 0;
    m_bondSlots[m_bondCount++] = bond;
    // The count goes up once per registration, so a bond added at both of its atoms adds two.
    if (m_residue && m_residue->m_chain && m_residue->m_chain->m_molecule)
        m_residue->m_chain->m_molecule->m_bondCount++;
    return 1;
}

// Capacity starts at 4 and then doubles: 4, 8, 16. It is capped at 0xFFFF because the counts are
// unsigned short, so 40000 grows to 65535, and an atom at 65535 is refused.
bool CAtom::GrowBondSlots() {
    const int limit = 0xFFFF;
    if (m_bondCapacity >= limit)
        return false;
    int capacity = m_bondCapacity < 2 ? 4 : 2 * m_bondCapacity;
    if (capacity > limit)
        capacity = limit;
    // An atom of a molecule takes the longer list from the molecule's blocks (a hydrogen bond added
    // to a list sized for the covalent bonds), a loose atom from the heap.
    CMolecule* molecule = m_residue && m_residue->m_chain ? m_residue->m_chain->m_molecule : nullptr;
    if (molecule) {
        try {
            // NewSlots may throw bad_alloc, which becomes a refusal. Store slots are not owned by
            // the atom, and any earlier store slots are not freed.
            MoveBondSlots(molecule->GetBondStore()->NewSlots(static_cast<std::size_t>(capacity)), capacity, false);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    // Zero-initialized with nothrow, so a failed allocation returns null instead of throwing.
    CBond** slots = new (std::nothrow) CBond*[static_cast<std::size_t>(capacity)]();
    if (!slots)
        return false;
    MoveBondSlots(slots, capacity, true);
    return true;
}

void CAtom::SetBondSlots(CBond** slots, int capacity) {
    // A null array, a capacity too small for the current bonds, or one above 0xFFFF is ignored
    // without notice.
    if (slots && capacity >= m_bondCount && capacity <= 0xFFFF)
        MoveBondSlots(slots, capacity, false);
}

// The bonds are copied before the old array is freed.
void CAtom::MoveBondSlots(CBond** slots, int capacity, bool own) {
    for (int i = 0; i < m_bondCount; ++i)
        slots[i] = m_bondSlots[i];
    if (m_ownsBondSlots)
        delete[] m_bondSlots;
    m_bondSlots = slots;
    m_bondCapacity = static_cast<unsigned short>(capacity);
    m_ownsBondSlots = own;
}

// The bonds are neither deleted nor detached, and the molecule's bond count is not lowered.
void CAtom::ClearBonds() {
    if (m_ownsBondSlots)
        delete[] m_bondSlots;
    m_bondSlots = nullptr;
    m_bondCount = 0;
    m_bondCapacity = 0;
    m_ownsBondSlots = false;
}

// The bounds form a cube of the atom's radius around its position.
void CAtom::CalculateBounds() {
    float r = GetRadius();
    m_size = r;
    m_minX = m_x - r;
    m_maxX = m_x + r;
    m_minY = m_y - r;
    m_maxY = m_y + r;
    m_minZ = m_z - r;
    m_maxZ = m_z + r;
    m_center.Set(m_x, m_y, m_z);
}

void CAtom::ProcessShowMode(CRenderingContextEntity* group) {
    if (!group)
        return;
    // A mask carrying ON or OFF leaves the flags untouched.
    int show = group->GetCurrentShowModeMask();
    if (show & (CPropertyManager::OFF | CPropertyManager::ON))
        return;
    int& flags = m_record.m_flags;
    // Clears the atom's show-mode bits, then sets ON when the mask shares a bit with the atom's
    // group and OFF otherwise. For example, a mask of PROTEIN_BACKBONE_TRACE turns a CA atom on
    // and an O atom off.
    flags &= ~m_record.m_showMode;
    if (show & m_record.m_group) {
        flags &= ~CPropertyManager::OFF;
        flags |= CPropertyManager::ON;
    } else {
        flags &= ~CPropertyManager::ON;
        flags |= CPropertyManager::OFF;
    }
}

// A null name gives just "Atom ".
std::string CAtom::GetSelectionInfo() const { return LimitInfo(std::string("Atom ") + (m_name ? m_name : "")); }
