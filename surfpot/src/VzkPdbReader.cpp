// The two readings of the structure file. Only ATOM records up to the first END... record count;
// hydrogens are dropped (they are rebuilt), so are alternate locations other than the first.
#include "VzkPdbReader.h"

#include "VzkDisulphides.h"
#include "VzkInputFile.h"
#include "VzkStop.h"
#include "VzkText.h"

#include <cctype>

bool IsHydrogenRecord(const std::string& record)
{
    std::string element = Field(record, 77, 78);
    size_t a = element.find_first_not_of(' ');
    if (a != std::string::npos) {
        std::string e = TrimRight(element.substr(a));
        return e == "H" || e == "D";
    }
    std::string name = Field(record, 13, 16);
    size_t i = 0;
    while (i < name.size() && (name[i] == ' ' || std::isdigit(static_cast<unsigned char>(name[i]))))
        ++i;
    return i < name.size() && name[i] == 'H';
}

namespace {

// Closes chain or molecule entry count + 1 at the last atom and residue read; the next one starts after them.
void CloseRange(int& count, std::vector<int>& startAt, std::vector<int>& stopAt, std::vector<int>& startRes,
                std::vector<int>& stopRes, int natom, int nres)
{
    ++count;
    stopAt[count] = natom;
    stopRes[count] = nres;
    startAt.push_back(natom + 1);
    stopAt.push_back(0);
    startRes.push_back(nres + 1);
    stopRes.push_back(0);
}

// Reads one pass into `atoms`; the first pass also sets variants, chains and molecules in `mol`.
void ReadPass(CVzkState& state, const std::string& file, CVzkAtoms& atoms, CVzkMolecule* mol)
{
    const bool first = mol != nullptr;
    CVzkInputFile in(file);
    if (!in.IsOpen())
        throw CVzkStop::Failure("cannot open the structure file " + file + ": " + in.Error());
    std::vector<std::string> savedTypes;
    if (!first)
        savedTypes = atoms.resTypeREseq;
    atoms.Clear();
    if (first) {
        mol->nchain = mol->nmol = 0;
        mol->startAtInCha.assign(2, 0);
        mol->stopAtInCha.assign(2, 0);
        mol->startResInCha.assign(2, 0);
        mol->stopResInCha.assign(2, 0);
        mol->startAtInMol.assign(2, 0);
        mol->stopAtInMol.assign(2, 0);
        mol->startResInMol.assign(2, 0);
        mol->stopResInMol.assign(2, 0);
        mol->startAtInCha[1] = mol->startResInCha[1] = mol->startAtInMol[1] = mol->startResInMol[1] = 1;
    }
    const std::string where = "the structure file " + file;
    std::string rec, lastKey, remembered;
    bool acceptedA = false, acceptedBlank = false;
    int chainResidues = 0;  // residues read since the last chain end
    int atomsInChain = 0;   // atoms read since the last chain end
    int atomsInMol = 0;
    char lastChainId = ' ';  // column 22 of the last atom read
    auto closeChain = [&]() {
        atoms.resTypeREseq[atoms.nres] = chainResidues == 1 ? "BEG" : "FIN";
        CloseRange(mol->nchain, mol->startAtInCha, mol->stopAtInCha, mol->startResInCha, mol->stopResInCha,
                   atoms.natom, atoms.nres);
        chainResidues = 0;
        atomsInChain = 0;
    };
    while (ReadRecord(in, rec)) {
        if (rec.compare(0, 3, "END") == 0) {
            if (first && atomsInMol > 0)
                CloseRange(mol->nmol, mol->startAtInMol, mol->stopAtInMol, mol->startResInMol, mol->stopResInMol,
                           atoms.natom, atoms.nres);
            break;
        }
        if (first && rec.compare(0, 3, "TER") == 0) {
            // a TER that closes no atom (after HETATM-only chains, or a second TER) is no chain
            if (atomsInChain > 0)
                closeChain();
            continue;
        }
        if (rec.compare(0, 4, "ATOM") != 0)
            continue;
        if (IsHydrogenRecord(rec) && state.option_par == 0)
            continue;
        const char altLoc = rec[16];
        if (altLoc == 'B')
            continue;
        const std::string key = Field(rec, 22, 27);
        const std::string name1316 = Field(rec, 13, 16);
        // duplicates of one atom name only count within one residue (one-atom residues of a CA-only
        // model all carry the same name)
        if (atoms.natom > 0 && key != lastKey) {
            remembered.clear();
            acceptedA = acceptedBlank = false;
        }
        if (name1316 != remembered) {
            acceptedA = acceptedBlank = false;
            remembered = name1316;
        } else if (acceptedA || acceptedBlank) {
            continue;
        }
        if (atoms.natom >= state.limits.natomMAX) {
            state.log.Line("ERROR!: Too much atoms in PDB file");
            state.log.Line("       Allowed atomMAX = ", state.limits.natomMAX);
            state.log.Line(first ? "       increase parameter (natomMAX)..." : "       increase parameter (atomMAX)...");
            throw CVzkStop::Condition({" Natoms is large in (-c file), increase param natomMAX"});
        }
        const bool newResidue = atoms.natom == 0 || key != lastKey;
        // a new chain identifier ends the chain before it as a TER would: files cut out of entries
        // often have no TER between their chains, and each chain needs its own termini
        if (first && newResidue && atomsInChain > 0 && rec[21] != lastChainId)
            closeChain();
        if (newResidue && atoms.nres >= state.limits.nresMAX) {
            state.log.Line("ERROR!:pdbRead: nresMAX is low !");
            throw CVzkStop::Condition({" Numb of RES in (-c file) is large, increase param nresMAX"});
        }
        const int i = atoms.AddAtom();
        atoms.recName[i] = Field(rec, 1, 6);
        atoms.serial[i] = ReadFixedInt(rec, 7, 11, where);
        atoms.atomName[i] = Field(rec, 14, 17);
        atoms.resName[i] = Field(rec, 18, 21);
        atoms.chain[i] = rec[21] == ' ' ? 'A' : rec[21];
        for (int k = 0; k < 3; ++k)
            atoms.xyz[i][k] = ReadFixedReal(rec, 31 + 8 * k, 38 + 8 * k, 3, where);
        if (altLoc == 'A')
            acceptedA = true;
        else if (altLoc == ' ')
            acceptedBlank = true;
        if (newResidue) {
            const int r = atoms.AddResidue();
            if (r > 1)
                atoms.stopAtInRes[r - 1] = i - 1;
            atoms.startAtInRes[r] = i;
            atoms.resNameOfRes[r] = atoms.resName[i];
            atoms.chainOfRes[r] = atoms.chain[i];
            if (first)
                atoms.resTypeREseq[r] = (r == 1 || chainResidues == 0) ? "BEG" : "INT";
            ++chainResidues;
        }
        atoms.resIndex[i] = atoms.nres;
        if (atoms.atomName[i][0] != 'H')
            ++atoms.atHvyNbInRes[atoms.nres];
        lastKey = key;
        lastChainId = rec[21];
        ++atomsInChain;
        ++atomsInMol;
    }
    if (atoms.nres >= 1)
        atoms.stopAtInRes[atoms.nres] = atoms.natom;
    for (int i = 1; i <= atoms.natom; ++i) {
        if (atoms.atomName[i][0] != 'H')
            atoms.atomName[i][3] = ' ';
    }
    // both passes rename the same cysteines; the first one logs the bridges
    for (const auto& pair : MarkDisulphideCysteines(atoms))
        if (first)
            state.log.Line("pdbRead05: disulphide bridge: residues", pair[0], pair[1], " are CYX");
    if (first) {
        // an open chain or molecule at the end of the file ends at the last atom read
        if (atomsInChain > 0 || mol->nchain == 0)
            CloseRange(mol->nchain, mol->startAtInCha, mol->stopAtInCha, mol->startResInCha, mol->stopResInCha,
                       atoms.natom, atoms.nres);
        mol->stopAtInCha[mol->nchain] = atoms.natom;
        if (mol->nmol == 0 || mol->stopAtInMol[mol->nmol] != atoms.natom)
            CloseRange(mol->nmol, mol->startAtInMol, mol->stopAtInMol, mol->startResInMol, mol->stopResInMol,
                       atoms.natom, atoms.nres);
        mol->stopAtInMol[mol->nmol] = atoms.natom;
    } else {
        for (int r = 1; r <= atoms.nres && r < static_cast<int>(savedTypes.size()); ++r)
            atoms.resTypeREseq[r] = savedTypes[r];
    }
    for (int i = 1; i <= atoms.natom; ++i) {
        int r = atoms.resIndex[i];
        const std::string& v = atoms.resTypeREseq[r];
        std::string tag = v == "BEG" ? "NT  " : v == "FIN" ? "CT  " : "    ";
        atoms.atmNameEx[i] = atoms.atomName[i] + tag;
        atoms.resNameEx[i] = atoms.resName[i] + tag;
    }
}

void DumpFirstPass(CVzkState& state)
{
    CVzkMolecule& m = state.mol;
    CVzkLog& log = state.log;
    log.Line("PDBread05:pdbXYZInPut: Natom:", m.natom);
    log.Line("pdbLine,atomNumb,atomName,resName,etc.");
    for (int i = 1; i <= m.natom; ++i) {
        std::string s = FormatInt(i, 5) + " ATOM   " + FormatInt(m.serial[i], 4) + "  " + m.atomName[i] +
                        m.resName[i] + m.chain[i] + FormatInt(m.resIndex[i], 4) + "    ";
        for (int k = 0; k < 3; ++k)
            s += FormatFixed(m.xyz[i][k], 8, 3);
        log.Fixed(s + "  " + m.atmNameEx[i]);
    }
    log.Line("pdbRead05:startAtInRes(k) stopAtInRes(k) resType atHvyNbInRes");
    for (int r = 1; r <= m.nres; ++r) {
        std::string s = FormatInt(r, 6);
        if (m.startAtInRes[r] > 0)
            s += FormatText(TrimRight(m.resNameOfRes[r]), 6) + FormatText(std::string(1, m.chainOfRes[r]), 4);
        else
            s += std::string(10, ' ');
        s += FormatInt(m.startAtInRes[r], 5) + " " + FormatInt(m.stopAtInRes[r], 5) + " " + m.resTypeREseq[r];
        if (m.startAtInRes[r] > 0)
            s += FormatInt(m.atHvyNbInRes[r], 5);
        log.Fixed(s);
    }
    log.Line("pdbRead05:  startAtInCha(i): ");
    for (int c = 1; c <= m.nchain; ++c)
        log.Line("nCha:", c, " startAtInCha(i):", m.startAtInCha[c], " stopAtInCha(i):", m.stopAtInCha[c],
                 " start/stopRes:", m.startResInCha[c], m.stopResInCha[c]);
    log.Line("pdbRead05: startAtInMol(i): ");
    for (int c = 1; c <= m.nmol; ++c)
        log.Line("nMol:", c, " startAtInMol(i):", m.startAtInMol[c], " stopAtInMol(i):", m.stopAtInMol[c],
                 " start/stopRes:", m.startResInMol[c], m.stopResInMol[c]);
    log.Line("END of pdbRead05");
}

}  // namespace

void readpdb05(CVzkState& state, const std::string& file)
{
    ReadPass(state, file, state.mol, &state.mol);
    state.mol.pdbFile = file;
    DumpFirstPass(state);
    if (state.mol.natom == 0) {
        state.log.Line("ERROR!! molec.pdb does not has ATOM records");
        throw CVzkStop::Condition({" NO ATOM records in the (-c file)"});
    }
}

void readpdb06(CVzkState& state, const std::string& file)
{
    state.work.resTypeREseq = state.mol.resTypeREseq;
    ReadPass(state, file, state.work, nullptr);
}
