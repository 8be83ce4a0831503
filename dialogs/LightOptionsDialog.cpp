// The light options window: its boxes and track bars, live preview, OK and Cancel.
#include "dialogs/LightOptionsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "dialogs/DialogLayout.h"

using Rules = CLightOptionsRules;

CLightOptionsDialog::CLightOptionsDialog(QWidget* parent)
    : CBaseDialog("Light options", false, false, WS_SYSMENU, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    layout->addLayout(grid);
    // One group box per light, placed at the table's row and column; the object names carry the
    // table's check and slider ids.
    for (int i = 0; i < Rules::LIGHT_COUNT; ++i) {
        const Rules::CLight& light = Rules::LIGHTS[i];
        auto* box = new QGroupBox(this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(6, 4, 6, 4);
        m_pCheck[i] = new QCheckBox(QString::fromLatin1(light.caption), box);
        m_pCheck[i]->setObjectName(QString("check%1").arg(light.checkId));
        m_pSlider[i] = new QSlider(Qt::Horizontal, box);
        m_pSlider[i]->setObjectName(QString("slider%1").arg(light.sliderId));
        m_pSlider[i]->setRange(0, Rules::SLIDER_MAX);
        m_pSlider[i]->setTickPosition(QSlider::NoTicks);
        boxLayout->addWidget(m_pCheck[i]);
        boxLayout->addWidget(m_pSlider[i]);
        grid->addWidget(box, light.row, light.column);
        // valueChanged comes from the user only: every programmatic move blocks the signals.
        connect(m_pSlider[i], &QSlider::valueChanged, this, [this, i](int position) { OnSliderMoved(i, position); });
        connect(m_pCheck[i], &QCheckBox::clicked, this, [this, i] { OnCheckClicked(i); });
    }
    AddOkCancelRow(this, layout);
    // No box is ticked yet, so every track bar starts disabled.
    EnableSliders();
    // The window keeps its preferred size, widened to at least 300 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

float CLightOptionsDialog::GetStoredIntensity(int lightBit) const {
    // IndexOf wants exactly one bit, so a combined mask such as 4|16 also gives 0.0.
    int i = Rules::IndexOf(lightBit);
    return i < 0 ? 0.0f : m_fIntensity[i];
}

QCheckBox* CLightOptionsDialog::GetCheckBox(int lightBit) const {
    int i = Rules::IndexOf(lightBit);
    return i < 0 ? nullptr : m_pCheck[i];
}

QSlider* CLightOptionsDialog::GetSlider(int lightBit) const {
    int i = Rules::IndexOf(lightBit);
    return i < 0 ? nullptr : m_pSlider[i];
}

void CLightOptionsDialog::SetSliderPosition(int index, int position) {
    // The blocker holds until return; without it, setValue would emit valueChanged and send the
    // position to the host as a preview.
    QSignalBlocker block(m_pSlider[index]);
    m_pSlider[index]->setValue(position);
}

void CLightOptionsDialog::EnableSliders() {
    for (int i = 0; i < Rules::LIGHT_COUNT; ++i)
        m_pSlider[i]->setEnabled(m_pCheck[i]->isChecked());
}

void CLightOptionsDialog::SetLightIntensity(int lightBits, float intensity) {
    for (int i = 0; i < Rules::LIGHT_COUNT; ++i)
        if (lightBits & Rules::LIGHTS[i].bit)
            m_fIntensity[i] = intensity;
    // Example: bits 4|16 store the intensity for Top-Left and Bottom-Left but move neither track
    // bar; bit 4 alone also moves the Top-Left bar.
    if (Rules::CountLights(lightBits) != 1)
        return;
    for (int i = 0; i < Rules::LIGHT_COUNT; ++i)
        if (lightBits & Rules::LIGHTS[i].bit)
            SetSliderPosition(i, Rules::SliderPosition(intensity));
}

void CLightOptionsDialog::SetLightMask(int mask) {
    // Setting both masks makes this the state that a later Cancel returns to.
    m_nMask = m_nAcceptedMask = mask;
    for (int i = 0; i < Rules::LIGHT_COUNT; ++i) {
        QSignalBlocker block(m_pCheck[i]);
        m_pCheck[i]->setChecked((mask & Rules::LIGHTS[i].bit) != 0);
    }
    EnableSliders();
}

void CLightOptionsDialog::OnSliderMoved(int index, int position) {
    // Live preview: the view's light follows the track bar; the stored intensity stays for Cancel.
    if (m_pHost)
        m_pHost->SetLightIntensity(Rules::LIGHTS[index].bit, Rules::Intensity(position));
}

void CLightOptionsDialog::OnCheckClicked(int index) {
    // The track bars follow the new tick before anything is sent to the host.
    EnableSliders();
    bool on = m_pCheck[index]->isChecked();
    int bit = Rules::LIGHTS[index].bit;
    // A light switched off shows its stored intensity again; the view keeps the one it last received.
    if (!on)
        SetSliderPosition(index, Rules::SliderPosition(m_fIntensity[index]));
    // Example: mask 5 (Top-Left 4, Front 1) with Front switched off becomes 4; the accepted mask
    // waits for OK.
    m_nMask = on ? (m_nMask | bit) : (m_nMask & ~bit);
    if (m_pHost)
        m_pHost->EnableLight(bit, on);
}

void CLightOptionsDialog::StoreSliderPositions() {
    for (int i = 0; i < Rules::LIGHT_COUNT; ++i)
        m_fIntensity[i] = Rules::Intensity(m_pSlider[i]->value());
}

// Shown or hidden by the program (not with the minimised or restored main window): the track bars
// become the intensities Cancel returns to.
void CLightOptionsDialog::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    if (!event->spontaneous())
        StoreSliderPositions();
    // Centring happens on every show, spontaneous ones included.
    CenterOnWindow(this, parentWidget());
}

void CLightOptionsDialog::hideEvent(QHideEvent* event) {
    CBaseDialog::hideEvent(event);
    if (!event->spontaneous())
        StoreSliderPositions();
}

void CLightOptionsDialog::OnOK() {
    CBaseDialog::OnOK();
    // Only the mask is accepted here; the intensities Cancel returns to are the ones taken by
    // showEvent and hideEvent.
    m_nAcceptedMask = m_nMask;
}

void CLightOptionsDialog::OnCancel() {
    // The dialog first, then the view: intensities, then the switches of the accepted mask.
    for (int bit : Rules::INTENSITY_ORDER)
        SetLightIntensity(bit, m_fIntensity[Rules::IndexOf(bit)]);
    // The boxes and the track-bar enabling show the accepted mask again before the host hears
    // anything.
    SetLightMask(m_nAcceptedMask);
    // The host gets all six stored intensities, then all six switches, in the table orders; with
    // no host the loop stops at once.
    for (const Rules::CCall& call : Rules::CancelCalls(m_fIntensity, m_nAcceptedMask)) {
        if (!m_pHost)
            break;
        if (call.kind == Rules::CCall::SET_INTENSITY)
            m_pHost->SetLightIntensity(call.bit, call.intensity);
        else
            m_pHost->EnableLight(call.bit, call.on);
    }
    // The current mask equals the accepted one before the base class's Cancel runs.
    m_nMask = m_nAcceptedMask;
    CBaseDialog::OnCancel();
}
