// The scene's picture read back from an offscreen frame (EGL): upright and unsheared at an odd
// width, and saved in the lossless formats as exactly those pixels; the rotation-centre marker
// drawn in rotation-centre mode only.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>

#include "OffscreenGL.h"
#include "ViewTestScene.h"
#include "view/SceneImage.h"
#include "view/SceneRenderer.h"

using PM = CPropertyManager;

namespace {

// A frame that tells up from down and left from right: 301 pixels wide (rows of an odd length),
// a red atom in the upper left quarter and a blue one lower right.
class SceneImageTest : public ::testing::Test {
protected:
    static constexpr int W = 301, H = 200;
    void SetUp() override {
        ASSERT_TRUE(gl.IsReady()) << "no offscreen OpenGL context";
        renderer.InitializeGL();
        renderer.Resize(W, H);
        renderer.Settings().m_ColorSource = [](int, int, CNode* node, float* rgb) {
            auto* atom = dynamic_cast<CAtom*>(node);
            if (!atom)
                return 0;
            const bool first = atom->m_serial == 1;
            rgb[0] = first ? 1.0f : 0.0f;
            rgb[1] = 0.0f;
            rgb[2] = first ? 0.0f : 1.0f;
            return 1;
        };
        CMolecule* m = scene.AddMolecule();
        // Eye x points to the screen's left: +x model is left on the screen.
        scene.AddAtom(m, 3, 2, 0, PM::ATOM_MODEL_CPK);
        scene.AddAtom(m, -3, -2, 0, PM::ATOM_MODEL_CPK);
        scene.Finish();
        renderer.SetMolecules(scene.List());
        renderer.Camera().m_Modelview.SetIdentity();
        renderer.Camera().m_ModelTranslation.Set(0, 0, 20);
        renderer.SetBackgroundColor(0.2f, 0.3f, 0.1f, 0);
        renderer.RebuildLines();
        renderer.DrawFrame(false);
    }
    void TearDown() override { renderer.ReleaseGL(); }

    COffscreenGL gl{W, H};
    CSceneRenderer renderer;
    viewtest::CTestScene scene;
};

// Mostly red and mostly blue halves of a picture.
int Reddish(const QImage& image, int x0, int x1, int y0, int y1, bool red) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            QColor c = image.pixelColor(x, y);
            n += red ? (c.red() > 100 && c.blue() < 50) : (c.blue() > 100 && c.red() < 50);
        }
    return n;
}

} // namespace

TEST_F(SceneImageTest, TheFrameReadsBackUprightAndUnsheared) {
    QImage frame = SceneImage::ReadFrame(W, H);
    ASSERT_EQ(frame.width(), W);
    ASSERT_EQ(frame.height(), H);
    // Row by row as the buffer holds it, top row first.
    std::vector<unsigned char> picture = gl.Picture();
    for (int y = 0; y < H; ++y)
        ASSERT_EQ(std::memcmp(frame.constScanLine(y), &picture[static_cast<size_t>(y) * W * 3], W * 3), 0) << y;
    EXPECT_GT(Reddish(frame, 0, W / 2, 0, H / 2, true), 200) << "red upper left";
    EXPECT_GT(Reddish(frame, W / 2, W, H / 2, H, false), 200) << "blue lower right";
    EXPECT_EQ(Reddish(frame, W / 2, W, 0, H, true), 0);
    EXPECT_EQ(frame.pixelColor(0, 0), QColor(51, 77, 25));
}

// The frame saved in each lossless format reads back as the frame itself (JPEG stays close).
TEST_F(SceneImageTest, SavedFramesReadBackAsTheFrame) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);  // image plugins (TIFF)
    QTemporaryDir dir;
    const QImage frame = SceneImage::ReadFrame(W, H).convertToFormat(QImage::Format_RGB32);
    for (const char* file : {"a.bmp", "a.png", "a.tif", "a.jpg"}) {
        QString error;
        ASSERT_TRUE(SceneImage::Save(frame, dir.filePath(file), &error)) << error.toStdString();
        const QImage back = QImage(dir.filePath(file)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), frame.size()) << file;
        if (QString(file).endsWith(".jpg")) {
            EXPECT_GT(Reddish(back, 0, W / 2, 0, H / 2, true), 200);
            EXPECT_GT(Reddish(back, W / 2, W, H / 2, H, false), 200);
        } else {
            EXPECT_EQ(back, frame) << file;
        }
    }
}

// In rotation-centre mode the frame shows a translucent green sphere on the centre; otherwise not.
TEST_F(SceneImageTest, TheMarkerShowsInRotationCentreModeOnly) {
    renderer.SetRotationCenter(0, 0, 0);
    auto Green = [this] {
        renderer.DrawFrame(false);
        std::array<int, 3> p = gl.Pixel(W / 2, H / 2);
        return p[1] > 100 && p[0] < 100;
    };
    EXPECT_FALSE(Green());
    renderer.Settings().m_bRotationCenterMode = true;
    EXPECT_TRUE(Green());
    // Translucent: the background shows through a little.
    std::array<int, 3> p = gl.Pixel(W / 2, H / 2);
    EXPECT_GT(p[2], 0);
}
