// The main window made so low that the 3D view has no height, then as large as it was: the
// molecule is on the screen again (read back from the display, which shows what the window
// composed, not from the view's own framebuffer), and so are the frames drawn after it.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include "tests/TestData.h"
#include "tests/program/PrivateDisplay.h"
#include "tests/program/ViewFrames.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "view/ProteinView.h"

namespace {
// Share of the view's pixels that are not the background, as the display shows them.
double ShareShownOnScreen(CMainFrame* frame, CProteinView* view) {
    const QPoint at = view->mapTo(frame, QPoint(0, 0));
    const QImage shown =
        frame->screen()->grabWindow(frame->winId(), at.x(), at.y(), view->width(), view->height()).toImage();
    if (shown.isNull() || shown.width() == 0 || shown.height() == 0)
        return 0.0;
    float rgba[4];
    view->Renderer().GetBackgroundColor(rgba);
    const QRgb background = QColor::fromRgbF(rgba[0], rgba[1], rgba[2]).rgb() & 0xFFFFFF;
    long drawn = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            drawn += (shown.pixel(x, y) & 0xFFFFFF) != background;
    return static_cast<double>(drawn) / (static_cast<double>(shown.width()) * shown.height());
}
} // namespace

// Run by the test below on a display of its own, where no other window lies over the program's.
TEST(ProgramLowWindow, DISABLED_ViewIsShownAgainAfterAWindowTooLowForIt) {
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_gl_low_window");
    QSettings().clear();
    QTemporaryDir dir;
    CProteinApp app;
    CProteinView* view = programtest::StartInWindow(app, dir, testdata::Pdb("1ubq.pdb"));
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_TRUE(programtest::WaitForFirstSizing(frame));
    const QSize large(1280, 1024);
    frame->resize(large);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->size() == large; }, programtest::kEventBound));
    ASSERT_TRUE(programtest::DrawNextFrame(view));
    const QSize viewSize = view->size();
    double before = 0.0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (before = ShareShownOnScreen(frame, view)) > 0.01; },
                                programtest::kEventBound))
        << "the molecule is on the screen at first: share " << before;

    for (const QSize& low : {QSize(300, 120), QSize(120, 90)}) {
        SCOPED_TRACE(QString("window %1 x %2").arg(low.width()).arg(low.height()).toStdString());
        frame->resize(low);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->size().isEmpty(); }, programtest::kEventBound))
            << "the view keeps " << view->width() << " x " << view->height();
        frame->resize(large);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->size() == viewSize; }, programtest::kEventBound));
        double after = 0.0;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (after = ShareShownOnScreen(frame, view)) > 0.8 * before; },
                                    programtest::kEventBound))
            << "share of molecule pixels on the screen: " << before << " before, " << after << " after";
        // A frame drawn now reaches the screen too: on another background the molecule's share is
        // what it was, where the old picture, all of whose background differs from the new one,
        // would count whole.
        view->SetBackgroundColor(0.0f, 0.0f, 0.5f, 1.0f);
        ASSERT_TRUE(programtest::DrawNextFrame(view));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                after = ShareShownOnScreen(frame, view);
                return after > 0.8 * before && after < 0.5;
            },
            programtest::kEventBound))
            << "share of molecule pixels on the new background: " << before << " before, " << after << " now";
        view->SetBackgroundColor(0.0f, 0.0f, 0.0f, 1.0f);
        ASSERT_TRUE(programtest::DrawNextFrame(view));
    }
}

TEST(ProgramLowWindow, ViewIsShownAgainAfterAWindowTooLowForIt) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    EXPECT_EQ(RunTestOnPrivateDisplay("ProgramLowWindow.DISABLED_ViewIsShownAgainAfterAWindowTooLowForIt"), 0)
        << "-2: Xvfb did not start";
}
