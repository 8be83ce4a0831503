// Chains: residue lists, derived totals and lists, and the per-chain half of removal.
#include "model/Chain.h"

#include "model/Atom.h"
#include "model/CAAtom.h"
#include "model/Molecule.h"
#include "model/Residue.h"

// m_children is aimed at the owned residue list, so the CBranchNode tree operations walk the
// residues. m_property is aimed at the chain's own record.
CChain::CChain(char id, int hetero) : m_residues(std::make_unique<CVector_CNode>()), m_id(id), m_hetero(hetero) {
    m_property = &m_record;
    m_children = m_residues.get();
}

// Each residue goes through Dispose, then the owned CA/O records are deleted. m_aminos only points
// at residues, so dropping it frees none.
CChain::~CChain() {
    for (int i = 0; i < m_residues->Size(); ++i)
        Dispose(m_residues->Get(i));
    DeleteCAAtoms();
}

// The list is reset to null after its records are deleted, so a second call, as Init makes after a
// first Init, does nothing.
void CChain::DeleteCAAtoms() {
    if (!m_caAtoms)
        return;
    for (int i = 0; i < m_caAtoms->Size(); ++i)
        delete m_caAtoms->Get(i);
    m_caAtoms.reset();
}

void CChain::SetMolecule(CMolecule* molecule) {
    m_molecule = molecule;
    m_parent = molecule;
}

void CChain::AddResidue(CResidue* residue) {
    // A null residue is dropped, so CountResidues counts only the residues that were added.
    if (residue)
        m_residues->Add(residue);
}

void CChain::Init() {
    m_atomCount = 0;
    m_maxCovRadius = 0.0f;
    m_visibleAtoms = 0;
    m_minX = m_maxX = m_minY = m_maxY = m_minZ = m_maxZ = 0.0f;
    // The box is copied from the first non-null residue and widened by each later one. With no
    // residues it stays at all zeros.
    bool first = true;
    for (int i = 0; i < CountResidues(); ++i) {
        CResidue* residue = GetResidue(i);
        if (!residue)
            continue;
        m_atomCount += residue->CountAtoms();
        m_visibleAtoms += residue->GetVisibleAtomCount();
        if (first)
            CopyBox(*residue);
        else
            WidenBox(*residue);
        first = false;
        for (int j = 0; j < residue->CountAtoms(); ++j) {
            CAtom* atom = residue->GetAtom(j);
            if (atom && atom->GetCovRadius() > m_maxCovRadius)
                m_maxCovRadius = atom->GetCovRadius();
        }
    }
    SetCenterAndSize();
    m_auxPoint.Set(0.0f, 0.0f, 0.0f);
    m_auxValue = -1.0f;

    // The amino list and CA records are rebuilt from nothing, so Init can run again. m_aminos
    // stays null when no residue is an amino acid, and CountAminos then gives 0.
    m_aminos.reset();
    DeleteCAAtoms();
    for (int i = 0; i < CountResidues(); ++i) {
        CResidue* residue = GetResidue(i);
        if (!residue || !residue->IsAmino())
            continue;
        if (!m_aminos)
            m_aminos = std::make_unique<CVector_CNode>();
        m_aminos->Add(residue);
    }
    if (CountAminos() > 0) {
        m_caAtoms = std::make_unique<CVector_CCAAtom>();
        for (int i = 0; i < CountAminos(); ++i) {
            CResidue* residue = GetAmino(i);
            // Each amino residue's own flags are marked as protein structure before its pair is
            // made.
            residue->m_property->m_flags |= CPropertyManager::PROTEIN_STRUCTURE_GROUP;
            auto pair = std::make_unique<CCAAtom>();
            pair->m_ca = residue->m_caAtom;
            // The pair takes whatever the residue reports for its CA atom and its "O" atom;
            // nothing here checks either for null.
            pair->m_o = residue->GetAtom("O");
            // Ownership passes to the list only when Add accepts the record; otherwise the
            // unique_ptr deletes it. A refused record leaves that amino without a pair, and CA
            // indices then no longer match amino indices.
            if (m_caAtoms->Add(pair.get()))
                pair.release();
        }
        m_record.m_group |= CPropertyManager::PROTEIN_STRUCTURE_GROUP;
    }
    // The group, with PROTEIN_STRUCTURE_GROUP once any amino acid was found, is merged into the
    // chain's flags.
    m_record.m_flags |= m_record.m_group;
}

int CChain::CountResidues() const { return m_residues->Size(); }

CResidue* CChain::GetResidue(int index) const { return static_cast<CResidue*>(m_residues->Get(index)); }

int CChain::CountAminos() const { return m_aminos ? m_aminos->Size() : 0; }

CResidue* CChain::GetAmino(int index) const {
    return m_aminos ? static_cast<CResidue*>(m_aminos->Get(index)) : nullptr;
}

int CChain::CountCAAtoms() const { return m_caAtoms ? m_caAtoms->Size() : 0; }

CCAAtom* CChain::GetCAAtom(int index) const { return m_caAtoms ? m_caAtoms->Get(index) : nullptr; }

// Residue numbers are compared, not list positions. For example, with first 10 and last 20,
// residue 9 gets a hide while 10 and 20 get a show. Null residues are skipped.
void CChain::Truncate(int first, int last) {
    for (int i = 0; i < CountResidues(); ++i) {
        CResidue* residue = GetResidue(i);
        if (!residue)
            continue;
        if (residue->m_number < first || residue->m_number > last)
            residue->Hide();
        else
            residue->Show();
    }
    RecountVisibleAtoms();
}

// The operation is a pointer to a CResidue member taking the text, so the four removal methods
// share one loop and one recount.
void CChain::ForEachResidue(void (CResidue::*operation)(const char*), const char* text) {
    for (int i = 0; i < CountResidues(); ++i)
        if (CResidue* residue = GetResidue(i))
            (residue->*operation)(text);
    RecountVisibleAtoms();
}

void CChain::RemoveAtom(const char* name) { ForEachResidue(&CResidue::RemoveAtom, name); }

void CChain::RestoreAtom(const char* name) { ForEachResidue(&CResidue::RestoreAtom, name); }

void CChain::RemoveAtomByElement(const char* symbol) { ForEachResidue(&CResidue::RemoveAtomByElement, symbol); }

void CChain::RestoreAtomByElement(const char* symbol) { ForEachResidue(&CResidue::RestoreAtomByElement, symbol); }

int CChain::RecountVisibleAtoms() {
    int visible = 0;
    for (int i = 0; i < CountResidues(); ++i) {
        CResidue* residue = GetResidue(i);
        if (!residue)
            continue;
        // Every residue is recounted, hidden or not, so its own count is current. Only residues
        // not hidden after apply add to the chain total.
        int atoms = residue->RecountVisibleAtoms();
        if (!residue->IsHiddenAfterApply())
            visible += atoms;
    }
    m_visibleAtoms = visible;
    return visible;
}

std::string CChain::GetSelectionInfo() const {
    // A chain with m_hetero 0 and id 'A' gives "AminoAcid chain A"; a hetero chain gives "Chain
    // A". The result then passes through LimitInfo.
    return LimitInfo(std::string(m_hetero == 0 ? "AminoAcid chain " : "Chain ") + std::string(1, m_id));
}
