// Test support for the backbone models: protein chains built atom by atom on chosen CA and O
// places (ideal helices, strands, degenerate cases), with their residues' secondary structure.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "model/Atom.h"
#include "model/CAAtom.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Feature.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "vectrix/Tuple3f.h"

namespace viewtest {

// One residue of a hand-made chain: CA and O places and its feature word.
struct SBackboneResidue {
    CPoint3f m_CA, m_O;
    int m_nFeature = 0;
};

// An ideal alpha helix along +z: 100 degrees and 1.5 A per residue, CA at radius 2.3 A, the
// carbonyl pointing along the axis. mirror: its left-handed mirror image (x negated).
inline std::vector<SBackboneResidue> IdealHelix(int n, bool mirror = false) {
    std::vector<SBackboneResidue> r(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 100.0f * i * 3.14159265f / 180.0f;
        float s = mirror ? -1.0f : 1.0f;
        r[i].m_CA.Set(s * 2.3f * std::cos(a), 2.3f * std::sin(a), 1.5f * i);
        r[i].m_O.Set(s * 2.0f * std::cos(a + 0.7f), 2.0f * std::sin(a + 0.7f), 1.5f * i + 1.3f);
        r[i].m_nFeature = CFeature::HELIX_FEATURE;
    }
    return r;
}

// A straight zig-zag strand along +x (3.3 A per residue, CA 1 A up and down in z), carbonyls
// alternating along +-y.
inline std::vector<SBackboneResidue> Strand(int n, float y = 0.0f) {
    std::vector<SBackboneResidue> r(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float side = i % 2 == 0 ? 1.0f : -1.0f;
        r[i].m_CA.Set(3.3f * i, y, 0.5f * side);
        r[i].m_O.Set(3.3f * i + 0.6f, y + 1.2f * side, 0.5f * side);
        r[i].m_nFeature = CFeature::SHEET_FEATURE;
    }
    return r;
}

// Molecules made of such chains; the scene owns them.
class CBackboneScene {
public:
    ~CBackboneScene() { m_List.RemoveAllElements(); }

    CMolecule* NewMolecule() {
        m_Molecules.push_back(std::make_unique<CMolecule>());
        m_List.Add(m_Molecules.back().get());
        return m_Molecules.back().get();
    }
    // Appends a chain of ALA residues with N, CA, C and O atoms at the given places.
    CChain* AddChain(CMolecule* m, char id, const std::vector<SBackboneResidue>& residues) {
        auto* chain = new CChain(id, 0);
        m->AddChain(chain);
        chain->SetMolecule(m);
        for (size_t i = 0; i < residues.size(); ++i) {
            auto* residue = new CResidue(static_cast<int>(i) + 1, m->AddResidueName("ALA"));
            chain->AddResidue(residue);
            residue->SetChain(chain);
            const CPoint3f& ca = residues[i].m_CA;
            Atom(m, residue, "N", "N", ca + CTuple3f(-0.5f, 0.8f, -0.6f));
            Atom(m, residue, "CA", "C", ca);
            Atom(m, residue, "C", "C", ca + CTuple3f(0.5f, -0.7f, 0.6f));
            Atom(m, residue, "O", "O", residues[i].m_O);
        }
        return chain;
    }
    // Boxes, lists, features and axes of every molecule; then each residue takes its feature.
    void Finish(const std::vector<std::vector<SBackboneResidue>>& features = {}) {
        for (auto& m : m_Molecules)
            m->init();
        size_t k = 0;
        for (auto& m : m_Molecules)
            for (int c = 0; c < m->CountChains() && k < features.size(); ++c, ++k)
                for (int i = 0; i < m->GetChain(c)->CountAminos() && i < static_cast<int>(features[k].size()); ++i)
                    m->GetChain(c)->GetAmino(i)->m_feature = features[k][static_cast<size_t>(i)].m_nFeature;
    }
    // Every chain gets the backbone style and colour scheme, shown.
    void SetChainStyle(int style, int scheme = 0) {
        for (auto& m : m_Molecules)
            for (int c = 0; c < m->CountChains(); ++c) {
                m->GetChain(c)->m_property->m_style = style;
                m->GetChain(c)->m_property->m_scheme = scheme;
            }
    }
    CVector_CNode* List() { return &m_List; }

private:
    void Atom(CMolecule* m, CResidue* residue, const char* name, const char* symbol, const CTuple3f& p) {
        auto* atom = new CAtom(++m_nSerial, m->AddAtomName(name), CElementsManager::GetElementNo(symbol), p.x, p.y, p.z,
                               0.0f, 0);
        atom->SetResidue(residue);
        residue->AddAtomA(atom);
    }

    std::vector<std::unique_ptr<CMolecule>> m_Molecules;
    CVector_CNode m_List;
    int m_nSerial = 0;
};

} // namespace viewtest
