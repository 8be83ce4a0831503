// The sequence viewer window on the offscreen platform, reporting to a fake host: the interface's
// edge cases, button states after loads, selections and showing, the order of the host's callbacks on
// Apply and OK, the search field's Enter, Cancel and Esc, the options window's colours reaching the
// host, the visibility window letting go of replaced rows, and Tab and Esc on the controls of both
// sequence windows.
#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "app/controls/MessageSink.h"
#include "app/document/SeqPanelHost.h"
#include "editor_fixtures.h"
#include "seq_fixtures.h"
#include "seqpanel/AminoAcidListCtrl.h"
#include "seqpanel/AminoAcidListDlg.h"
#include "seqpanel/BoundedColorButton.h"
#include "seqpanel/EditEx.h"
#include "seqpanel/SVHiddenVisibleDialog.h"
#include "seqpanel/SVOptionsDialog.h"
#include "seqpanel/SeqEditorDialog.h"
#include "seqpanel/SeqFlatButton.h"
#include "seqpanel/SeqNotifyButton.h"
#include "tests/EventBound.h"

namespace {
using D = CAminoAcidListDlg;

class CFakeHost : public CSeqPanelHost {
public:
    void OnDisplayPropertiesChanged() override { m_calls.push_back("display"); }
    void OnSceneChanged(const void* sender) override {
        m_calls.push_back("scene");
        m_sender = sender;
    }
    void OnSeqPanelSettingsChanged(CISeqPanel* panel) override {
        m_calls.push_back("settings");
        m_panel = panel;
    }
    QMessageBox::StandardButton ShowPanelMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                                 const QString& text, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) override {
        return ShowMessage(parent, icon, caption, text, buttons, defaultButton);
    }
    bool ChoosePanelColor(COLORREF initial, COLORREF* chosen) override {
        CSilenceColorDialog dialog(initial, CSilenceColorDialog::CC_FULLOPEN);
        if (dialog.DoModal() != IDOK)
            return false;
        *chosen = dialog.GetColor();
        return true;
    }
    QString ChoosePanelSaveFile(QWidget*, const QString&, const QString&, const QString&, QString*) override {
        return QString();
    }
    std::vector<std::string> m_calls;
    const void* m_sender = nullptr;
    CISeqPanel* m_panel = nullptr;
};

struct CViewerFixture {
    std::unique_ptr<CMolecule> molecule = MakeMolecule({{'A', "MALAGALAKV"}, {'B', "ALAWWALA"}, {'H', "X", true}});
    std::unique_ptr<CMolecule> second = MakeMolecule({{'C', "GGGALA"}});
    CVector_CNode molecules;
    CFakeHost host;
    std::unique_ptr<D> viewer = std::make_unique<D>(&host, nullptr);

    CViewerFixture() {
        molecules.Add(molecule.get());
        molecules.Add(second.get());
    }
    CISeqPanel& Panel() { return *viewer; }
    void ShowLoaded() {
        Panel().SetMolecules(&molecules);
        viewer->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.get(), testwait::kEventBound));
    }
    int Marked() const {
        int marked = 0;
        for (int r = 0; r < viewer->GetGrid()->CountRows(); ++r)
            marked += viewer->GetGrid()->GetRow(r)->CountUserSelected();
        return marked;
    }
};
} // namespace

TEST(SeqViewer, InterfaceEdgeCasesAndExports) {
    CViewerFixture f;
    CISeqPanel& panel = f.Panel();
    EXPECT_EQ(f.viewer->windowTitle(), "Sequence viewer");
    EXPECT_FALSE(f.viewer->isVisible());
    for (int mode : {0, 4}) {
        panel.SetSymbolSelectionMode(mode);
        EXPECT_EQ(panel.GetSymbolSelectionMode(), 1);
    }
    for (int style : {3, 7}) {
        panel.SetAreaSelectionStyle(style);
        EXPECT_EQ(panel.GetAreaSelectionStyle(), 4);
    }
    panel.SetSymbolSelectionMode(3);
    panel.SetAreaSelectionStyle(5);
    EXPECT_EQ(panel.GetSymbolSelectionMode(), 3);
    EXPECT_EQ(panel.GetAreaSelectionStyle(), 5);
    EXPECT_FALSE(panel.SetRowOffset(1));
    EXPECT_FALSE(panel.SetFirstColumn(-1));
    panel.SetShowHeaders(false);
    EXPECT_FALSE(panel.GetShowHeaders());
    EXPECT_EQ(panel.GetRowOffset(), 0);
    panel.SetMolecules(&f.molecules);
    EXPECT_EQ(panel.SetAlignmentStore(nullptr), 0);
    EXPECT_EQ(f.viewer->GetGrid()->CountRows(), 2);
    EXPECT_EQ(panel.DoModal(), -1);
    EXPECT_FALSE(f.viewer->isVisible());
    const COLORREF colors[7] = {1, 2, 3, 4, 5, 6, 7};
    panel.SetBackgroundColor(1), panel.SetUnselectedColor(2), panel.SetAppliedColor(3);
    panel.SetUserSelectionColor(4), panel.SetUserSelectionOfAppliedColor(5), panel.SetSymbolForegroundColor(6);
    panel.SetSelectedHeaderColor(7);
    const COLORREF got[7] = {panel.GetBackgroundColor(), panel.GetUnselectedColor(), panel.GetAppliedColor(),
                             panel.GetUserSelectionColor(), panel.GetUserSelectionOfAppliedColor(),
                             panel.GetSymbolForegroundColor(), panel.GetSelectedHeaderColor()};
    EXPECT_TRUE(std::equal(colors, colors + 7, got));

    CISeqPanel* none = nullptr;
    EXPECT_TRUE(DestroySeqPanel(none));
    EXPECT_EQ(none, nullptr);
    CISeqPanel* made = CreateSeqPanel(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(DestroySeqPanel(made));
    EXPECT_EQ(made, nullptr);
    ::Test();  // a host-less modal run returns at once
}

TEST(SeqViewer, ButtonsAfterLoadsSelectionsAndShowing) {
    CViewerFixture f;
    D& viewer = *f.viewer;
    // No rows: only Options and Hide or show elements are available.
    for (int id = D::ID_NORMAL; id <= D::ID_DESELECT_ALL; ++id) {
        const bool available = id == D::ID_OPTIONS || id == D::ID_HIDE_SHOW;
        EXPECT_EQ(viewer.GetToolbarButton(id)->isEnabled(), available) << id;
    }
    // A load is no change of the user's: Apply stays disabled, so OK cannot clear a 3D selection.
    f.molecule->GetChain(0)->GetResidue(0)->Select();
    f.ShowLoaded();
    EXPECT_FALSE(viewer.GetApplyButton()->isEnabled());
    f.Panel().AddAlignments(nullptr);
    EXPECT_FALSE(viewer.GetApplyButton()->isEnabled());
    EXPECT_TRUE(viewer.GetToolbarButton(D::ID_SELECT_ALL)->isEnabled());
    EXPECT_FALSE(viewer.GetToolbarButton(D::ID_DESELECT_ALL)->isEnabled());
    EXPECT_EQ(viewer.GetToolbarButton(D::ID_NORMAL)->GetCheck(), 1);
    viewer.OnOK();
    EXPECT_TRUE(f.host.m_calls.empty());
    EXPECT_TRUE(f.molecule->GetChain(0)->GetResidue(0)->IsSelected());

    // Select all: pending, Select all off, Deselect all on; showing again starts with Apply disabled.
    f.viewer->show();
    viewer.OnToolbarCommand(D::ID_SELECT_ALL);
    EXPECT_TRUE(viewer.GetApplyButton()->isEnabled());
    EXPECT_FALSE(viewer.GetToolbarButton(D::ID_SELECT_ALL)->isEnabled());
    EXPECT_TRUE(viewer.GetToolbarButton(D::ID_DESELECT_ALL)->isEnabled());
    EXPECT_EQ(f.Marked(), 10 + 8 + 6);
    viewer.hide();
    viewer.show();
    EXPECT_FALSE(viewer.GetApplyButton()->isEnabled());

    // Mode and style buttons check their own group only.
    viewer.OnToolbarCommand(D::ID_XOR);
    viewer.OnToolbarCommand(D::ID_COLUMNS);
    EXPECT_EQ(f.Panel().GetSymbolSelectionMode(), 3);
    EXPECT_EQ(f.Panel().GetAreaSelectionStyle(), 5);
    const int checks[] = {D::ID_NORMAL, D::ID_OR, D::ID_XOR, D::ID_RECTANGLE, D::ID_LINES, D::ID_COLUMNS};
    std::string checked;
    for (int id : checks)
        checked += static_cast<char>('0' + viewer.GetToolbarButton(id)->GetCheck());
    EXPECT_EQ(checked, "001001");
    viewer.OnToolbarCommand(D::ID_HEADERS);
    EXPECT_FALSE(f.Panel().GetShowHeaders());
    EXPECT_EQ(viewer.GetToolbarButton(D::ID_HEADERS)->GetCheck(), 0);
}

TEST(SeqViewer, ApplyAndOkReachTheHostInOrder) {
    CViewerFixture f;
    f.ShowLoaded();
    D& viewer = *f.viewer;
    CChain* a = f.molecule->GetChain(0);
    f.viewer->GetGrid()->GetRow(0)->SelectCells(1, 0, 3, 0, 1, 3);
    viewer.UpdateButtons(false);
    QTest::mouseClick(viewer.GetApplyButton(), Qt::LeftButton);
    EXPECT_EQ(f.host.m_calls, (std::vector<std::string>{"scene"}));
    EXPECT_EQ(f.host.m_sender, static_cast<const void*>(&viewer));
    EXPECT_TRUE(a->GetResidue(2)->IsSelected());
    EXPECT_FALSE(viewer.GetApplyButton()->isEnabled());

    f.host.m_calls.clear();
    f.viewer->GetGrid()->GetRow(0)->SelectCells(5, 0, 5, 0, 1, 3);
    viewer.UpdateButtons(false);
    QTest::mouseClick(viewer.GetOKButton(), Qt::LeftButton);
    EXPECT_EQ(f.host.m_calls, (std::vector<std::string>{"display", "scene"}));
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(a->GetResidue(5)->IsSelected());
    EXPECT_FALSE(a->GetResidue(2)->IsSelected());  // Normal mode: the marks replace the selection

    // Deselect all applies at once: the model's selection of the rows' residues is cleared.
    f.host.m_calls.clear();
    viewer.show();
    f.viewer->GetGrid()->GetRow(1)->SelectCells(0, 0, 0, 0, 1, 3);
    viewer.UpdateButtons(false);
    viewer.OnToolbarCommand(D::ID_DESELECT_ALL);
    EXPECT_EQ(f.host.m_calls, (std::vector<std::string>{"scene"}));
    EXPECT_FALSE(a->GetResidue(5)->IsSelected());
}

TEST(SeqViewer, SearchFieldEnterSearchesAndNeverClosesTheWindow) {
    CViewerFixture f;
    f.ShowLoaded();
    D& viewer = *f.viewer;
    viewer.activateWindow();
    CEditEx* search = viewer.GetSearchField();
    search->setFocus();
    QTest::keyClicks(search, "ala");
    EXPECT_EQ(search->text(), "ALA");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_TRUE(viewer.isVisible());
    // ALA twice in A (MALAGALAKV), twice in B (ALAWWALA), once in C (GGGALA).
    EXPECT_EQ(f.Marked(), 15);
    EXPECT_TRUE(viewer.GetApplyButton()->isEnabled());
    search->clear();
    QTest::keyClick(search, Qt::Key_Enter);
    EXPECT_EQ(f.Marked(), 0);
    EXPECT_TRUE(viewer.isVisible());
    // Esc in the field cancels the window, at its release.
    QTest::keyPress(search, Qt::Key_Escape);
    EXPECT_TRUE(viewer.isVisible());
    QTest::keyRelease(search, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(f.host.m_calls.empty());
}

TEST(SeqViewer, CancelAndEscDropMarksInEveryRowAndLeaveTheModel) {
    CViewerFixture f;
    f.ShowLoaded();
    D& viewer = *f.viewer;
    CBaseListCtrl* grid = viewer.GetGrid();
    f.molecule->GetChain(1)->GetResidue(0)->Select();
    grid->SelectAll();
    // The second row is hidden by the visibility window: Cancel still drops its marks.
    grid->GetRow(1)->m_bVisible = false;
    grid->GetRow(1)->m_bSavedVisible = false;
    QTest::mouseClick(viewer.GetCancelButton(), Qt::LeftButton);
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_EQ(f.Marked(), 0);
    EXPECT_TRUE(f.molecule->GetChain(1)->GetResidue(0)->IsSelected());
    EXPECT_FALSE(f.molecule->GetChain(0)->GetResidue(0)->IsSelected());

    // Esc released on the OK button cancels the same way.
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer, testwait::kEventBound));
    grid->GetRow(0)->SelectCells(0, 0, 3, 0, 1, 3);
    viewer.GetOKButton()->setFocus();
    QTest::keyClick(viewer.GetOKButton(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_EQ(f.Marked(), 0);
    EXPECT_TRUE(f.host.m_calls.empty());
}

TEST(SeqViewer, OptionsColoursReachTheGridAndTheHost) {
    CViewerFixture f;
    f.ShowLoaded();
    CSVOptionsDialog* options = f.viewer->GetOptionsDialog();
    f.viewer->OnToolbarCommand(D::ID_OPTIONS);
    ASSERT_TRUE(options->isVisible());
    EXPECT_TRUE(options->GetModeRadio(1)->isChecked());
    EXPECT_TRUE(options->GetStyleRadio(4)->isChecked());
    // The preview's sample: the first cell selected in its model and marked again.
    CBaseListElement* sample = options->GetPreview()->GetRow(0);
    EXPECT_EQ(sample->GetCellColor(0, 0), f.Panel().GetUserSelectionOfAppliedColor());
    EXPECT_EQ(sample->GetCellColor(0, 1), f.Panel().GetUnselectedColor());

    auto previous = CSilenceColorDialog::SetChooser([](COLORREF, COLORREF* chosen) {
        *chosen = 0x123456;
        return IDOK;
    });
    QTest::mouseClick(options->GetColorButton(1)->GetButton(), Qt::LeftButton);
    CSilenceColorDialog::SetChooser(previous);
    // The preview shows it at once; the viewer only after Apply.
    EXPECT_EQ(sample->GetCellColor(0, 1), 0x123456u);
    EXPECT_EQ(f.Panel().GetUnselectedColor(), 0xFFFFFFu);
    options->GetModeRadio(2)->setChecked(true);
    options->OnApplyCommand();
    EXPECT_EQ(f.Panel().GetUnselectedColor(), 0x123456u);
    EXPECT_EQ(f.Panel().GetSymbolSelectionMode(), 2);
    EXPECT_EQ(f.host.m_calls, (std::vector<std::string>{"settings"}));
    EXPECT_EQ(f.host.m_panel, static_cast<CISeqPanel*>(f.viewer.get()));
    // Applying again without a colour change does not rewrite the settings file.
    options->OnOK();
    EXPECT_EQ(f.host.m_calls.size(), 1u);
    EXPECT_FALSE(options->isVisible());
}

TEST(SeqViewer, VisibilityWindowHidesRowsAndLetsGoOfReplacedOnes) {
    CViewerFixture f;
    f.ShowLoaded();
    SVHiddenVisibleDialog* visibility = f.viewer->GetVisibilityDialog();
    f.viewer->OnToolbarCommand(D::ID_HIDE_SHOW);
    ASSERT_TRUE(visibility->isVisible());
    ASSERT_EQ(visibility->GetVisibleList()->count(), 2);
    visibility->GetVisibleList()->item(0)->setSelected(true);
    visibility->MoveRows(false);
    EXPECT_EQ(visibility->GetHiddenList()->count(), 1);
    visibility->Commit(false);
    CBaseListCtrl* grid = f.viewer->GetGrid();
    EXPECT_EQ(grid->GetRow(1)->m_bSavedVisible, false);  // moved to the end of the order
    EXPECT_EQ(grid->GetTotalLines(), 2);
    grid->SelectAll();
    EXPECT_EQ(f.Marked(), 6);  // only the shown row takes part

    // The scene is replaced while the window is open: it never touches the old rows again.
    auto other = MakeMolecule({{'Z', "WWW"}});
    CVector_CNode replacement;
    replacement.Add(other.get());
    f.Panel().SetMolecules(&replacement);
    EXPECT_EQ(visibility->GetGrid(), nullptr);
    EXPECT_EQ(visibility->GetVisibleList()->count(), 0);
    EXPECT_FALSE(visibility->isVisible());
    visibility->Commit(false);
    visibility->MoveRows(true);
    EXPECT_EQ(grid->CountRows(), 1);
}

namespace {
// A window's own enabled controls of one kind, left to right.
template <class Control>
std::vector<QWidget*> EnabledLeftToRight(QWidget* window) {
    std::vector<QWidget*> controls;
    for (Control* c : window->findChildren<Control*>(QString(), Qt::FindDirectChildrenOnly))
        if (c->isEnabled())
            controls.push_back(c);
    std::sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return controls;
}
} // namespace

TEST(SeqWindows, TabWalksTheControlsInOrderAndEscCancels) {
    InitSchemeRegistries();
    CFakeHost host;
    auto molecule = MakeMolecule({{'A', "MALAGALAKV"}, {'B', "ALAWWALA"}});
    CVector_CNode molecules;
    molecules.Add(molecule.get());
    D viewer(&host, nullptr);
    viewer.SetMolecules(&molecules);
    auto store = ReadStore(FabAlignmentPath());
    CSeqEditorDialog editor(&host, nullptr);
    editor.SetAlignmentStore(store.get());
    for (CBaseSeqDialog* window : {static_cast<CBaseSeqDialog*>(&viewer), static_cast<CBaseSeqDialog*>(&editor)}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, testwait::kEventBound));
        // The controls that take Tab, in the order the window makes them: the enabled toolbar buttons
        // left to right, the enabled push buttons left to right, then the search field.
        const std::vector<QWidget*> toolbar = EnabledLeftToRight<seqpanel::CFlatButton>(window);
        const std::vector<QWidget*> buttons = EnabledLeftToRight<seqpanel::CNotifyButton>(window);
        ASSERT_GE(toolbar.size(), 5u);
        ASSERT_GE(buttons.size(), 2u);
        std::vector<QWidget*> order = toolbar;
        order.insert(order.end(), buttons.begin(), buttons.end());
        order.push_back(window->findChild<CEditEx*>());
        // Tab from each control reaches the next; from the last it wraps round to the first.
        auto name = [](QWidget* w) { return w ? w->objectName().toStdString() : std::string("none"); };
        order.front()->setFocus();
        std::vector<std::string> reached, expected;
        for (size_t k = 0; k < order.size(); ++k) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
            reached.push_back(name(window->focusWidget()));
            expected.push_back(name(order[(k + 1) % order.size()]));
        }
        EXPECT_EQ(reached, expected);
        // Esc on a toolbar button, a push button, the grid or the search field cancels the window at
        // its release; a press whose control lost the focus before the release (and got it back) is
        // forgotten.
        for (QWidget* control : {toolbar.back(), buttons.back(), static_cast<QWidget*>(window->GetListCtrl()),
                                 static_cast<QWidget*>(window->GetSearchField())}) {
            SCOPED_TRACE(name(control));
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window, testwait::kEventBound));
            control->setFocus();
            QTest::keyPress(control, Qt::Key_Escape);
            order.front()->setFocus();
            ASSERT_TRUE(order.front()->hasFocus());
            control->setFocus();
            QTest::keyRelease(control, Qt::Key_Escape);
            EXPECT_TRUE(window->isVisible());
            QTest::keyPress(control, Qt::Key_Escape);
            EXPECT_TRUE(window->isVisible());
            QTest::keyRelease(control, Qt::Key_Escape);
            EXPECT_FALSE(window->isVisible());
        }
    }
    EXPECT_TRUE(host.m_calls.empty());  // a cancel reports nothing to the application
}
