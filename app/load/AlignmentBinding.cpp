// Binding of an alignment to the chains of the loaded molecules.
#include "app/load/AlignmentBinding.h"

#include "model/Molecule.h"

bool BindAlignment(std::unique_ptr<CAlignment>& alignment, CVector_CNode& molecules, const std::string& id1,
                   const std::string& id2, CVector_CAlignment& alignments) {
    if (!alignment) return false;
    // Only the first character of each chain name counts, and an empty name passes '\0' to
    // GetChain.
    char chain1 = alignment->m_chainName1.empty() ? '\0' : alignment->m_chainName1[0];
    char chain2 = alignment->m_chainName2.empty() ? '\0' : alignment->m_chainName2[0];
    for (int j = 0; j < molecules.Size(); ++j) {
        auto* molecule = static_cast<CMolecule*>(molecules.Get(j));
        const char* id = molecule ? molecule->GetID() : nullptr;
        if (!id) continue;
        // Both identifiers are tested on every molecule, so when id1 equals id2 a single molecule
        // can supply both chains.
        if (id1 == id) alignment->m_pChain1 = molecule->GetChain(chain1, 0);
        if (id2 == id) alignment->m_pChain2 = molecule->GetChain(chain2, 0);
        // The test after each molecule ends the search as soon as both chains are set, and only
        // then does alignments take ownership through release.
        if (alignment->m_pChain1 && alignment->m_pChain2) {
            alignment->Init();
            alignments.Add(alignment.release());
            return true;
        }
    }
    // A chain pointer set on the way stays in the alignment.
    return false;
}
