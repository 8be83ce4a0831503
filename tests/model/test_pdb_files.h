// Test support for the PDB reader's tests: the real entries of the test data (gzip-compressed ones
// unpacked by the gzip program) and a one-call load into owned molecules.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/Molecule.h"
#include "model/pdb/MemoryDataSource.h"
#include "model/pdb/PDBParser.h"
#include "tests/TestData.h"

namespace pdbtest {

// The text of a test-data entry, by file name (1ubq.pdb, 4JSV.pdb.gz, ...); a missing entry ends the test.
inline std::string ReadTestFile(const std::string& name) {
    std::string path = testdata::Pdb(name);
    bool gz = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
    // The path is a fixed test-data name, never outside input.
    FILE* f = gz ? popen(("gzip -dc '" + path + "'").c_str(), "r") : std::fopen(path.c_str(), "rb");
    std::string text;
    if (!f) return text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    if (gz)
        pclose(f);
    else
        std::fclose(f);
    return text;
}

using Molecules = std::vector<std::unique_ptr<CMolecule>>;

// Reads text with a fresh parser and takes its molecules over.
inline Molecules Load(const std::string& text, bool allModels = false, int model = 1) {
    CMemoryDataSource source(text);
    CPDBParser parser;
    parser.SetSource(&source);
    parser.SetSize(static_cast<int>(text.size()));
    parser.SetAllNMRMode(allModels);
    parser.SetNMRModel(model);
    parser.Parse();
    Molecules result;
    for (int i = 0; i < parser.GetMolecules()->Size(); ++i)
        result.emplace_back(static_cast<CMolecule*>(parser.GetMolecules()->Get(i)));
    return result;
}

// An ATOM or HETATM line in the standard columns.
inline std::string AtomLine(const char* record, int serial, const char* name, const char* resName, char chain,
                            int resNumber, float x, float y, float z, char altLoc = ' ', char insertion = ' ',
                            const char* element = "") {
    char line[128];
    std::snprintf(line, sizeof line, "%-6s%5d %-4s%c%-4s%c%4d%c   %8.3f%8.3f%8.3f  1.00 20.00          %2s",
                  record, serial, name, altLoc, resName, chain, resNumber, insertion, x, y, z, element);
    return line;
}

}  // namespace pdbtest
