// Saving the scene's picture, without a screen: files in the five formats read back by Qt equal
// to the picture (lossless formats exactly, GIF exactly for a picture of few colours and closely
// for a rich one, JPEG closely), the name completed from the filter, failed writes (unknown
// extension, unwritable place, a full disk) that leave no file behind, and the picture's place on
// a printed page. Also the rotation-centre marker's size.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/resource.h>

#include <cmath>

#include "ViewTestScene.h"
#include "view/RotationCenterMarker.h"
#include "view/SceneImage.h"

using PM = CPropertyManager;

namespace {

// A picture of many colours: smooth gradients with a sharp edge.
QImage RichPicture(int w, int h) {
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, x < w / 3 ? qRgb(20, 30, 60) : qRgb(x * 255 / w, y * 255 / h, (x + y) * 127 / (w + h)));
    return picture;
}

double MeanDifference(const QImage& a, const QImage& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            total += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    return total / (3.0 * a.width() * a.height());
}

} // namespace

// Every format by its extension, read back by Qt.
TEST(SceneImageFiles, EachFormatReadsBackAsThePicture) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);  // image plugins (TIFF)
    QTemporaryDir dir;
    const QImage picture = RichPicture(301, 200);
    const struct {
        const char* file;
        const char* format;  // what the file holds, by its magic bytes
        double tolerance;    // mean channel difference allowed
    } cases[] = {{"a.bmp", "bmp", 0}, {"a.png", "png", 0}, {"a.tif", "tiff", 0}, {"a.TIFF", "tiff", 0},
                 {"a.jpg", "jpeg", 4}, {"a.jpeg", "jpeg", 4}, {"a.gif", "gif", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        QString error;
        ASSERT_TRUE(SceneImage::Save(picture, path, &error)) << error.toStdString();
        QImage back(path, c.format);
        ASSERT_FALSE(back.isNull());
        back = back.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), picture.size());
        EXPECT_LE(MeanDifference(back, picture), c.tolerance);
        if (c.tolerance == 0) {
            EXPECT_EQ(back, picture);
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

