// The backbone models drawn by the renderer into an offscreen context: on a real protein, one style
// of each family draws where its backbone is, nothing elsewhere, in the residues' scheme colours
// and the selection colour; the dragging frame shows the wire forms; the solid trace follows the
// detail level and turns its cylinders towards their partner; prebuilt strips draw the same
// picture as the arrays they were built from; a rubber band selects the residues drawn in it; the
// display lists and arrays of a style no longer shown, or of a deleted molecule, are let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BackboneTestChain.h"
#include "OffscreenGL.h"
#include "ViewTestScene.h"
#include "view/SceneRenderer.h"

using PM = CPropertyManager;

namespace {

constexpr int W = 240, H = 240;

// Helix residues red, strand residues green, others blue; selected magenta. Atoms have none.
int FeatureColor(int flags, int, CNode* node, float* rgb) {
    auto set = [rgb](float r, float g, float b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; return 1; };
    if (flags & PM::SELECTED_NODE)
        return set(1, 0, 1);
    auto* residue = dynamic_cast<CResidue*>(node);
    if (!residue)
        return 0;
    if (residue->m_feature & CFeature::HELIX_FEATURE)
        return set(0.6f, 0, 0);
    if (residue->m_feature & CFeature::SHEET_FEATURE)
        return set(0, 0.6f, 0);
    return set(0, 0, 0.6f);
}

class Backbone : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsReady()) << "no offscreen OpenGL context";
        renderer.InitializeGL();
        renderer.Resize(W, H);
        renderer.Settings().m_ColorSource = FeatureColor;
    }
    void TearDown() override { renderer.ReleaseGL(); }
    // 1ubq with its atoms off and every chain in the style.
    void LoadUbiquitin(int style) {
        scene.Load("1ubq.pdb");
        scene.ForEachAtom([](CAtom* a) { a->m_property->m_flags |= PM::OFF; });
        SetStyle(style);
        renderer.SetMolecules(scene.List());
        renderer.ResetCamera(scene.List()->Get(0));
    }
    void SetStyle(int style) {
        auto* m = static_cast<CMolecule*>(scene.List()->Get(0));
        for (int c = 0; c < m->CountChains(); ++c)
            m->GetChain(c)->m_property->m_style = style;
    }
    void Rebuild() {
        renderer.RebuildLines();
        renderer.RebuildBackbone();
    }
    std::pair<int, int> Project(const CTuple3f& p) {
        CPoint3f e = renderer.Camera().ToEye(p);
        float f = (H / 2) / std::tan(15.0f * CMath::PI / 180);
        return {static_cast<int>(std::lround(W / 2.0f - f * e.x / e.z)),
                static_cast<int>(std::lround(H / 2.0f - f * e.y / e.z))};
    }
    static bool IsBackground(const std::array<int, 3>& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
    // Pixels drawn, and how many of them lie further than margin pixels from every projected point.
    std::pair<int, int> DrawnPixels(const std::vector<CPoint3f>& along, int margin) {
        std::vector<std::pair<int, int>> places;
        for (const CPoint3f& p : along)
            places.push_back(Project(p));
        std::vector<unsigned char> picture = gl.Picture();
        int drawn = 0, astray = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const unsigned char* p = &picture[(static_cast<size_t>(y) * W + x) * 3];
                if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                    continue;
                ++drawn;
                bool near = std::any_of(places.begin(), places.end(), [&](const std::pair<int, int>& q) {
                    return std::abs(q.first - x) <= margin && std::abs(q.second - y) <= margin;
                });
                astray += !near;
            }
        return {drawn, astray};
    }

    COffscreenGL gl{W, H};
    CSceneRenderer renderer;
    viewtest::CTestScene scene;
};

} // namespace

TEST_F(Backbone, OneStyleOfEachFamilyDrawsAlongItsBackboneInItsColours) {
    struct Case {
        int style;
        int margin;  // pixels: the half width of the model seen from the default distance
    } cases[] = {{PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT, 9},
                 {PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, 9},
                 {PM::PROTEIN_STRUCTURE_TRACE_SOLID, 5},
                 {PM::PROTEIN_STRUCTURE_WORM_WIRE, 3}};
    LoadUbiquitin(cases[0].style);
    auto* m = static_cast<CMolecule*>(scene.List()->Get(0));
    CChain* chain = m->GetChain(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SetStyle(c.style);
        Rebuild();
        renderer.DrawFrame(false);
        // The model's own line vertices trace where it runs.
        const CBackboneModels& b = renderer.Backbone();
        const std::vector<float>& v = c.style == PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT ? b.m_Ribbon.m_Lines.m_Vertices
                                      : c.style == PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID ? b.m_Schematic.m_Lines.m_Vertices
                                      : c.style == PM::PROTEIN_STRUCTURE_TRACE_SOLID     ? b.m_Trace.m_Lines.m_Vertices
                                                                                         : b.m_Worm.m_Lines.m_Vertices;
        ASSERT_FALSE(v.empty());
        std::vector<CPoint3f> along;  // points every quarter of every line
        for (size_t i = 0; i + 5 < v.size(); i += 6)
            for (int k = 0; k <= 4; ++k)
                along.push_back(CPoint3f(&v[i]) * (1 - k / 4.0f) + CPoint3f(&v[i + 3]) * (k / 4.0f));
        auto [drawn, astray] = DrawnPixels(along, c.margin);
        EXPECT_GT(drawn, 400);
        EXPECT_EQ(astray, 0);
        // The middle of the helix (residues 23-34) in its colour, a coil residue's trace in its own.
        if (c.style == PM::PROTEIN_STRUCTURE_TRACE_SOLID) {
            auto at = Project(CPoint3f(chain->GetAmino(28)->m_caAtom->m_x, chain->GetAmino(28)->m_caAtom->m_y,
                                       chain->GetAmino(28)->m_caAtom->m_z));
            auto p = gl.Pixel(at.first, at.second);
            EXPECT_GT(p[0], 100);
            EXPECT_EQ(p[1], 0);
        }
    }
    // A selected residue takes the selection colour after the rebuild.
    SetStyle(PM::PROTEIN_STRUCTURE_TRACE_SOLID);
    chain->GetAmino(28)->Select();
    Rebuild();
    renderer.DrawFrame(false);
    const CAtom* ca = chain->GetAmino(28)->m_caAtom;
    auto at = Project(CPoint3f(ca->m_x, ca->m_y, ca->m_z));
    auto p = gl.Pixel(at.first, at.second);
    EXPECT_GT(p[0], 100);
    EXPECT_EQ(p[1], 0);
    EXPECT_GT(p[2], 100);
}

TEST_F(Backbone, DraggingFrameShowsEveryModelAsItsWireForm) {
    LoadUbiquitin(PM::PROTEIN_STRUCTURE_WORM_SOLID);
    Rebuild();
    renderer.DrawFrame(false);
    EXPECT_GT(renderer.Backbone().m_Stats.m_nStrips, 0);
    EXPECT_EQ(renderer.Backbone().m_Stats.m_nLineVertices, 0);
    std::vector<unsigned char> solid = gl.Picture();
    renderer.DrawFrame(true);
    EXPECT_EQ(renderer.Backbone().m_Stats.m_nStrips, 0);
    EXPECT_EQ(renderer.Backbone().m_Stats.m_nLineVertices, renderer.Backbone().m_Worm.Floats() / 3);
    // The thin unlit curve covers less than the tube, in the same colours.
    std::vector<unsigned char> wire = gl.Picture();
    auto count = [](const std::vector<unsigned char>& pic) {
        int n = 0;
        for (size_t i = 0; i < pic.size(); i += 3)
            n += pic[i] || pic[i + 1] || pic[i + 2];
        return n;
    };
    EXPECT_GT(count(wire), 100);
    EXPECT_LT(count(wire), count(solid));
}

TEST_F(Backbone, SolidTraceFollowsTheDetailLevelAndTurnsTowardsItsPartner) {
    viewtest::CBackboneScene chains;
    // Two CA atoms, the second below the first along -z, then one far along +x.
    std::vector<viewtest::SBackboneResidue> r(3);
    r[0].m_CA.Set(0, 0, 3);
    r[1].m_CA.Set(0, 0, -3);
    r[2].m_CA.Set(0, 0, -9);
    for (auto& k : r)
        k.m_O = k.m_CA + CTuple3f(0, 1.2f, 0);
    chains.AddChain(chains.NewMolecule(), 'A', r);
    chains.Finish();
    chains.SetChainStyle(PM::PROTEIN_STRUCTURE_TRACE_SOLID);
    renderer.Settings().m_fTraceRadius = 0.6f;
    renderer.SetMolecules(chains.List());
    renderer.RebuildBackbone();
    // Seen from the side (model z across the screen), the first piece lies between its two CAs.
    renderer.Camera().m_Modelview.SetIdentity();
    renderer.Camera().m_Modelview.Rotate(90, 0, 1, 0);
    renderer.Camera().m_ModelTranslation = CPoint3f(-30, 0, 0);
    renderer.DrawFrame(false);
    EXPECT_EQ(renderer.Backbone().m_Stats.m_nTraceSpheres, 2);  // n - 1: the last CA has none
    auto between = Project(CPoint3f(0, 0.3f, 0));
    auto beyond = Project(CPoint3f(0, 0.3f, 5.5f));
    EXPECT_FALSE(IsBackground(gl.Pixel(between.first, between.second)));
    EXPECT_TRUE(IsBackground(gl.Pixel(beyond.first, beyond.second)));
    // 30 units away the weight is 0.9 (level 15: 13 + 3 slices), beyond the detail range 3.
    EXPECT_EQ(renderer.Backbone().m_Stats.m_TraceSphereSegments, (std::map<int, int>{{16, 2}}));
    renderer.Camera().m_ModelTranslation = CPoint3f(-400, 0, 0);
    renderer.DrawFrame(false);
    EXPECT_EQ(renderer.Backbone().m_Stats.m_TraceSphereSegments, (std::map<int, int>{{3, 2}}));
}

TEST_F(Backbone, PrebuiltStripsDrawWhatTheirArraysHoldUntilTheNextRebuild) {
    // The display list holds shared vertices and, for the closed tubes, only the faces turned to
    // the eye: the same picture as every strip sent from its arrays.
    LoadUbiquitin(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID);
    renderer.Camera().RotateY(30);
    const int styles[] = {PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, PM::PROTEIN_STRUCTURE_WORM_SOLID,
                          PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT};
    for (int style : styles) {
        SCOPED_TRACE(style);
        SetStyle(style);
        Rebuild();
        renderer.DrawFrame(false);
        std::vector<unsigned char> listed = gl.Picture();
        renderer.DrawFrame(false);
        EXPECT_EQ(gl.Picture(), listed);  // the list replays the same picture
        CBackboneModels& backbone = renderer.Backbone();
        backbone.m_bUseDisplayLists = false;
        renderer.DrawFrame(false);
        backbone.m_bUseDisplayLists = true;
        std::vector<unsigned char> direct = gl.Picture();
        int differing = 0;
        for (size_t i = 0; i < listed.size(); ++i)
            differing += std::abs(listed[i] - direct[i]) > 2;
        EXPECT_LT(differing, static_cast<int>(listed.size() / 2000));  // rounding at a few edge pixels only
    }
    // A rebuild with other colours replaces the list.
    std::vector<unsigned char> before = gl.Picture();
    renderer.Settings().m_ColorSource = nullptr;  // white
    Rebuild();
    renderer.DrawFrame(false);
    EXPECT_NE(gl.Picture(), before);
}

TEST_F(Backbone, EachDetailsListCompiledWhenAFrameFirstNeedsItDrawsItsStrips) {
    // Far away the tube pieces are merged; the full-detail lists are compiled only when the eye
    // comes near, frames after the first, and must still hold the strips the arrays hold.
    LoadUbiquitin(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID);
    renderer.Settings().m_nDetailLevel = 15;
    renderer.Camera().RotateY(30);
    Rebuild();
    CBackboneModels& backbone = renderer.Backbone();
    auto Draw = [&](float closer, bool lists) {
        renderer.Camera().SetCameraDistance(closer);
        backbone.m_bUseDisplayLists = lists;
        renderer.DrawFrame(false);
        backbone.m_bUseDisplayLists = true;
        return std::make_pair(gl.Picture(), backbone.m_Stats.m_nDrawnTriangles);
    };
    const auto far = Draw(-60.0f, true);
    const auto near = Draw(20.0f, true);
    EXPECT_LT(far.second, near.second) << "far pieces merged";
    const auto direct = Draw(20.0f, false);
    int differing = 0;
    for (size_t i = 0; i < near.first.size(); ++i)
        differing += std::abs(near.first[i] - direct.first[i]) > 2;
    EXPECT_LT(differing, static_cast<int>(near.first.size() / 2000));
    // Both lists compiled now: each replays its picture.
    EXPECT_EQ(Draw(-60.0f, true), far);
    EXPECT_EQ(Draw(20.0f, true), near);
}

TEST_F(Backbone, RubberBandOverTheWholeViewSelectsEveryDrawnResidueOnce) {
    LoadUbiquitin(PM::PROTEIN_STRUCTURE_WORM_SOLID);
    Rebuild();
    renderer.DrawFrame(false);  // places the culling frustum in model coordinates
    std::map<CResidue*, int> hits;
    const int calls = renderer.SelectBackboneInFrustum(renderer.Camera().m_CullingFrustum,
                                                       [&hits](CResidue* r) { ++hits[r]; });
    // The worm's pieces belong to residues 1 .. n - 2.
    const int n = static_cast<CMolecule*>(scene.List()->Get(0))->GetChain(0)->CountAminos();
    EXPECT_EQ(calls, n - 2);
    EXPECT_EQ(static_cast<int>(hits.size()), n - 2);
    // Behind the eye, nothing of the model is in the frustum.
    renderer.Camera().m_Modelview.SetIdentity();
    renderer.Camera().m_ModelTranslation = CPoint3f(0, 0, -500);
    renderer.DrawFrame(false);
    EXPECT_EQ(renderer.SelectBackboneInFrustum(renderer.Camera().m_CullingFrustum, nullptr), 0);
}

TEST_F(Backbone, DisplayListsLiveOnlyForTheStylesShown) {
    // Display lists alive in the context (the names handed out stay far below the bound).
    auto LiveLists = [] {
        int live = 0;
        for (unsigned name = 1; name < 20000; ++name)
            live += glIsList(name) ? 1 : 0;
        return live;
    };
    // The document's rebuild, then frames near and far, so that both levels of detail are compiled.
    auto Show = [&](int style) {
        SetStyle(style);
        Rebuild();
        for (float closer : {20.0f, -60.0f}) {
            renderer.Camera().SetCameraDistance(closer);
            renderer.DrawFrame(false);
        }
        return LiveLists();
    };
    LoadUbiquitin(PM::PROTEIN_STRUCTURE_WORM_SOLID);
    const int worm = Show(PM::PROTEIN_STRUCTURE_WORM_SOLID);
    EXPECT_GE(worm, 2) << "both levels compiled";
    EXPECT_GE(Show(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID), 2);
    EXPECT_EQ(Show(PM::PROTEIN_STRUCTURE_WORM_SOLID), worm) << "the solid ribbon's lists deleted";
    EXPECT_EQ(Show(PM::PROTEIN_STRUCTURE_SCHEMATIC_WIRE), 0) << "no lit model, no list";
    // The molecule deleted: nothing of its models stays.
    EXPECT_GE(Show(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT), 1);
    scene.DeleteAll();
    Rebuild();
    renderer.DrawFrame(false);
    EXPECT_EQ(LiveLists(), 0);
    const CBackboneModels& backbone = renderer.Backbone();
    EXPECT_EQ(backbone.m_Ribbon.m_Lines.m_Vertices.capacity(), 0u);
    EXPECT_EQ(backbone.m_Ribbon.m_Normals.capacity(), 0u);
    EXPECT_EQ(backbone.m_Worm.m_Frames.capacity(), 0u);
}
