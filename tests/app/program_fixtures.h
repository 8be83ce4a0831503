// What the program tests share: real PDB entries read straight into molecules, owned by the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/io/FileDataReader.h"
#include "model/Molecule.h"
#include "model/Vector.h"
#include "model/pdb/PDBParser.h"
#include "tests/TestData.h"

// Molecules of one real file (first model), deleted with the holder. A missing file ends the test.
struct CLoadedMolecules {
    std::vector<std::unique_ptr<CMolecule>> owned;
    CVector_CNode vector;

    explicit CLoadedMolecules(const std::string& file) { Add(file); }
    // A file of testdata/pdb by name.
    void Add(const std::string& file) { AddPath(testdata::Pdb(file)); }
    // A file anywhere (a variant of an entry that a test wrote).
    void AddPath(const std::string& path) {
        CFileDataReader reader;
        if (!reader.Open(path.c_str()))
            return;
        CPDBParser parser;
        parser.SetSource(&reader);
        parser.SetAllNMRMode(false);
        parser.SetNMRModel(1);
        parser.Parse();
        CVector_CNode* got = parser.GetMolecules();
        for (int i = 0; i < got->Size(); ++i) {
            auto* m = static_cast<CMolecule*>(got->Get(i));
            owned.emplace_back(m);
            vector.Add(m);
        }
        got->SetSize(0);
    }
    CMolecule* At(int i) const { return static_cast<CMolecule*>(vector.Get(i)); }
};
