// The display options dialog and its display style rows, on the offscreen platform: rows made from
// the display groups, the molecule choice ("All" or one molecule) and whom OK and Apply report to,
// the Apply state, Enter on a row as OK, Cancel, the check box by mouse and keyboard, the colour
// button and the bounds of the numeric fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/document/DisplayOptionsListener.h"
#include "app/document/DisplayPropertiesListener.h"
#include "app/controls/NotifyCombo.h"
#include "app/controls/NumericEdit.h"
#include "dialogs/ColoredButton.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "dialogs/DisplayStylePanel.h"
#include "dialogs/EntityControls.h"
#include "model/Molecule.h"
#include "model/PropertyManager.h"
#include "model/RenderingContext.h"
#include "tests/EventBound.h"

using PM = CPropertyManager;

namespace {

// Three groups: all lists; a check box with lists; three check boxes.
std::unique_ptr<CRenderingContext> Context() {
    auto c = std::make_unique<CRenderingContext>();
    const int L = CEntitySet::LIST_MODE, B = CEntitySet::BOOL_MODE;
    CRenderingContextEntity* g = c->CreateEntity(PM::PROTEIN_BACKBONE_GROUP, "Protein backbone", L, L, L);
    g->AddShowMode(PM::PROTEIN_BACKBONE_COMPLETE, "Complete");
    g->AddShowMode(PM::OFF, "None");
    g->AddStyle(PM::ATOM_MODEL_WIRE, "Wire");
    g->AddStyle(PM::ATOM_MODEL_CPK, "CPK");
    g->AddScheme(0x1, "By Element");
    g->AddScheme(0x40, "Custom");
    g = c->CreateEntity(PM::MOLECULE_SURFACE_GROUP, "Molecule surface", B, L, L);
    g->AddShowMode(PM::OFF, "Off");
    g->AddShowMode(PM::ON, "On");
    g->AddStyle(PM::MOLECULE_SURFACE_VERTEX, "Vertex surface");
    g->AddStyle(PM::MOLECULE_SURFACE_SOLID, "Solid surface");
    g->AddScheme(0x40, "Custom");
    g->AddScheme(0x104000, "By charge");
    g = c->CreateEntity(PM::SOLVENT_GROUP, "Solvent", B, B, B);
    g->AddShowMode(PM::OFF, "Off");
    g->AddShowMode(PM::ON, "On");
    c->ApplyChanges();
    return c;
}

// Records what the dialog asks of the application, and what the application would see then.
class CRecordingApp : public CDisplayPropertiesListener, public CDisplayOptionsListener {
public:
    void OnDisplayPropertiesChanged() override { Record("scene", nullptr); }
    void OnMoleculeDisplayPropertiesChanged(CNode* m) override { Record("molecule", m); }
    void ExtractMoleculeDisplayProperties(CNode* m) override { Record("extract molecule", m); }
    void ExtractSceneDisplayProperties() override { Record("extract scene", nullptr); }
    void Record(const char* what, CNode* node) {
        calls.emplace_back(what);
        nodes.push_back(node);
        modifiedSeen.push_back(dialog && dialog->IsModified());
        changedGroupsSeen.push_back(context ? context->GetChangedGroupMask() : 0);
    }
    void Clear() {
        calls.clear();
        nodes.clear();
        modifiedSeen.clear();
        changedGroupsSeen.clear();
    }
    std::vector<std::string> calls;
    std::vector<CNode*> nodes;
    std::vector<bool> modifiedSeen;
    std::vector<int> changedGroupsSeen;
    CDisplayOptionsDialog* dialog = nullptr;
    CRenderingContext* context = nullptr;
};

class DisplayOptions : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.SetListeners(&app, &app);
        app.dialog = &dialog;
        app.context = context.get();
        ASSERT_EQ(dialog.SetRenderingContext(context.get()), 1);
        ASSERT_TRUE(dialog.Create());
        molecules[0].SetID("1UBQ");
        molecules[2].SetID("3AL1");
        for (CMolecule& m : molecules)
            vector.Add(&m);
    }
    void TearDown() override { vector.RemoveAllElements(); }
    CDisplayStylePanelDialog* Row(int i) { return dialog.GetPanels().at(static_cast<size_t>(i)); }
    // The user picks item index of the molecule choice.
    void ChooseMolecule(int index) {
        QComboBox* combo = dialog.GetMoleculeCombo();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    void ChooseItem(CEntityComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    QStringList ComboTexts() {
        QStringList texts;
        for (int i = 0; i < dialog.GetMoleculeCombo()->count(); ++i)
            texts << dialog.GetMoleculeCombo()->itemText(i);
        return texts;
    }

    std::unique_ptr<CRenderingContext> context = Context();
    CRecordingApp app;
    CDisplayOptionsDialog dialog;
    CMolecule molecules[3];
    CVector_CNode vector;
};

} // namespace

TEST_F(DisplayOptions, OneRowPerGroupWithAListOrACheckBoxPerSet) {
    ASSERT_EQ(dialog.GetPanels().size(), 3u);
    struct Expected {
        const char* caption;
        bool combos[3];
    } rows[] = {{"Protein backbone", {true, true, true}},
                {"Molecule surface", {false, true, true}},
                {"Solvent", {false, false, false}}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Row(i)->GetCaption()->text(), rows[i].caption);
        for (int set = 0; set < 3; ++set) {
            EXPECT_EQ(Row(i)->GetCombo(set) != nullptr, rows[i].combos[set]) << i << set;
            EXPECT_EQ(Row(i)->GetCheckBox(set) != nullptr, !rows[i].combos[set]) << i << set;
        }
    }
    EXPECT_EQ(Row(0)->GetCombo(1)->itemText(1), "CPK");
    // The rows line up: the colour button at the right edge, controls leftwards from it.
    EXPECT_EQ(Row(0)->GetColorButton()->geometry().right(), Row(2)->GetColorButton()->geometry().right());
    EXPECT_EQ(Row(0)->GetSchemesLeft(), Row(1)->GetSchemesLeft());
    // Colours by group mask; a mask no row carries gives 0.
    dialog.SetGroupColor(PM::MOLECULE_SURFACE_GROUP, RGB(1, 2, 3));
    EXPECT_EQ(dialog.GetGroupColor(PM::MOLECULE_SURFACE_GROUP), RGB(1, 2, 3));
    EXPECT_EQ(dialog.GetGroupColor(PM::HETEROGENE_GROUP), 0u);
    dialog.SetGroupStyle(PM::MOLECULE_SURFACE_GROUP, PM::ON, PM::MOLECULE_SURFACE_SOLID, 0x104000);
    EXPECT_TRUE(Row(1)->GetCheckBox(0)->isChecked());
    EXPECT_EQ(Row(1)->GetCombo(1)->currentText(), "Solid surface");
    EXPECT_EQ(Row(1)->GetCombo(2)->currentText(), "By charge");
}

TEST_F(DisplayOptions, TheMoleculeChoiceDecidesWhoHearsOKAndApply) {
    // Before a molecule vector: "All" unselected, and OK tells nobody.
    dialog.UpdateControls();
    EXPECT_EQ(ComboTexts(), QStringList{"All"});
    EXPECT_EQ(dialog.GetMoleculeCombo()->currentIndex(), -1);
    dialog.OnOK();
    EXPECT_TRUE(app.calls.empty());

    CVector_CNode empty;
    dialog.SetMolecules(&empty);
    dialog.UpdateControls();
    EXPECT_EQ(dialog.GetMoleculeCombo()->currentIndex(), 0);
    dialog.OnOK();
    EXPECT_EQ(app.calls, std::vector<std::string>{"scene"});

    dialog.SetMolecules(&vector);
    dialog.UpdateControls();
    EXPECT_EQ(ComboTexts(), (QStringList{"All", "1UBQ", "<<Molecule>>", "3AL1"}));
    app.Clear();
    ChooseMolecule(3);
    ChooseItem(Row(1)->GetCombo(1), 1);
    dialog.OnApply();
    ChooseMolecule(0);
    dialog.OnApply();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"extract molecule", "molecule", "extract scene", "scene"}));
    EXPECT_EQ(app.nodes[0], &molecules[2]);
    EXPECT_EQ(app.nodes[1], &molecules[2]);
    // The application is told before the choices are applied, so it still sees what changed.
    EXPECT_TRUE(app.modifiedSeen[1]);
    EXPECT_EQ(app.changedGroupsSeen[1], PM::MOLECULE_SURFACE_GROUP);
    EXPECT_EQ(context->GetChangedGroupMask(), 0);

    // A remembered choice past the molecules that are left falls back to "All".
    ChooseMolecule(3);
    vector.SetSize(1);
    dialog.UpdateControls();
    EXPECT_EQ(dialog.GetMoleculeCombo()->currentIndex(), 0);
}

TEST_F(DisplayOptions, ApplyIsEnabledExactlyWhenSomethingChanged) {
    dialog.SetMolecules(&vector);
    dialog.show();
    QPushButton* apply = dialog.GetApplyButton();
    EXPECT_FALSE(apply->isEnabled());
    ChooseItem(Row(0)->GetCombo(1), 1);
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(Row(0)->IsModified());
    dialog.OnApply();
    EXPECT_FALSE(apply->isEnabled());

    // OK with nothing changed still reports, and Apply stays off.
    dialog.OnOK();
    EXPECT_EQ(app.calls.back(), "scene");
    EXPECT_FALSE(apply->isEnabled());
    dialog.show();

    // A typed value counts; one outside the bounds goes back to the accepted value.
    CNumericEdit* stick = dialog.GetField(CDisplayOptionsDialog::STICK_SIZE);
    dialog.SetStickSize(3);
    dialog.show();
    stick->GetEdit()->setText("5");
    EXPECT_TRUE(apply->isEnabled());
    stick->GetEdit()->setText("20");
    EXPECT_EQ(dialog.GetStickSize(), 3);
    EXPECT_FALSE(apply->isEnabled());
    // The voxel count has a ceiling: no grid too large for the memory.
    dialog.GetField(CDisplayOptionsDialog::VOXEL_COUNT)->GetEdit()->setText("100000");
    EXPECT_LE(dialog.GetVoxelCount(), 256);
    EXPECT_GE(dialog.GetVoxelCount(), 5);

    // A chosen colour counts until the next Accept, even the colour the button had.
    dialog.OnApply();
    auto previous = CSilenceColorDialog::SetChooser([](COLORREF initial, COLORREF* chosen) {
        *chosen = initial ^ 0x000010;
        return IDOK;
    });
    QTest::mouseClick(Row(2)->GetColorButton(), Qt::LeftButton);
    CSilenceColorDialog::SetChooser(previous);
    EXPECT_TRUE(Row(2)->IsModified());
    EXPECT_TRUE(apply->isEnabled());
    dialog.hide();
}

TEST_F(DisplayOptions, CheckBoxesChangeTheModelByMouseAndKeyboard) {
    dialog.show();
    CEntitySet* shown = context->GetEntity(1)->GetShowModes();
    QCheckBox* box = Row(1)->GetCheckBox(0);
    ASSERT_FALSE(box->isChecked());
    // The box has no text: its indicator is what takes the click.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    EXPECT_EQ(shown->GetCurrentEntityMask(), PM::ON);
    EXPECT_TRUE(dialog.GetApplyButton()->isEnabled());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(shown->GetCurrentEntityMask(), PM::OFF);
    // A set without entities changes nothing, though the box toggles.
    QCheckBox* styles = Row(2)->GetCheckBox(1);
    QTest::mouseClick(styles, Qt::LeftButton, Qt::NoModifier, QPoint(8, styles->height() / 2));
    EXPECT_TRUE(styles->isChecked());
    EXPECT_EQ(context->GetEntity(2)->GetStyles()->GetCurrentEntity(), nullptr);
    dialog.hide();
}

// Enter on a row's control is the dialog's OK, as it is from a field of the "Sizes" page: the rows
// are panels inside the dialog, and the panel rule sends Enter to the dialog that holds them.
TEST_F(DisplayOptions, EnterOnARowsControlIsTheDialogsOK) {
    dialog.SetMolecules(&vector);
    dialog.UpdateControls();
    const struct {
        const char* name;
        QWidget* control;
    } controls[] = {{"check box", Row(1)->GetCheckBox(0)},
                    {"list", Row(0)->GetCombo(1)},
                    {"colour button", Row(2)->GetColorButton()}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        app.Clear();
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, testwait::kEventBound));
        c.control->setFocus();
        ASSERT_TRUE(c.control->hasFocus());
        QTest::keyClick(c.control, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(app.calls, std::vector<std::string>{"scene"});
    }
}

TEST_F(DisplayOptions, CancelRestoresTheChoicesAndTheFields) {
    dialog.SetMolecules(&vector);
    dialog.SetRibbonWidth(1.0f);
    dialog.show();
    ChooseItem(Row(0)->GetCombo(2), 1);
    dialog.GetField(CDisplayOptionsDialog::RIBBON_WIDTH)->GetEdit()->setText("1.5");
    EXPECT_EQ(context->GetEntity(0)->GetCurrentSchemeMask(), 0x40);
    dialog.OnCancel();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(app.calls.empty());
    EXPECT_EQ(context->GetEntity(0)->GetCurrentSchemeMask(), 0x1);
    EXPECT_FLOAT_EQ(dialog.GetRibbonWidth(), 1.0f);
    EXPECT_EQ(dialog.GetField(CDisplayOptionsDialog::RIBBON_WIDTH)->GetEdit()->text(), "1.00");
    // Shown again: the rows show the restored choice, and nothing counts as changed.
    dialog.show();
    EXPECT_EQ(Row(0)->GetCombo(2)->currentText(), "By Element");
    EXPECT_FALSE(dialog.IsModified());
    dialog.hide();
}

TEST_F(DisplayOptions, PagesShowTheirOwnControls) {
    dialog.show();
    dialog.GetTabBar()->setCurrentIndex(0);
    EXPECT_TRUE(Row(0)->isVisible());
    EXPECT_FALSE(dialog.GetField(CDisplayOptionsDialog::SOLVENT_RADIUS)->isVisible());
    dialog.GetTabBar()->setCurrentIndex(1);
    EXPECT_FALSE(Row(0)->isVisible());
    EXPECT_FALSE(dialog.GetMoleculeCombo()->isVisible());
    EXPECT_TRUE(dialog.GetField(CDisplayOptionsDialog::SOLVENT_RADIUS)->isVisible());
    dialog.hide();
}
