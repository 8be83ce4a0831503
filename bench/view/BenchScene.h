// The scenes of the view benchmarks: 4JSV (22,194 atoms) and copies of it side by side along x
// (five copies: 110,970 atoms), with chain styles and atom display set for each run.
#pragma once

#include <memory>

#include "model/colour/ColorManager.h"
#include "tests/view/ViewTestScene.h"

struct CBenchScene {
    viewtest::CTestScene scene;
    int atoms = 0, residues = 0;

    explicit CBenchScene(int copies) {
        for (int c = 0; c < copies; ++c)
            scene.Load("4JSV.pdb.gz");
        // Copies side by side along x, each shifted by its box width.
        for (int c = 1; c < copies; ++c) {
            auto* m = static_cast<CMolecule*>(scene.List()->Get(c));
            float shift = c * (m->m_maxX - m->m_minX + 5.0f);
            for (int i = 0; i < m->CountChains(); ++i)
                for (int r = 0; r < m->GetChain(i)->CountResidues(); ++r)
                    for (int a = 0; a < m->GetChain(i)->GetResidue(r)->CountAtoms(); ++a)
                        m->GetChain(i)->GetResidue(r)->GetAtom(a)->m_x += shift;
            m->CalculateBounds();
        }
        for (int c = 0; c < scene.List()->Size(); ++c) {
            auto* m = static_cast<CMolecule*>(scene.List()->Get(c));
            atoms += m->CountAtoms();
            residues += m->CountResidues();
        }
    }
    // Every chain in the backbone style (coloured by secondary structure), shown or off.
    void SetChainStyle(int style, bool shown) {
        for (int c = 0; c < scene.List()->Size(); ++c) {
            auto* m = static_cast<CMolecule*>(scene.List()->Get(c));
            for (int i = 0; i < m->CountChains(); ++i) {
                CNodeProperty* p = m->GetChain(i)->m_property;
                p->m_style = style;
                p->m_scheme = CColorManager::SCHEME_SECONDARY_TYPE;
                p->m_flags = shown ? (p->m_flags & ~CPropertyManager::OFF) : (p->m_flags | CPropertyManager::OFF);
            }
        }
    }
    // Every atom in the style (coloured by element), shown or off.
    void SetAtoms(int style, bool shown) {
        scene.ForEachAtom([style, shown](CAtom* a) {
            a->m_property->m_style = style;
            a->m_property->m_scheme = CColorManager::SCHEME_ELEMENT;
            a->m_property->m_flags =
                shown ? (a->m_property->m_flags & ~CPropertyManager::OFF) : (a->m_property->m_flags | CPropertyManager::OFF);
        });
    }
};

// One scene per number of copies, loaded once for all the runs of a program.
inline CBenchScene& BenchScene(int copies) {
    static std::unique_ptr<CBenchScene> scenes[6];
    if (!scenes[copies])
        scenes[copies] = std::make_unique<CBenchScene>(copies);
    return *scenes[copies];
}
