// A pairwise structure alignment: ownership of its runs, binding to two chains and residue marking.
#include "model/align/Alignment.h"

#include <algorithm>

#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/PropertyManager.h"
#include "model/Residue.h"

// Both lists are created here and never replaced, so Init, Print and AddElement use them without a
// null check.
CAlignment::CAlignment()
    : m_vLoadedElements(std::make_unique<CVector_CAlignmentElement>()),
      m_vElements(std::make_unique<CVector_CAlignmentElement>()) {}

// The runs are owned once, by m_owned; the two lists only point at them.
CAlignment::~CAlignment() = default;

// Wraps the raw pointer so that ownership passes to the alignment exactly as with the unique_ptr
// overload.
void CAlignment::AddElement(CAlignmentElement* element) { AddElement(std::unique_ptr<CAlignmentElement>(element)); }

void CAlignment::AddElement(std::unique_ptr<CAlignmentElement> element) {
    if (!element) return;
    // Linear search of the owned runs by address; this detects a run added twice, whether through
    // either overload.
    const bool held = std::any_of(m_owned.begin(), m_owned.end(),
                                  [&](const std::unique_ptr<CAlignmentElement>& e) { return e.get() == element.get(); });
    if (held) {
        // The run is already in m_owned, so the temporary owner lets go instead of deleting it
        // when it leaves scope; the lists are not extended a second time.
        element.release(); // already ours: keep the single owner
        return;
    }
    // The pointer goes into both lists before the move below, which leaves element empty.
    m_vElements->Add(element.get());
    m_vLoadedElements->Add(element.get());
    m_owned.push_back(std::move(element));
}

namespace {

// ORs flag into the residues of a chain that lie in runs of the given type, by residue index.
void MarkResidues(CChain* chain, const CVector_CAlignmentElement& runs, int type, int flag,
                  int CAlignmentElement::*index) {
    // Run ranges are clipped to [0, residues): a run with index -1 and length 3 on a 10-residue
    // chain marks residues 0 and 1.
    const int residues = chain->CountResidues();
    for (int k = 0; k < runs.Size(); ++k) {
        const CAlignmentElement* run = runs.Get(k);
        if (!run || run->m_type != type) continue;
        const int first = std::max(run->*index, 0);
        const int end = std::min(run->*index + run->m_length, residues);
        for (int i = first; i < end; ++i) {
            CResidue* residue = chain->GetResidue(i);
            if (residue && residue->m_property) residue->m_property->m_flags |= flag;
        }
    }
}

} // namespace

// Clearing first means a call without both chains leaves an empty working list and length 0; the
// caption keeps its previous value.
void CAlignment::Init() {
    m_vElements->SetSize(0);
    m_alignedLength = 0;
    if (!m_pChain1 || !m_pChain2) return;

    // A chain without a molecule or ID gets an empty prefix, for example "_A".
    auto name = [](const CChain* chain) {
        const char* id = chain->m_molecule ? chain->m_molecule->GetID() : nullptr;
        return std::string(id ? id : "") + "_" + chain->m_id;
    };
    m_caption = name(m_pChain1) + " vs. " + name(m_pChain2);

    for (int k = 0; k < m_vLoadedElements->Size(); ++k) {
        CAlignmentElement* run = m_vLoadedElements->Get(k);
        if (!run) continue;
        // Positions from the text are 1-based; position 15 becomes index 14. Any index the loader
        // stored is overwritten.
        run->m_index1 = run->m_position1 - 1;
        run->m_index2 = run->m_position2 - 1;
        m_vElements->Add(run);
        m_alignedLength += run->m_length;
    }
    // Block runs are flagged in both chains, while each gap type is flagged only in the chain
    // opposite its dash, over that chain's index; flank runs get no flag.
    MarkResidues(m_pChain1, *m_vElements, CAlignmentElement::BLOCK_ELEMENT, CPropertyManager::ALIGNMENT_BLOCK,
                 &CAlignmentElement::m_index1);
    MarkResidues(m_pChain1, *m_vElements, CAlignmentElement::GAP_FIRST_ELEMENT, CPropertyManager::ALIGNMENT_GAP,
                 &CAlignmentElement::m_index1);
    MarkResidues(m_pChain2, *m_vElements, CAlignmentElement::BLOCK_ELEMENT, CPropertyManager::ALIGNMENT_BLOCK,
                 &CAlignmentElement::m_index2);
    MarkResidues(m_pChain2, *m_vElements, CAlignmentElement::GAP_SECOND_ELEMENT, CPropertyManager::ALIGNMENT_GAP,
                 &CAlignmentElement::m_index2);
}

// Each run costs a scan over the chain, and a number not found, or a missing chain, gives -1.
void CAlignment::InitIndicies() {
    auto indexOf = [](const CChain* chain, int number) {
        if (!chain) return -1;
        for (int i = 0; i < chain->CountResidues(); ++i) {
            const CResidue* residue = chain->GetResidue(i);
            if (residue && residue->m_number == number) return i;
        }
        return -1;
    };
    for (int k = 0; k < m_vElements->Size(); ++k) {
        CAlignmentElement* run = m_vElements->Get(k);
        if (!run) continue;
        run->m_index1 = indexOf(m_pChain1, run->m_position1);
        run->m_index2 = indexOf(m_pChain2, run->m_position2);
    }
}

// An empty slot in the list still writes its line end, so the output has one line per slot.
void CAlignment::Print(std::ostream& out) const {
    for (int k = 0; k < m_vElements->Size(); ++k) {
        if (const CAlignmentElement* run = m_vElements->Get(k)) run->Print(out);
        out << '\n';
    }
}
