// Saving the scene's picture: the frame read back upright and unsheared, files in the five formats
// read back by Qt equal to the frame (lossless formats exactly, JPEG closely), the name completed
// from the filter, and failed writes (unknown extension, unwritable place, a full disk) that leave
// no file behind. Also the rotation-centre marker's size and where it is drawn.
#include <gtest/gtest.h>

#include <QFile>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/resource.h>

#include <cmath>

#include "OffscreenGL.h"
#include "ViewTestScene.h"
#include "view/RotationCenterMarker.h"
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

// Every format by its extension, read back by Qt: the lossless ones equal the frame, GIF's palette
// keeps a picture of few colours exactly, JPEG stays close.
TEST_F(SceneImageTest, FilesInEachFormatReadBackAsTheFrame) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);  // image plugins (TIFF)
    QTemporaryDir dir;
    const QImage frame = SceneImage::ReadFrame(W, H).convertToFormat(QImage::Format_RGB32);
    const struct {
        const char* file;
        const char* format;  // what the file holds, by its magic bytes
        int tolerance;       // largest channel difference allowed, on average
    } cases[] = {{"a.bmp", "bmp", 0}, {"a.png", "png", 0}, {"a.tif", "tiff", 0}, {"a.TIFF", "tiff", 0},
                 {"a.jpg", "jpeg", 6}, {"a.jpeg", "jpeg", 6}, {"a.gif", "gif", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        QString error;
        ASSERT_TRUE(SceneImage::Save(frame, path, &error)) << error.toStdString();
        QImage back(path, c.format);
        ASSERT_FALSE(back.isNull());
        back = back.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), frame.size());
        double total = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                QColor a = frame.pixelColor(x, y), b = back.pixelColor(x, y);
                total += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            }
        EXPECT_LE(total / (3.0 * W * H), c.tolerance);
        if (c.tolerance == 0) {
            EXPECT_EQ(back, frame);
        }
    }
    // A picture of at most 256 colours comes back from GIF unchanged.
    QImage flat(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            flat.setPixelColor(x, y, QColor((x / 8) * 30, (y / 8) * 40, 200));
    ASSERT_TRUE(SceneImage::Save(flat, dir.filePath("flat.gif"), nullptr));
    EXPECT_EQ(QImage(dir.filePath("flat.gif")).convertToFormat(QImage::Format_RGB32), flat);
}

TEST(SceneImageNames, ExtensionFromTheFilterAndFormatFromTheExtension) {
    const struct {
        const char* chosen;
        int filter;
        const char* path;
        const char* format;
    } cases[] = {
        {"/t/name", 5, "/t/name.tif", "TIFF"},       // TIFF chosen, no extension typed
        {"/t/name.png", 5, "/t/name.png", "PNG"},    // typed extension wins over the filter
        {"/t/name", 1, "/t/name.bmp", "BMP"},
        {"/t/name", 2, "/t/name.jpg", "JPEG"},
        {"/t/name", 3, "/t/name.gif", "GIF"},
        {"/t/name.JPEG", 1, "/t/name.JPEG", "JPEG"},
        {"/t/name.xyz", 4, "/t/name.xyz", ""},       // unknown: no format
        {"/t/dir.d/name", 4, "/t/dir.d/name.png", "PNG"},
        {"/t/name", 0, "/t/name", ""},
    };
    for (const auto& c : cases) {
        const QString path = SceneImage::ResolvePath(c.chosen, c.filter);
        EXPECT_EQ(path, QString(c.path)) << c.chosen;
        EXPECT_EQ(SceneImage::GetFormat(path), QByteArray(c.format)) << c.chosen;
    }
    for (int i = 1; i <= 5; ++i) {
        const QString entry = QString(SceneImage::FILTER).split(";;").at(i - 1);
        EXPECT_EQ(SceneImage::GetFilterIndex(entry), i);
        EXPECT_TRUE(entry.contains("*." + SceneImage::GetDefaultExtension(i)));
    }
}

// A failed write names its reason and leaves nothing at the path (an older file stays whole).
TEST(SceneImageFailures, NoFileIsLeftBehind) {
    QTemporaryDir dir;
    QImage picture(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            picture.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, (x * y) & 0xFF));
    QString error;
    // Unknown extension.
    EXPECT_FALSE(SceneImage::Save(picture, dir.filePath("a.xyz"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("a.xyz")));
    // A place that cannot be written.
    EXPECT_FALSE(SceneImage::Save(picture, dir.filePath("missing/a.png"), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/a.png")));
    // An empty picture.
    EXPECT_FALSE(SceneImage::Save(QImage(), dir.filePath("empty.png"), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.png")));
    // A disk that fills up during the write (a file-size limit of 4 KB): the old file stays.
    const QString old = dir.filePath("old.bmp");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    for (const char* name : {"old.bmp", "big.png", "big.gif", "big.tif"}) {
        SCOPED_TRACE(name);
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit small = saved;
        small.rlim_cur = 4096;
        auto previous = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved_ok = SceneImage::Save(picture, dir.filePath(name), &error);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
        EXPECT_FALSE(saved_ok);
        EXPECT_FALSE(error.isEmpty());
        if (QString(name) == "old.bmp") {
            QFile f(old);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("old contents"));
        } else {
            EXPECT_FALSE(QFile::exists(dir.filePath(name)));
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.bmp"}) << "no temporary file left";
}

TEST(SceneImagePage, FitsThePictureWithItsProportions) {
    EXPECT_EQ(SceneImage::FitToPage(QSize(400, 300), QRect(0, 0, 800, 800)), QRect(0, 100, 800, 600));
    EXPECT_EQ(SceneImage::FitToPage(QSize(300, 400), QRect(10, 10, 800, 800)), QRect(110, 10, 600, 800));
    EXPECT_EQ(SceneImage::FitToPage(QSize(0, 300), QRect(0, 0, 800, 800)).size(), QSize(0, 0));
}

TEST(RotationCenterMarker, RadiusByTheCentreAtomsStyle) {
    viewtest::CTestScene scene;
    CMolecule* m = scene.AddMolecule();
    CAtom* carbon = scene.AddAtom(m, 0, 0, 0, PM::ATOM_MODEL_CPK, "C");
    CViewSettings settings;
    const float r = carbon->GetRadius();
    const struct {
        int style;
        float cpk;
        float expected;
    } cases[] = {{PM::ATOM_MODEL_CPK, 1.0f, r + 0.1f}, {PM::ATOM_MODEL_CPK, 1.5f, 1.5f * r + 0.1f},
                 {PM::ATOM_MODEL_BALL_STICK, 1.0f, 0.6f}, {PM::ATOM_MODEL_STICK, 1.0f, 0.35f},
                 {PM::ATOM_MODEL_WIRE, 1.0f, 0.6f}};
    for (const auto& c : cases) {
        carbon->m_property->m_style = c.style;
        settings.m_fCPKScale = c.cpk;
        EXPECT_FLOAT_EQ(GetRotationCenterMarkerRadius(carbon, settings), c.expected) << c.style;
    }
    EXPECT_FLOAT_EQ(GetRotationCenterMarkerRadius(nullptr, settings), 0.6f);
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
