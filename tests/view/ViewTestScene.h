// Test support: small molecule trees built by hand (atoms at chosen places, with chosen styles and
// bonds) and real entries read with the PDB reader, handed to the view as a molecule list.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/pdb/MemoryDataSource.h"
#include "model/pdb/PDBParser.h"
#include "tests/TestData.h"

namespace viewtest {

class CTestScene {
public:
    ~CTestScene() {
        m_List.RemoveAllElements();
    }
    // A new molecule with one chain and one residue; atoms go into its residue.
    CMolecule* AddMolecule() {
        m_Molecules.push_back(std::make_unique<CMolecule>());
        CMolecule* m = m_Molecules.back().get();
        auto* chain = new CChain('A', 0);
        m->AddChain(chain);
        chain->SetMolecule(m);
        auto* residue = new CResidue(1, m->AddResidueName("GLY"));
        chain->AddResidue(residue);
        residue->SetChain(chain);
        m_List.Add(m);
        return m;
    }
    CAtom* AddAtom(CMolecule* m, float x, float y, float z, int style, const char* symbol = "C") {
        CResidue* residue = m->GetChain(0)->GetResidue(0);
        int element = CElementsManager::GetElementNo(symbol);
        auto* atom = new CAtom(++m_nSerial, m->AddAtomName(symbol), element, x, y, z, 0.0f, 0);
        atom->SetResidue(residue);
        residue->AddAtomA(atom);
        atom->m_property->m_style = style;
        return atom;
    }
    static CBond* Bond(CAtom* a, CAtom* b, int type = 0) {
        auto* bond = new CBond(a, b);
        bond->m_type = type;
        return bond;
    }
    static void HBond(CMolecule* m, CAtom* a, CAtom* b) {
        if (!m->m_hBonds)
            m->m_hBonds = std::make_unique<CVector_CBond>();
        m->m_hBonds->Add(Bond(a, b, CBond::HYDROGEN));
    }
    // Boxes and centres, once all atoms are in.
    void Finish() {
        for (auto& m : m_Molecules)
            m->init();
    }
    CVector_CNode* List() { return &m_List; }
    // Deletes every molecule, as the document does: out of the list, then destroyed.
    void DeleteAll() {
        m_List.RemoveAllElements();
        m_Molecules.clear();
    }

    // Takes over the molecules of a real test-data entry (gzip ones unpacked by the gzip program).
    void Load(const std::string& name) {
        std::string path = testdata::Pdb(name);
        bool gz = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
        // A fixed test-data name, never outside input.
        FILE* f = gz ? popen(("gzip -dc '" + path + "'").c_str(), "r") : std::fopen(path.c_str(), "rb");
        std::string text;
        if (f) {
            char buffer[65536];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                text.append(buffer, n);
            gz ? pclose(f) : std::fclose(f);
        }
        CMemoryDataSource source(text);
        CPDBParser parser;
        parser.SetSource(&source);
        parser.SetSize(static_cast<int>(text.size()));
        parser.Parse();
        CVector_CNode* parsed = parser.GetMolecules();
        for (int i = 0; parsed && i < parsed->Size(); ++i) {
            m_Molecules.emplace_back(static_cast<CMolecule*>(parsed->Get(i)));
            m_List.Add(m_Molecules.back().get());
        }
        if (parsed)
            parsed->RemoveAllElements();
    }

    // Every atom of every molecule gets the style or the colour scheme.
    void SetStyle(int style) {
        ForEachAtom([style](CAtom* atom) { atom->m_property->m_style = style; });
    }
    void SetScheme(int scheme) {
        ForEachAtom([scheme](CAtom* atom) { atom->m_property->m_scheme = scheme; });
    }
    template <class F>
    void ForEachAtom(F f) {
        for (auto& m : m_Molecules)
            for (int c = 0; c < m->CountChains(); ++c)
                for (int r = 0; r < m->GetChain(c)->CountResidues(); ++r)
                    for (int a = 0; a < m->GetChain(c)->GetResidue(r)->CountAtoms(); ++a)
                        f(m->GetChain(c)->GetResidue(r)->GetAtom(a));
    }

private:
    std::vector<std::unique_ptr<CMolecule>> m_Molecules;
    CVector_CNode m_List;
    int m_nSerial = 0;
};

} // namespace viewtest
