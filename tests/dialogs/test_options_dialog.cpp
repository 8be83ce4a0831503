// The options window offscreen: what typing leaves in its fields, the texts its setters show, OK
// with values the view cannot use, OK that applies, and Cancel that keeps the new colour.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/ColoredButton.h"
#include "dialogs/OptionsDialog.h"
#include "recording_host.h"
#include "tests/app/recorded_messages.h"
#include "tests/EventBound.h"

namespace {
// The old text is cleared, then each character goes in as a key press, so the dialog's typing
// filter sees every keystroke as it would from a user.
void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

class OptionsDialog : public ::testing::Test {
protected:
    // These values pass every check, so a test that spoils one field meets only that field's
    // error.
    void SetUp() override {
        m_dialog.SetApp(&m_host, &m_host);
        m_dialog.SetDetailLevel(15);
        m_dialog.SetModelScale(0.0);
        m_dialog.SetRotationSpeed(0.4);
        m_dialog.SetScalingSpeed(0.4);
        m_dialog.SetBackgroundColor(0);
        m_dialog.show();
        // Cleared after show, so only messages caused by the test itself are counted.
        RecordedMessages().clear();
    }
    QLineEdit* Edit(int id) { return m_dialog.GetEdit(id); }

    CRecordingHost m_host;
    // Declared after m_host, so it is destroyed before the host it was given.
    COptionsDialog m_dialog{nullptr};
};
} // namespace

// Real key events leave the same texts the rules test traces for Filter, "2.5" giving "25" at the
// detail level.
TEST_F(OptionsDialog, TypingLeavesNumbers) {
    const struct {
        int id;
        const char* typed;
        const char* kept;
    } cases[] = {{COptionsDialog::ID_MODEL_SCALE, "1a.5.2", "1.52"},
                 {COptionsDialog::ID_DETAIL_LEVEL, "2.5", "25"},
                 {COptionsDialog::ID_ROTATION_SPEED, "-1-2", "-12"},
                 {COptionsDialog::ID_SCALING_SPEED, "..", "."},
                 {COptionsDialog::ID_DETAIL_LEVEL, "..", ""}};
    for (const auto& c : cases) {
        Type(Edit(c.id), c.typed);
        EXPECT_EQ(Edit(c.id)->text(), c.kept) << c.typed;
    }
    EXPECT_EQ(m_dialog.windowTitle(), "Options");
}

// The model scale is shown with two decimals, so 3.14159 shows "3.14" and the getter returns 3.14.
// The rotation speed from SetUp reads "0.40".
TEST_F(OptionsDialog, SettersShowEveryText) {
    m_dialog.SetModelScale(3.14159);
    EXPECT_EQ(Edit(COptionsDialog::ID_MODEL_SCALE)->text(), "3.14");
    m_dialog.SetDetailLevel(25);
    EXPECT_EQ(Edit(COptionsDialog::ID_DETAIL_LEVEL)->text(), "25");
    EXPECT_EQ(Edit(COptionsDialog::ID_ROTATION_SPEED)->text(), "0.40");
    EXPECT_EQ(m_dialog.GetDetailLevel(), 25);
    EXPECT_DOUBLE_EQ(m_dialog.GetModelScale(), 3.14);
    m_dialog.SetModelScale(-2.5);
    EXPECT_DOUBLE_EQ(m_dialog.GetModelScale(), -2.5);
}

TEST_F(OptionsDialog, OkRefusesWhatTheViewCannotUse) {
    const struct {
        int id;
        const char* typed;
    } bad[] = {{COptionsDialog::ID_ROTATION_SPEED, "0"},
               {COptionsDialog::ID_SCALING_SPEED, "-3"},
               {COptionsDialog::ID_DETAIL_LEVEL, "0"},
               {COptionsDialog::ID_DETAIL_LEVEL, "500"}};
    // For each bad value, OK must leave the dialog open and show one "Error:" message. Focus must
    // move to the refused field, and the host must receive no calls.
    for (const auto& b : bad) {
        Type(Edit(b.id), b.typed);
        RecordedMessages().clear();
        QTest::mouseClick(m_dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
        EXPECT_TRUE(m_dialog.isVisible()) << b.typed;
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(RecordedMessages()[0].caption, "Error:");
        EXPECT_EQ(m_dialog.focusWidget(), Edit(b.id));
        EXPECT_TRUE(m_host.calls.empty());
        // A valid value goes back in so that the next case's error can only come from its own
        // field.
        Type(Edit(b.id), b.id == COptionsDialog::ID_DETAIL_LEVEL ? "15" : "0.4");
    }
}

TEST_F(OptionsDialog, OkAppliesAndCancelKeepsTheNewColour) {
    CSilenceColorDialog::CChooser previous =
        CSilenceColorDialog::SetChooser([](COLORREF, COLORREF* chosen) { *chosen = RGB(0, 0, 128); return IDOK; });
    QTest::mouseClick(m_dialog.GetColorButton(), Qt::LeftButton);
    CSilenceColorDialog::SetChooser(previous);
    QTest::mouseClick(m_dialog.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_host.calls.empty());
    // Cancel hides the dialog and calls nothing on the host, yet the colour picked before it
    // stays.
    EXPECT_EQ(m_dialog.GetBackgroundColor(), RGB(0, 0, 128));

    m_dialog.show();
    m_dialog.activateWindow();
    // The window must be active again, or the key events that follow would not reach the fields.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog, testwait::kEventBound));
    Type(Edit(COptionsDialog::ID_DETAIL_LEVEL), "25");
    Type(Edit(COptionsDialog::ID_MODEL_SCALE), "-4.5");
    Type(Edit(COptionsDialog::ID_ROTATION_SPEED), "1.2");
    QTest::keyClick(Edit(COptionsDialog::ID_SCALING_SPEED), Qt::Key_Return);  // Enter is OK
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_FALSE(m_dialog.isVisible());
    // The values reach the document before the settings are written.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"ApplyViewOptions", "OnDisplayPropertiesChanged"}));
    EXPECT_EQ(m_dialog.GetDetailLevel(), 25);
    EXPECT_DOUBLE_EQ(m_dialog.GetModelScale(), -4.5);
    EXPECT_DOUBLE_EQ(m_dialog.GetRotationSpeed(), 1.2);
    // The scaling speed was not typed again, so it keeps the 0.4 from SetUp.
    EXPECT_DOUBLE_EQ(m_dialog.GetScalingSpeed(), 0.4);
    EXPECT_EQ(m_dialog.GetBackgroundColor(), RGB(0, 0, 128));
}
