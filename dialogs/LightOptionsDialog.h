// The modeless "Light options" window: six lights of the 3D view, each with an on/off box and an
// intensity track bar. Moving a track bar or switching a box changes the light in the view at once;
// OK keeps the new state, Cancel puts back the intensities and switches the lights had when the window
// was last shown.
#pragma once

#include "app/controls/BaseDialog.h"
#include "app/document/OptionsHost.h"
#include "dialogs/LightOptionsRules.h"

class QCheckBox;
class QSlider;

class CLightOptionsDialog : public CBaseDialog {
    Q_OBJECT
public:
    explicit CLightOptionsDialog(QWidget* parent);

    // The application the lights are passed to (null: the dialog changes nothing outside itself).
    void SetApp(COptionsHost* host) { m_pHost = host; }

    // Every light whose bit is set stores the intensity; when the bits name exactly one light, its
    // track bar shows it.
    void SetLightIntensity(int lightBits, float intensity);
    // Current and accepted mask; each box is ticked and its track bar enabled exactly when its bit is set.
    void SetLightMask(int mask);

    float GetStoredIntensity(int lightBit) const;
    int GetLightMask() const { return m_nMask; }
    int GetAcceptedMask() const { return m_nAcceptedMask; }
    QCheckBox* GetCheckBox(int lightBit) const;
    QSlider* GetSlider(int lightBit) const;

    void OnOK() override;
    void OnCancel() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnSliderMoved(int index, int position);
    void OnCheckClicked(int index);
    void SetSliderPosition(int index, int position);
    void EnableSliders();
    // The track-bar positions become the stored intensities.
    void StoreSliderPositions();

    COptionsHost* m_pHost = nullptr;
    float m_fIntensity[CLightOptionsRules::LIGHT_COUNT] = {};
    int m_nMask = 0;
    int m_nAcceptedMask = 0;
    QCheckBox* m_pCheck[CLightOptionsRules::LIGHT_COUNT] = {};
    QSlider* m_pSlider[CLightOptionsRules::LIGHT_COUNT] = {};
};
