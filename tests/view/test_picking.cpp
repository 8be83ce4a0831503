// Picks agree with the pixels the renderer draws: the pick tessellation is the quadric's own (read
// back through GL feedback), and a pick through any pixel centre names the node whose colour the
// frame left there (every node drawn in a colour of its own, lit by a white ambient only). Then
// the pick rules on small scenes: nearest of two atoms on one ray, a stick bond by its halves, wire
// lines within their tolerance, hydrogen bonds shown or not, and backbone pieces of each style.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "BackboneTestChain.h"
#include "OffscreenGL.h"
#include "ViewTestScene.h"
#include "view/SceneRenderer.h"
#include "view/picking/ScenePicker.h"

using PM = CPropertyManager;
using viewtest::CTestScene;

namespace {

constexpr int W = 160, H = 160;
constexpr int CPK = PM::ATOM_MODEL_CPK, STICK = PM::ATOM_MODEL_STICK, WIRE = PM::ATOM_MODEL_WIRE,
              BALL = PM::ATOM_MODEL_BALL_STICK;

// Every atom (by serial) and every residue (by number, chain and molecule apart) in a colour of its
// own; the blue byte keeps each colour apart from the black background.
int IdentityColor(int, int, CNode* node, float* rgb) {
    int id = 0;
    if (auto* atom = dynamic_cast<CAtom*>(node))
        id = atom->m_serial;
    else if (auto* residue = dynamic_cast<CResidue*>(node))
        id = 4096 + residue->m_number;
    else
        return 0;
    rgb[0] = static_cast<float>(id & 0xFF) / 255.0f;
    rgb[1] = static_cast<float>((id >> 8) & 0xFF) / 255.0f;
    rgb[2] = 200.0f / 255.0f;
    return 1;
}

int ColorKey(int r, int g, int b) { return r | (g << 8) | (b << 16); }

class Picking : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsReady()) << "no offscreen OpenGL context";
        renderer.InitializeGL();
        renderer.Resize(W, H);
        renderer.Settings().m_ColorSource = IdentityColor;
        // Unlit colours: no light, a white ambient, so each node's colour reaches the pixels as it is.
        for (int bit : {1, 2, 4, 8, 16, 32})
            renderer.EnableLight(bit, false);
        const float white[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    }
    void TearDown() override { renderer.ReleaseGL(); }

    void Show(const CVector_CNode* list, bool fit = true) {
        renderer.SetMolecules(list);
        if (fit)
            renderer.ResetCamera(list->Get(list->Size() - 1));
        renderer.RebuildLines();
        renderer.RebuildBackbone();
        renderer.DrawFrame(false);
        picker.Invalidate();
    }
    CNode* PickAt(int x, int y) { return picker.PickNode(renderer, x + 0.5f, y + 0.5f); }
    // The pixel a model point projects to (column, row from the top).
    std::pair<int, int> Project(const CTuple3f& p) const {
        CPoint3f e = renderer.GetLastFrameMatrix().Transform(p);
        float f = (H / 2.0f) / std::tan(renderer.Camera().GetVerticalAngle() * CMath::PI / 360.0f);
        return {static_cast<int>(std::floor(W / 2.0f - f * e.x / e.z)),
                static_cast<int>(std::floor(H / 2.0f - f * e.y / e.z))};
    }

    // Over every pixel: the node whose colour is there against the node picked through it. Pixels
    // in a colour of no node (smoothed line edges) are left out.
    struct SAgreement {
        int m_nCompared = 0, m_nAgree = 0, m_nObjects = 0;
    };
    SAgreement Compare(const std::map<int, CNode*>& nodes) {
        std::vector<unsigned char> picture = gl.Picture();
        SAgreement a;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const unsigned char* p = &picture[(static_cast<size_t>(y) * W + x) * 3];
                CNode* expected = nullptr;
                if (p[0] || p[1] || p[2]) {
                    auto it = nodes.find(ColorKey(p[0], p[1], p[2]));
                    if (it == nodes.end())
                        continue;
                    expected = it->second;
                    ++a.m_nObjects;
                }
                ++a.m_nCompared;
                a.m_nAgree += PickAt(x, y) == expected;
            }
        return a;
    }
    static std::map<int, CNode*> AtomColors(CTestScene& scene) {
        std::map<int, CNode*> nodes;
        scene.ForEachAtom([&nodes](CAtom* atom) {
            float rgb[3];
            IdentityColor(0, 0, atom, rgb);
            nodes[ColorKey(std::lround(rgb[0] * 255), std::lround(rgb[1] * 255), std::lround(rgb[2] * 255))] = atom;
        });
        return nodes;
    }

    COffscreenGL gl{W, H};
    CSceneRenderer renderer;
    CScenePicker picker;
};

// The vertices a GLU quadric sends, read back through feedback in model units (viewport 2 x 2,
// identity matrices), rounded for comparison.
std::set<std::tuple<int, int, int>> QuadricVertices(void (*draw)(GLUquadric*, int), int segments) {
    static std::vector<GLfloat> buffer(1 << 20);
    glViewport(0, 0, 2, 2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    GLUquadric* q = gluNewQuadric();
    draw(q, segments);
    gluDeleteQuadric(q);
    const int n = glRenderMode(GL_RENDER);
    std::set<std::tuple<int, int, int>> points;
    for (int i = 0; i < n;) {
        const int token = static_cast<int>(buffer[i++]);
        if (token != GL_POLYGON_TOKEN)
            break;
        const int count = static_cast<int>(buffer[i++]);
        for (int k = 0; k < count; ++k, i += 3)
            points.insert({static_cast<int>(std::lround((buffer[i] - 1) * 1000)),
                           static_cast<int>(std::lround((buffer[i + 1] - 1) * 1000)),
                           static_cast<int>(std::lround((buffer[i + 2] * 2 - 1) * 1000))});
    }
    return points;
}

// Equal point sets up to the rounding of feedback coordinates (0.002).
bool SamePoints(const std::set<std::tuple<int, int, int>>& a, const std::set<std::tuple<int, int, int>>& b) {
    if (a.size() != b.size())
        return false;
    for (const auto& p : a) {
        bool found = false;
        for (const auto& q : b)
            found = found || (std::abs(std::get<0>(p) - std::get<0>(q)) <= 2 &&
                              std::abs(std::get<1>(p) - std::get<1>(q)) <= 2 &&
                              std::abs(std::get<2>(p) - std::get<2>(q)) <= 2);
        if (!found)
            return false;
    }
    return true;
}

std::set<std::tuple<int, int, int>> GeneratedVertices(const CPoint3f* v, int count, float scale, float zScale,
                                                      float zShift = 0.0f) {
    std::set<std::tuple<int, int, int>> points;
    for (int i = 0; i < count; ++i)
        points.insert({static_cast<int>(std::lround(v[i].x * scale * 1000)),
                       static_cast<int>(std::lround(v[i].y * scale * 1000)),
                       static_cast<int>(std::lround((v[i].z * zScale + zShift) * 1000))});
    return points;
}

} // namespace

// The sphere and cylinder triangles the picks test are the quadric's own, for every count the
// detail gives (3 to 43 segments).
TEST_F(Picking, TestsTheQuadricsOwnTessellation) {
    for (int n : {3, 4, 5, 7, 10, 18, 43}) {
        CSphere sphere;
        const CPoint3f* v = sphere.GetVertices(n, n);
        auto drawSphere = [](GLUquadric* q, int k) { gluSphere(q, 0.9, k, k); };
        EXPECT_TRUE(
            SamePoints(QuadricVertices(drawSphere, n), GeneratedVertices(v, sphere.GetVertexCount(), 0.9f, 0.9f)))
            << n << " slices";
        CCylinder cylinder;
        const CPoint3f* c = cylinder.GetVertices(n, n);
        auto drawCylinder = [](GLUquadric* q, int k) { gluCylinder(q, 0.5, 0.5, 0.8, k, k); };
        EXPECT_TRUE(
            SamePoints(QuadricVertices(drawCylinder, n), GeneratedVertices(c, cylinder.GetVertexCount(), 0.5f, 0.8f)))
            << n << " sides";
        // A half bond's end disk: the centre and a ring at the cylinder's own azimuths.
        std::vector<CPoint3f> disk{CPoint3f(0, 0, 0)};
        for (int i = 0; i < n; ++i)
            disk.push_back(CPoint3f(std::sin(2 * CMath::PI * i / n), std::cos(2 * CMath::PI * i / n), 0));
        auto drawDisk = [](GLUquadric* q, int k) { gluDisk(q, 0.0, 0.7, k, 1); };
        EXPECT_TRUE(SamePoints(QuadricVertices(drawDisk, n),
                               GeneratedVertices(disk.data(), static_cast<int>(disk.size()), 0.7f, 1.0f)))
            << n << " disk slices";
    }
}

// A pick through any pixel names the node drawn there, in each atom style, on a real protein.
TEST_F(Picking, PicksAgreeWithThePixelsOfEachAtomStyle) {
    for (int style : {CPK, BALL, STICK}) {
        CTestScene scene;
        scene.Load("1ubq.pdb");
        scene.SetStyle(style);
        // Hydrogen bonds are picked within an angle around their lines, not by pixels (below).
        static_cast<CMolecule*>(scene.List()->Get(0))->m_hBonds.reset();
        // Sticks thick enough to hold their bond lines (two pixels wide) inside.
        renderer.Settings().m_fStickSize = 0.6f;
        Show(scene.List());
        renderer.FitToWindow();
        renderer.Camera().SetCameraDistance(-15.0f);
        renderer.DrawFrame(false);
        SAgreement a = Compare(AtomColors(scene));
        SCOPED_TRACE(style);
        EXPECT_GT(a.m_nObjects, W * H / 10) << "the protein fills the picture";
        EXPECT_GE(a.m_nAgree, a.m_nCompared - a.m_nCompared / 1000) << a.m_nAgree << " of " << a.m_nCompared;
    }
}

// A coarse sphere (few slices far from the eye) is picked where its polygons are drawn, not where
// the round sphere would be.
TEST_F(Picking, CoarseSpheresArePickedByTheirPolygons) {
    CTestScene scene;
    CMolecule* m = scene.AddMolecule();
    CAtom* atom = scene.AddAtom(m, 0, 0, 0, CPK);
    scene.Finish();
    renderer.Settings().m_nDetailLevel = 2;
    renderer.m_fDetailNear = 1000.0f;  // full detail: five slices and stacks
    renderer.Camera().m_Modelview.SetIdentity();
    renderer.Camera().m_ModelTranslation.Set(0, 0, 8.5f);
    Show(scene.List(), false);
    std::map<int, CNode*> nodes = AtomColors(scene);
    SAgreement a = Compare(nodes);
    EXPECT_GT(a.m_nObjects, 2000);
    EXPECT_GE(a.m_nAgree, a.m_nCompared - 4) << a.m_nAgree << " of " << a.m_nCompared;
    // Between the polygon and its circumscribed circle there are pixels a round sphere would claim.
    const float radius = atom->GetRadius() * renderer.Settings().m_fCPKScale;
    int roundOnly = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!PickAt(x, y)) {
                CRay r = picker.GetRay();
                roundOnly += r.Intersect(CPoint3f(0, 0, 0), radius) != 0;
            }
    EXPECT_GT(roundOnly, 100);
}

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

// Backbone models: a pick through any pixel names the residue drawn there (lit styles), and a wire
// segment is picked within the tolerance by the residue the drawing gives it.
TEST_F(Picking, BackboneResiduesAgreeWithTheirPixels) {
    const int lit[] = {PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT, PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID,
                       PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, PM::PROTEIN_STRUCTURE_WORM_SOLID,
                       PM::PROTEIN_STRUCTURE_TRACE_SOLID};
    for (int style : lit) {
        SCOPED_TRACE(style);
        CTestScene scene;
        scene.Load("1ubq.pdb");
        scene.ForEachAtom([](CAtom* a) { a->m_property->m_flags |= PM::OFF; });
        auto* m = static_cast<CMolecule*>(scene.List()->Get(0));
        m->m_hBonds.reset();
        std::map<int, CNode*> nodes;
        for (int c = 0; c < m->CountChains(); ++c) {
            m->GetChain(c)->m_property->m_style = style;
            for (int r = 0; r < m->GetChain(c)->CountResidues(); ++r) {
                CResidue* residue = m->GetChain(c)->GetResidue(r);
                float rgb[3];
                IdentityColor(0, 0, residue, rgb);
                nodes[ColorKey(std::lround(rgb[0] * 255), std::lround(rgb[1] * 255), std::lround(rgb[2] * 255))] =
                    residue;
            }
        }
        Show(scene.List());
        renderer.FitToWindow();
        renderer.DrawFrame(false);
        SAgreement a = Compare(nodes);
        EXPECT_GT(a.m_nObjects, 800);
        EXPECT_GE(a.m_nAgree, a.m_nCompared - a.m_nCompared / 500) << a.m_nAgree << " of " << a.m_nCompared;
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
