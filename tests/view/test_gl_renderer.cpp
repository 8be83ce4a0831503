// The renderer drawing into an offscreen context on Mesa's software renderer: background, a lit
// sphere's silhouette and colour, where model +x lands, selection colour, detail per distance, and
// half-bond cylinders (direction, ownership, the middle disk, degenerate bonds, hydrogen-bond ranges).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "OffscreenGL.h"
#include "ViewTestScene.h"
#include "view/SceneRenderer.h"

using viewtest::CTestScene;

namespace {

constexpr int W = 200, H = 200;
constexpr int CPK = CPropertyManager::ATOM_MODEL_CPK, STICK = CPropertyManager::ATOM_MODEL_STICK,
              WIRE = CPropertyManager::ATOM_MODEL_WIRE, BALL = CPropertyManager::ATOM_MODEL_BALL_STICK;

// Carbon (0.3, 0.2, 0.1), oxygen red, nitrogen blue; selected magenta; other elements none.
int TestColor(int flags, int, CNode* node, float* rgb) {
    auto set = [rgb](float r, float g, float b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; return 1; };
    if (flags & CPropertyManager::SELECTED_NODE)
        return set(1, 0, 1);
    auto* atom = dynamic_cast<CAtom*>(node);
    if (!atom)
        return 0;
    if (atom->m_element == CElementsManager::GetElementNo("C"))
        return set(0.3f, 0.2f, 0.1f);
    if (atom->m_element == CElementsManager::GetElementNo("O"))
        return set(1, 0, 0);
    if (atom->m_element == CElementsManager::GetElementNo("N"))
        return set(0, 0, 1);
    return 0;
}

class Renderer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsReady()) << "no offscreen OpenGL context";
        renderer.InitializeGL();
        renderer.Resize(W, H);
        renderer.Settings().m_ColorSource = TestColor;
    }
    void Draw(bool fit = true) {
        scene.Finish();
        renderer.SetMolecules(scene.List());
        if (fit)
            renderer.ResetCamera(scene.List()->Get(scene.List()->Size() - 1));
        renderer.RebuildLines();
        renderer.DrawFrame(false);
    }
    // Camera looking at the model from a fixed place: eye = R (p + t).
    void PlaceCamera(float yTurn, const CPoint3f& t) {
        renderer.Camera().m_Modelview.SetIdentity();
        renderer.Camera().m_Modelview.Rotate(yTurn, 0, 1, 0);
        renderer.Camera().m_ModelTranslation = t;
    }
    // Screen pixel (column, row from the top) of a model point.
    std::pair<int, int> Project(const CPoint3f& p) {
        CPoint3f e = renderer.Camera().ToEye(p);
        float f = (H / 2) / std::tan(15.0f * CMath::PI / 180);
        return {static_cast<int>(std::lround(W / 2.0f - f * e.x / e.z)),
                static_cast<int>(std::lround(H / 2.0f - f * e.y / e.z))};
    }
    bool IsBackground(const std::array<int, 3>& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

    COffscreenGL gl{W, H};
    CSceneRenderer renderer;
    CTestScene scene;
};

} // namespace

TEST_F(Renderer, EmptySceneShowsTheBackgroundColour) {
    renderer.SetBackgroundColor(0.2f, 0.4f, 0.6f, 0.0f);
    Draw();
    for (auto xy : {std::make_pair(0, 0), std::make_pair(W / 2, H / 2), std::make_pair(W - 1, H - 1)}) {
        auto p = gl.Pixel(xy.first, xy.second);
        EXPECT_NEAR(p[0], 51, 1);
        EXPECT_NEAR(p[1], 102, 1);
        EXPECT_NEAR(p[2], 153, 1);
    }
    EXPECT_EQ(renderer.m_Stats.m_nSpheres, 0);
}

TEST_F(Renderer, LitSphereHasItsSilhouetteAndTheSixLightsColourAtItsCentre) {
    CMolecule* m = scene.AddMolecule();
    CAtom* atom = scene.AddAtom(m, 0, 0, 0, CPK, "C");
    Draw();
    const float r = atom->GetRadius();
    const float D = renderer.Camera().ToEye(CPoint3f(0, 0, 0)).z;
    // Silhouette radius in pixels of a sphere of radius r at distance D.
    const float f = (H / 2) / std::tan(15.0f * CMath::PI / 180);
    const float silhouette = f * std::tan(std::asin(r / D));
    for (int dir = 0; dir < 4; ++dir) {
        int sx = dir == 0 ? 1 : dir == 1 ? -1 : 0, sy = dir == 2 ? 1 : dir == 3 ? -1 : 0;
        auto inside = gl.Pixel(W / 2 + sx * int(0.93f * silhouette), H / 2 + sy * int(0.93f * silhouette));
        auto outside = gl.Pixel(W / 2 + sx * int(1.07f * silhouette), H / 2 + sy * int(1.07f * silhouette));
        EXPECT_FALSE(IsBackground(inside)) << dir;
        EXPECT_TRUE(IsBackground(outside)) << dir;
    }
    // Centre: normal towards the viewer. Ambient 0.4, front light 0.5, four corner lights 0.5 each
    // at the cosine of their angle, the back light none.
    CPoint3f surface(0, 0, D - r);
    CVector3f toCorner(1000 - surface.x, 1000 - surface.y, -1000 - surface.z);
    float corner = 0.5f * (-toCorner.z / toCorner.Length());
    float light = 0.4f + 0.5f + 4 * corner;
    auto centre = gl.Pixel(W / 2, H / 2);
    EXPECT_NEAR(centre[0], 255 * std::min(1.0f, 0.3f * light), 3);
    EXPECT_NEAR(centre[1], 255 * std::min(1.0f, 0.2f * light), 3);
    EXPECT_NEAR(centre[2], 255 * std::min(1.0f, 0.1f * light), 3);

    // The front light alone (with the ambient) gives 0.9 times the colour.
    for (int bit : {2, 4, 8, 16, 32})
        renderer.EnableLight(bit, false);
    renderer.DrawFrame(false);
    centre = gl.Pixel(W / 2, H / 2);
    EXPECT_NEAR(centre[0], 255 * 0.3f * 0.9f, 3);
    EXPECT_NEAR(centre[2], 255 * 0.1f * 0.9f, 3);
}

TEST_F(Renderer, ModelPlusXLandsOnTheScreensLeftAndSelectionIsDrawnInItsColour) {
    CMolecule* m = scene.AddMolecule();
    scene.AddAtom(m, 5, 0, 0, CPK, "O");   // red
    CAtom* n = scene.AddAtom(m, -5, 0, 0, CPK, "N");  // blue
    Draw();
    auto left = gl.Pixel(Project(CPoint3f(5, 0, 0)).first, H / 2);
    auto right = gl.Pixel(Project(CPoint3f(-5, 0, 0)).first, H / 2);
    EXPECT_LT(Project(CPoint3f(5, 0, 0)).first, W / 2);
    EXPECT_GT(left[0], 150);
    EXPECT_EQ(left[2], 0);
    EXPECT_GT(right[2], 150);
    EXPECT_EQ(right[0], 0);

    n->Select();
    renderer.RebuildLines();
    renderer.DrawFrame(false);
    right = gl.Pixel(Project(CPoint3f(-5, 0, 0)).first, H / 2);
    EXPECT_GT(right[0], 150);
    EXPECT_EQ(right[1], 0);
    EXPECT_GT(right[2], 150);
}

TEST_F(Renderer, SegmentsFollowDetailLevelAndDistance) {
    struct Case { int level; float distance; int sphere, cylinder; } cases[] = {
        {15, 5, 17, 17},    // weight 0.983: 14
        {15, 150, 10, 9},   // weight 0.5: 7
        {15, 299, 3, 3},    // weight 0.003: 0
        {15, 400, 3, 3},    // beyond the detail range
        {2, 5, 4, 3},       // 1
        {40, 150, 23, 23},  // 20
        {5, 60, 7, 7},      // 4
    };
    CMolecule* m = scene.AddMolecule();
    CAtom* a = scene.AddAtom(m, 0, 0, 0, STICK);
    CAtom* b = scene.AddAtom(m, 1, 0, 0, WIRE);
    CTestScene::Bond(a, b);
    scene.Finish();
    renderer.SetMolecules(scene.List());
    renderer.RebuildLines();
    for (const Case& c : cases) {
        renderer.Settings().m_nDetailLevel = c.level;
        PlaceCamera(0, CPoint3f(0, 0, c.distance));
        renderer.DrawFrame(false);
        EXPECT_EQ(renderer.m_Stats.m_SphereSegments, (std::map<int, int>{{c.sphere, 1}})) << c.level << " " << c.distance;
        EXPECT_EQ(renderer.m_Stats.m_CylinderSegments, (std::map<int, int>{{c.cylinder, 1}}))
            << c.level << " " << c.distance;
    }
}

TEST_F(Renderer, EachHalfBondIsDecidedByItsOwnAtom) {
    struct Case { const char* what; int styleA, styleB; bool cullA; int cylinders, spheres; } cases[] = {
        {"stick-stick", STICK, STICK, false, 2, 2},
        {"cpk-stick: only the stick half", CPK, STICK, false, 1, 2},
        {"wire-ball: only the ball half", WIRE, BALL, false, 1, 1},
        {"partner culled: the visible half stays", STICK, STICK, true, 1, 1},
    };
    for (const Case& c : cases) {
        CTestScene local;
        CMolecule* m = local.AddMolecule();
        CAtom* a = local.AddAtom(m, c.cullA ? 60.0f : 1.0f, 0, 0, c.styleA);
        CAtom* b = local.AddAtom(m, -1, 0, 0, c.styleB);
        CTestScene::Bond(a, b);
        local.Finish();
        renderer.SetMolecules(local.List());
        PlaceCamera(0, CPoint3f(0, 0, 20));
        renderer.RebuildLines();
        renderer.DrawFrame(false);
        EXPECT_EQ(renderer.m_Stats.m_nCylinders, c.cylinders) << c.what;
        EXPECT_EQ(renderer.m_Stats.m_nSpheres, c.spheres) << c.what;
    }
}

TEST_F(Renderer, BondAlongMinusZRunsTowardsItsPartner) {
    // Seen from the side (model z across the screen), a's half of the bond a-b, which points along
    // -z, must lie between a and the middle, never beyond a.
    renderer.Settings().m_fStickSize = 0.6f;
    CMolecule* m = scene.AddMolecule();
    CAtom* a = scene.AddAtom(m, 0, 0, 3, STICK, "C");
    CAtom* b = scene.AddAtom(m, 0, 0, -3, WIRE, "C");
    CTestScene::Bond(a, b);
    PlaceCamera(90, CPoint3f(-20, 0, 0));
    Draw(false);
    EXPECT_EQ(renderer.m_Stats.m_nCylinders, 1);
    auto towards = Project(CPoint3f(0, 0.4f, 1.5f));
    auto beyond = Project(CPoint3f(0, 0.4f, 4.5f));
    EXPECT_FALSE(IsBackground(gl.Pixel(towards.first, towards.second)));
    EXPECT_TRUE(IsBackground(gl.Pixel(beyond.first, beyond.second)));
}

TEST_F(Renderer, HalfBondWhosePartnerDrawsNoHalfIsClosedByItsMiddleDisk) {
    // A stick atom's half of a bond to an atom that draws no half of it (wire, or CPK) ends in the
    // open middle of the bond: its disk closes it. Seen from the partner's side, slanted, the disk
    // lies around the middle; without it the eye would look into the stick, whose inside is culled.
    struct Case { const char* what; int partnerStyle; } cases[] = {{"wire partner", WIRE}, {"CPK partner", CPK}};
    renderer.Settings().m_fStickSize = 0.6f;
    renderer.Settings().m_fCPKScale = 0.3f;  // the partner's sphere stays clear of the middle
    const float s = std::sin(35.0f * CMath::PI / 180), c = std::cos(35.0f * CMath::PI / 180);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CTestScene local;
        CMolecule* m = local.AddMolecule();
        CAtom* a = local.AddAtom(m, 3 * s, 0, 3 * c, STICK, "C");
        CAtom* b = local.AddAtom(m, -3 * s, 0, -3 * c, k.partnerStyle, "N");
        CTestScene::Bond(a, b);
        local.Finish();
        renderer.SetMolecules(local.List());
        PlaceCamera(0, CPoint3f(0, 0, 20));
        renderer.RebuildLines();
        // Above and below the middle, off the partner's bond line, which runs across the screen.
        const auto above = Project(CPoint3f(0, 0.3f, 0)), below = Project(CPoint3f(0, -0.3f, 0));
        std::array<int, 3> perAtom[2], batched[2];
        for (bool batch : {false, true}) {
            renderer.m_bBatchAtoms = batch;
            renderer.DrawFrame(false);
            (batch ? batched : perAtom)[0] = gl.Pixel(above.first, above.second);
            (batch ? batched : perAtom)[1] = gl.Pixel(below.first, below.second);
        }
        EXPECT_EQ(renderer.m_Stats.m_nCylinders, 1);
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(IsBackground(perAtom[i])) << i;
            EXPECT_FALSE(IsBackground(batched[i])) << i;
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(batched[i][channel], perAtom[i][channel], 6) << i;
        }
    }
}

TEST_F(Renderer, CoincidentAtomsDrawNoCylinderAndNoGarbage) {
    CMolecule* m = scene.AddMolecule();
    CAtom* a = scene.AddAtom(m, 0, 0, 0, STICK);
    CAtom* b = scene.AddAtom(m, 0, 0, 0, STICK);
    CTestScene::Bond(a, b);
    Draw();
    EXPECT_EQ(renderer.m_Stats.m_nCylinders, 0);
    EXPECT_EQ(renderer.m_Stats.m_nSpheres, 2);
    EXPECT_FALSE(IsBackground(gl.Pixel(W / 2, H / 2)));
    EXPECT_TRUE(IsBackground(gl.Pixel(2, 2)));
}

TEST_F(Renderer, CulledMoleculeKeepsTheNextMoleculesHydrogenBondRange) {
    CMolecule* far = scene.AddMolecule();
    CTestScene::HBond(far, scene.AddAtom(far, 1000, 0, 0, WIRE, "N"), scene.AddAtom(far, 1003, 0, 0, WIRE, "O"));
    CMolecule* near = scene.AddMolecule();
    CTestScene::HBond(near, scene.AddAtom(near, 0, 0, 0, WIRE, "N"), scene.AddAtom(near, 3, 0, 0, WIRE, "O"));
    PlaceCamera(0, CPoint3f(0, 0, 20));
    Draw(false);
    EXPECT_FALSE(far->IsVisible());
    EXPECT_TRUE(near->IsVisible());
    using Ranges = std::vector<std::pair<int, int>>;
    // Drawn once whole (24 floats: two halves of two bonds), then the visible molecule's own range.
    EXPECT_EQ(renderer.m_Stats.m_HBondRanges, (Ranges{{0, 24}, {12, 12}}));

    renderer.Settings().m_bHBondsShown = false;
    renderer.DrawFrame(false);
    EXPECT_TRUE(renderer.m_Stats.m_HBondRanges.empty());
}

TEST_F(Renderer, RealEntryInEveryStyleDrawsItsAtomsAndTheFastFrameOnlyLines) {
    scene.Load("1ubq.pdb");
    auto* m = static_cast<CMolecule*>(scene.List()->Get(0));
    renderer.SetMolecules(scene.List());
    renderer.ResetCamera(m);
    struct Case { int style; bool spheres, cylinders; } cases[] = {
        {CPK, true, false}, {BALL, true, true}, {STICK, true, true}, {WIRE, false, false}};
    for (const Case& c : cases) {
        scene.SetStyle(c.style);
        renderer.RebuildLines();
        renderer.DrawFrame(false);
        EXPECT_EQ(renderer.m_Stats.m_nSpheres, c.spheres ? m->CountAtoms() : 0) << c.style;
        EXPECT_EQ(renderer.m_Stats.m_nCylinders > 0, c.cylinders) << c.style;
        EXPECT_FALSE(IsBackground(gl.Pixel(W / 2, H / 2))) << c.style;
        renderer.DrawFrame(true);
        EXPECT_EQ(renderer.m_Stats.m_nSpheres, 0);
        EXPECT_GT(renderer.m_Stats.m_nLineVertices, m->CountAtoms());
    }
}

// The atom batch keeps its arrays while the frames use them, and gives them back after a frame that
// needs less than half of them: once the molecule is deleted nothing of its spheres stays.
TEST_F(Renderer, AtomBatchGivesBackItsArraysAfterTheMoleculeIsDeleted) {
    scene.Load("1ubq.pdb");
    scene.SetStyle(BALL);
    renderer.SetMolecules(scene.List());
    renderer.ResetCamera(scene.List()->Get(0));
    renderer.RebuildLines();
    renderer.DrawFrame(false);
    const size_t full = renderer.AtomBatch().GetCapacityBytes();
    EXPECT_GE(full, static_cast<size_t>(renderer.m_Stats.m_nAtomVertices) * 9 * sizeof(float));
    renderer.DrawFrame(false);
    EXPECT_EQ(renderer.AtomBatch().GetCapacityBytes(), full) << "kept while the frames use it";
    scene.DeleteAll();
    renderer.RebuildLines();
    renderer.RebuildBackbone();
    renderer.DrawFrame(false);
    EXPECT_EQ(renderer.AtomBatch().GetCapacityBytes(), 0u);
}

TEST_F(Renderer, DisplayListTemplatesDrawTheSamePicture) {
    scene.Load("1ubq.pdb");
    scene.SetStyle(BALL);
    renderer.SetMolecules(scene.List());
    renderer.ResetCamera(scene.List()->Get(0));
    renderer.Camera().RotateY(40);
    renderer.RebuildLines();
    renderer.m_bUseTemplates = false;
    renderer.DrawFrame(false);
    std::vector<unsigned char> tessellated = gl.Picture();
    renderer.m_bUseTemplates = true;
    renderer.DrawFrame(false);
    std::vector<unsigned char> listed = gl.Picture();
    renderer.ReleaseGL();
    int differing = 0;
    for (size_t i = 0; i < listed.size(); ++i)
        differing += std::abs(listed[i] - tessellated[i]) > 2;
    EXPECT_LT(differing, static_cast<int>(listed.size() / 1000));  // rounding at a few edge pixels only
}

TEST_F(Renderer, ColourManagerGivesElementColoursAndTheSelectionColour) {
    CColorManager colours;
    renderer.Settings().SetColorManager(&colours);
    CMolecule* m = scene.AddMolecule();
    CAtom* oxygen = scene.AddAtom(m, 0, 0, 0, CPK, "O");
    oxygen->m_property->m_scheme = CColorManager::SCHEME_ELEMENT;
    Draw();
    float expected[3] = {0, 0, 0};
    ASSERT_TRUE(colours.GetColorByElement("O", expected));
    auto rim = gl.Pixel(W / 2 + 70, H / 2);  // near the silhouette: lit less than saturation
    auto centre = gl.Pixel(W / 2, H / 2);
    // Hue of the element colour: the strongest channel of the colour is the strongest on screen.
    int strongest = static_cast<int>(std::max_element(expected, expected + 3) - expected);
    EXPECT_EQ(std::max_element(rim.begin(), rim.end()) - rim.begin(), strongest);

    m->Select();
    renderer.RebuildLines();
    renderer.DrawFrame(false);
    float selection[3];
    colours.GetColor(CPropertyManager::SELECTED_NODE, 0, nullptr, selection);
    centre = gl.Pixel(W / 2, H / 2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(centre[k] > 0, selection[k] > 0) << k;
}

TEST_F(Renderer, DraggingFrameDrawsPlainLinesAndTheStillFrameSmoothedOnes) {
    // One oblique wire bond on black: smoothed lines leave partly covered (blended) pixels along
    // their edges, plain lines only full colour and background.
    CMolecule* m = scene.AddMolecule();
    CTestScene::Bond(scene.AddAtom(m, -3, -2, 0, WIRE, "O"), scene.AddAtom(m, 3, 2.5f, 0, WIRE, "O"));
    scene.Finish();
    renderer.SetMolecules(scene.List());
    renderer.ResetCamera(scene.List()->Get(0));
    renderer.RebuildLines();
    auto blended = [this]() {
        std::vector<unsigned char> picture = gl.Picture();
        int count = 0, lit = 0;
        for (size_t i = 0; i < picture.size(); i += 3) {
            lit += picture[i] > 0;
            count += picture[i] > 0 && picture[i] < 250;
        }
        EXPECT_GT(lit, 20);
        return count;
    };
    renderer.DrawFrame(true);
    EXPECT_EQ(0, blended());
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));  // the still frame's state is back
    renderer.DrawFrame(false);
    EXPECT_GT(blended(), 5);
    renderer.m_bSmoothDragLines = true;
    renderer.DrawFrame(true);
    EXPECT_GT(blended(), 5);
}
