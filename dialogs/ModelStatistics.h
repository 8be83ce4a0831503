// The statistics text of the model options dialog: chains, residues, atoms and shown atoms of the
// whole scene (molecules not hidden) and of the molecule chosen in the dialog.
#pragma once

#include <string>

#include "model/Vector.h"

class CMolecule;

class CModelStatistics {
public:
    // The four counts of a set of molecules.
    struct CCounts {
        int chains = 0;
        int residues = 0;
        int atoms = 0;
        int visibleAtoms = 0;
    };

    static CCounts Count(const CMolecule* molecule);
    // The molecules of the list that will be shown once pending hides and shows settle, so that a
    // model ticked off or on counts at once.
    static CCounts CountShown(const CVector_CNode* molecules);
    // "Total: ..." with the scene's counts, then "Model total: ..." with the chosen molecule's
    // (hidden or not); the text ends with a line break and a tab.
    static std::string Text(const CVector_CNode* molecules, const CMolecule* chosen);
};
