// The whole state of one calculator run: capacities, file names, the molecule record, the working
// molecule, the Z-matrix tables, the surface dots and the per-dot results. Arrays are 1-based
// (element 0 is unused), as every index of the run is.
#pragma once

#include "VzkDotLimit.h"
#include "VzkLog.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Capacities of the run. Each is checked where its table grows; a run that would pass one ends with
// the message that names it.
struct CVzkLimits {
    int natomMAX = 200000;           // atoms of the completed structure
    int nresMAX = 20000;             // residues
    int nSdotMAX = VZK_MAX_SURFACE_DOTS;  // surface dots
    long long nnbpLMX = 40000000;    // dot-atom pairs
    int nSdotPairL = 8192;           // dots whose pairs a run holds at once (about 18 MB of pairs)
    int nThreads = 0;                // threads sharing the dots; 0: the cores the process may use
    long long ncell3MAX = 1000000;   // cells of the neighbour grid
    int ntbmax = 2047;               // rows of the atom-name map and of the solvation type table
    int nsolvParMAX = 17;            // rows of the solvation parameter table
    int nhtmax = 1007;               // rows of the hydrogen table
    int nAtPairCycMX = 1500;         // ring-closure pairs
    int natresMXloc = 250;           // atom records of one library entry
    int natzmcMAX = 1000;            // rows of the Z-matrix converter (three of them the frame)
    int npair12MAX = 400000;         // bonded-neighbour list entries
};

using Vec3d = std::array<double, 3>;

// Atoms and residues of a molecule (the molecule record and the working copy share the layout).
struct CVzkAtoms {
    int natom = 0;
    std::vector<std::string> atomName;   // 4 characters
    std::vector<std::string> atmNameEx;  // 8: name and chain-end tag
    std::vector<std::string> resName;    // 4
    std::vector<std::string> resNameEx;  // 8: residue name and chain-end tag
    std::vector<char> chain;
    std::vector<int> resIndex;
    std::vector<int> serial;
    std::vector<int> realAtFlag;
    std::vector<Vec3d> xyz;
    std::vector<std::string> recName;    // record name ("ATOM  ")

    int nres = 0;
    std::vector<std::string> resNameOfRes;  // 4
    std::vector<char> chainOfRes;
    std::vector<int> startAtInRes, stopAtInRes;
    std::vector<std::string> resTypeREseq;  // "BEG", "INT", "FIN"
    std::vector<int> atHvyNbInRes;

    void Clear();
    // Appends one atom (all fields blank) and returns its index; the caller checks the capacity.
    int AddAtom();
    int AddResidue();
};

// The Z-matrix tables filled by the residue-library readers.
struct CVzkZMatrix {
    std::vector<std::array<std::string, 3>> names;  // atom name, atom type, tree tag (or residue name)
    std::vector<std::array<int, 4>> ints;           // own number, bond, angle and dihedral partner
    std::vector<std::array<float, 3>> reals;        // bond length, angle, dihedral
    std::vector<float> charge;
    std::vector<std::string> ffType;                // 2 characters
    std::vector<std::array<int, 2>> cycPairs;       // ring closures, 1-based (element 0 unused)

    void Clear();
    int Size() const { return static_cast<int>(names.size()) - 1; }
    void Resize(int n);
};

// The molecule record: the topology molecule with charges, types, coordinates and bonded neighbours.
struct CVzkMolecule : CVzkAtoms {
    std::string pdbFile;
    std::vector<float> charge;
    std::vector<std::string> ffType;     // 2 characters
    std::vector<std::string> blockName;  // tree tag
    std::vector<std::string> resName6;   // per residue, 6 characters
    std::vector<int> libHeavyInRes;      // heavy atoms of each residue's library entry

    int nchain = 0;
    std::vector<int> startAtInCha, stopAtInCha, startResInCha, stopResInCha;
    int nmol = 0;
    std::vector<int> startAtInMol, stopAtInMol, startResInMol, stopResInMol;

    std::vector<int> startPairL12, nPairL12, pair12List;
    CVzkZMatrix zm;
};

struct CVzkState {
    CVzkLimits limits;
    CVzkLog log;
    std::ostream* out = nullptr;  // status and error lines

    // status protocol
    int statusNumber = 1;
    int progressStep = 0;

    // file names
    std::string parFile = "./vZKPar.inp";
    std::string logFile = "./vZK.out";
    std::string pdbFile = "./molec.pdb";
    std::string atomFile = "./molec_aQH.pdb";
    std::string dotFile = "./sdotXYZ.pdb";
    std::string potFile = "./vZKpotRes.pdb";
    std::string dirHOME;
    int ndirlett = 0;
    std::string ffParFile, nameMapFile, hydrogenFile, solvTypeFile, solvParFile;
    int option_par = 0;  // keep hydrogens of the input: always 0

    CVzkMolecule mol;   // molecule record
    CVzkAtoms work;     // working molecule (second reading, completed with heavy atoms)

    // solvation record per atom: dV, dGref, lamb, alfa, Ra, qat
    std::vector<std::array<float, 6>> solv;
    std::vector<float> atomgsol;

    // surface dots and results
    int nSdot = 0;
    std::vector<std::array<float, 3>> sdot;
    std::vector<int> startnbPairL, nnbPairL;
    std::vector<int> nbpairList;
    std::vector<float> nbpairListD2;
    long long nnbPs = 0;
    int neighCalls = 0;
    std::vector<float> sDotQpotential, sDotHpotential;

    void WriteStatus();
    // Advances the progress of a phase after dot i (1-based).
    void Progress(int i);
    void BeginPhase(int divisor);
};
