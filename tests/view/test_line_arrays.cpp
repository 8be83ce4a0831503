// Half-bond, star and hydrogen-bond line arrays: who gets lines, in which array and colour.
#include <gtest/gtest.h>

#include "view/BondLineArrays.h"
#include "view/SceneRenderer.h"
#include "ViewTestScene.h"

using viewtest::CTestScene;

namespace {

constexpr int WIRE = CPropertyManager::ATOM_MODEL_WIRE;

// Only carbon gets a colour. Non-atom nodes and every other element return 0, so a carbon half
// reads back as 0,1,0 in the colour array.
CViewSettings Colours() {
    CViewSettings s;
    // Carbon green, everything else without a colour (white in lines).
    s.m_ColorSource = [](int, int, CNode* node, float* rgb) {
        auto* atom = dynamic_cast<CAtom*>(node);
        if (!atom || atom->m_element != CElementsManager::GetElementNo("C"))
            return 0;
        rgb[0] = 0, rgb[1] = 1, rgb[2] = 0;
        return 1;
    };
    return s;
}

// A line is two vertices of three floats each, so six floats make one line. For example, the 18
// floats of one star count as 3 lines.
int Lines(const std::vector<float>& v) { return static_cast<int>(v.size() / 6); }

} // namespace

TEST(LineArrays, HalvesSplitAtTheMidpointEachInItsOwnAtomsArrayAndColour) {
    CTestScene scene;
    CMolecule* m = scene.AddMolecule();
    CAtom* c = scene.AddAtom(m, 0, 0, 0, WIRE, "C");
    CAtom* n = scene.AddAtom(m, 2, 0, 0, WIRE, "N");
    // C at x 0 and N at x 2 share one bond, which splits at the midpoint x 1. N is selected, so
    // only C's half, from 0 to 1, stays in the plain array, with C's green on both of its
    // vertices.
    CTestScene::Bond(c, n);
    scene.Finish();
    n->Select();
    CBondLineArrays lines;
    CViewSettings settings = Colours();
    lines.BuildBondLines(scene.List(), settings);
    // The selected halves go to their own array. N's half, from 1 to 2, lands there and not in the
    // plain bond array.
    lines.BuildSelectedBondLines(scene.List(), settings);
    ASSERT_EQ(Lines(lines.m_BondLineVertices), 1);
    EXPECT_EQ(lines.m_BondLineVertices, (std::vector<float>{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(lines.m_BondLineColors, (std::vector<float>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(lines.m_SelectedLineVertices, (std::vector<float>{1, 0, 0, 2, 0, 0}));
}

TEST(LineArrays, StarsForAtomsWithoutVisibleBondsAndHiddenNodesLeftOut) {
    // For each case a fresh scene is built and changed, then its unselected lines are counted. The
    // a–b bond gives one half per atom, and an atom with no visible bond gets a 3-line star. A
    // hidden or switched-off partner leaves a with a star instead of its half, giving 3 + 3. The
    // lone atom without a record drops its star, leaving 2. Clearing a's residue record gives 0,
    // so none of the three atoms is drawn in that case.
    struct Case {
        const char* what;
        void (*change)(CAtom* a, CAtom* b, CAtom* lone);
        int lines;  // unselected lines of the three atoms
    } cases[] = {
        {"bond a-b, lone star", [](CAtom*, CAtom*, CAtom*) {}, 2 + 3},
        {"partner hidden: a gets a star", [](CAtom*, CAtom* b, CAtom*) { b->m_property->m_flags |= CPropertyManager::HIDDEN; }, 3 + 3},
        {"partner off: a gets a star", [](CAtom*, CAtom* b, CAtom*) { b->m_property->m_flags |= CPropertyManager::OFF; }, 3 + 3},
        {"no display record counts as hidden", [](CAtom*, CAtom*, CAtom* lone) { lone->m_property = nullptr; }, 2},
        {"residue without a record drops its atoms",
         [](CAtom* a, CAtom*, CAtom*) { a->m_residue->m_property = nullptr; }, 0},
    };
    for (const Case& k : cases) {
        CTestScene scene;
        CMolecule* m = scene.AddMolecule();
        CAtom* a = scene.AddAtom(m, 0, 0, 0, WIRE);
        CAtom* b = scene.AddAtom(m, 1.5f, 0, 0, WIRE);
        CAtom* lone = scene.AddAtom(m, 9, 9, 9, WIRE);
        CTestScene::Bond(a, b);
        scene.Finish();
        // The records are put back after the build, so the scene's atoms and residue hold their
        // own records again when the scene is destroyed at the end of the pass.
        CNodeProperty* saved = lone->m_property;
        CNodeProperty* savedResidue = a->m_residue->m_property;
        k.change(a, b, lone);
        CBondLineArrays lines;
        lines.BuildBondLines(scene.List(), Colours());
        EXPECT_EQ(Lines(lines.m_BondLineVertices), k.lines) << k.what;
        lone->m_property = saved;
        a->m_residue->m_property = savedResidue;
    }
}

TEST(LineArrays, StarIsThreeAxisLinesOfTheStarSize) {
    CTestScene scene;
    CMolecule* m = scene.AddMolecule();
    scene.AddAtom(m, 1, 2, 3, WIRE);
    scene.Finish();
    CViewSettings settings = Colours();
    // The star size is the full length of each axis line. With 0.3 the line runs 0.15 to either
    // side of the atom at 1,2,3: x from 1.15 to 0.85, then y, then z, the plus end first.
    settings.m_fStarSize = 0.3f;
    CBondLineArrays lines;
    lines.BuildBondLines(scene.List(), settings);
    std::vector<float> expected = {1.15f, 2, 3, 0.85f, 2, 3, 1, 2.15f, 3, 1, 1.85f, 3, 1, 2, 3.15f, 1, 2, 2.85f};
    ASSERT_EQ(lines.m_BondLineVertices.size(), expected.size());
    // The sums such as 1 + 0.15 are not exact in float, hence the tolerance instead of an exact
    // compare.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(lines.m_BondLineVertices[i], expected[i], 1e-6) << i;
}

// Three molecules each hold one N–O hydrogen bond 3 apart, and the middle one is hidden. Each
// hydrogen bond splits at its midpoint 1.5, like a covalent bond. The first molecule gives both
// halves, the hidden one none, and the second only c's half, because d is selected.
TEST(LineArrays, HydrogenBondsStayOutOfTheCovalentArraysAndFollowSceneOrder) {
    CTestScene scene;
    CMolecule* first = scene.AddMolecule();
    CAtom* a = scene.AddAtom(first, 0, 0, 0, WIRE, "N");
    CAtom* b = scene.AddAtom(first, 3, 0, 0, WIRE, "O");
    CTestScene::HBond(first, a, b);
    CMolecule* hidden = scene.AddMolecule();
    CTestScene::HBond(hidden, scene.AddAtom(hidden, 0, 5, 0, WIRE, "N"), scene.AddAtom(hidden, 3, 5, 0, WIRE, "O"));
    hidden->m_property->m_flags |= CPropertyManager::HIDDEN;
    CMolecule* second = scene.AddMolecule();
    CAtom* c = scene.AddAtom(second, 0, 9, 0, WIRE, "N");
    CAtom* d = scene.AddAtom(second, 3, 9, 0, WIRE, "O");
    CTestScene::HBond(second, c, d);
    scene.Finish();
    d->Select();

    CBondLineArrays lines;
    lines.BuildBondLines(scene.List(), Colours());
    lines.BuildHBondLines(scene.List(), Colours());
    // Hydrogen bonds do not count as visible bonds here, so a, b and c each get a star. The
    // selected d is left out, and the hidden molecule's atoms draw nothing.
    EXPECT_EQ(Lines(lines.m_BondLineVertices), 3 * 3);  // stars of the unselected atoms only: no covalent line
    EXPECT_EQ(lines.m_HBondVertices,
              (std::vector<float>{0, 0, 0, 1.5f, 0, 0, 1.5f, 0, 0, 3, 0, 0, 0, 9, 0, 1.5f, 9, 0}));
    EXPECT_EQ(lines.m_SelectedHBondVertices, (std::vector<float>{1.5f, 9, 0, 3, 9, 0}));
    int unselected = 0, selected = 0;
    // For the second molecule each count is 6, which is one half of three floats per vertex. This
    // shows the counts are floats, not lines.
    CBondLineArrays::CountHBondHalves(second, unselected, selected);
    EXPECT_EQ(unselected, 6);
    EXPECT_EQ(selected, 6);
}

TEST(LineArrays, RealEntryEveryBondedAtomHasNoStar) {
    CTestScene scene;
    scene.Load("1ubq.pdb");
    ASSERT_EQ(scene.List()->Size(), 1);
    auto* m = static_cast<CMolecule*>(scene.List()->Get(0));
    CBondLineArrays lines;
    CViewSettings settings = Colours();
    lines.BuildBondLines(scene.List(), settings);
    // Count the expected lines from the tree: two halves per covalent bond, three per lone atom.
    int expected = 0;
    for (int c = 0; c < m->CountChains(); ++c)
        for (int r = 0; r < m->GetChain(c)->CountResidues(); ++r)
            for (int i = 0; i < m->GetChain(c)->GetResidue(r)->CountAtoms(); ++i) {
                CAtom* atom = m->GetChain(c)->GetResidue(r)->GetAtom(i);
                int covalent = 0;
                // Only bonds without the HYDROGEN bit count. An atom with two covalent bonds adds
                // 2; an atom with none, or with only hydrogen bonds, adds a star of 3.
                for (int b = 0; b < atom->CountBonds(); ++b)
                    covalent += (atom->GetBond(b)->m_type & CBond::HYDROGEN) == 0;
                expected += covalent ? covalent : 3;
            }
    EXPECT_EQ(Lines(lines.m_BondLineVertices), expected);
    // There is one colour triple per vertex, so the two arrays are always the same length.
    EXPECT_EQ(lines.m_BondLineColors.size(), lines.m_BondLineVertices.size());
    EXPECT_GT(m->CountBonds(), 600);
    lines.BuildHBondLines(scene.List(), settings);
    ASSERT_TRUE(m->m_hBonds);
    // Nothing in the entry is selected, so every hydrogen bond gives both of its halves to the
    // plain array.
    EXPECT_EQ(Lines(lines.m_HBondVertices), 2 * m->m_hBonds->Size());
}

TEST(LineArrays, SceneRebuildsOnlyWhenTheDocumentMarkedItChanged) {
    CTestScene scene;
    CMolecule* m = scene.AddMolecule();
    CAtom* a = scene.AddAtom(m, 0, 0, 0, WIRE);
    scene.Finish();
    CSceneRenderer renderer;
    renderer.SetMolecules(scene.List());
    bool changed = true;
    // RebuildScene rebuilds only when the flag is set, clears it, and returns whether it rebuilt.
    // The lone unselected atom gives a 3-line star.
    EXPECT_TRUE(renderer.RebuildScene(changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(Lines(renderer.Lines().m_BondLineVertices), 3);
    a->Select();
    // Selecting the atom alone does not rebuild, so the star stays in the plain array until the
    // flag is set again. After that it moves to the selected array.
    EXPECT_FALSE(renderer.RebuildScene(changed));  // flag clear: the old arrays stay
    EXPECT_EQ(Lines(renderer.Lines().m_BondLineVertices), 3);
    changed = true;
    EXPECT_TRUE(renderer.RebuildScene(changed));
    EXPECT_EQ(Lines(renderer.Lines().m_BondLineVertices), 0);
    EXPECT_EQ(Lines(renderer.Lines().m_SelectedLineVertices), 3);
}
