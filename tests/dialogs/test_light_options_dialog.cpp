// The light options window offscreen: track bars moved and boxes switched reach the application at
// once; OK keeps the new state; Cancel gives the lights back in its fixed order.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "dialogs/LightOptionsDialog.h"
#include "recording_host.h"

namespace {
// The defaults the application gives at a first start.
void SetDefaults(CLightOptionsDialog& d) {
    d.SetLightIntensity(4, 0.85f);
    d.SetLightIntensity(16, 0.5f);
    d.SetLightIntensity(8, 0.4f);
    d.SetLightIntensity(32, 0.5f);
    d.SetLightIntensity(1, 0.85f);
    d.SetLightIntensity(2, 0.0f);
    d.SetLightMask(1 | 4 | 8);
}

// A click on the box itself (a short caption leaves the middle of the widget empty).
void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// A track bar moved by the user, one step of the keyboard at a time.
void MoveSlider(QSlider* slider, int to) {
    slider->setFocus();
    while (slider->value() < to)
        QTest::keyClick(slider, Qt::Key_Right);
    while (slider->value() > to)
        QTest::keyClick(slider, Qt::Key_Left);
}
} // namespace

TEST(LightOptionsDialog, SettersShowTheLights) {
    CLightOptionsDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Light options");
    SetDefaults(dialog);
    EXPECT_EQ(dialog.GetSlider(4)->value(), 85);
    EXPECT_EQ(dialog.GetSlider(8)->value(), 40);
    EXPECT_TRUE(dialog.GetCheckBox(1)->isChecked());
    EXPECT_FALSE(dialog.GetCheckBox(16)->isChecked());
    EXPECT_TRUE(dialog.GetSlider(4)->isEnabled());
    EXPECT_FALSE(dialog.GetSlider(32)->isEnabled());
    EXPECT_EQ(dialog.GetCheckBox(32)->text(), "Bottom-Right");

    dialog.SetLightIntensity(4, 0.856f);
    EXPECT_EQ(dialog.GetSlider(4)->value(), 85);
    // Two lights: both store the value, no track bar moves.
    dialog.SetLightIntensity(4 | 8, 0.3f);
    EXPECT_FLOAT_EQ(dialog.GetStoredIntensity(4), 0.3f);
    EXPECT_FLOAT_EQ(dialog.GetStoredIntensity(8), 0.3f);
    EXPECT_EQ(dialog.GetSlider(4)->value(), 85);
    EXPECT_EQ(dialog.GetSlider(8)->value(), 40);
    // Showing takes the track bars as the stored intensities.
    dialog.show();
    EXPECT_FLOAT_EQ(dialog.GetStoredIntensity(4), 0.85f);
    EXPECT_FLOAT_EQ(dialog.GetStoredIntensity(8), 0.4f);
}

TEST(LightOptionsDialog, LivePreviewThenCancelPutsEverythingBack) {
    CRecordingHost host;
    CLightOptionsDialog dialog(nullptr);
    dialog.SetApp(&host);
    SetDefaults(dialog);
    EXPECT_TRUE(host.calls.empty());  // the application's own settings are not echoed back
    dialog.show();

    MoveSlider(dialog.GetSlider(8), 42);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetLightIntensity 8 0.41", "SetLightIntensity 8 0.42"}));
    EXPECT_FLOAT_EQ(dialog.GetStoredIntensity(8), 0.4f);
    host.calls.clear();
    Click(dialog.GetCheckBox(16));
    EXPECT_TRUE(dialog.GetSlider(16)->isEnabled());
    EXPECT_EQ(dialog.GetLightMask(), 1 | 4 | 8 | 16);
    EXPECT_EQ(host.calls, std::vector<std::string>{"EnableLight 16 on"});
    host.calls.clear();

    QTest::mouseClick(dialog.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    const std::vector<std::string> expected = {
        "SetLightIntensity 4 0.85", "SetLightIntensity 16 0.50", "SetLightIntensity 8 0.40",
        "SetLightIntensity 32 0.50", "SetLightIntensity 1 0.85", "SetLightIntensity 2 0.00",
        "EnableLight 4 on",          "EnableLight 8 on",          "EnableLight 1 on",
        "EnableLight 2 off",         "EnableLight 16 off",        "EnableLight 32 off"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(dialog.GetSlider(8)->value(), 40);
    EXPECT_FALSE(dialog.GetCheckBox(16)->isChecked());
    EXPECT_EQ(dialog.GetLightMask(), 1 | 4 | 8);
}

TEST(LightOptionsDialog, OkKeepsTheNewStateAndSwitchingKeepsTheStoredValue) {
    CRecordingHost host;
    CLightOptionsDialog dialog(nullptr);
    dialog.SetApp(&host);
    SetDefaults(dialog);
    dialog.show();
    // Off and on again while the window is open: the track bar shows the value stored at showing.
    MoveSlider(dialog.GetSlider(4), 60);
    Click(dialog.GetCheckBox(4));
    EXPECT_EQ(dialog.GetSlider(4)->value(), 85);
    EXPECT_FALSE(dialog.GetSlider(4)->isEnabled());
    Click(dialog.GetCheckBox(4));
    EXPECT_EQ(dialog.GetSlider(4)->value(), 85);

    MoveSlider(dialog.GetSlider(4), 30);
    Click(dialog.GetCheckBox(2));
    QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetAcceptedMask(), 1 | 2 | 4 | 8);
    dialog.show();
    EXPECT_FLOAT_EQ(dialog.GetStoredIntensity(4), 0.3f);
    // Cancel now returns to what OK kept.
    host.calls.clear();
    MoveSlider(dialog.GetSlider(4), 35);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.GetSlider(4)->value(), 30);
    EXPECT_EQ(host.calls[host.calls.size() - 12], "SetLightIntensity 4 0.30");
    EXPECT_EQ(host.calls[host.calls.size() - 3], "EnableLight 2 on");
}
