// The four surface styles and value colouring drawn by the renderer into an offscreen context: a
// sphere surface filled, as points, as dotted lines and see-through, the potentials' colours on the
// screen's two sides, and the GL state the surface pass leaves behind.
#include <gtest/gtest.h>

#include <cmath>

#include "OffscreenGL.h"
#include "SurfaceTestScene.h"
#include "view/SceneRenderer.h"
#include "view/surface/SurfaceColoring.h"

using viewtest::CSurfaceScene;

namespace {

constexpr int W = 200, H = 200;
const int CUSTOM = CColorManager::SCHEME_CUSTOM;

class SurfacePixels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsReady()) << "no offscreen OpenGL context";
        renderer.InitializeGL();
        renderer.Resize(W, H);
        renderer.Settings().m_ColorSource = [](int, int, CNode*, float* rgb) {
            rgb[0] = 0.0f, rgb[1] = 1.0f, rgb[2] = 0.0f;
            return 1;
        };
        renderer.SetMolecules(scene.List());
        renderer.ResetCamera(scene.Molecule());
        renderer.Surfaces().SetTables(scene.Tables());
    }
    void Draw(int style, int scheme = CUSTOM) {
        scene.Show(style, scheme);
        SurfaceColoring::ColorSurfaces(scene.Tables(), scene.List(), renderer.Settings(), &manager, 0.6f);
        renderer.RebuildLines();
        renderer.DrawFrame(false);
    }
    // The radius in pixels of the sphere's silhouette.
    float Silhouette() {
        const float D = renderer.Camera().ToEye(CPoint3f(0, 0, 0)).z;
        const float f = (H / 2) / std::tan(15.0f * CMath::PI / 180);
        return f * std::tan(std::asin(CSurfaceScene::RADIUS / D));
    }
    // Share of the pixels inside the silhouette (a disc about the centre) that are not the
    // background, and the mean green there.
    std::pair<double, double> Disc(float fraction = 0.8f) {
        const float radius = fraction * Silhouette();
        std::vector<unsigned char> picture = gl.Picture();
        int inside = 0, covered = 0;
        double green = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (std::hypot(x - W / 2.0f, y - H / 2.0f) > radius)
                    continue;
                const unsigned char* p = &picture[(static_cast<size_t>(y) * W + x) * 3];
                ++inside;
                covered += (p[0] || p[1] || p[2]) ? 1 : 0;
                green += p[1];
            }
        return {double(covered) / inside, green / inside};
    }

    COffscreenGL gl{W, H};
    CSurfaceScene scene;
    CSceneRenderer renderer;
    CColorManager manager;
};

} // namespace

TEST_F(SurfacePixels, TheFourStylesCoverTheSilhouetteEachInItsOwnWay) {
    Draw(CPropertyManager::MOLECULE_SURFACE_SOLID);
    EXPECT_EQ(renderer.m_Stats.m_nSurfaces, 1);
    auto solid = Disc();
    EXPECT_GT(solid.first, 0.99);
    EXPECT_GT(solid.second, 150);
    // Outside the silhouette: the background.
    EXPECT_EQ(gl.Pixel(2, 2), (std::array<int, 3>{0, 0, 0}));
    // After the pass: blending on, culling and stippling off, filled polygons.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    GLint modes[2];
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);

    // See-through: the same cover, the colour mixed with the black background by its alpha 0.6.
    Draw(CPropertyManager::MOLECULE_SURFACE_TRANSPARENT_SOLID);
    auto transparent = Disc();
    EXPECT_GT(transparent.first, 0.99);
    EXPECT_NEAR(transparent.second / solid.second, 0.6, 0.05);

    // Dotted lines cover less than the solid, points less than the lines.
    Draw(CPropertyManager::MOLECULE_SURFACE_WIRE);
    auto wire = Disc();
    Draw(CPropertyManager::MOLECULE_SURFACE_VERTEX);
    auto points = Disc();
    EXPECT_LT(wire.first, 0.9);
    EXPECT_GT(wire.first, 0.1);
    EXPECT_LT(points.first, wire.first);
    EXPECT_GT(points.first, 0.02);

    // Vertex wins over solid when both bits are set; no surface style draws nothing.
    Draw(CPropertyManager::MOLECULE_SURFACE_VERTEX | CPropertyManager::MOLECULE_SURFACE_SOLID);
    EXPECT_NEAR(Disc().first, points.first, 0.02);
    Draw(0);
    EXPECT_EQ(renderer.m_Stats.m_nSurfaces, 0);
    EXPECT_EQ(Disc().first, 0.0);
}

TEST_F(SurfacePixels, ChargeColoursLandOnTheirSide) {
    // Charge = the dot's x: positive (red) towards model +x, which is the screen's left.
    float lo, hi;
    scene.SetValuesFromX(CColorManager::SCHEME_CHARGE, &lo, &hi);
    Draw(CPropertyManager::MOLECULE_SURFACE_SOLID, CColorManager::SCHEME_CHARGE);
    const int offset = static_cast<int>(0.85f * Silhouette());
    auto left = gl.Pixel(W / 2 - offset, H / 2), right = gl.Pixel(W / 2 + offset, H / 2);
    EXPECT_GT(left[0], left[2] + 60);
    EXPECT_GT(right[2], right[0] + 60);
    // The middle (x = 0) is white-ish: all three channels alike.
    auto middle = gl.Pixel(W / 2, H / 2);
    EXPECT_NEAR(middle[0], middle[2], 25);

    // Without tables (a surface task running) nothing of the surface is drawn.
    renderer.Surfaces().Forget();
    renderer.DrawFrame(false);
    EXPECT_EQ(renderer.m_Stats.m_nSurfaces, 0);
    EXPECT_EQ(gl.Pixel(W / 2, H / 2), (std::array<int, 3>{0, 0, 0}));
}
