// The atom-name map: RESI rows rename residues, ATOM rows rename atoms of one residue or of a chain end.
#include "VzkNameMap.h"

#include "VzkInputFile.h"
#include "VzkStop.h"
#include "VzkText.h"

namespace {

struct CResidueRow {
    std::string pdb, lib;
};
struct CAtomRow {
    std::string pdb, tag, res, lib;
};

// It logs and throws, so the push after it never runs once ntbmax rows are held.
void TooManyRows(CVzkState& state, const char* kind)
{
    state.log.Line(std::string("ERROR!in getAmbZmAtomName:(") + kind + "): ", " ntbmax (param) is SMALL ");
    throw CVzkStop::Plain(" Error: getAmbZmAtomName: ntbmax (param) is SMALL");
}

}  // namespace

// Records are read until a line starting with "end" or "END". Lines starting with '!' or '#' are
// skipped. Direction 0 maps pdb names to lib names, and direction 1 maps lib names back to pdb
// names. Atom renaming happens only in direction 0.
void getambzmatomname01(CVzkState& state, const std::string& mapFile, int direction, CVzkAtoms& atoms)
{
    CVzkInputFile in(mapFile);
    if (!in.IsOpen())
        throw CVzkStop::Failure("cannot open the atom-name map " + mapFile + ": " + in.Error());
    std::vector<CResidueRow> resRows;
    std::vector<CAtomRow> atomRows;
    std::string rec;
    while (ReadRecord(in, rec)) {
        if (rec.compare(0, 3, "end") == 0 || rec.compare(0, 3, "END") == 0)
            break;
        if (rec[0] == '!' || rec[0] == '#')
            continue;
        if (rec.compare(0, 4, "RESI") == 0) {
            if (static_cast<int>(resRows.size()) >= state.limits.ntbmax)
                TooManyRows(state, "RESI");
            resRows.push_back({Field(rec, 11, 14), Field(rec, 16, 19)});
        } else if (rec.compare(0, 4, "ATOM") == 0) {
            if (static_cast<int>(atomRows.size()) >= state.limits.ntbmax)
                TooManyRows(state, "ATOM");
            atomRows.push_back({Field(rec, 11, 14), Field(rec, 15, 18), Field(rec, 19, 22), Field(rec, 24, 27)});
        }
    }
    const std::string blank4 = "    ";
    for (int i = 1; i <= atoms.natom; ++i) {
        const std::string N = atoms.atomName[i];
        const std::string R = atoms.resName[i];
        // Characters 4 to 7 of the extended atom name hold the chain-end tag, which is four blanks
        // when there is none.
        const std::string E = atoms.atmNameEx[i].substr(4, 4);
        const std::string* newRes = nullptr;
        // The loop does not stop at a match, so the last matching row wins.
        for (const auto& row : resRows) {
            if (direction == 0 && row.pdb == R)
                newRes = &row.lib;
            else if (direction == 1 && row.lib == R)
                newRes = &row.pdb;
        }
        const std::string* newAtom = nullptr;
        // Atom rows are matched against the residue name as it was before this atom's residue
        // rename.
        if (direction == 0) {
            for (const auto& row : atomRows) {
                if (row.pdb != N)
                    continue;
                // A tagged atom matches only rows with its tag. Any other atom matches rows of its
                // residue.
                if (E != blank4 ? row.tag == E : row.res == R)
                    newAtom = &row.lib;
            }
        }
        if (newRes) {
            atoms.resName[i] = *newRes;
            atoms.resNameEx[i].replace(0, 4, *newRes);
            int r = atoms.resIndex[i];
            if (r >= 1 && r <= atoms.nres)
                atoms.resNameOfRes[r] = *newRes;
        }
        if (newAtom) {
            atoms.atomName[i] = *newAtom;
            atoms.atmNameEx[i].replace(0, 4, *newAtom);
        }
    }
}
