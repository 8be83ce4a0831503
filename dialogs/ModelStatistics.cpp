// Counting the scene and the chosen molecule for the statistics text.
#include "dialogs/ModelStatistics.h"

#include <cstdio>

#include "model/Molecule.h"

// A null molecule leaves all four counts at zero, so the model line of Text reads zeros when no
// molecule is chosen.
CModelStatistics::CCounts CModelStatistics::Count(const CMolecule* molecule) {
    CCounts counts;
    if (!molecule)
        return counts;
    counts.chains = molecule->CountChains();
    counts.residues = molecule->CountResidues();
    counts.atoms = molecule->CountAtoms();
    counts.visibleAtoms = molecule->GetVisibleAtomsCount();
    return counts;
}

CModelStatistics::CCounts CModelStatistics::CountShown(const CVector_CNode* molecules) {
    CCounts total;
    // Testing the list inside the loop condition makes a null list count as empty. Nodes that are
    // not molecules, and molecules hidden once pending changes settle, add nothing; each other
    // molecule adds its four counts.
    for (int i = 0; molecules && i < molecules->Size(); ++i) {
        auto* molecule = dynamic_cast<const CMolecule*>(molecules->Get(i));
        if (!molecule || molecule->IsHiddenAfterApply())
            continue;
        CCounts one = Count(molecule);
        total.chains += one.chains;
        total.residues += one.residues;
        total.atoms += one.atoms;
        total.visibleAtoms += one.visibleAtoms;
    }
    return total;
}

std::string CModelStatistics::Text(const CVector_CNode* molecules, const CMolecule* chosen) {
    CCounts total = CountShown(molecules);
    CCounts model = Count(chosen);
    char text[512];
    // snprintf cuts at 511 characters, but the fixed text plus eight int values stays far below
    // that.
    std::snprintf(text, sizeof text,
                  "Total: %d chains, %d residues, %d atoms\nTotal selected atoms: %d\n"
                  "Model total: %d chains, %d residues, %d atoms\nModel selected atoms: %d\n\t",
                  total.chains, total.residues, total.atoms, total.visibleAtoms, model.chains, model.residues,
                  model.atoms, model.visibleAtoms);
    return text;
}
