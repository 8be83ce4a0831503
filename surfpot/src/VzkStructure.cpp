// Structure step: first reading, names to library names, topology, second reading, completion with
// heavy atoms and hydrogens, and the transfer of coordinates onto the topology atoms.
#include "VzkStructure.h"

#include "VzkNameMap.h"
#include "VzkPdbReader.h"
#include "VzkStop.h"
#include "VzkText.h"
#include "VzkTopology.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The lines of the completed molecule, made once: the log lists them twice.
std::vector<std::string> ResultLines(const CVzkState& state)
{
    const CVzkMolecule& m = state.mol;
    std::vector<std::string> lines;
    lines.reserve(m.natom);
    for (int i = 1; i <= m.natom; ++i) {
        // Each atom gives one line: serial, names, chain and residue number, then coordinates at
        // 8.3, realAtFlag, force-field type and charge at 8.5.
        std::string s = "ATOM  " + FormatInt(m.serial[i], 5) + "  " + m.atomName[i] + m.resName[i] + m.chain[i] +
                        FormatInt(m.resIndex[i], 4) + "    ";
        for (int k = 0; k < 3; ++k)
            s += FormatFixed(m.xyz[i][k], 8, 3);
        s += FormatInt(m.realAtFlag[i], 2) + " " + m.ffType[i] + " " + FormatFixed(m.charge[i], 8, 5);
        lines.push_back(std::move(s));
    }
    return lines;
}

}  // namespace

void initmolectopseq01_vzk(CVzkState& state)
{
    CVzkLog& log = state.log;
    log.Line("vZK: initMolecTopSeq01: START: **************** ");
    log.Line();
    readpdb05(state, state.pdbFile);
    const std::string stars = "* * * * * * * * * * * * * * * * * * * * * * * ";
    log.Line(stars);
    log.Line("WARNING!: resListSeq : are taken from INpdbFile:", state.pdbFile);
    log.Line("It is assumed that INpdbFile is COMPLETE(NO LOOPS withoutXYZ)");
    log.Line(stars);
    log.Line("initMolecTopSeq01: start: getAmbZmAtomName01:");
    // The names of the first reading are mapped before resName6 is built, so resName6 holds the
    // mapped residue names padded to six characters.
    getambzmatomname01(state, state.nameMapFile, 0, state.mol);
    log.Line("initMolecTopSeq01_vZK: end of getAmbZmAtomNamef:");
    state.mol.resName6.assign(state.mol.nres + 1, "      ");
    for (int r = 1; r <= state.mol.nres; ++r)
        state.mol.resName6[r] = state.mol.resNameOfRes[r] + "  ";
    // The second reading must come after this step, because its transfer loop writes coordinates
    // onto the atoms of state.mol.
    getzmatrixreseq(state);
    readmolpdb_vzk(state);
    log.Line("vZK: initMolecTopSeq01: FINISH: successfully !!! ");
    log.Line();
}

void readmolpdb_vzk(CVzkState& state)
{
    CVzkLog& log = state.log;
    log.Line("readMolPDB: PDBfile: ", state.pdbFile);
    log.Line("in readMolPDB:OPT_Hread:", state.option_par);
    readpdb06(state, state.pdbFile);
    log.Line("readMolPDB: end of readPDB06: ");
    log.Line("readMolPDB: start  getAmbZmAtomNamef:");
    getambzmatomname01(state, state.nameMapFile, 0, state.work);
    log.Line("readMolPDB: end of getAmbZmAtomNamef:");
    addheavyatom(state);
    log.Line("readMolPDB: start of assign_htg:");
    for (int i = 1; i <= state.work.natom; ++i)
        state.work.recName[i] = "ATOM  ";
    CVzkHydrogenTable htab;
    std::vector<int> htgLink;
    assign_htg(state, htab, htgLink);
    log.Line("readMolPDB: start  add_hatom:");
    CVzkAtoms completed;
    // completed is the working molecule with added atoms. Only its residue ranges, atom names and
    // coordinates are used below.
    add_hatom(state, htab, htgLink, completed);

    // transfer: each topology atom takes the coordinates of the atom of the same name in its residue
    CVzkMolecule& m = state.mol;
    int missing = 0;
    for (int i = 1; i <= m.natom; ++i) {
        // Serial, chain, flag and residue name are rewritten for every topology atom, whatever the
        // input held: serial i, chain A, flag 0 until matched.
        m.serial[i] = i;
        m.chain[i] = 'A';
        m.realAtFlag[i] = 0;
        const int r = m.resIndex[i];
        m.resName[i] = m.resNameOfRes[r];
        int a0 = 0, a1 = -1;
        // Residues are matched by number, so topology residue r is looked up as residue r of
        // completed. A residue that is absent or has no start keeps the range 0 to -1, and the
        // search loop does not run.
        if (r >= 1 && r <= completed.nres && completed.startAtInRes[r] > 0) {
            a0 = completed.startAtInRes[r];
            a1 = completed.stopAtInRes[r];
        }
        bool found = false;
        for (int a = a0; a <= a1; ++a) {
            // The first atom of that name in the residue wins. Its coordinates pass through float,
            // so only float precision survives.
            if (completed.atomName[a] == m.atomName[i]) {
                for (int k = 0; k < 3; ++k)
                    m.xyz[i][k] = static_cast<float>(completed.xyz[a][k]);
                m.realAtFlag[i] = 1;
                found = true;
                break;
            }
        }
        if (!found) {
            ++missing;
            // a lone missing atom sits on the first atom of its residue rather than at stale coordinates
            if (a0 >= 1 && a0 <= a1)
                for (int k = 0; k < 3; ++k)
                    m.xyz[i][k] = static_cast<float>(completed.xyz[a0][k]);
            // When the residue itself is absent, the coordinates stay as they were. A negative a1
            // prints as 0 in the warning.
            log.Fixed(FormatText("WARNING! atom:", 14) + FormatInt(missing, 3) + " :" + FormatInt(i, 4) + " " +
                      m.atomName[i] + m.resName[i] + FormatInt(r, 4) + " " + FormatInt(a0, 4) + " " +
                      FormatInt(a1 < 0 ? 0 : a1, 4) + " " + FormatText(" is MISSING in the PDB !!", 26));
        }
    }
    // A single missing atom gives only its warning. Two or more stop the run with status 2.
    if (missing > 1) {
        log.Line("ERROR!: initialPDB has MISSING atom ", " (relative to the molTOPO)");
        throw CVzkStop::Condition({" (-c file) has ATOMs missing in the molTopLIB:bs*.dat files",
                                   " see (-o file runOut) for details "});
    }
    log.Fixed(FormatText("readMolPDB: reOrdered TOPO: xyzPDBinfo.h", 40));
    log.Line("      Nat  aNam rNam ch resN   X  Y  Z   realAtFlag ff  Qat");
    // The lines are built once and written twice, first as the reordered topology and then as the
    // restored molecule, followed by ENDMOL.
    const std::vector<std::string> result = ResultLines(state);
    for (const std::string& line : result)
        log.Fixed(line);
    log.Fixed(FormatText("REMARK: molec.pdb+restoredHvy+Hydr atoms", 40));
    for (const std::string& line : result)
        log.Fixed(line);
    log.Fixed("ENDMOL");
}
