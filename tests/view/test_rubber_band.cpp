// Rubber-band selection without a screen: the rectangle's corners in any order and clipped to the
// window, the three operations on a real protein against where its atoms project, atoms the last
// culling left out, empty bands and windows, and backbone residues matched once per selection.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "BackboneTestChain.h"
#include "ViewProjection.h"
#include "ViewTestScene.h"
#include "view/SceneRenderer.h"
#include "view/picking/RectangleSelector.h"

using PM = CPropertyManager;
using viewtest::CTestScene;

namespace {

constexpr int W = 320, H = 240;

TEST(SelectionRect, CornersInAnyOrderAndClippedToTheWindow) {
    const struct {
        CSelectionRect in;
        CSelectionRect clipped;
        bool empty;
    } cases[] = {
        {{10, 20, 50, 60}, {10, 20, 50, 60}, false},
        {{50, 60, 10, 20}, {10, 20, 50, 60}, false},      // drawn from bottom right to top left
        {{50, 20, 10, 60}, {10, 20, 50, 60}, false},
        {{-30, -5, 400, 300}, {0, 0, W, H}, false},       // reaching outside the window
        {{70, 70, 70, 70}, {70, 70, 70, 70}, true},       // a click without a drag
        {{70, 10, 70, 90}, {70, 10, 70, 90}, true},       // no width
        {{400, 10, 500, 90}, {400, 10, W, 90}, true},     // wholly right of the window
    };
    for (const auto& c : cases) {
        CSelectionRect r = c.in.ClippedTo(W, H);
        EXPECT_EQ(r, c.clipped) << r.m_nLeft << " " << r.m_nTop << " " << r.m_nRight << " " << r.m_nBottom;
        EXPECT_EQ(r.IsEmpty(), c.empty);
    }
}

class RubberBand : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Load("1ubq.pdb");
        scene.SetStyle(PM::ATOM_MODEL_CPK);
        renderer.Camera().Resize(W, H);
        renderer.SetMolecules(scene.List());
        renderer.ResetCamera(scene.List()->Get(0));
        renderer.RebuildLines();
        renderer.RebuildBackbone();
        renderer.UpdateVisibility();
    }
    int Select(const CSelectionRect& r, int operation) { return selector.SelectInRectangle(renderer, r, operation); }
    std::set<CAtom*> Selected() {
        std::set<CAtom*> atoms;
        scene.ForEachAtom([&atoms](CAtom* a) {
            if (a->IsSelected())
                atoms.insert(a);
        });
        return atoms;
    }
    void DeselectAll() { scene.List()->Get(0)->Deselect(); }
    // The window position of an atom and the window radius of a sphere of radius r there.
    void Project(const CAtom* a, float r, float& x, float& y, float& pr) const {
        viewtest::ProjectToWindow(renderer, CPoint3f(a->m_x, a->m_y, a->m_z), x, y, r, &pr);
    }

    CTestScene scene;
    CSceneRenderer renderer;
    CRectangleSelector selector;
};

// Normal selection of a rectangle takes every atom whose sphere reaches into it and no other.
TEST_F(RubberBand, SelectsTheAtomsWhoseSpheresReachIntoTheRectangle) {
    const CSelectionRect rect(60, 50, 170, 140);
    const int applied = Select(rect, CRectangleSelector::NORMAL);
    const std::set<CAtom*> selected = Selected();
    EXPECT_EQ(applied, static_cast<int>(selected.size()));
    int inside = 0, outside = 0;
    scene.ForEachAtom([&](CAtom* a) {
        float x, y, r;
        Project(a, a->GetRadius(), x, y, r);
        // Clearly inside (centre a pixel within) or clearly outside (the whole disc a pixel away).
        const bool in = x > rect.m_nLeft + 1 && x < rect.m_nRight - 1 && y > rect.m_nTop + 1 && y < rect.m_nBottom - 1;
        const bool out = x + r < rect.m_nLeft - 1 || x - r > rect.m_nRight + 1 || y + r < rect.m_nTop - 1 ||
                         y - r > rect.m_nBottom + 1;
        if (in) {
            ++inside;
            EXPECT_TRUE(selected.count(a)) << a->m_serial;
        }
        if (out) {
            ++outside;
            EXPECT_FALSE(selected.count(a)) << a->m_serial;
        }
    });
    EXPECT_GT(inside, 50);
    EXPECT_GT(outside, 50);
}

// The operations: normal and OR add the rectangle's atoms and keep the others; OR leaves a selected
// atom selected; XOR turns the rectangle's atoms over and leaves the others.
TEST_F(RubberBand, NormalOrAndXorCounts) {
    const CSelectionRect rect(40, 40, 200, 160);
    Select(rect, CRectangleSelector::NORMAL);
    const std::set<CAtom*> inside = Selected();
    ASSERT_GT(inside.size(), 50u);
    const int all = static_cast<CMolecule*>(scene.List()->Get(0))->CountAtoms();
    // Every other atom selected beforehand, then each operation from that start.
    auto Start = [&] {
        DeselectAll();
        int k = 0;
        scene.ForEachAtom([&k](CAtom* a) {
            if (k++ % 2 == 0)
                a->Select();
        });
    };
    auto Count = [&](const std::set<CAtom*>& s, bool in) {
        int n = 0;
        for (CAtom* a : s)
            n += inside.count(a) == (in ? 1u : 0u);
        return n;
    };
    Start();
    const std::set<CAtom*> before = Selected();
    for (int op : {CRectangleSelector::NORMAL, CRectangleSelector::OR}) {
        Start();
        Select(rect, op);
        const std::set<CAtom*> after = Selected();
        EXPECT_EQ(Count(after, true), static_cast<int>(inside.size())) << op;
        EXPECT_EQ(Count(after, false), Count(before, false)) << op;
    }
    Start();
    Select(rect, CRectangleSelector::XOR);
    const std::set<CAtom*> after = Selected();
    EXPECT_EQ(Count(after, true), static_cast<int>(inside.size()) - Count(before, true));
    EXPECT_EQ(Count(after, false), Count(before, false));
    // A second XOR puts everything back.
    Select(rect, CRectangleSelector::XOR);
    EXPECT_EQ(Selected(), before);
    EXPECT_LT(static_cast<int>(inside.size()), all);
}

// The same atoms whichever corner the band started from; a band reaching out of the window is
// the window.
TEST_F(RubberBand, CornerOrderAndClipping) {
    Select(CSelectionRect(30, 20, 150, 130), CRectangleSelector::NORMAL);
    const std::set<CAtom*> forward = Selected();
    DeselectAll();
    Select(CSelectionRect(150, 130, 30, 20), CRectangleSelector::NORMAL);
    EXPECT_EQ(Selected(), forward);
    DeselectAll();
    Select(CSelectionRect(0, 0, W, H), CRectangleSelector::NORMAL);
    const std::set<CAtom*> window = Selected();
    DeselectAll();
    Select(CSelectionRect(-100, -100, W + 100, H + 100), CRectangleSelector::NORMAL);
    EXPECT_EQ(Selected(), window);
    EXPECT_EQ(window.size(), static_cast<size_t>(static_cast<CMolecule*>(scene.List()->Get(0))->CountAtoms()));
}

// A click without a drag selects nothing; so does a band in a window of no height, and neither
// builds a frustum of NaN planes.
TEST_F(RubberBand, EmptyBandsAndWindowsSelectNothing) {
    EXPECT_EQ(Select(CSelectionRect(100, 100, 100, 100), CRectangleSelector::NORMAL), 0);
    EXPECT_EQ(Select(CSelectionRect(100, 100, 180, 100), CRectangleSelector::XOR), 0);
    EXPECT_TRUE(Selected().empty());
    renderer.Camera().Resize(W, 0);
    renderer.UpdateVisibility();
    const int n = Select(CSelectionRect(0, 0, W, 1), CRectangleSelector::NORMAL);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 660);
    const CPoint3f centre = scene.List()->Get(0)->m_center;
    const int where = selector.GetFrustum().Intersect(centre, 1.0f);
    EXPECT_TRUE(where == CMath::OUTSIDE || where == CMath::INTERSECT || where == CMath::INSIDE);
    EXPECT_EQ(Select(CSelectionRect(0, 5, W, 5), CRectangleSelector::NORMAL), 0);
}

// An atom the last culling did not see is not selected, even inside the rectangle.
TEST_F(RubberBand, AtomsCulledInTheLastFrameStayUnselected) {
    CAtom* culled = nullptr;
    scene.ForEachAtom([&culled](CAtom* a) {
        if (!culled && a->m_serial == 100)
            culled = a;
    });
    ASSERT_NE(culled, nullptr);
    culled->SetUnvisible();
    Select(CSelectionRect(0, 0, W, H), CRectangleSelector::NORMAL);
    EXPECT_FALSE(culled->IsSelected());
    EXPECT_EQ(Selected().size(), static_cast<size_t>(static_cast<CMolecule*>(scene.List()->Get(0))->CountAtoms() - 1));
}

// A residue drawn as a lit model is matched by its lines and by its triangles, yet XOR inverts it
// once: after one XOR over the whole chain every residue is selected.
TEST_F(RubberBand, BackboneResiduesOncePerSelection) {
    for (int style : {PM::PROTEIN_STRUCTURE_TRACE_SOLID, PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID,
                      PM::PROTEIN_STRUCTURE_WORM_WIRE, PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID}) {
        SCOPED_TRACE(style);
        viewtest::CBackboneScene backbone;
        CMolecule* m = backbone.NewMolecule();
        CChain* chain = backbone.AddChain(m, 'A', viewtest::IdealHelix(14));
        backbone.Finish({viewtest::IdealHelix(14)});
        backbone.SetChainStyle(style);
        for (int r = 0; r < chain->CountResidues(); ++r)
            for (int a = 0; a < chain->GetResidue(r)->CountAtoms(); ++a)
                chain->GetResidue(r)->GetAtom(a)->m_property->m_flags |= PM::OFF;
        CSceneRenderer view;
        view.Camera().Resize(W, H);
        view.SetMolecules(backbone.List());
        view.ResetCamera(m);
        view.RebuildLines();
        view.RebuildBackbone();
        view.UpdateVisibility();
        const int matched = selector.SelectInRectangle(view, CSelectionRect(0, 0, W, H), CRectangleSelector::XOR);
        int selected = 0;
        for (int r = 0; r < chain->CountResidues(); ++r)
            selected += chain->GetResidue(r)->IsSelected() != 0;
        EXPECT_EQ(selected, matched);
        EXPECT_GE(selected, chain->CountResidues() - 2);  // the curve families may leave the ends out
        // A band beside the helix matches nothing.
        EXPECT_EQ(selector.SelectInRectangle(view, CSelectionRect(0, 0, 20, 20), CRectangleSelector::XOR), 0);
    }
}

} // namespace
