// The application's option dialogs: creating the model options, colour, options and light dialogs at
// start-up, their View commands, the values they apply to the document, the colour manager and the
// view, and the settings and defaults they show.
#include "shell/ProteinApp.h"

#include "app/document/ProteinDoc.h"
#include "app/document/Settings.h"
#include "shell/MainFrame.h"
#include "dialogs/ColorOptionsDialog.h"
#include "dialogs/LightOptionsDialog.h"
#include "dialogs/ModelOptionsDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/SetDelayDialog.h"
#include "model/ElementTable.h"
#include "model/colour/ColorManager.h"

using namespace ZentrioCommands;

namespace {
// Shows a modeless dialog, or brings it to the front when it is already shown.
void ShowDialog(QWidget* dialog, bool restore) {
    if (!dialog)
        return;
    if (restore && dialog->isMinimized())
        dialog->showNormal();
    else
        dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

const int DEFAULT_DETAIL_LEVEL = 15;
} // namespace

void CProteinApp::CreateOptionDialogs() {
    QWidget* frame = m_pMainFrame.get();
    m_pColorOptionsDialog = new CColorOptionsDialog(frame);
    m_pColorOptionsDialog->SetApp(this);
    m_pModelOptionsDialog = new CModelOptionsDialog(frame, this);
    m_pOptionsDialog = new COptionsDialog(frame);
    m_pOptionsDialog->SetApp(this, this);
    m_pLightOptionsDialog = new CLightOptionsDialog(frame);
    m_pLightOptionsDialog->SetApp(this);
}

void CProteinApp::RegisterOptionCommands() {
    AddCommand(ID_VIEW_LIGHT_OPTIONS, [this] { ShowDialog(m_pLightOptionsDialog, false); });
    AddCommand(ID_VIEW_COLORS, [this] { ShowDialog(m_pColorOptionsDialog, true); });
    AddCommand(ID_VIEW_MODEL_OPTIONS, [this] { ShowDialog(m_pModelOptionsDialog, false); });
    AddCommand(ID_VIEW_OPTIONS, [this] {
        // The model scale and both speeds come from the document each time; detail and background stay.
        if (!m_pOptionsDialog)
            return;
        UpdateOptionsDialog();
        ShowDialog(m_pOptionsDialog, false);
    });
}

void CProteinApp::ApplyViewOptions() {
    if (!m_pOptionsDialog || !m_pDocument)
        return;
    SetDetailLevel(m_pOptionsDialog->GetDetailLevel());
    float rgb[3];
    RefToColor(m_pOptionsDialog->GetBackgroundColor(), rgb);
    m_pDocument->SetBackgroundColor(rgb[0], rgb[1], rgb[2], 0.0f);
    m_pDocument->SetCameraDistance(static_cast<float>(m_pOptionsDialog->GetModelScale()));
    m_pDocument->m_fRotationSpeed = static_cast<float>(m_pOptionsDialog->GetRotationSpeed());
    m_pDocument->m_fScalingSpeed = static_cast<float>(m_pOptionsDialog->GetScalingSpeed());
    // The detail level's menu items show the new level.
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

void CProteinApp::UpdateOptionsDialog() {
    if (!m_pOptionsDialog || !m_pDocument)
        return;
    m_pOptionsDialog->SetModelScale(m_pDocument->GetCameraDistance());
    m_pOptionsDialog->SetRotationSpeed(m_pDocument->m_fRotationSpeed);
    m_pOptionsDialog->SetScalingSpeed(m_pDocument->m_fScalingSpeed);
}

void CProteinApp::SetDefaultViewOptions() {
    if (m_pSetDelayDialog && m_pDocument)
        m_pSetDelayDialog->SetDelay(static_cast<int>(m_pDocument->GetSpinDelay()));
    if (!m_pOptionsDialog)
        return;
    m_pOptionsDialog->SetBackgroundColor(0);
    m_pOptionsDialog->SetDetailLevel(DEFAULT_DETAIL_LEVEL);
    UpdateOptionsDialog();
}

void CProteinApp::SetDefaultLights() {
    if (m_pDocument) {
        // Light 1 gets 0.4, the value a second start shows (the record is written from the document).
        m_pDocument->SetLightIntensity(1, 0.4f);
        m_pDocument->SetLightIntensity(4, 0.85f);
        m_pDocument->SetLightIntensity(8, 0.4f);
        m_pDocument->SetLightIntensity(16, 0.5f);
        m_pDocument->SetLightIntensity(32, 0.5f);
        m_pDocument->SetLightIntensity(2, 0.0f);
        for (int bit : {1, 4, 8})
            m_pDocument->EnableLight(bit, true);
        for (int bit : {16, 32})
            m_pDocument->EnableLight(bit, false);
    }
    if (!m_pLightOptionsDialog)
        return;
    m_pLightOptionsDialog->SetLightIntensity(4, 0.85f);
    m_pLightOptionsDialog->SetLightIntensity(16, 0.5f);
    m_pLightOptionsDialog->SetLightIntensity(8, 0.4f);
    m_pLightOptionsDialog->SetLightIntensity(32, 0.5f);
    // The dialog shows light 1 as the document has it (0.4 above), so that both agree from the first
    // start on.
    bool hasView = m_pDocument && m_pDocument->GetView();
    m_pLightOptionsDialog->SetLightIntensity(1, hasView ? m_pDocument->GetLightIntensity(1) : 0.85f);
    m_pLightOptionsDialog->SetLightIntensity(2, 0.0f);
    m_pLightOptionsDialog->SetLightMask(1 | 4 | 8);
}

void CProteinApp::ShowDefaultElementColors() {
    if (!m_pColorOptionsDialog)
        return;
    CColorManager builtIn;
    for (int i = 0; i < CElementsManager::ElementCount(); ++i) {
        const char* symbol = CElementsManager::GetElement(i)->m_symbol;
        float rgb[3];
        if (builtIn.GetColorByElement(symbol, rgb))
            m_pColorOptionsDialog->SetElementColor(symbol, ColorToRef(rgb));
    }
}

void CProteinApp::ShowSettingsInOptionDialogs(const CSettings& s) {
    if (m_pLightOptionsDialog) {
        for (int bit : {2, 1, 4, 8, 16, 32})
            for (int i = 0; i < 6; ++i)
                if (CSettings::LIGHT_BITS[i] == bit)
                    m_pLightOptionsDialog->SetLightIntensity(bit, s.m_fLightIntensity[i]);
        m_pLightOptionsDialog->SetLightMask(s.m_nLightMask);
    }
    if (m_pOptionsDialog) {
        m_pOptionsDialog->SetBackgroundColor(ColorToRef(s.m_fBackground));
        m_pOptionsDialog->SetDetailLevel(s.m_nDetailLevel);
        m_pOptionsDialog->SetRotationSpeed(s.m_fRotationSpeed);
        m_pOptionsDialog->SetScalingSpeed(s.m_fScalingSpeed);
    }
    if (m_pColorOptionsDialog) {
        for (int i = 0; i < CElementsManager::ElementCount(); ++i) {
            const char* symbol = CElementsManager::GetElement(i)->m_symbol;
            float rgb[3];
            if (m_pColorManager->GetColorByElement(symbol, rgb))
                m_pColorOptionsDialog->SetElementColor(symbol, ColorToRef(rgb));
        }
    }
}

void CProteinApp::ApplyElementColors() {
    if (!m_pColorOptionsDialog)
        return;
    // Every element of the table: an element without a cell in the grid becomes white.
    for (int i = 0; i < CElementsManager::ElementCount(); ++i) {
        const char* symbol = CElementsManager::GetElement(i)->m_symbol;
        float rgb[3];
        RefToColor(m_pColorOptionsDialog->GetElementColor(symbol), rgb);
        m_pColorManager->SetColorByElement(symbol, rgb);
    }
    UpdateScene();
}

void CProteinApp::ResetElementColors() {
    m_pColorManager->ResetDefaultElementColors();
    SetDefaultColors();
    // The built-in colours and the radii Restore put back are seen at once.
    UpdateScene();
}

void CProteinApp::UpdateModelOptionsDialog() {
    if (!m_pModelOptionsDialog)
        return;
    m_pModelOptionsDialog->SetMolecules(m_pMolecules.get());
    m_pModelOptionsDialog->UpdatePages();
}
