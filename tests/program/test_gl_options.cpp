// The option dialogs in the whole program with its real 3D view: a new background colour, a dimmed
// light, the side chains hidden and carbon recoloured each change the rendered picture of 1ubq.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "app/document/ProteinDoc.h"
#include "shell/Commands.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "dialogs/ColorOptionsDialog.h"
#include "dialogs/ColoredButton.h"
#include "dialogs/CurrentColorElementSelectorDialog.h"
#include "dialogs/FlatButton.h"
#include "dialogs/LightOptionsDialog.h"
#include "dialogs/ModelOptionsDialog.h"
#include "dialogs/ModelOptionsPages.h"
#include "dialogs/OptionsDialog.h"
#include "model/PropertyManager.h"
#include "model/RenderingContext.h"
#include "model/colour/ColorManager.h"
#include "view/ProteinView.h"
#include "tests/TestData.h"
#include "tests/program/ViewFrames.h"

using namespace ZentrioCommands;

namespace {
std::string Ubq() { return testdata::Pdb("1ubq.pdb"); }

// What the view shows: how many pixels differ from the background, their summed brightness, and how
// many are clearly red.
struct CPicture {
    QColor background;
    int molecule = 0;
    long long brightness = 0;
    int red = 0;
};

CPicture Look(CProteinView* view) {
    EXPECT_TRUE(programtest::DrawNextFrame(view));
    QImage image = view->grabFramebuffer();
    CPicture p;
    p.background = image.pixelColor(2, 2);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c == p.background)
                continue;
            ++p.molecule;
            p.brightness += c.red() + c.green() + c.blue();
            if (c.red() > 50 && c.red() > 2 * c.green() + 10 && c.red() > 2 * c.blue() + 10)
                ++p.red;
        }
    return p;
}
} // namespace

TEST(ProgramOptionsWindow, UserChangesReachThePicture) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_gl_options");
    QSettings().clear();
    QTemporaryDir dir;
    CProteinApp app;
    CProteinView* view = programtest::StartInWindow(app, dir, Ubq());
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = app.GetMainFrame();
    // Lines are drawn unlit: the atoms become balls and sticks first, as the display options would
    // make them.
    using PM = CPropertyManager;
    CRenderingContext* context = app.GetRenderingContext();
    context->SetGroup(PM::PROTEIN_BACKBONE_GROUP, PM::PROTEIN_BACKBONE_COMPLETE, PM::ATOM_MODEL_BALL_STICK,
                      CColorManager::SCHEME_ELEMENT, PM::OFF);
    context->SetGroup(PM::PROTEIN_SIDECHAIN_GROUP, PM::ON, PM::ATOM_MODEL_BALL_STICK, CColorManager::SCHEME_ELEMENT,
                      PM::OFF);
    app.OnDisplayPropertiesChanged();
    CPicture start = Look(view);
    ASSERT_GT(start.molecule, 1000);

    // Background: the options dialog's colour button, then OK.
    frame->GetAction(ID_VIEW_OPTIONS)->trigger();
    COptionsDialog* options = app.GetOptionsDialog();
    options->GetColorButton()->SetColor(RGB(0, 0, 96));
    QTest::mouseClick(options->findChild<QPushButton*>("ok"), Qt::LeftButton);
    CPicture blue = Look(view);
    EXPECT_EQ(blue.background, QColor(0, 0, 96));

    // The front and top-right lights off, then the top-left one dimmed: the molecule gets darker.
    frame->GetAction(ID_VIEW_LIGHT_OPTIONS)->trigger();
    CLightOptionsDialog* lights = app.GetLightOptionsDialog();
    for (int bit : {1, 8})
        QTest::mouseClick(lights->GetCheckBox(bit), Qt::LeftButton, {}, QPoint(6, lights->GetCheckBox(bit)->height() / 2));
    CPicture one = Look(view);
    lights->GetSlider(4)->setFocus();
    QTest::keyClick(lights->GetSlider(4), Qt::Key_Home);
    QTest::mouseClick(lights->findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(app.GetDocument()->GetLightIntensity(4), 0.0f);
    EXPECT_FALSE(app.GetDocument()->IsLightEnabled(1));
    CPicture dim = Look(view);
    EXPECT_LT(one.brightness, blue.brightness);
    EXPECT_LT(dim.brightness, one.brightness * 8 / 10);

    // The side chains hidden: fewer pixels of molecule.
    frame->GetAction(ID_VIEW_MODEL_OPTIONS)->trigger();
    CModelOptionsDialog* model = app.GetModelOptionsDialog();
    QTest::mouseClick(model->GetAtomsPage()->GetButton(CModelOptionsDialog_Atoms::ID_BACKBONE), Qt::LeftButton);
    QTest::mouseClick(model->GetOkButton(), Qt::LeftButton);
    CPicture backbone = Look(view);
    EXPECT_LT(backbone.molecule, dim.molecule * 9 / 10);

    // Carbon recoloured red in the element editor, then Close (which applies).
    frame->GetAction(ID_VIEW_COLORS)->trigger();
    CColorOptionsDialog* colors = app.GetColorOptionsDialog();
    auto previous = CCurrentColorElementSelectorDialog::SetRunner([](CCurrentColorElementSelectorDialog& e) {
        e.GetColorButton()->SetColor(RGB(255, 0, 0));
        QTest::mouseClick(e.GetOkButton(), Qt::LeftButton);
        return e.result();
    });
    QTest::mouseClick(colors->GetCell(2, 13), Qt::LeftButton);
    CCurrentColorElementSelectorDialog::SetRunner(previous);
    QTest::mouseClick(colors->GetButton(IDCANCEL), Qt::LeftButton);
    CPicture red = Look(view);
    EXPECT_GT(red.red, backbone.red + 500);
}
