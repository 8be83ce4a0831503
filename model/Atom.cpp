// Atoms: display groups by name, bonds, bounds and backbone show levels.
#include "model/Atom.h"

#include <cstring>

#include "model/Bond.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Molecule.h"
#include "model/RenderingContext.h"
#include "model/Residue.h"

CAtom::CAtom(int serial, char* name, int element, float x, float y, float z, float value, int flags)
    : m_serial(serial), m_atomFlags(flags), m_name(name), m_element(element), m_x(x), m_y(y), m_z(z), m_x0(x),
      m_y0(y), m_z0(z), m_value(value) {
    m_property = &m_record;
    m_record.m_owner = this;
    CalculateBounds();
}

CAtom::~CAtom() {
    if (!m_bonds)
        return;
    for (int i = 0; i < m_bonds->Size(); ++i) {
        CBond* bond = m_bonds->Get(i);
        if (!bond)
            continue;
        if (!bond->m_atom1 || !bond->m_atom2)
            delete bond;
        else if (bond->m_atom1 == this)
            bond->m_atom1 = nullptr;
        else if (bond->m_atom2 == this)
            bond->m_atom2 = nullptr;
    }
}

namespace {

bool IsNamed(const char* name, const char* text) { return name && std::strcmp(name, text) == 0; }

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

void CAtom::SetResidue(CResidue* residue) {
    m_residue = residue;
    m_parent = residue;
    if (!residue)
        return;
    int group;
    if (CElementsManager::IsAmino(residue->m_name)) {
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
    m_record.m_group = group;
    m_record.m_flags |= group;
}

float CAtom::GetRadius() const {
    CElement* element = CElementsManager::GetElement(m_element);
    if (!element)
        element = CElementsManager::GetElement(CElementsManager::UNKNOWN_ELEMENT);
    return element->m_radius;
}

float CAtom::GetCovRadius() const { return GetRadius(); }

int CAtom::AddBond(CBond* bond) {
    if (!bond)
        return 0;
    if (!m_bonds)
        m_bonds = std::make_unique<CVector_CBond>(1u);
    CAtom* partner = bond->m_atom1 == this ? bond->m_atom2 : bond->m_atom1;
    for (int i = 0; i < m_bonds->Size(); ++i) {
        CBond* other = m_bonds->Get(i);
        if (other && (other->m_atom1 == partner || other->m_atom2 == partner))
            return 0;
    }
    if (!m_bonds->Add(bond))
        return 0;
    if (m_residue && m_residue->m_chain && m_residue->m_chain->m_molecule)
        m_residue->m_chain->m_molecule->m_bondCount++;
    return 1;
}

void CAtom::ClearBonds() {
    if (m_bonds)
        m_bonds->RemoveAllElements();
}

int CAtom::CountBonds() const { return m_bonds ? m_bonds->Size() : 0; }

CBond* CAtom::GetBond(int index) const { return m_bonds ? m_bonds->Get(index) : nullptr; }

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
    m_auxPoint.Set(0.0f, 0.0f, 0.0f);
    m_auxValue = -1.0f;
}

void CAtom::ProcessShowMode(CRenderingContextEntity* group) {
    if (!group)
        return;
    int show = group->GetCurrentShowModeMask();
    if (show & (CPropertyManager::OFF | CPropertyManager::ON))
        return;
    int& flags = m_record.m_flags;
    flags &= ~m_record.m_showMode;
    if (show & m_record.m_group) {
        flags &= ~CPropertyManager::OFF;
        flags |= CPropertyManager::ON;
    } else {
        flags &= ~CPropertyManager::ON;
        flags |= CPropertyManager::OFF;
    }
}

std::string CAtom::GetSelectionInfo() const { return LimitInfo(std::string("Atom ") + (m_name ? m_name : "")); }
