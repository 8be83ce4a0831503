// Walks a molecule chain by chain: each residue, or each atom residue by residue. Gaps in the tree
// (a chain or residue slot left empty) are passed over.
#pragma once

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"

// Calls visit for every residue of the molecule (none for a null molecule).
template <class Visit>
void ForEachResidue(const CMolecule* molecule, Visit visit) {
    if (!molecule)
        return;
    for (int c = 0; c < molecule->CountChains(); ++c) {
        CChain* chain = molecule->GetChain(c);
        if (!chain)
            continue;
        for (int r = 0; r < chain->CountResidues(); ++r)
            if (CResidue* residue = chain->GetResidue(r))
                visit(residue);
    }
}

// Calls visit for every atom of the molecule.
template <class Visit>
void ForEachAtom(const CMolecule* molecule, Visit visit) {
    ForEachResidue(molecule, [&visit](CResidue* residue) {
        for (int a = 0; a < residue->CountAtoms(); ++a)
            if (CAtom* atom = residue->GetAtom(a))
                visit(atom);
    });
}
