// The "Marlind" request form: a template structure (PDB identifier or file) and chain, an alignment
// typed or from a file with its format, the annealing temperature and step limit, and the
// add-hydrogens choice. Process and Cancel both keep what was typed for the next opening.
#pragma once

#include <string>

#include "app/controls/BaseDialog.h"

class CMarlindRequest;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CLoadDialog : public CBaseDialog {
    Q_OBJECT
public:
    explicit CLoadDialog(QWidget* parent = nullptr);

    // The kept values into the request; empty values as none, the chain "_" when none.
    void FillRequest(CMarlindRequest* request) const;

    bool OnInitDialog() override;

    // The fields, for the program's own use and for tests (ids of the form in brackets).
    QLineEdit* GetPDBIdEdit() const { return m_pId; }            // 1001
    QLineEdit* GetPDBFileEdit() const { return m_pPDBFile; }     // 1002
    QLineEdit* GetChainEdit() const { return m_pChain; }         // 1004
    QLineEdit* GetAlignmentFileEdit() const { return m_pAlignFile; }  // 1005
    QPlainTextEdit* GetAlignmentText() const { return m_pText; }  // 1007
    QComboBox* GetFormatList() const { return m_pFormat; }        // 1009
    QLineEdit* GetTemperatureEdit() const { return m_pTemperature; }  // 1011
    QLineEdit* GetStepsEdit() const { return m_pSteps; }          // 1012
    QCheckBox* GetHydrogensCheck() const { return m_pHydrogens; }  // 1027
    QPushButton* GetProcessButton() const { return m_pProcess; }
    QPushButton* GetResetButton() const { return m_pReset; }
    QPushButton* GetCancelButton() const { return m_pCancelButton; }

    // Kept values (empty when none).
    std::string m_strPDBId, m_strPDBFile, m_strChain, m_strAlignFile, m_strAlignText, m_strFormat,
        m_strTemperature, m_strSteps;
    int m_nFormatIndex = -1;
    bool m_bAddHydrogens = false;

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    void Build();
    void Store();
    void OnChainEdited();
    void OnTemperatureEdited();

    QLineEdit* m_pId = nullptr;
    QLineEdit* m_pPDBFile = nullptr;
    QLineEdit* m_pChain = nullptr;
    QLineEdit* m_pAlignFile = nullptr;
    QPlainTextEdit* m_pText = nullptr;
    QComboBox* m_pFormat = nullptr;
    QLineEdit* m_pTemperature = nullptr;
    QLineEdit* m_pSteps = nullptr;
    QCheckBox* m_pHydrogens = nullptr;
    QPushButton* m_pProcess = nullptr;
    QPushButton* m_pReset = nullptr;
    QPushButton* m_pCancelButton = nullptr;
};
