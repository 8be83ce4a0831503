// The modeless "Network settings" window: the server's host name and port and the paths of the CE,
// Marlind and get-data scripts, each with a current and an accepted value. OK accepts, Cancel puts
// the accepted values back; both hand the values to the application, which stores them.
#pragma once

#include <optional>
#include <string>

#include "app/controls/BaseDialog.h"

class CNetworkSettingsListener;
class CNotifyEdit;
class QLabel;
class QPushButton;

class CNetworkSettingsDialog : public CBaseDialog {
    Q_OBJECT
public:
    enum Row { SERVER, PORT, CE_CGI, MARLIND_CGI, DATA_CGI, ROW_COUNT };
    static constexpr int FIRST_EDIT_ID = 1410;

    CNetworkSettingsDialog(QWidget* parent, const char* caption);

    void SetApp(CNetworkSettingsListener* app) { m_pApp = app; }

    // Current and accepted value; a null text leaves both absent (the field keeps its text).
    void SetServer(const char* text) { SetText(SERVER, text); }
    void SetCECGIPath(const char* text) { SetText(CE_CGI, text); }
    void SetMarlindCGIPath(const char* text) { SetText(MARLIND_CGI, text); }
    void SetDataCGIPath(const char* text) { SetText(DATA_CGI, text); }
    void SetPort(int port);

    // The current values (null when absent).
    const char* GetServer() const { return Get(SERVER); }
    const char* GetCECGIPath() const { return Get(CE_CGI); }
    const char* GetMarlindCGIPath() const { return Get(MARLIND_CGI); }
    const char* GetDataCGIPath() const { return Get(DATA_CGI); }
    int GetPort() const { return m_nPort; }

    CNotifyEdit* GetEdit(Row row) const { return m_pEdits[row]; }
    QPushButton* GetOKButton() const { return m_pOK; }
    QPushButton* GetCancelButton() const { return m_pCancel; }
    QLabel* GetPortMessage() const { return m_pMessage; }

protected:
    bool OnNotify(QWidget* from, int id, int code) override;
    void OnOK() override;
    void OnCancel() override;
    void showEvent(QShowEvent* event) override;

private:
    void SetText(Row row, const char* text);
    const char* Get(Row row) const;
    void ShowCurrent();
    void Close();

    CNetworkSettingsListener* m_pApp = nullptr;
    std::optional<std::string> m_current[ROW_COUNT];
    std::optional<std::string> m_accepted[ROW_COUNT];
    int m_nPort = 80;
    int m_nAcceptedPort = 80;
    CBaseDialog* m_pFrame = nullptr;
    CNotifyEdit* m_pEdits[ROW_COUNT] = {};
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
    QLabel* m_pMessage = nullptr;
};
