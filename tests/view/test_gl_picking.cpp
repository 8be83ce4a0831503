// Picks agree with the pixels the renderer draws (offscreen, EGL): the pick tessellation is the
// quadric's own (read back through GL feedback), and a pick through any pixel centre names the
// atom or backbone residue whose colour the frame left there (every node drawn in a colour of its
// own, lit by a white ambient only), in each atom style and each lit backbone style, also where a
// coarse sphere's polygons differ from the round sphere; after a rebuild of the backbone models the
// picks follow the new geometry.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "OffscreenGL.h"
#include "ViewProjection.h"
#include "ViewTestScene.h"
#include "model/SSManager.h"
#include "view/SceneRenderer.h"
#include "view/picking/ScenePicker.h"

using PM = CPropertyManager;
using viewtest::CTestScene;

namespace {

constexpr int W = 160, H = 160;
constexpr int CPK = PM::ATOM_MODEL_CPK, STICK = PM::ATOM_MODEL_STICK, BALL = PM::ATOM_MODEL_BALL_STICK;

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

    // 1ubq with its atoms off and every chain in the backbone style, fitted and drawn; the colours
    // of its residues.
    std::map<int, CNode*> ShowBackbone(CTestScene& scene, int style) {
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

// Backbone models: a pick through any pixel names the residue drawn there (lit styles), and a wire
// segment is picked within the tolerance by the residue the drawing gives it.
TEST_F(Picking, BackboneResiduesAgreeWithTheirPixels) {
    const int lit[] = {PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT, PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID,
                       PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, PM::PROTEIN_STRUCTURE_WORM_SOLID,
                       PM::PROTEIN_STRUCTURE_TRACE_SOLID};
    for (int style : lit) {
        SCOPED_TRACE(style);
        CTestScene scene;
        const std::map<int, CNode*> nodes = ShowBackbone(scene, style);
        SAgreement a = Compare(nodes);
        EXPECT_GT(a.m_nObjects, 800);
        EXPECT_GE(a.m_nAgree, a.m_nCompared - a.m_nCompared / 500) << a.m_nAgree << " of " << a.m_nCompared;
    }
}

// A rebuild that keeps the sizes of the backbone arrays (the atoms written back after a drag in
// transformation mode, a new worm radius) reuses their memory: the picker that measured the old
// geometry picks through every drawn pixel what a picker that never saw it picks.
TEST_F(Picking, BackbonePicksFollowTheRebuiltGeometry) {
    struct SCase {
        const char* m_pName;
        int m_nStyle;
        CVector3f m_Move;  // added to every atom
        float m_fWormRadius;
    };
    const SCase cases[] = {
        {"solid worm moved", PM::PROTEIN_STRUCTURE_WORM_SOLID, CVector3f(3, -2, 1), 0.3f},
        {"solid ribbon moved", PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, CVector3f(3, -2, 1), 0.3f},
        {"flat ribbon moved", PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT, CVector3f(3, -2, 1), 0.3f},
        {"wire worm moved", PM::PROTEIN_STRUCTURE_WORM_WIRE, CVector3f(3, -2, 1), 0.3f},
        {"solid worm thicker", PM::PROTEIN_STRUCTURE_WORM_SOLID, CVector3f(0, 0, 0), 1.2f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pName);
        CTestScene scene;
        renderer.Settings().m_fWormRadius = 0.3f;
        ShowBackbone(scene, c.m_nStyle);
        PickAt(W / 2, H / 2);  // the picker measures the geometry drawn now
        auto* m = static_cast<CMolecule*>(scene.List()->Get(0));
        scene.ForEachAtom([&c](CAtom* atom) {
            atom->m_x += c.m_Move.x;
            atom->m_y += c.m_Move.y;
            atom->m_z += c.m_Move.z;
        });
        m->CalculateBounds();
        CSSManager::CalculateAxes(m);
        renderer.Settings().m_fWormRadius = c.m_fWormRadius;
        renderer.RebuildBackbone();
        renderer.DrawFrame(false);
        const std::vector<unsigned char> picture = gl.Picture();
        CScenePicker fresh;
        int drawn = 0, differ = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const unsigned char* p = &picture[(static_cast<size_t>(y) * W + x) * 3];
                if (!(p[0] || p[1] || p[2]))
                    continue;
                ++drawn;
                differ += PickAt(x, y) != fresh.PickNode(renderer, x + 0.5f, y + 0.5f);
            }
        EXPECT_GT(drawn, 500);
        EXPECT_EQ(differ, 0) << "of " << drawn << " drawn pixels";
    }
}
