// Test helper: builds a molecule tree by hand from the ATOM and HETATM records of a real PDB file
// (first model only), linking nodes the way the reader does. Not a PDB reader: fixed columns only.
#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "tests/TestData.h"

namespace testtree {

inline std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return "";
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

inline std::string Field(const std::string& line, std::size_t from, std::size_t length) {
    return from < line.size() ? line.substr(from, length) : std::string();
}

// A test-data entry by name; a missing one ends the test with a message.
inline std::string TestFile(const char* name) { return testdata::Pdb(name); }

// Reads at most maxAtoms atom records (all when 0). Returns null when the file cannot be read.
inline std::unique_ptr<CMolecule> Load(const std::string& path, int maxAtoms = 0) {
    std::ifstream in(path);
    if (!in)
        return nullptr;
    auto molecule = std::make_unique<CMolecule>();
    CChain* chain = nullptr;
    CResidue* residue = nullptr;
    std::string line;
    int atoms = 0;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "ENDMDL") == 0)
            break;
        bool hetero = line.compare(0, 6, "HETATM") == 0;
        if (!hetero && line.compare(0, 6, "ATOM  ") != 0)
            continue;
        if (maxAtoms > 0 && atoms >= maxAtoms)
            break;
        std::string name = Trim(Field(line, 12, 4));
        std::string resName = Trim(Field(line, 17, 3));
        char chainId = line.size() > 21 ? line[21] : ' ';
        int number = std::stoi(Field(line, 22, 4));
        int kind = hetero ? CNode::HETEROGEN_MASK : 0;
        if (!chain || chain->m_id != chainId || chain->m_hetero != kind) {
            chain = molecule->GetChain(chainId, kind);
            if (!chain) {
                chain = new CChain(chainId, kind);
                molecule->AddChain(chain);
                chain->SetMolecule(molecule.get());
            }
            residue = nullptr;
        }
        char* interned = molecule->AddResidueName(resName.c_str());
        if (!residue || residue->m_number != number || residue->m_name != interned) {
            residue = new CResidue(number, interned);
            residue->m_resNo = CElementsManager::GetResNo(interned);
            chain->AddResidue(residue);
            residue->SetChain(chain);
        }
        std::string symbol = Trim(Field(line, 76, 2));
        int element = CElementsManager::GetElementNo(symbol.c_str());
        if (element < 0)
            element = CElementsManager::GetAtomRefNo(name.c_str(), 1);
        molecule->AddElementName(CElementsManager::GetElement(element)->m_symbol);
        auto* atom = new CAtom(std::stoi(Field(line, 6, 5)), molecule->AddAtomName(name.c_str()), element,
                               std::stof(Field(line, 30, 8)), std::stof(Field(line, 38, 8)),
                               std::stof(Field(line, 46, 8)), 0.0f, kind);
        atom->SetResidue(residue);
        residue->AddAtomA(atom);
        ++atoms;
    }
    molecule->init();
    return molecule;
}

} // namespace testtree
