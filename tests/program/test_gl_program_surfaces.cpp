// The electrostatic surface of a real entry in the whole program, in a real window: View > Display,
// the surface group on, solid, by charge; Apply runs the surface and potential task while the view
// draws no surface tables; afterwards the view shows the surface in the potentials' red and blue.
// With ZENTRIO_SCREENSHOT set to a directory, the window and the dialog are saved there as PNG files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include "app/document/ProteinDoc.h"
#include "app/tasks/WaitDialog.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "dialogs/DisplayStylePanel.h"
#include "dialogs/EntityControls.h"
#include "tests/app/recorded_messages.h"
#include "tests/app/when_ready.h"
#include "tests/EventBound.h"
#include "view/ProteinView.h"

namespace {
const std::string UBQ = ZENTRIO_TESTDATA "/pdb/1ubq.pdb";
}

TEST(ProgramSurfaces, TheElectrostaticSurfaceOfUbiquitin) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_gl_surfaces");
    QSettings().clear();
    QTemporaryDir dir;
    CProteinApp app;
    app.SetConfigPath(dir.filePath("config.dat").toStdString());
    ASSERT_TRUE(app.InitInstance({"protein", QString::fromStdString(UBQ)}));
    app.m_pszExeDir = ZENTRIO_BIN_DIR "/";
    app.m_pszTmpDir = dir.filePath("tmp").toStdString() + "/";
    CMainFrame* frame = app.GetMainFrame();
    frame->resize(1000, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, testwait::kEventBound));
    auto* view = qobject_cast<CProteinView*>(frame->GetUpperPane());
    ASSERT_NE(view, nullptr);

    app.OnCommand(ZentrioCommands::ID_VIEW_DISPLAY);
    CDisplayOptionsDialog* dialog = app.GetDisplayOptionsDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, testwait::kEventBound));
    CDisplayStylePanelDialog* row = nullptr;
    for (CDisplayStylePanelDialog* r : dialog->GetPanels())
        if (r->GetCaption()->text() == "Molecule surface")
            row = r;
    ASSERT_NE(row, nullptr);
    row->GetCheckBox(0)->click();
    for (auto [set, text] : {std::pair<int, const char*>{1, "Solid surface"}, {2, "By charge"}}) {
        CEntityComboBox* combo = row->GetCombo(set);
        combo->setCurrentIndex(combo->findText(text));
        Q_EMIT combo->activated(combo->currentIndex());
    }
    dialog->SetVoxelCount(60);
    if (const char* shots = std::getenv("ZENTRIO_SCREENSHOT")) {
        dialog->grab().save(QString(shots) + "/display-options.png");
        dialog->ShowPage(1);
        dialog->grab().save(QString(shots) + "/display-sizes.png");
        dialog->ShowPage(0);
    }

    // While the task runs the view holds no surface tables, and frames keep coming.
    bool tablesWhileRunning = true;
    CWhenReady running([] { return CWaitDialog::IsTaskRunning(); }, [&] {
        view->update();
        tablesWhileRunning = view->Renderer().Surfaces().HasTables();
    });
    dialog->GetApplyButton()->click();
    EXPECT_TRUE(running.Done());
    EXPECT_FALSE(tablesWhileRunning);
    ASSERT_TRUE(RecordedMessages().empty()) << RecordedMessages().front().text.toStdString();
    EXPECT_TRUE(view->Renderer().Surfaces().HasTables());

    // Grabbing the framebuffer draws a frame first.
    dialog->hide();
    QImage image = view->grabFramebuffer();
    int red = 0, blue = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.blue() < 100 && c.green() < 100;
            blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(blue, 200);
    EXPECT_EQ(view->Renderer().m_Stats.m_nSurfaces, 1);
    if (const char* shots = std::getenv("ZENTRIO_SCREENSHOT")) {
        image.save(QString(shots) + "/1ubq-charge-surface.png");
        // The display as the user sees it, with the dialog open beside the window.
        dialog->show();
        dialog->move(frame->geometry().right() - dialog->width() / 2, frame->y() + 40);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, testwait::kEventBound));
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/screen.png");
    }
}
