// Boxes and windows over the program's second windows reach the screen: the sequence editor's Help
// box and its "Visible and hidden" window, and the "not found" box of Qt's own Open dialog, read
// back from the X server's pixels (QWidget::grab would render through Qt's backing store and show
// what Qt drew whether or not it reached the screen), on a display of its own where no other
// program's window can lie over them. The screen is read twice: the root window's own pixels, and
// the screen as xwd -root rebuilds it window by window for each visual and colormap, where a window
// lying wholly over another of the same private colormap came out black. The boxes are real modal
// ones; a timer finds each in its loop, waits for its paint and for its colours on the screen, and
// closes it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "app/forms/EditAlignmentDialog.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "tests/TestData.h"
#include "tests/app/recorded_messages.h"
#include "tests/program/PrivateDisplay.h"
#include "tests/program/ViewFrames.h"
#include "tests/program/XwdScreen.h"
#include "tests/seqpanel/editor_fixtures.h"

namespace {
// Counts the paint events a window gets.
class CPaintCounter : public QObject {
public:
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }
};

// What a window looked like on the screen once it had painted.
struct CSeen {
    QString title;
    QString text;          // a message box's text
    bool painted = false;  // shown, exposed and painted
    // Of its pixels on the screen, the share in its window colour (0.24 for the rows window, whose
    // lists are white; 0.87 and more for the boxes) and the share as dark as text: read from the
    // root window, and from the screen as xwd -root gives it.
    double background = 0, ink = 0;
    double xwdBackground = 0, xwdInk = 0;
    QString xwdError;  // why xwd's screen could not be read
};

// Share of the image's pixels that pass the test.
double Share(const QImage& image, const std::function<bool(QRgb)>& test) {
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return 0;
    qint64 hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hits += test(image.pixel(x, y));
    return static_cast<double>(hits) / (static_cast<double>(image.width()) * image.height());
}

// Whether the shares are those of a window drawn with its text: its window colour on a good part
// of it and some dark text, not all dark.
bool Drawn(double background, double ink) { return background > 0.15 && ink > 0.002 && ink < 0.5; }

// Waits until the window is exposed and has painted (after an update asked for now), then until the
// screen under it, read both ways, shows the window drawn. A window that never reaches the screen
// ends the wait at its bound with the shares it had.
CSeen SeeOnScreen(QWidget* window) {
    CSeen seen;
    seen.title = window->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(window))
        seen.text = box->text();
    CPaintCounter paints;
    window->installEventFilter(&paints);
    window->update();
    seen.painted = QTest::qWaitForWindowExposed(window, programtest::kEventBound) &&
                   QTest::qWaitFor([&] { return paints.m_nPaints > 0; }, programtest::kEventBound);
    window->removeEventFilter(&paints);
    if (!seen.painted)
        return seen;
    const QRgb background = window->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The root window's pixels where the window is (no window manager: no frame).
            const QRect area = window->geometry();
            const QImage screen =
                window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
            seen.background = Share(screen, [&](QRgb p) { return (p & 0xFFFFFF) == background; });
            seen.ink = Share(screen, [](QRgb p) { return qGray(p) < 96; });
            const QImage rebuilt = programtest::XwdRootImage(&seen.xwdError).copy(area);
            seen.xwdBackground = Share(rebuilt, [&](QRgb p) { return (p & 0xFFFFFF) == background; });
            seen.xwdInk = Share(rebuilt, [](QRgb p) { return qGray(p) < 96; });
            return Drawn(seen.background, seen.ink) && Drawn(seen.xwdBackground, seen.xwdInk);
        },
        programtest::kEventBound);
    Q_UNUSED(shown);  // the shares tell how far it got
    return seen;
}

// The shown modal window of the class once there is one, null when none came.
template <class Window>
Window* ShownModal() {
    Window* window = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            window = qobject_cast<Window*>(QApplication::activeModalWidget());
            return window && window->isVisible();
        },
        programtest::kEventBound);
    return shown ? window : nullptr;
}

// Arms a timer that finds the modal message box the next command opens, sees it on the screen and
// closes it.
void SeeNextModalBox(CSeen* seen) {
    QTimer::singleShot(0, [seen] {
        QMessageBox* box = ShownModal<QMessageBox>();
        if (!box)
            return;
        *seen = SeeOnScreen(box);
        box->done(QMessageBox::Ok);
    });
}

void ExpectOnScreen(const CSeen& seen, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(seen.painted);
    // A window that did not reach the screen shows black there (or what lay under it).
    EXPECT_GT(seen.background, 0.15) << "share of the window colour on the screen";
    EXPECT_GT(seen.ink, 0.002) << "share of text-dark pixels on the screen";
    EXPECT_LT(seen.ink, 0.5) << "share of text-dark pixels on the screen";
    EXPECT_TRUE(seen.xwdError.isEmpty()) << seen.xwdError.toStdString();
    EXPECT_GT(seen.xwdBackground, 0.15) << "share of the window colour on the screen as xwd -root reads it";
    EXPECT_GT(seen.xwdInk, 0.002) << "share of text-dark pixels on the screen as xwd -root reads it";
    EXPECT_LT(seen.xwdInk, 0.5) << "share of text-dark pixels on the screen as xwd -root reads it";
}
} // namespace

// Run by the test below on a display of its own, where no other window lies over the program's.
TEST(ProgramBoxesOnScreen, DISABLED_BoxesOverSecondWindowsReachTheScreen) {
    QTemporaryDir dir;
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_gl_boxes_on_screen");
    QSettings().clear();
    const QString entry = dir.filePath("1a0q.pdb");
    QProcess gunzip;
    gunzip.setStandardOutputFile(entry);
    gunzip.start("gzip", {"-dc", QString::fromStdString(testdata::Pdb("1a0q.pdb.gz"))});
    ASSERT_TRUE(gunzip.waitForFinished(60000));
    auto app = std::make_unique<CProteinApp>();
    app->SetConfigPath(dir.filePath("config.dat").toStdString());
    ASSERT_TRUE(app->InitInstance({"protein"}));
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, programtest::kEventBound));

    // File > Edit alignment: 1a0q's heavy chain against row 1 of its clustal alignment.
    app->m_runDialog = [&](CBaseDialog* dialog) {
        dialog->OnInitDialog();
        dialog->show();
        if (auto* form = dynamic_cast<CEditAlignmentDialog*>(dialog)) {
            form->GetPDBFileEdit()->setText(entry);
            form->GetChainEdit()->setText("H");
            form->GetAlignmentFileEdit()->setText(FabAlignmentPath());
            form->GetFormatList()->setCurrentText("CLUSTAL");
            form->GetProcessButton()->click();
        }
        dialog->hide();
        return dialog->result();
    };
    RecordedMessages().clear();
    frame->GetAction(ZentrioCommands::ID_FILE_EDIT_ALIGNMENT)->trigger();
    ASSERT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text.toStdString();

    // From here on the program's boxes are real ones.
    const CMessageSink recorder = SetMessageSink(nullptr);
    frame->GetAction(ZentrioCommands::ID_WINDOW_SEQUENCE_EDITOR)->trigger();
    QWidget* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Sequence editor" && w->isVisible())
            editor = w;
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, programtest::kEventBound));

    // The editor's Help ("?").
    CSeen help;
    SeeNextModalBox(&help);
    auto* helpButton = editor->findChild<QPushButton*>("toolbarButton1020");
    auto* rowsButton = editor->findChild<QPushButton*>("toolbarButton1010");
    ASSERT_TRUE(helpButton && rowsButton);
    helpButton->click();
    EXPECT_TRUE(help.text.contains("Gaps operations")) << help.text.toStdString();
    ExpectOnScreen(help, "the editor's Help box");

    // The editor's "Visible and hidden" window.
    rowsButton->click();
    QWidget* rows = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Visible and hidden" && w->isVisible())
            rows = w;
    ASSERT_NE(rows, nullptr);
    ExpectOnScreen(SeeOnScreen(rows), "the editor's Visible and hidden window");
    rows->close();

    // File > Open, a name that is not there: Qt's own Open dialog answers with its "not found" box.
    const QString absent = dir.filePath("absent.pdb");
    CSeen notFound;
    QTimer::singleShot(0, [&] {
        QFileDialog* chooser = ShownModal<QFileDialog>();
        if (!chooser)
            return;
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        if (!QTest::qWaitForWindowExposed(chooser, programtest::kEventBound) || !name) {
            chooser->reject();
            return;
        }
        name->setText(absent);
        SeeNextModalBox(&notFound);
        static_cast<QDialog*>(chooser)->accept();  // QFileDialog's own, which checks the name
        chooser->reject();
    });
    frame->GetAction(ZentrioCommands::ID_FILE_OPEN)->trigger();
    EXPECT_TRUE(notFound.text.contains("absent.pdb")) << notFound.text.toStdString();
    ExpectOnScreen(notFound, "the Open dialog's not found box");

    SetMessageSink(recorder);
    app.reset();
}

TEST(ProgramBoxesOnScreen, BoxesOverSecondWindowsReachTheScreen) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    EXPECT_EQ(RunTestOnPrivateDisplay("ProgramBoxesOnScreen.DISABLED_BoxesOverSecondWindowsReachTheScreen"), 0)
        << "-2: Xvfb did not start";
}
