// The "Set delay" dialog: the spin delay in milliseconds, one numeric field with OK and Cancel.
// Modeless, made once at start-up; OK hands the delay to the application, Cancel brings back the
// value last given to SetDelay.
#pragma once
#include "app/controls/BaseDialog.h"

class CNumericEdit;
class CSpinDelayHost;
class QFrame;
class QLabel;
class QPushButton;

class CSetDelayDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int MIN_DELAY = 1, MAX_DELAY = 5000;  // what SetDelay takes
    // The size on show; wider when the font needs more room for the text.
    static constexpr int WIDTH = 238, HEIGHT = 130;

    // host: where OK sends the delay (not owned, may be null). The delay starts at 5.
    explicit CSetDelayDialog(QWidget* parent, CSpinDelayHost* host = nullptr);
    ~CSetDelayDialog() override;

    // Takes ms only from 1 to 5000 (others change nothing): current and accepted value, shown in
    // the field when it exists.
    void SetDelay(int ms);
    int GetDelay() const { return m_nDelay; }

    void OnOK() override;
    void OnCancel() override;

    CNumericEdit* GetField() const { return m_pField; }
    QPushButton* GetOKButton() const { return m_pOK; }
    QPushButton* GetCancelButton() const { return m_pCancel; }

protected:
    void showEvent(QShowEvent* event) override;
    bool OnUserMessage(int message, QWidget* from) override;

private:
    void CreateControls();
    void Layout();

    CSpinDelayHost* m_pHost;
    int m_nDelay = 5;
    int m_nAcceptedDelay = 5;
    QLabel* m_pText = nullptr;
    CNumericEdit* m_pField = nullptr;
    QFrame* m_pSeparator = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
};
