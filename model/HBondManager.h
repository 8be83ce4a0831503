// Backbone hydrogen bonds of the protein chains, by the electrostatic energy of their N-H and
// C=O groups.
#pragma once

class CMolecule;
class CResidue;

class CHBondManager {
public:
    CHBondManager() = delete;
    // Appends the molecule's backbone hydrogen bonds to its hydrogen-bond list.
    static void CreateHBonds(CMolecule* molecule);
    // Energy in cal/mol of a bond from the current donor to the acceptor residue's O.
    static float CalculateBondEnergy(CResidue* acceptor);
};
