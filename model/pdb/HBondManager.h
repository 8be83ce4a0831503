// Backbone hydrogen bonds of every protein chain, found by their electrostatic energy: each
// amino-acid residue's N-H donates to at most the two strongest C=O acceptors of its chain.
#pragma once

class CAtom;
class CMolecule;
class CResidue;

class CHBondManager {
public:
    // Appends the molecule's backbone hydrogen bonds, each registered with its N and O atom and
    // typed CBond::HYDROGEN, to the molecule's hydrogen-bond list (which must exist).
    static void CreateHBonds(CMolecule* molecule);

    // Energy, in cal/mol, of a bond from the donor held in the scratch values below to the
    // acceptor residue's O; 0 for no bond or a residue without C or O.
    static float CalculateBondEnergy(CResidue* acceptor);

    // The last donor's N and H positions and the last acceptor O, in 1/250 Angstrom. Each thread
    // has its own, so two loading threads never share them.
    static thread_local float nx, ny, nz;
    static thread_local float hx, hy, hz;
    static thread_local CAtom* optr;
};
