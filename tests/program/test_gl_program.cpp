// The whole program in a real window: started with a real PDB file it loads it, names the window
// after it and hands the scene to the 3D view, which the document's camera requests reach; a
// backbone style chosen in the display groups is drawn at once; drawing makes no folder beside a
// cache folder whose name is not UTF-8.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QAction>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/TestData.h"
#include "tests/app/child_test.h"
#include "tests/app/file_helpers.h"
#include "tests/program/ViewFrames.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "shell/QtStartup.h"
#include "app/document/ProteinDoc.h"
#include "app/document/Settings.h"
#include "model/PropertyManager.h"
#include "model/RenderingContext.h"
#include "model/colour/ColorManager.h"
#include "view/ProteinView.h"

using PM = CPropertyManager;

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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, programtest::kEventBound));
    EXPECT_EQ(frame->windowTitle(), QString::fromStdString(Ubq() + " - Quorvane Zentrio"));

    CProteinDoc* doc = app.GetDocument();
    auto* view = qobject_cast<CProteinView*>(frame->GetUpperPane());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(doc->GetView(), static_cast<CDocumentView*>(view));
    EXPECT_EQ(doc->GetMolecules()->Size(), 1);
    ASSERT_TRUE(programtest::WaitForFirstSizing(frame));

    // The first sizing gives the table row its height, the view takes the rest.
    EXPECT_EQ(frame->GetSplitter()->sizes().value(1), frame->GetSplit().GetFirstBottomHeight());
    EXPECT_GT(frame->GetSplitter()->sizes().value(0), frame->GetSplit().GetFirstBottomHeight());

    // A first start wrote the default record: lights, mask, background and view values as a fresh
    // record has them.
    CSettings written, fresh;
    ASSERT_TRUE(written.ReadFile(dir.filePath("config.dat").toStdString()));
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(written.m_fLightIntensity[i], fresh.m_fLightIntensity[i]) << "light bit " << CSettings::LIGHT_BITS[i];
    EXPECT_EQ(written.m_nLightMask & (1 | 4 | 8 | 16 | 32), 1 | 4 | 8);  // light 2 as the view has it
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(written.m_fBackground[i], 0.0f);
    EXPECT_EQ(written.m_nDetailLevel, fresh.m_nDetailLevel);
    EXPECT_FLOAT_EQ(written.m_fRotationSpeed, fresh.m_fRotationSpeed);
    EXPECT_FLOAT_EQ(written.m_fScalingSpeed, fresh.m_fScalingSpeed);
    for (int i = 0; i < CSettings::GEOMETRY_COUNT; ++i)
        EXPECT_FLOAT_EQ(written.m_fGeometry[i], fresh.m_fGeometry[i]) << "geometry " << i;

    // Camera and light requests of the document reach the view.
    doc->SetCameraDistance(123.0f);
    EXPECT_FLOAT_EQ(view->GetCameraDistance(), 123.0f);
    doc->SetLightIntensity(2, 0.3f);
    EXPECT_FLOAT_EQ(doc->GetLightIntensity(2), 0.3f);
    doc->EnableLight(2, true);
    EXPECT_TRUE(doc->IsLightEnabled(2));
    EXPECT_TRUE(frame->GetAction(ZentrioCommands::ID_FIT_TO_WINDOW)->isEnabled());
    frame->GetAction(ZentrioCommands::ID_FIT_TO_WINDOW)->trigger();

    // Clearing leaves an empty scene in the view, which draws it.
    app.ClearScene();
    EXPECT_EQ(doc->GetMolecules()->Size(), 0);
    EXPECT_FALSE(frame->GetAction(ZentrioCommands::ID_FIT_TO_WINDOW)->isEnabled());
    EXPECT_TRUE(programtest::DrawNextFrame(view)) << "the empty scene is drawn";
}

namespace {
// Pixels of the view's frame that are not the background.
int DrawnPixels(CProteinView* view) {
    QImage frame = view->grabFramebuffer();
    const QRgb background = frame.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            drawn += frame.pixel(x, y) != background;
    return drawn;
}
} // namespace

TEST(ProgramWindow, BackboneStyleChosenInTheDisplayGroupsShowsAtOnce) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_gl");
    QSettings().clear();
    QTemporaryDir dir;
    CProteinApp app;
    CProteinView* view = programtest::StartInWindow(app, dir, Ubq());
    ASSERT_NE(view, nullptr);
    CRenderingContext* context = app.GetRenderingContext();
    // Atoms off, so that only the backbone model draws.
    for (int group : {PM::PROTEIN_BACKBONE_GROUP, PM::PROTEIN_SIDECHAIN_GROUP, PM::SOLVENT_GROUP, PM::HETEROGENE_GROUP})
        context->SetGroup(group, PM::OFF, PM::ATOM_MODEL_WIRE, CColorManager::SCHEME_ELEMENT, PM::OFF);
    app.OnDisplayPropertiesChanged();
    EXPECT_EQ(DrawnPixels(view), 0);
    EXPECT_TRUE(view->Renderer().Backbone().Chains().empty());
    const int styles[] = {PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE,   PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT,
                          PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID,  PM::PROTEIN_STRUCTURE_SCHEMATIC_WIRE,
                          PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID,     PM::PROTEIN_STRUCTURE_TRACE_WIRE,
                          PM::PROTEIN_STRUCTURE_TRACE_SOLID,         PM::PROTEIN_STRUCTURE_WORM_WIRE,
                          PM::PROTEIN_STRUCTURE_WORM_SOLID};
    for (int style : styles) {
        context->SetGroup(PM::PROTEIN_STRUCTURE_GROUP, PM::ON, style, CColorManager::SCHEME_SECONDARY_TYPE, PM::OFF);
        app.OnDisplayPropertiesChanged();
        const auto& chains = view->Renderer().Backbone().Chains();
        ASSERT_EQ(chains.size(), 1u) << style;
        EXPECT_EQ(chains[0]->m_nStyle, style);
        EXPECT_GT(DrawnPixels(view), 500) << style;
    }
    // Off again: nothing left.
    context->SetGroup(PM::PROTEIN_STRUCTURE_GROUP, PM::OFF, PM::PROTEIN_STRUCTURE_WORM_SOLID,
                      CColorManager::SCHEME_SECONDARY_TYPE, PM::OFF);
    app.OnDisplayPropertiesChanged();
    EXPECT_TRUE(view->Renderer().Backbone().Chains().empty());
    EXPECT_EQ(DrawnPixels(view), 0);
}

namespace {
// The cache folder the program is to start with in the test below (the test main gives each test
// program a cache folder of its own, which this one replaces).
const char* const CACHE_FOLDER = "ZENTRIO_CACHE_FOLDER";
} // namespace

// Run by the test below in a process of its own, whose first drawing this is: the program's Qt
// settings, then the program with 1ubq in its window, until the view has drawn.
TEST(ProgramWindow, DISABLED_DrawsWithItsCacheInTheFolderNamed) {
    const char* cache = std::getenv(CACHE_FOLDER);
    ASSERT_TRUE(cache);
    CScopedEnv cacheHome("XDG_CACHE_HOME", std::string(cache));
    ConfigureQtStartup();
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_gl");
    QTemporaryDir dir;
    CProteinApp app;
    CProteinView* view = programtest::StartInWindow(app, dir, Ubq());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(programtest::DrawNextFrame(view));
}

// The program drawing with its cache in a folder whose name is not UTF-8 (a byte 0xE4) makes no
// second folder beside it, named with U+FFFD in the byte's place (as a shader cache would be).
TEST(ProgramWindow, DrawingMakesNoFolderBesideACacheFolderWhoseNameIsNotUtf8) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const CFolderRemovedAtScopeEnd removal(base);  // also when an assertion below fails
    CScopedEnv cache(CACHE_FOLDER, base + "/c\xE4" "che");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    ASSERT_EQ(RunTestInChild(self, "ProgramWindow.DISABLED_DrawsWithItsCacheInTheFolderNamed"), 0);
    EXPECT_EQ(FolderEntries(base), std::vector<std::string>{"c\xE4" "che"});
}
