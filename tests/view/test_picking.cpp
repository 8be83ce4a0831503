// The pick rules without a screen, on small hand-made scenes and real 1ubq: the nearest of two
// atoms on one ray, a stick bond by its halves, wire lines and stars within their tolerance,
// hydrogen-bond lines shown or not, wire backbones by the residue of each segment, empty scenes
// and hidden molecules; and bounding spheres that only ever skip work, never change a pick.
#include <gtest/gtest.h>

#include <cmath>

#include "BackboneTestChain.h"
#include "ViewProjection.h"
#include "ViewTestScene.h"
#include "view/SceneRenderer.h"
#include "view/picking/ScenePicker.h"

using PM = CPropertyManager;
using viewtest::CTestScene;

namespace {

constexpr int W = 160, H = 160;
constexpr int CPK = PM::ATOM_MODEL_CPK, STICK = PM::ATOM_MODEL_STICK, WIRE = PM::ATOM_MODEL_WIRE,
              BALL = PM::ATOM_MODEL_BALL_STICK;

class Picking : public ::testing::Test {
protected:
    void SetUp() override { renderer.Camera().Resize(W, H); }
    // The scene as the frame would see it: geometry built, culling done.
    void Show(const CVector_CNode* list, bool fit = true) {
        renderer.SetMolecules(list);
        if (fit)
            renderer.ResetCamera(list->Get(list->Size() - 1));
        renderer.RebuildLines();
        renderer.RebuildBackbone();
        renderer.UpdateVisibility();
        picker.Invalidate();
    }
    CNode* PickAt(int x, int y) { return picker.PickNode(renderer, x + 0.5f, y + 0.5f); }
    std::pair<int, int> Project(const CTuple3f& p) const { return viewtest::ProjectToPixel(renderer, p); }

    CSceneRenderer renderer;
    CScenePicker picker;
};

} // namespace

// Pick rules on hand-made scenes seen along +z (the eye looks along the model's +z after a reset).
TEST_F(Picking, NearestAtomAndBondHalvesAndLines) {
    struct SCase {
        const char* name;
        int style;
        float ax, az, bx, bz;  // two atoms on the x-z plane
        bool bond;             // bonded
        CPoint3f point;        // the model point to pick through
        int expected;          // 0: atom a, 1: atom b, -1: nothing
    } cases[] = {
        {"nearer of two CPK atoms on one ray, farther added first", CPK, 0, 8, 0, 0, false, {0, 0, 0}, 1},
        {"nearer of two CPK atoms, nearer added first", CPK, 0, 0, 0, 8, false, {0, 0, 0}, 0},
        {"stick bond, nearer a's half", STICK, -2, 0, 2, 0, true, {-0.6f, 0, 0}, 0},
        {"stick bond, nearer b's half", STICK, -2, 0, 2, 0, true, {0.6f, 0, 0}, 1},
        {"ball-and-stick bond, b's half", BALL, -2, 0, 2, 0, true, {0.9f, 0, 0}, 1},
        {"wire bond, a's half line", WIRE, -2, 0, 2, 0, true, {-1.0f, 0, 0}, 0},
        {"wire bond, b's half line", WIRE, -2, 0, 2, 0, true, {1.0f, 0, 0}, 1},
        {"wire atom without bonds, its star", WIRE, -2, 0, 2, 0, false, {2.0f, 0, 0}, 1},
        {"beside a stick bond: nothing", STICK, -2, 0, 2, 0, true, {0, 1.0f, 0}, -1},
        {"between two unbonded wire atoms: nothing", WIRE, -2, 0, 2, 0, false, {0, 0, 0}, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestScene scene;
        CMolecule* m = scene.AddMolecule();
        CAtom* a = scene.AddAtom(m, c.ax, 0, c.az, c.style);
        CAtom* b = scene.AddAtom(m, c.bx, 0, c.bz, c.style);
        if (c.bond) {
            CBond* bond = CTestScene::Bond(a, b);
            a->AddBond(bond);
            b->AddBond(bond);
        }
        scene.Finish();
        // A fixed camera 30 A in front of the origin, looking along the model's +z.
        renderer.Camera().m_Modelview.SetIdentity();
        renderer.Camera().m_ModelTranslation.Set(0, 0, 30);
        Show(scene.List(), false);
        auto [x, y] = Project(c.point);
        CNode* expected = c.expected < 0 ? nullptr : (c.expected == 0 ? static_cast<CNode*>(a) : b);
        EXPECT_EQ(PickAt(x, y), expected);
    }
}

// Hovering over a hydrogen-bond line names the atom at that end, whether the lines are shown or
// not; a bond with a hidden atom is no line.
TEST_F(Picking, HydrogenBondLinesPickTheirAtomsShownOrNot) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        CTestScene scene;
        CMolecule* m = scene.AddMolecule();
        CAtom* a = scene.AddAtom(m, -5, 0, 0, WIRE, "N");
        CAtom* b = scene.AddAtom(m, 5, 0, 0, WIRE, "O");
        CTestScene::HBond(m, a, b);
        scene.Finish();
        renderer.Settings().m_bHBondsShown = shown;
        renderer.SetMolecules(scene.List());
        renderer.Camera().m_Modelview.SetIdentity();
        renderer.Camera().m_ModelTranslation.Set(0, 0, 40);
        Show(scene.List(), false);
        auto [x1, y1] = Project(CPoint3f(-2.5f, 0, 0));
        auto [x2, y2] = Project(CPoint3f(2.5f, 0, 0));
        EXPECT_EQ(PickAt(x1, y1), a);
        EXPECT_EQ(PickAt(x2, y2), b);
        b->m_property->m_flags |= PM::HIDDEN;
        EXPECT_EQ(PickAt(x1, y1), nullptr);
    }
}

// A wire backbone is picked within the segment tolerance of its lines, by the residue the drawing
// gives each segment: on a straight strand seen from above, through the middle of every segment.
TEST_F(Picking, WireBackboneSegmentsWithinTheTolerance) {
    const int wire[] = {PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE, PM::PROTEIN_STRUCTURE_SCHEMATIC_WIRE,
                        PM::PROTEIN_STRUCTURE_TRACE_WIRE, PM::PROTEIN_STRUCTURE_WORM_WIRE};
    for (int style : wire) {
        SCOPED_TRACE(style);
        viewtest::CBackboneScene scene;
        CMolecule* m = scene.NewMolecule();
        scene.AddChain(m, 'A', viewtest::Strand(12));
        scene.Finish({viewtest::Strand(12)});
        scene.SetChainStyle(style);
        for (int r = 0; r < m->GetChain(0)->CountResidues(); ++r)
            for (int a = 0; a < m->GetChain(0)->GetResidue(r)->CountAtoms(); ++a)
                m->GetChain(0)->GetResidue(r)->GetAtom(a)->m_property->m_flags |= PM::OFF;
        // Looking down the strand's z from 80 A, the whole strand across the picture.
        renderer.Camera().m_Modelview.SetIdentity();
        renderer.Camera().m_ModelTranslation.Set(-18, 0, 80);
        Show(scene.List(), false);
        const CBackboneModels& backbone = renderer.Backbone();
        ASSERT_EQ(backbone.Chains().size(), 1u);
        const CChainSlice& chain = *backbone.Chains().front();
        const CLineArrays& lines = backbone.LinesOf(CBackboneModels::FamilyOf(style));
        const bool trace = style == PM::PROTEIN_STRUCTURE_TRACE_WIRE;
        const int samples = renderer.Settings().GetCurveSamples();
        int tried = 0;
        for (int s = 0; s < chain.m_nCount / 6; ++s) {
            const float* v = lines.m_Vertices.data() + chain.m_nStart + 6 * s;
            const CPoint3f middle((v[0] + v[3]) / 2, (v[1] + v[4]) / 2, (v[2] + v[5]) / 2);
            auto [x, y] = Project(middle);
            if (x < 0 || x >= W || y < 0 || y >= H)
                continue;
            const CResidue* owner = CBackboneModels::ResidueOfSegment(chain, s, samples);
            auto* picked = dynamic_cast<CResidue*>(PickAt(x, y));
            ASSERT_NE(picked, nullptr) << "segment " << s;
            // The curve's segments are short: where a neighbour's lie within the tolerance nearer
            // the eye, the neighbour is named; a trace has one segment per residue.
            if (trace)
                EXPECT_EQ(picked, owner) << "segment " << s;
            else
                EXPECT_LE(std::abs(picked->m_number - owner->m_number), 1) << "segment " << s;
            ++tried;
        }
        EXPECT_GT(tried, 10);
        // Well beside the strand: nothing.
        auto [x, y] = Project(CPoint3f(18, 12, 0));
        EXPECT_EQ(PickAt(x, y), nullptr);
    }
}

// The bounding spheres (of molecules, chains, residues, bonds, strip pieces and runs of wire
// segments, widened by the line tolerance) never change a pick, only skip work: the same node at
// the same distance as testing everything, over a grid of pixels: CPK and wire atoms with their
// hydrogen bonds, and a wire ribbon.
TEST_F(Picking, BoundingSpheresNeverChangeAPick) {
    for (int style : {CPK, WIRE, -1}) {
        SCOPED_TRACE(style);
        CTestScene scene;
        scene.Load("1ubq.pdb");
        auto* m = static_cast<CMolecule*>(scene.List()->Get(0));
        if (style < 0) {
            scene.SetStyle(WIRE);
            for (int c = 0; c < m->CountChains(); ++c)
                m->GetChain(c)->m_property->m_style = PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE;
        } else {
            scene.SetStyle(style);
        }
        Show(scene.List());
        CScenePicker exhaustive;
        exhaustive.m_bUseBounds = false;
        int hits = 0;
        for (int y = 1; y < H; y += 9)
            for (int x = 1; x < W; x += 9) {
                CNode* fast = picker.PickNode(renderer, x + 0.5f, y + 0.5f);
                CNode* slow = exhaustive.PickNode(renderer, x + 0.5f, y + 0.5f);
                ASSERT_EQ(fast, slow) << x << " " << y;
                ASSERT_EQ(picker.GetDistance(), exhaustive.GetDistance()) << x << " " << y;
                hits += fast != nullptr;
            }
        EXPECT_GT(hits, 30);
    }
}

// Nothing is picked in an empty scene or off the molecules; a hidden molecule is never picked.
TEST_F(Picking, EmptySceneAndHiddenMolecules) {
    CVector_CNode empty;
    Show(&empty);
    EXPECT_EQ(PickAt(W / 2, H / 2), nullptr);
    CTestScene scene;
    scene.Load("1ubq.pdb");
    scene.SetStyle(CPK);
    Show(scene.List());
    EXPECT_NE(PickAt(W / 2, H / 2), nullptr);
    EXPECT_EQ(PickAt(0, 0), nullptr);
    scene.List()->Get(0)->m_property->m_flags |= PM::HIDDEN;
    EXPECT_EQ(PickAt(W / 2, H / 2), nullptr);
}
