// The 3D view on an X screen of depth 16, where the window's backing store has no alpha: the
// molecule's frame reaches the screen, and so does the rubber band of a selection drag, with the
// picture inside it still in sight. Read back from the X server's pixels on a display of its own
// (the view's framebuffer holds the frame whether or not it reaches the screen).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include "shell/Commands.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "tests/TestData.h"
#include "tests/program/PrivateDisplay.h"
#include "tests/program/ViewFrames.h"
#include "view/ProteinView.h"

namespace {
// Whether a pixel of the screen shows a colour of the frame: a 16-bit screen keeps 5, 6 and 5
// bits of red, green and blue.
bool ShowsColour(QRgb shown, QRgb drawn) {
    return std::abs(qRed(shown) - qRed(drawn)) <= 8 && std::abs(qGreen(shown) - qGreen(drawn)) <= 8 &&
           std::abs(qBlue(shown) - qBlue(drawn)) <= 8;
}

// Of the screen's pixels over an area of the view (view pixels), the share that show the view's
// last frame there.
double ShareShowingFrame(CProteinView* view, const QRect& area) {
    const QImage frame = view->GrabSceneImage();
    const QPoint at = view->mapToGlobal(area.topLeft());
    const QImage shown = view->screen()->grabWindow(0, at.x(), at.y(), area.width(), area.height()).toImage();
    if (frame.isNull() || shown.size() != area.size() || area.isEmpty())
        return 0.0;
    long same = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            same += ShowsColour(shown.pixel(x, y), frame.pixel(area.x() + x, area.y() + y));
    return static_cast<double>(same) / (static_cast<double>(area.width()) * area.height());
}

void Mouse(CProteinView* view, QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(p), view->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}
} // namespace

// Run by the test below on a display of its own at depth 16.
TEST(Program16BitScreen, DISABLED_ViewAndRubberBandReachTheScreen) {
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_gl_16_bit_screen");
    QSettings().clear();
    ASSERT_EQ(QGuiApplication::primaryScreen()->depth(), 16);
    QTemporaryDir dir;
    CProteinApp app;
    CProteinView* view = programtest::StartInWindow(app, dir, testdata::Pdb("1ubq.pdb"));
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_TRUE(programtest::WaitForFirstSizing(frame));
    // A background unlike the black of a picture that does not reach the screen.
    view->SetBackgroundColor(0.2f, 0.4f, 0.8f, 1.0f);
    ASSERT_TRUE(programtest::DrawNextFrame(view));
    const QImage drawn = view->GrabSceneImage();
    long molecule = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            molecule += drawn.pixel(x, y) != drawn.pixel(0, 0);
    ASSERT_GT(molecule, drawn.width() * drawn.height() / 50) << "the frame holds the molecule";
    double share = 0.0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (share = ShareShowingFrame(view, view->rect())) > 0.99; },
                                programtest::kEventBound))
        << "share of the view's pixels on the screen that show its frame: " << share;

    // A selection drag: the band's outline is on the screen, and inside it the picture.
    frame->GetAction(ZentrioCommands::ID_SELECTION_MODE)->trigger();
    const QPoint a = view->rect().center() - QPoint(80, 60), b = view->rect().center() + QPoint(80, 60);
    Mouse(view, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    const QRect band(a, b);
    double edge = 1.0, inside = 0.0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            edge = ShareShowingFrame(view, QRect(band.topLeft(), QSize(band.width(), 1)));
            inside = ShareShowingFrame(view, band.adjusted(8, 8, -8, -8));
            return edge < 0.1 && inside > 0.99;
        },
        programtest::kEventBound))
        << "share of the band's top edge that shows the frame: " << edge << "; of its inside: " << inside;
    Mouse(view, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->IsSelectionPending(); }, programtest::kEventBound));
    EXPECT_TRUE(QTest::qWaitFor([&] { return (share = ShareShowingFrame(view, view->rect())) > 0.99; },
                                programtest::kEventBound))
        << "after the drag, share of the view's pixels that show its frame: " << share;
}

TEST(Program16BitScreen, ViewAndRubberBandReachTheScreen) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    EXPECT_EQ(RunTestOnPrivateDisplay("Program16BitScreen.DISABLED_ViewAndRubberBandReachTheScreen", "1280x1024x16"), 0)
        << "-2: Xvfb did not start";
}
