// The application's settings: config.dat read at start-up and written when a stored setting changes,
// and the defaults of lights, view options, colours and network settings.
#include "shell/ProteinApp.h"

#include "app/controls/MessageSink.h"
#include "app/document/ProteinDoc.h"
#include "app/document/Settings.h"
#include "app/files/NativePath.h"
#include "shell/MainFrame.h"
#include "shell/StartupPaths.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "dialogs/SetDelayDialog.h"
#include "model/ElementTable.h"
#include "model/colour/ColorManager.h"

namespace {
const char* const DEFAULT_SERVER = "zentrio.quorvane.org";

// config.dat in the folder Qt's AppConfigLocation names ($XDG_CONFIG_HOME, else $HOME/.config, then
// organisation and application), built from the environment's own bytes: Qt decodes a folder name
// that is not UTF-8 with U+FFFD, and the file would land in a folder made under another name.
std::string DefaultConfigPath() { return UserFolder("XDG_CONFIG_HOME", ".config") + "/config.dat"; }

// A path, or a reason that names one, as the messages show it: byte for byte, also where it is not UTF-8.
QString Shown(const std::string& path) { return DecodeNativePath(QByteArray::fromStdString(path)); }
} // namespace

std::string CProteinApp::GetConfigPath() {
    if (m_pszConfigPath.empty())
        m_pszConfigPath = DefaultConfigPath();
    return m_pszConfigPath;
}

bool CProteinApp::SaveSettings() {
    std::string path = GetConfigPath();
    if (path.empty())
        return false;
    if (m_bSettingsFileUnread) {
        // What the file holds is unknown (the user's server, scripts, colours and lights, after one
        // failed read of a failing disk or a network home): it is not replaced by this run's settings.
        m_strSettingsError = "the file could not be read at start-up and is left as it is";
        if (!m_bUnreadSettingsFileSaid && m_pMainFrame) {
            m_bUnreadSettingsFileSaid = true;
            ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                        QString("The settings file %1 could not be read at start-up and is left as it is:\n"
                                "the settings of this run are not saved.")
                            .arg(Shown(path)));
        }
        return false;
    }
    if (!m_pSettings)
        m_pSettings = std::make_unique<CSettings>();
    CSettings& s = *m_pSettings;
    CProteinDoc* doc = m_pDocument.get();
    if (doc) {
        // Lights and background live in the 3D view; without one the record keeps what it holds.
        if (doc->GetView()) {
            s.m_nLightMask = 0;
            for (int i = 0; i < 6; ++i) {
                s.m_fLightIntensity[i] = doc->GetLightIntensity(CSettings::LIGHT_BITS[i]);
                if (doc->IsLightEnabled(CSettings::LIGHT_BITS[i]))
                    s.m_nLightMask |= CSettings::LIGHT_BITS[i];
            }
            std::unique_ptr<float[]> background(doc->GetBackgroundColor());
            for (int i = 0; i < 4; ++i)
                s.m_fBackground[i] = background[i];
        }
        s.m_nSpinDelay = static_cast<int>(doc->GetSpinDelay() & 0xFFFFFFFF);
        s.m_nDetailLevel = doc->m_nDetailLevel;
        s.m_fRotationSpeed = doc->m_fRotationSpeed;
        s.m_fScalingSpeed = doc->m_fScalingSpeed;
        const float geometry[CSettings::GEOMETRY_COUNT] = {
            doc->m_fStickSize, doc->m_fBallSize, doc->m_fCPKScale, doc->m_fStarSize, doc->m_fRibbonWidth,
            doc->m_fStrandWidth, doc->m_fHelixRadius, doc->m_fTraceRadius, doc->m_fWormRadius};
        std::copy(std::begin(geometry), std::end(geometry), s.m_fGeometry);
        s.m_fSolventRadius = doc->m_fSolventRadius;
        s.m_fSmoothFactor = doc->m_fSmoothFactor;
        s.m_fVoxelCount = static_cast<float>(doc->m_nVoxelCount);
    }
    StoreColors(s);
    StoreSequenceColors(s);
    s.m_szCECGI = m_szCECGI;
    s.m_szServer = m_szServer;
    s.m_szMarlindCGI = m_szMarlindCGI;
    s.m_szGetDataCGI = m_szGetDataCGI;
    s.m_nPort = m_nPort;
    m_strSettingsError.clear();
    if (s.WriteFile(path, &m_strSettingsError))
        return true;
    if (m_strSettingsError.empty())
        m_strSettingsError = "unknown error";
    // Reported without stopping the program: the settings live on in memory.
    if (m_pMainFrame)
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                    QString("Cannot write the settings file %1:\n%2").arg(Shown(path), Shown(m_strSettingsError)));
    return false;
}

void CProteinApp::LoadSettings() {
    std::string path = GetConfigPath();
    if (path.empty())
        return;
    auto record = std::make_unique<CSettings>();
    std::string error;
    CSettings::EReadFailure failure = CSettings::EReadFailure::NONE;
    if (!record->ReadFile(path, &error, &failure)) {
        // Missing, damaged or foreign: the defaults, written at once. A file the system could not read
        // (a failing disk, a network home) and something that is not a regular file (a FIFO, a device,
        // a folder) are neither read nor replaced: the defaults are used and the user is told.
        m_pSettings = std::make_unique<CSettings>();
        SetDefaultLights();
        SetDefaultViewOptions();
        SetDefaultColors();
        SetDefaultNetworkSettings();
        if (failure == CSettings::EReadFailure::UNREADABLE) {
            m_strSettingsError = error;
            m_bSettingsFileUnread = true;
            ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                        QString("Cannot read the settings file %1 (%2).\nThe default settings are used; the file is "
                                "left as it is.")
                            .arg(Shown(path), QString::fromStdString(error)));
            return;
        }
        if (failure == CSettings::EReadFailure::NOT_REGULAR) {
            m_strSettingsError = "not a regular file";
            ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                        QString("The settings file %1 is not a regular file.\nThe default settings are used.")
                            .arg(Shown(path)));
            return;
        }
        SaveSettings();
        return;
    }
    m_pSettings = std::move(record);
    const CSettings& s = *m_pSettings;
    const int order[6] = {2, 1, 4, 8, 16, 32};
    auto intensity = [&s](int bit) {
        for (int i = 0; i < 6; ++i)
            if (CSettings::LIGHT_BITS[i] == bit)
                return s.m_fLightIntensity[i];
        return 0.0f;
    };
    for (int bit : order)
        SetLightIntensity(bit, intensity(bit));
    for (int bit : order)
        EnableLight(bit, (s.m_nLightMask & bit) != 0);
    if (CProteinDoc* doc = m_pDocument.get()) {
        doc->SetBackgroundColor(s.m_fBackground[0], s.m_fBackground[1], s.m_fBackground[2], s.m_fBackground[3]);
        doc->SetDetailLevel(s.m_nDetailLevel);
        doc->m_fRotationSpeed = s.m_fRotationSpeed;
        doc->m_fScalingSpeed = s.m_fScalingSpeed;
        float* geometry[CSettings::GEOMETRY_COUNT] = {
            &doc->m_fStickSize, &doc->m_fBallSize, &doc->m_fCPKScale, &doc->m_fStarSize, &doc->m_fRibbonWidth,
            &doc->m_fStrandWidth, &doc->m_fHelixRadius, &doc->m_fTraceRadius, &doc->m_fWormRadius};
        for (int i = 0; i < CSettings::GEOMETRY_COUNT; ++i)
            *geometry[i] = s.m_fGeometry[i];
        doc->SetSpinDelay(s.m_nSpinDelay);
        if (m_pSetDelayDialog)
            m_pSetDelayDialog->SetDelay(s.m_nSpinDelay);
        doc->m_fSolventRadius = s.m_fSolventRadius;
        doc->m_fSmoothFactor = s.m_fSmoothFactor;
        doc->m_nVoxelCount = static_cast<int>(s.m_fVoxelCount);
    }
    ApplyColors(s);
    if (CDisplayOptionsDialog* d = m_pDisplayOptionsDialog.get(); d && m_pDocument) {
        d->SetSolventRadius(m_pDocument->m_fSolventRadius);
        d->SetSmoothFactor(m_pDocument->m_fSmoothFactor);
        d->SetVoxelCount(m_pDocument->m_nVoxelCount);
    }
    ShowSettingsInOptionDialogs(s);
    ApplySequenceColors(s);
    m_szCECGI = s.m_szCECGI;
    m_szServer = s.m_szServer;
    m_szMarlindCGI = s.m_szMarlindCGI;
    m_szGetDataCGI = s.m_szGetDataCGI;
    m_nPort = s.m_nPort;
    UpdateNetworkSettingsDialog();
}

void CProteinApp::SetDefaultColors() {
    float white[3] = {1.0f, 1.0f, 1.0f};
    int* groups = m_pColorManager->GetGroups();
    for (int i = 0; i < CColorManager::CUSTOM_GROUPS; ++i) {
        m_pColorManager->SetCustomColor(groups[i], white);
        if (m_pDisplayOptionsDialog)
            m_pDisplayOptionsDialog->SetGroupColor(groups[i], 0xFFFFFF);
    }
    ShowDefaultElementColors();
}

void CProteinApp::StoreColors(CSettings& s) const {
    for (int i = 0; i < CSettings::ELEMENT_COUNT && i < CElementsManager::ELEMENT_COUNT; ++i)
        m_pColorManager->GetColorByElement(CElementsManager::elements[i].m_symbol, s.m_fElementColors[i]);
    int* groups = m_pColorManager->GetGroups();
    for (int i = 0; i < CSettings::GROUP_COUNT && i < CColorManager::CUSTOM_GROUPS; ++i)
        m_pColorManager->GetCustomColor(groups[i], s.m_fGroupColors[i]);
}

void CProteinApp::ApplyColors(const CSettings& s) {
    for (int i = 0; i < CSettings::ELEMENT_COUNT && i < CElementsManager::ELEMENT_COUNT; ++i)
        m_pColorManager->SetColorByElement(CElementsManager::elements[i].m_symbol, s.m_fElementColors[i]);
    int* groups = m_pColorManager->GetGroups();
    for (int i = 0; i < CSettings::GROUP_COUNT && i < CColorManager::CUSTOM_GROUPS; ++i) {
        float rgb[3] = {s.m_fGroupColors[i][0], s.m_fGroupColors[i][1], s.m_fGroupColors[i][2]};
        m_pColorManager->SetCustomColor(groups[i], rgb);
        // The panel shows each byte as 255 x value truncated (1.0 gives 255, 0.999 gives 254).
        if (m_pDisplayOptionsDialog)
            m_pDisplayOptionsDialog->SetGroupColor(
                groups[i], RGB(static_cast<int>(255 * rgb[0]), static_cast<int>(255 * rgb[1]),
                               static_cast<int>(255 * rgb[2])));
    }
}

void CProteinApp::SetDefaultNetworkSettings() {
    m_szCECGI = "/cgi-bin/programs/zentrio/cce.pl";
    m_szServer = DEFAULT_SERVER;
    m_szMarlindCGI = "/cgi-bin/programs/qarn/marlind.pl";
    m_szGetDataCGI = "/cgi-bin/getfile";
    m_nPort = 80;
    UpdateNetworkSettingsDialog();
}
