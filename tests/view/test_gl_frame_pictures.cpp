// The still frame drawn with fewer vertices shows the picture of the frame drawn in full: atoms and
// bonds batched against each atom tessellated by the quadrics in its own frame, backbone tubes with
// the pieces shorter than a pixel merged (and the runs outside the view left out) against every
// piece drawn. Real entries in ball-and-stick, stick and the lit backbone forms at a few detail
// levels and distances; the pictures may differ only along triangle edges.
// ZENTRIO_FRAME_PICTURES=DIR saves each pair side by side (full | fewer) as PNG.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "OffscreenGL.h"
#include "ViewTestScene.h"
#include "model/colour/ColorManager.h"
#include "view/SceneRenderer.h"

using PM = CPropertyManager;

namespace {

// Pixels whose strongest channel moved by more than this many levels count as changed.
constexpr int kLevels = 6;

struct SDifference {
    int m_nChanged = 0;    // pixels changed
    int m_nBlocks = 0;     // 3x3 blocks of pixels all changed
    double Fraction(int w, int h) const { return static_cast<double>(m_nChanged) / (static_cast<double>(w) * h); }
};

SDifference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h) {
    std::vector<char> changed(static_cast<size_t>(w) * h, 0);
    SDifference d;
    for (size_t p = 0; p < changed.size(); ++p) {
        int most = 0;
        for (int k = 0; k < 3; ++k)
            most = std::max(most, std::abs(a[3 * p + k] - b[3 * p + k]));
        changed[p] = most > kLevels;
        d.m_nChanged += changed[p];
    }
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = changed[static_cast<size_t>(y + dy) * w + (x + dx)] != 0;
            d.m_nBlocks += all;
        }
    return d;
}

// The two pictures side by side, for looking at them.
void Save(const char* name, const std::vector<unsigned char>& full, const std::vector<unsigned char>& fewer, int w,
          int h) {
    const char* dir = std::getenv("ZENTRIO_FRAME_PICTURES");
    if (!dir || !*dir)
        return;
    QImage image(2 * w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &full[(static_cast<size_t>(y) * w + x) * 3];
            const unsigned char* q = &fewer[(static_cast<size_t>(y) * w + x) * 3];
            image.setPixel(x, y, qRgb(p[0], p[1], p[2]));
            image.setPixel(w + x, y, qRgb(q[0], q[1], q[2]));
        }
    image.save(QString("%1/%2.png").arg(dir, name));
}

struct SCase {
    const char* m_Name;
    const char* m_Entry;
    int m_nAtomStyle;   // 0: atoms off
    int m_nChainStyle;  // 0: no backbone model
    int m_nDetail;
    int m_nWidth, m_nHeight;
    float m_fTurn;      // degrees about y after the fit
    float m_fCloser = 0.0f;  // then the eye this much nearer (Å; below 0 farther)
};

class FramePictures : public ::testing::TestWithParam<SCase> {};

TEST_P(FramePictures, FewerVerticesDrawTheSamePicture) {
    const SCase& c = GetParam();
    COffscreenGL gl(c.m_nWidth, c.m_nHeight);
    ASSERT_TRUE(gl.IsReady()) << "no offscreen OpenGL context";
    viewtest::CTestScene scene;
    scene.Load(c.m_Entry);
    auto* m = static_cast<CMolecule*>(scene.List()->Get(0));
    scene.ForEachAtom([&c](CAtom* a) {
        a->m_property->m_style = c.m_nAtomStyle ? c.m_nAtomStyle : PM::ATOM_MODEL_WIRE;
        a->m_property->m_scheme = CColorManager::SCHEME_ELEMENT;
        if (!c.m_nAtomStyle)
            a->m_property->m_flags |= PM::OFF;
    });
    for (int i = 0; i < m->CountChains(); ++i) {
        CNodeProperty* p = m->GetChain(i)->m_property;
        p->m_style = c.m_nChainStyle;
        p->m_scheme = CColorManager::SCHEME_SECONDARY_TYPE;
        if (!c.m_nChainStyle)
            p->m_flags |= PM::OFF;
    }
    CColorManager colours;
    CSceneRenderer renderer;
    renderer.Settings().SetColorManager(&colours);
    renderer.Settings().m_nDetailLevel = c.m_nDetail;
    // The lights of a fresh program (front, top left and top right), whose shading shows where
    // vertices and normals went: the renderer's own six lights saturate most of a model.
    const struct { int m_nBit; float m_fIntensity; bool m_bOn; } lights[] = {
        {CSceneRenderer::LIGHT_FRONT, 0.4f, true},        {CSceneRenderer::LIGHT_BACK, 0.0f, false},
        {CSceneRenderer::LIGHT_TOP_LEFT, 0.85f, true},    {CSceneRenderer::LIGHT_TOP_RIGHT, 0.4f, true},
        {CSceneRenderer::LIGHT_BOTTOM_LEFT, 0.5f, false}, {CSceneRenderer::LIGHT_BOTTOM_RIGHT, 0.5f, false}};
    for (const auto& light : lights) {
        renderer.SetLightIntensity(light.m_nBit, light.m_fIntensity);
        renderer.EnableLight(light.m_nBit, light.m_bOn);
    }
    renderer.InitializeGL();
    renderer.Resize(c.m_nWidth, c.m_nHeight);
    renderer.SetMolecules(scene.List());
    renderer.ResetCamera(m);
    renderer.FitToWindow();
    renderer.Camera().RotateY(c.m_fTurn);
    if (c.m_fCloser != 0.0f)
        renderer.Camera().SetCameraDistance(c.m_fCloser);
    renderer.RebuildLines();
    renderer.RebuildBackbone();

    renderer.m_bBatchAtoms = false;
    renderer.m_bMergeSubpixelPieces = false;
    renderer.DrawFrame(false);
    const std::vector<unsigned char> full = gl.Picture();
    const int fullTriangles = renderer.m_Stats.m_nAtomTriangles + renderer.Backbone().m_Stats.m_nDrawnTriangles;
    renderer.m_bBatchAtoms = true;
    renderer.m_bMergeSubpixelPieces = true;
    renderer.DrawFrame(false);
    const std::vector<unsigned char> fewer = gl.Picture();
    const int fewerTriangles = renderer.m_Stats.m_nAtomTriangles + renderer.Backbone().m_Stats.m_nDrawnTriangles;
    renderer.ReleaseGL();
    Save(c.m_Name, full, fewer, c.m_nWidth, c.m_nHeight);

    const SDifference d = Compare(full, fewer, c.m_nWidth, c.m_nHeight);
    int drawn = 0;
    for (size_t p = 0; p < full.size(); p += 3)
        drawn += full[p] || full[p + 1] || full[p + 2];
    EXPECT_GT(drawn, c.m_nWidth * c.m_nHeight / 25) << "the model fills the frame";
    EXPECT_LE(d.Fraction(c.m_nWidth, c.m_nHeight), 0.005) << d.m_nChanged << " pixels changed";
    EXPECT_EQ(d.m_nBlocks, 0) << "a 3x3 block changed: more than an edge moved";
    EXPECT_LE(fewerTriangles, fullTriangles);
}

constexpr int BALL = PM::ATOM_MODEL_BALL_STICK, STICK = PM::ATOM_MODEL_STICK;
constexpr int RIBBON = PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, FLAT = PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT,
              WORM = PM::PROTEIN_STRUCTURE_WORM_SOLID, SCHEMATIC = PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID;

INSTANTIATE_TEST_SUITE_P(
    RealEntries, FramePictures,
    ::testing::Values(SCase{"ubq_ball_and_stick_15", "1ubq.pdb", BALL, 0, 15, 512, 384, 40},
                      SCase{"ubq_ball_and_stick_40", "1ubq.pdb", BALL, 0, 40, 512, 384, 0},
                      SCase{"ubq_stick_15", "1ubq.pdb", STICK, 0, 15, 512, 384, 120},
                      SCase{"tii_ball_and_stick_15", "1tii.pdb.gz", BALL, 0, 15, 640, 480, 0},
                      SCase{"ubq_ribbon_15", "1ubq.pdb", 0, RIBBON, 15, 512, 384, 40},
                      SCase{"ubq_ribbon_5", "1ubq.pdb", 0, RIBBON, 5, 512, 384, 40},
                      SCase{"ubq_ribbon_15_small", "1ubq.pdb", 0, RIBBON, 15, 256, 192, 200},
                      SCase{"ubq_flat_ribbon_15", "1ubq.pdb", 0, FLAT, 15, 512, 384, 40},
                      SCase{"ubq_worm_15", "1ubq.pdb", 0, WORM, 15, 512, 384, 40},
                      SCase{"ubq_schematic_15", "1ubq.pdb", 0, SCHEMATIC, 15, 512, 384, 40},
                      SCase{"tii_ribbon_15", "1tii.pdb.gz", 0, RIBBON, 15, 640, 480, 90},
                      SCase{"jsv_ribbon_15", "4JSV.pdb.gz", 0, RIBBON, 15, 1024, 768, 0},
                      // Near: part of the model outside the view; far: small, most pieces merged.
                      SCase{"jsv_ribbon_15_near", "4JSV.pdb.gz", 0, RIBBON, 15, 1024, 768, 30, 180},
                      SCase{"jsv_ribbon_15_far", "4JSV.pdb.gz", 0, RIBBON, 15, 1024, 768, 30, -150},
                      SCase{"jsv_ball_and_stick_15", "4JSV.pdb.gz", BALL, 0, 15, 1024, 768, 0}),
    [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.m_Name); });

} // namespace
