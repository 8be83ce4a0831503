// The whole-process figure of the load benchmark: a program that reads one PDB file the way the
// application does (every model with "all", else the first), builds the trees with bonds,
// secondary structure, hydrogen bonds and axes, prints the atom count, frees them and exits.
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/FileLineSource.h"
#include "model/Molecule.h"
#include "model/pdb/PDBParser.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: load_entry FILE [all]\n");
        return 2;
    }
    CFileLineSource source;
    std::string error;
    if (!source.Open(argv[1], &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    CPDBParser parser;
    parser.SetSource(&source);
    parser.SetSize(static_cast<int>(source.GetFileSize()));
    parser.SetAllNMRMode(argc > 2 && std::strcmp(argv[2], "all") == 0);
    parser.SetNMRModel(1);
    parser.Parse();
    int atoms = 0;
    for (int i = 0; i < parser.GetMolecules()->Size(); ++i) {
        std::unique_ptr<CMolecule> molecule(static_cast<CMolecule*>(parser.GetMolecules()->Get(i)));
        atoms += molecule->CountAtoms();
    }
    std::fprintf(stderr, "%d atoms\n", atoms);
    return atoms > 0 ? 0 : 1;
}
