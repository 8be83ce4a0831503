// The option dialogs in the started application: created at start-up and filled from config.dat or
// the defaults, reachable from the View menu once a structure is loaded, their values reaching the
// document, the colour manager, the 3D view and config.dat, and a typed value that Esc cancelled
// giving way to the value in force. The view is a recording stand-in (the offscreen platform has no
// OpenGL).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

#include "app/controls/NumericEdit.h"
#include "app/document/ProteinDoc.h"
#include "app/document/Settings.h"
#include "shell/Commands.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "dialogs/ColorOptionsDialog.h"
#include "dialogs/ColoredButton.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "dialogs/FlatButton.h"
#include "dialogs/LightOptionsDialog.h"
#include "dialogs/ModelOptionsDialog.h"
#include "dialogs/ModelOptionsPages.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/SetDelayDialog.h"
#include "model/ElementTable.h"
#include "model/colour/ColorManager.h"
#include "tests/app/program_fixtures.h"
#include "tests/app/recorded_messages.h"
#include "tests/EventBound.h"
#include "tests/TestData.h"

using namespace ZentrioCommands;

namespace {

// The 3D view as the document reaches it: lights, background and camera distance.
class CRecordingView : public CDocumentView {
public:
    // Each rebuild bumps the counter, so a test reads it before an action and checks afterwards
    // that it grew.
    void RebuildScene() override { ++rebuilds; }
    void ResetScene() override {}
    // Resetting the model position puts the camera distance back to 0.
    void ResetModelPosition() override { distance = 0.0f; }
    void FitToWindow() override {}
    void ResetRotationCenter() override {}
    void SetCameraDistance(float d) override { distance = d; }
    float GetCameraDistance() const override { return distance; }
    // A light bit that was never set reads as off; the count check keeps at() from throwing on a
    // missing key.
    bool IsLightEnabled(int bit) const override { return enabled.count(bit) && enabled.at(bit); }
    void EnableLight(int bit, int enable) override { enabled[bit] = enable != 0; }
    // Bits that were never given an intensity report 0.5.
    float GetLightIntensity(int bit) const override { return intensity.count(bit) ? intensity.at(bit) : 0.5f; }
    void SetLightIntensity(int bit, float v) override { intensity[bit] = v; }
    void SetBackgroundColor(float r, float g, float b, float a) override { background = {r, g, b, a}; }
    // Each call allocates a new four-float array holding the stored RGBA background.
    float* GetBackgroundColor() const override {
        return new float[4]{background[0], background[1], background[2], background[3]};
    }

    // Number of RebuildScene calls so far.
    int rebuilds = 0;
    float distance = 0.0f;
    // Keyed by light bit (1, 4, 8, 16, 32 in these tests), not by light index.
    std::map<int, bool> enabled;
    std::map<int, float> intensity;
    // RGBA in 0..1, all zero until the document sets a background.
    std::array<float, 4> background{0, 0, 0, 0};
};

// Path of the ubiquitin PDB file in the test data, used both as a start argument and for later
// loads.
std::string Ubq() { return testdata::Pdb("1ubq.pdb"); }

class ProgramOptions : public ::testing::Test {
protected:
    // The organisation and application names fix which QSettings store is used; clearing it and
    // pointing config.dat into a new temporary folder keeps one test's stored values from reaching
    // the next.
    void SetUp() override {
        QCoreApplication::setOrganizationName("ZentrioTests");
        QCoreApplication::setApplicationName("program_options");
        QSettings().clear();
        ASSERT_TRUE(m_dir.isValid());
        m_config = m_dir.filePath("config.dat").toStdString();
    }
    // The config path must be set before InitInstance so that the start reads and writes the
    // test's own config.dat. With withFile the structure is passed as a command-line argument, so
    // it is loaded during the start. The recording view is attached afterwards, so every later
    // view call from the document lands in m_view.
    CProteinApp& Start(bool withFile = true) {
        m_app = std::make_unique<CProteinApp>();
        m_app->SetConfigPath(m_config);
        QStringList args = {"protein"};
        if (withFile)
            args << QString::fromStdString(Ubq());
        EXPECT_TRUE(m_app->InitInstance(args));
        m_app->GetDocument()->SetView(&m_view);
        return *m_app;
    }
    QAction* Action(int id) { return m_app->GetMainFrame()->GetAction(id); }
    // An unreadable or missing file yields an empty array, so a test can assert that the file
    // exists by checking for a non-empty result.
    QByteArray ConfigBytes() {
        QFile f(QString::fromStdString(m_config));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Selecting all and deleting first makes the field hold exactly the typed text instead of the
    // text appended to the old value.
    static void Type(QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QTemporaryDir m_dir;
    std::string m_config;
    CRecordingView m_view;
    // Declared last, so it is destroyed first, while m_view, which the document still points to,
    // and the temporary folder still exist.
    std::unique_ptr<CProteinApp> m_app;
};

} // namespace

TEST_F(ProgramOptions, FirstStartShowsTheDefaultsAndTheMenuOpensTheDialogs) {
    CProteinApp& app = Start(false);
    // With no structure loaded, all four option commands are disabled.
    for (int id : {ID_VIEW_LIGHT_OPTIONS, ID_VIEW_COLORS, ID_VIEW_MODEL_OPTIONS, ID_VIEW_OPTIONS})
        EXPECT_FALSE(Action(id)->isEnabled()) << id;
    CLightOptionsDialog* lights = app.GetLightOptionsDialog();
    ASSERT_NE(lights, nullptr);
    // 13 is 1|4|8: lights 1, 4 and 8 are on by default, and 16 is off.
    EXPECT_EQ(lights->GetAcceptedMask(), 13);
    // Slider positions are intensities in hundredths: 85 stands for 0.85.
    EXPECT_EQ(lights->GetSlider(4)->value(), 85);
    EXPECT_EQ(lights->GetSlider(8)->value(), 40);
    EXPECT_FALSE(lights->GetCheckBox(16)->isChecked());
    COptionsDialog* options = app.GetOptionsDialog();
    EXPECT_EQ(options->GetDetailLevel(), 15);
    EXPECT_EQ(options->GetBackgroundColor(), 0u);
    EXPECT_EQ(options->GetEdit(COptionsDialog::ID_ROTATION_SPEED)->text(), "0.40");
    float rgb[3];
    // A freshly built colour manager holds the built-in colours; ColorToRef packs its float RGB
    // into the form that the dialog's cell returns.
    CColorManager builtIn;
    builtIn.GetColorByElement("O", rgb);
    EXPECT_EQ(app.GetColorOptionsDialog()->GetElementColor("O"), ColorToRef(rgb));

    // Loading a structure enables the option commands checked below.
    app.m_nOpenMode = CProteinApp::OPEN_REPLACE;
    app.OpenDocumentFile(Ubq().c_str());
    const std::pair<int, QWidget*> commands[] = {{ID_VIEW_LIGHT_OPTIONS, lights},
                                                 {ID_VIEW_COLORS, app.GetColorOptionsDialog()},
                                                 {ID_VIEW_MODEL_OPTIONS, app.GetModelOptionsDialog()},
                                                 {ID_VIEW_OPTIONS, options}};
    for (const auto& [id, dialog] : commands) {
        ASSERT_TRUE(Action(id)->isEnabled()) << id;
        Action(id)->trigger();
        EXPECT_TRUE(dialog->isVisible()) << id;
        // Each dialog belongs to the main frame rather than being a free top-level window.
        EXPECT_EQ(dialog->parentWidget(), app.GetMainFrame());
    }
    // The model dialog's combo lists the loaded molecule by its structure ID.
    EXPECT_EQ(app.GetModelOptionsDialog()->GetCombo()->currentText(), "1UBQ");
}

TEST_F(ProgramOptions, ModelOptionsHideTheSideChainsOfTheLoadedStructure) {
    CProteinApp& app = Start();
    CModelOptionsDialog* dialog = app.GetModelOptionsDialog();
    auto* ubq = static_cast<CMolecule*>(app.GetMolecules()->Get(0));
    Action(ID_VIEW_MODEL_OPTIONS)->trigger();
    // The snapshot limits the later comparison to rebuilds caused by the OK click.
    int rebuilds = m_view.rebuilds;
    QTest::mouseClick(dialog->GetAtomsPage()->GetButton(CModelOptionsDialog_Atoms::ID_BACKBONE), Qt::LeftButton);
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 76 * 4 + 58);
    EXPECT_GT(m_view.rebuilds, rebuilds);  // the scene was rebuilt
    // A new load hands the dialog the new molecules; clearing leaves it none.
    app.ClearScene();
    EXPECT_EQ(dialog->GetAtomsPage()->GetMolecule(), nullptr);
    EXPECT_EQ(dialog->GetCombo()->count(), 0);
}

TEST_F(ProgramOptions, ViewOptionsReachTheDocumentTheViewAndConfigDat) {
    CProteinApp& app = Start();
    CProteinDoc* doc = app.GetDocument();
    COptionsDialog* options = app.GetOptionsDialog();
    // Values are set before the window opens to show that the dialog reads them from the view and
    // the document on each opening (12.5 is shown as "12.50").
    m_view.distance = 12.5f;
    doc->m_fRotationSpeed = 0.7f;
    Action(ID_VIEW_OPTIONS)->trigger();
    // The model scale and the speeds come from the document each time the window opens.
    EXPECT_EQ(options->GetEdit(COptionsDialog::ID_MODEL_SCALE)->text(), "12.50");
    EXPECT_EQ(options->GetEdit(COptionsDialog::ID_ROTATION_SPEED)->text(), "0.70");

    Type(options->GetEdit(COptionsDialog::ID_DETAIL_LEVEL), "25");
    Type(options->GetEdit(COptionsDialog::ID_MODEL_SCALE), "-3");
    Type(options->GetEdit(COptionsDialog::ID_SCALING_SPEED), "1.5");
    // 255, 0, 51 become 1.0, 0.0, 0.2 (51/255) in the view, with alpha 0.
    options->GetColorButton()->SetColor(RGB(255, 0, 51));
    QTest::mouseClick(options->findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(doc->m_nDetailLevel, 25);
    EXPECT_FLOAT_EQ(m_view.distance, -3.0f);
    // Rotation speed was not typed, so it keeps the document's 0.7.
    EXPECT_FLOAT_EQ(doc->m_fRotationSpeed, 0.7f);
    EXPECT_FLOAT_EQ(doc->m_fScalingSpeed, 1.5f);
    EXPECT_FLOAT_EQ(m_view.background[0], 1.0f);
    EXPECT_FLOAT_EQ(m_view.background[2], 0.2f);
    EXPECT_FLOAT_EQ(m_view.background[3], 0.0f);
    // A detail level of 25 checks the High entry of the detail menu.
    EXPECT_TRUE(Action(ID_DETAIL_HIGH)->isChecked());
    // A fresh CSettings rereads config.dat, showing that OK wrote the typed values to the file.
    CSettings written;
    ASSERT_TRUE(written.ReadFile(m_config));
    EXPECT_EQ(written.m_nDetailLevel, 25);
    EXPECT_FLOAT_EQ(written.m_fScalingSpeed, 1.5f);
    EXPECT_FLOAT_EQ(written.m_fBackground[2], 0.2f);

    // The detail menu shows its level in the dialog.
    Action(ID_DETAIL_VERY_LOW)->trigger();
    // Choosing Very low from the menu sets the dialog's field to 2, while the untouched scaling
    // field keeps the text as typed, not reformatted.
    EXPECT_EQ(options->GetEdit(COptionsDialog::ID_DETAIL_LEVEL)->text(), "2");
    EXPECT_EQ(options->GetEdit(COptionsDialog::ID_SCALING_SPEED)->text(), "1.5");  // as typed
}

TEST_F(ProgramOptions, LightsAndElementColoursChangeTheProgramNotTheFile) {
    CProteinApp& app = Start();
    // The start has already written config.dat; the comparisons below show that lights and colours
    // leave its bytes untouched.
    QByteArray before = ConfigBytes();
    ASSERT_FALSE(before.isEmpty());
    CLightOptionsDialog* lights = app.GetLightOptionsDialog();
    Action(ID_VIEW_LIGHT_OPTIONS)->trigger();
    // The slider needs focus for the key to reach it. Page Down moves it 10 steps, from 85 to 75,
    // which reaches the view at once as 0.75, before OK.
    lights->GetSlider(4)->setFocus();
    QTest::keyClick(lights->GetSlider(4), Qt::Key_PageDown);  // a page down: 10 steps
    EXPECT_FLOAT_EQ(m_view.intensity[4], 0.75f);
    // The click lands near the left edge at half height, where the box is drawn, so light 16 turns
    // on in the view.
    QTest::mouseClick(lights->GetCheckBox(16), Qt::LeftButton, {}, QPoint(6, lights->GetCheckBox(16)->height() / 2));
    EXPECT_TRUE(m_view.enabled[16]);
    QTest::mouseClick(lights->findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(m_app->GetDocument()->GetLightIntensity(4), 0.75f);

    CColorOptionsDialog* colors = app.GetColorOptionsDialog();
    Action(ID_VIEW_COLORS)->trigger();
    colors->SetElementColor("C", RGB(255, 0, 0));
    // In this dialog the IDOK button acts as Apply, pushing the cell colours into the colour
    // manager.
    QTest::mouseClick(colors->GetButton(IDOK), Qt::LeftButton);  // Apply
    float rgb[3];
    ASSERT_TRUE(app.GetColorManager()->GetColorByElement("C", rgb));
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rgb[1], 0.0f);
    // The unknown element has no cell: Apply makes it white.
    ASSERT_TRUE(app.GetColorManager()->GetColorByElement("?", rgb));
    EXPECT_FLOAT_EQ(rgb[2], 1.0f);
    EXPECT_EQ(ConfigBytes(), before);

    // Restore: the built-in colours in the colour manager and in the cells.
    int rebuilds = m_view.rebuilds;
    // Restore puts the built-in colours back in the manager and the cells, and rebuilds the scene,
    // again without writing config.dat.
    QTest::mouseClick(colors->GetButton(CColorOptionsDialog::ID_RESTORE), Qt::LeftButton);
    CColorManager builtIn;
    float expected[3];
    builtIn.GetColorByElement("C", expected);
    app.GetColorManager()->GetColorByElement("C", rgb);
    EXPECT_FLOAT_EQ(rgb[0], expected[0]);
    EXPECT_EQ(colors->GetElementColor("C"), ColorToRef(expected));
    EXPECT_GT(m_view.rebuilds, rebuilds);
    EXPECT_EQ(ConfigBytes(), before);
}

TEST_F(ProgramOptions, StoredSettingsFillTheDialogs) {
    CSettings stored;
    stored.m_fLightIntensity[0] = 0.25f;  // bit 4
    stored.m_fLightIntensity[4] = 0.6f;   // bit 1
    // Bits 4 and 32 on, everything else off.
    stored.m_nLightMask = 4 | 32;
    stored.m_fBackground[0] = 1.0f;
    // 0.999 × 255 = 254.745, which the dialog shows as 254, so the conversion truncates rather
    // than rounds.
    stored.m_fBackground[1] = 0.999f;
    stored.m_nDetailLevel = 40;
    stored.m_fRotationSpeed = 2.0f;
    // The element number is the row index into m_fElementColors.
    int carbon = CElementsManager::GetElementNo("C");
    stored.m_fElementColors[carbon][0] = 0.0f;
    stored.m_fElementColors[carbon][1] = 0.0f;
    stored.m_fElementColors[carbon][2] = 1.0f;
    // Written before Start, so the start reads these values instead of the defaults.
    ASSERT_TRUE(stored.WriteFile(m_config));

    CProteinApp& app = Start(false);
    CLightOptionsDialog* lights = app.GetLightOptionsDialog();
    // 0.25 and 0.6 show as 25 and 60.
    EXPECT_EQ(lights->GetSlider(4)->value(), 25);
    EXPECT_EQ(lights->GetSlider(1)->value(), 60);
    EXPECT_EQ(lights->GetAcceptedMask(), 4 | 32);
    EXPECT_TRUE(lights->GetCheckBox(32)->isChecked());
    EXPECT_FALSE(lights->GetCheckBox(1)->isChecked());
    COptionsDialog* options = app.GetOptionsDialog();
    EXPECT_EQ(options->GetBackgroundColor(), RGB(255, 254, 0));
    EXPECT_EQ(options->GetDetailLevel(), 40);
    EXPECT_DOUBLE_EQ(options->GetRotationSpeed(), 2.0);
    EXPECT_EQ(app.GetColorOptionsDialog()->GetElementColor("C"), RGB(0, 0, 255));
}

// Each option window is made once and shown again by its command. A value typed into one of its
// fields and cancelled with Esc must not come back at the next opening, nor come into force at the
// next OK: the field shows what the program uses.
TEST_F(ProgramOptions, ATypedValueCancelledWithEscGivesWayToTheValueInForce) {
    CProteinApp& app = Start();
    CProteinDoc* doc = app.GetDocument();
    const struct {
        const char* name;
        int command;
        QDialog* dialog;
        std::function<QLineEdit*()> field;  // brings the field's page to the front
        const char* typed;
        // The value the program uses, as the field shows it; null where the field stands for none
        // (no chain chosen on the Residues page): there it shows what it showed at the opening.
        std::function<QString()> inForce;
    } rows[] = {
        {"Display options, Sizes, Ribbon width", ID_VIEW_DISPLAY, app.GetDisplayOptionsDialog(),
         [&] {
             // Index 1 is the Sizes tab, which holds the ribbon width.
             app.GetDisplayOptionsDialog()->GetTabBar()->setCurrentIndex(1);
             return app.GetDisplayOptionsDialog()->GetField(CDisplayOptionsDialog::RIBBON_WIDTH)->GetEdit();
         },
         "1.5", [&] { return QString::asprintf("%.2f", doc->m_fRibbonWidth); }},
        {"Model options, Residues, from", ID_VIEW_MODEL_OPTIONS, app.GetModelOptionsDialog(),
         [&] {
             app.GetModelOptionsDialog()->GetTabs()->setCurrentIndex(CModelOptionsDialog::RESIDUES);
             return app.GetModelOptionsDialog()->GetResiduesPage()->GetFirstField()->GetEdit();
         },
         "3", nullptr},
        {"Options, Detail level", ID_VIEW_OPTIONS, app.GetOptionsDialog(),
         [&] { return app.GetOptionsDialog()->GetEdit(COptionsDialog::ID_DETAIL_LEVEL); }, "25",
         [&] { return QString::number(doc->m_nDetailLevel); }},
        {"Set delay", ID_SET_SPIN_DELAY, app.GetSetDelayDialog(),
         [&] { return app.GetSetDelayDialog()->GetField()->GetEdit(); }, "700",
         [&] { return QString::number(doc->GetSpinDelay()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Action(row.command)->trigger();
        // The dialog must be the active window so that the typed keys and Esc reach its field and
        // not the main frame.
        row.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(row.dialog, testwait::kEventBound));
        QLineEdit* field = row.field();
        // What the field shows before any typing; after the cancel and the reopening it must show
        // this again.
        const std::string shown = field->text().toStdString();
        if (row.inForce) {
            ASSERT_EQ(shown, row.inForce().toStdString());
        }
        field->setFocus();
        // Select all first, so the typed text replaces the whole field; the next assertion
        // confirms that the field holds exactly the typed text.
        field->selectAll();
        QTest::keyClicks(field, row.typed);
        ASSERT_EQ(field->text().toStdString(), row.typed);
        // Esc rejects the dialog, which must hide it without applying the typed text.
        QTest::keyClick(field, Qt::Key_Escape);
        ASSERT_FALSE(row.dialog->isVisible());

        // The same dialog object is shown again, so a stale typed value would still sit in the
        // field if the cancel had not reset it.
        Action(row.command)->trigger();
        EXPECT_EQ(field->text().toStdString(), shown);
        // Accepting now must apply only what the field shows, leaving the value in force equal to
        // what was shown at the first opening.
        row.dialog->accept();
        EXPECT_FALSE(row.dialog->isVisible());
        if (row.inForce) {
            EXPECT_EQ(row.inForce().toStdString(), shown);
        }
    }
}
