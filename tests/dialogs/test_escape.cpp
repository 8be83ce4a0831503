// Esc in the edit fields of the dialogs, as the keyboard delivers it: pressed and released on a
// field it cancels the dialog, wherever in the dialog the field sits (in a frame, in a numeric
// field's panel); the Esc that closed the field's context menu, and an Esc whose press lost the
// focus before the release, leave the dialog open with what was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "app/controls/NotifyButton.h"
#include "app/controls/NotifyCombo.h"
#include "app/controls/NotifyEdit.h"
#include "app/controls/NumericEdit.h"
#include "app/document/DisplayOptionsListener.h"
#include "app/forms/LoadFromPDBDialog.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "dialogs/ModelOptionsDialog.h"
#include "dialogs/ModelOptionsPages.h"
#include "dialogs/NetworkSettingsDialog.h"
#include "dialogs/OpenNMRDialog.h"
#include "dialogs/PDBDialog.h"
#include "dialogs/SetDelayDialog.h"
#include "model/RenderingContext.h"
#include "recording_host.h"
#include "tests/app/escape_keys.h"
#include "tests/EventBound.h"

namespace {

struct CHosts : CDisplayOptionsListener {
    void OnMoleculeDisplayPropertiesChanged(CNode*) override {}
    void ExtractMoleculeDisplayProperties(CNode*) override {}
    void ExtractSceneDisplayProperties() override {}
    CRecordingHost options;
    CRenderingContext context;
};

// A dialog opened as the program opens it, its field and another control that takes the focus.
struct COpened {
    std::unique_ptr<QWidget> dialog;
    QWidget* field = nullptr;
    QWidget* elsewhere = nullptr;
};

template <class Dialog>
COpened Shown(std::unique_ptr<Dialog> dialog, std::function<QWidget*(Dialog&)> field,
              std::function<QWidget*(Dialog&)> elsewhere) {
    dialog->show();
    COpened opened{nullptr, field(*dialog), elsewhere(*dialog)};
    opened.dialog = std::move(dialog);
    return opened;
}

// Open NMR with "Load structure number" chosen, so that the number field takes keys too.
COpened OpenNMR(std::function<QWidget*(COpenNMRDialog&)> field) {
    auto dialog = std::make_unique<COpenNMRDialog>(nullptr);
    dialog->OnInitDialog();
    dialog->GetStructureRadio()->click();
    return Shown<COpenNMRDialog>(std::move(dialog), std::move(field),
                                 [](COpenNMRDialog& d) { return d.GetLoadAllRadio(); });
}

const struct {
    const char* name;
    std::function<COpened(CHosts&)> open;
} kDialogs[] = {
    {"Set delay",
     [](CHosts&) {
         return Shown<CSetDelayDialog>(
             std::make_unique<CSetDelayDialog>(nullptr), [](CSetDelayDialog& d) { return d.GetField()->GetEdit(); },
             [](CSetDelayDialog& d) { return d.GetOKButton(); });
     }},
    {"Display options, Sizes",
     [](CHosts& hosts) {
         auto dialog = std::make_unique<CDisplayOptionsDialog>();
         dialog->SetListeners(&hosts.options, &hosts);
         dialog->SetRenderingContext(&hosts.context);
         dialog->Create();
         dialog->ShowPage(1);
         return Shown<CDisplayOptionsDialog>(
             std::move(dialog),
             [](CDisplayOptionsDialog& d) { return d.GetField(CDisplayOptionsDialog::BALL_SIZE)->GetEdit(); },
             [](CDisplayOptionsDialog& d) { return d.GetOKButton(); });
     }},
    {"Model options, Residues",
     [](CHosts& hosts) {
         auto dialog = std::make_unique<CModelOptionsDialog>(nullptr, &hosts.options);
         dialog->GetTabs()->setCurrentIndex(CModelOptionsDialog::RESIDUES);
         return Shown<CModelOptionsDialog>(
             std::move(dialog),
             [](CModelOptionsDialog& d) { return d.GetResiduesPage()->GetFirstField()->GetEdit(); },
             [](CModelOptionsDialog& d) { return d.GetCancelButton(); });
     }},
    {"Network settings",
     [](CHosts&) {
         return Shown<CNetworkSettingsDialog>(
             std::make_unique<CNetworkSettingsDialog>(nullptr, "Network settings"),
             [](CNetworkSettingsDialog& d) { return d.GetEdit(CNetworkSettingsDialog::SERVER); },
             [](CNetworkSettingsDialog& d) { return d.GetOKButton(); });
     }},
    {"Load from PDB, PDB id",
     [](CHosts&) {
         auto dialog = std::make_unique<CLoadFromPDBDialog>();
         dialog->OnInitDialog();
         return Shown<CLoadFromPDBDialog>(
             std::move(dialog), [](CLoadFromPDBDialog& d) { return d.GetEdit(); },
             [](CLoadFromPDBDialog& d) { return d.GetCheck(); });
     }},
    {"PDB data, Find",
     [](CHosts&) {
         return Shown<CPDBDialog>(
             std::make_unique<CPDBDialog>(), [](CPDBDialog& d) { return d.GetFindEdit(); },
             [](CPDBDialog& d) { return d.GetTextEdit(); });
     }},
    {"Open NMR, File", [](CHosts&) { return OpenNMR([](COpenNMRDialog& d) { return d.GetPathEdit(); }); }},
    {"Open NMR, structure number",
     [](CHosts&) { return OpenNMR([](COpenNMRDialog& d) { return d.GetNumberField()->GetEdit(); }); }},
};

} // namespace

TEST(DialogEscape, EscOnAFieldCancelsItsDialogOnlyWhenItsPressCameToTheField) {
    using esctest::Between;
    for (const auto& d : kDialogs) {
        for (Between between : {Between::NOTHING, Between::MENU_BY_MOUSE, Between::MENU_BY_MENU_KEY,
                                Between::FOCUS_AWAY_AND_BACK}) {
            SCOPED_TRACE(std::string(d.name) + ": " + esctest::Name(between));
            CHosts hosts;
            COpened opened = d.open(hosts);
            QWidget* dialog = opened.dialog.get();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, testwait::kEventBound));
            auto* field = qobject_cast<QLineEdit*>(opened.field);
            ASSERT_NE(field, nullptr);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, "7");
            ASSERT_EQ(field->text(), "7");
            esctest::EscapeOn(field, opened.elsewhere, between);
            const bool cancels = between == Between::NOTHING;
            EXPECT_EQ(dialog->isVisible(), !cancels);
            if (!cancels) {
                EXPECT_EQ(field->text(), "7");
            }
        }
    }
}

// The PDB data window is no dialog, but Esc closes it as it ends the dialogs: pressed on any of its
// controls (on the find field by the rule above). The window is freed once closed.
TEST(DialogEscape, EscOnAnyControlOfThePDBDataWindowClosesIt) {
    const struct {
        const char* name;
        std::function<QWidget*(CPDBDialog&)> control;
    } controls[] = {
        {"text", [](CPDBDialog& d) -> QWidget* { return d.GetTextEdit(); }},
        {"molecule list", [](CPDBDialog& d) -> QWidget* { return d.GetCombo(); }},
        {"Close button", [](CPDBDialog& d) -> QWidget* { return d.findChild<QPushButton*>(); }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QPointer<CPDBDialog> window = new CPDBDialog();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, testwait::kEventBound));
        QWidget* control = c.control(*window);
        ASSERT_NE(control, nullptr);
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(window && window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        delete window.data();
    }
}
