// The whole program in a real window: started with a real PDB file it loads it, names the window
// after it and hands the scene to the 3D view, which the document's camera requests reach.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QAction>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include "tests/TestData.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ProteinApp.h"
#include "app/ProteinDoc.h"
#include "view/ProteinView.h"

namespace {
std::string Ubq() { return testdata::Pdb("1ubq.pdb"); }
}

TEST(ProgramWindow, OpensAFileIntoTheView) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_gl");
    QSettings().clear();
    QTemporaryDir dir;
    CProteinApp app;
    app.SetConfigPath(dir.filePath("config.dat").toStdString());
    ASSERT_TRUE(app.InitInstance({"protein", QString::fromStdString(Ubq())}));
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_EQ(frame->windowTitle(), QString::fromStdString(Ubq() + " - Quorvane Zentrio"));

    CProteinDoc* doc = app.GetDocument();
    auto* view = qobject_cast<CProteinView*>(frame->GetUpperPane());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(doc->GetView(), static_cast<CDocumentView*>(view));
    EXPECT_EQ(doc->GetMolecules()->Size(), 1);
    QTest::qWait(100);

    // The table row keeps its initial height, the view takes the rest.
    EXPECT_EQ(frame->GetSplitter()->sizes().value(1), CMainFrame::TABLE_ROW_HEIGHT);
    EXPECT_GT(frame->GetSplitter()->sizes().value(0), CMainFrame::TABLE_ROW_HEIGHT);

    // Camera and light requests of the document reach the view.
    doc->SetCameraDistance(123.0f);
    EXPECT_FLOAT_EQ(view->GetCameraDistance(), 123.0f);
    doc->SetLightIntensity(2, 0.3f);
    EXPECT_FLOAT_EQ(doc->GetLightIntensity(2), 0.3f);
    doc->EnableLight(2, true);
    EXPECT_TRUE(doc->IsLightEnabled(2));
    EXPECT_TRUE(frame->GetAction(ZentrioCommands::ID_FIT_TO_WINDOW)->isEnabled());
    frame->GetAction(ZentrioCommands::ID_FIT_TO_WINDOW)->trigger();

    // Clearing leaves an empty scene in the view.
    app.ClearScene();
    EXPECT_EQ(doc->GetMolecules()->Size(), 0);
    EXPECT_FALSE(frame->GetAction(ZentrioCommands::ID_FIT_TO_WINDOW)->isEnabled());
    QTest::qWait(50);
}
