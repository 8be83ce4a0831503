// The "Load from PDB" dialog: a PDB identifier of at most four characters and whether the entry is
// added to the scene; it offers the values of its last OK again.
#pragma once

#include <string>

#include "app/controls/BaseDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class CNotifyEdit;

struct CLoadFromPDBValues {
    std::string m_strId;
    bool m_bAddToScene = false;
};

class CLoadFromPDBDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int EDIT_ID = 12345;
    static constexpr int CHECK_ID = 1025;
    static constexpr int FRAME_ID = 32167;
    static constexpr int MAX_ID_LENGTH = 4;

    explicit CLoadFromPDBDialog(QWidget* parent = nullptr);

    // The accepted identifier in lower case, or empty when none was given.
    std::string GetPDBId();
    bool GetAddToScene() const { return m_accepted.m_bAddToScene; }

    bool OnInitDialog() override;
    CNotifyEdit* GetEdit() const { return m_pEdit; }
    QCheckBox* GetCheck() const { return m_pCheck; }
    QPushButton* GetOKButton() const { return m_pOK; }
    QPushButton* GetCancelButton() const { return m_pCancel; }

protected:
    void OnOK() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    QFrame* m_pFrame = nullptr;
    QLabel* m_pLabel = nullptr;
    CNotifyEdit* m_pEdit = nullptr;
    QCheckBox* m_pCheck = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
    CLoadFromPDBValues m_accepted;
    CLoadFromPDBValues m_shown;
};
