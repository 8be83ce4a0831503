// Reads an atom, a bond or a kept line of a molecule after the molecule was deleted (argument:
// atom, bond or text). Built in the sanitizer build alone, where the read must be reported: the
// molecule's blocks are poisoned once given back, as its objects were freed heap memory when each
// was allocated on its own.
#include <cstdio>
#include <cstring>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/pdb/MemoryDataSource.h"
#include "model/pdb/PDBParser.h"

int main(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "";
    CMemoryDataSource source(
        "ATOM      1  N   ALA A   1      11.104   6.134  -6.504  1.00  0.00           N\n"
        "ATOM      2  CA  ALA A   1      11.639   6.071  -5.147  1.00  0.00           C\n"
        "ATOM      3  C   ALA A   1      13.149   5.936  -5.185  1.00  0.00           C\n");
    CPDBParser parser;
    parser.SetSource(&source);
    parser.Parse();
    if (parser.GetMolecules()->Size() != 1) return std::fprintf(stderr, "no molecule read\n"), 2;
    auto* molecule = static_cast<CMolecule*>(parser.GetMolecules()->Get(0));
    CAtom* atom = molecule->GetChain(0)->GetResidue(0)->GetAtom(1);
    CBond* bond = atom->GetBond(0);
    const char* text = molecule->GetData()->Get(0);
    if (!bond || !text) return std::fprintf(stderr, "no bond or no kept text\n"), 2;
    delete molecule;

    int value = -1;
    if (!std::strcmp(what, "atom"))
        value = atom->m_serial;
    else if (!std::strcmp(what, "bond"))
        value = bond->m_type;
    else if (!std::strcmp(what, "text"))
        value = text[0];
    else
        return std::fprintf(stderr, "usage: read_after_delete atom|bond|text\n"), 2;
    std::printf("%s of the deleted molecule read back unreported: %d\n", what, value);
    return 0;
}
