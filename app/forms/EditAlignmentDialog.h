// The "Edit alignment" dialog: a structure file, a chain, and an alignment from a file or typed into
// its text area, with the alignment's format and whether it is a local alignment.
#pragma once

#include <memory>
#include <string>

#include "app/controls/BaseDialog.h"

class CDataSource;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CEditAlignmentDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int MODE_FILE = 0;
    static constexpr int MODE_TEXT = 1;

    explicit CEditAlignmentDialog(QWidget* parent = nullptr);

    std::string GetPDBFile() const { return m_strPDBFile; }
    std::string GetAlignmentFile() const { return m_strAlignFile; }
    // The chosen format's name, empty when none.
    std::string GetAlignmentFormat() const { return m_strFormat; }
    // The chain, or a single blank when none was given or it begins with '_'.
    std::string GetChain() const;
    bool IsLocalAlignment() const { return m_bLocal; }
    bool IsAlignmentFromText() const { return m_nMode == MODE_TEXT; }
    // A new line source over the typed text or on the alignment file; null when the file cannot be
    // opened, with error (when given) saying why.
    std::unique_ptr<CDataSource> CreateAlignmentSource(std::string* error = nullptr) const;

    bool OnInitDialog() override;

    QLineEdit* GetPDBFileEdit() const { return m_pPDBFile; }        // 1002
    QLineEdit* GetChainEdit() const { return m_pChain; }            // 1004
    QRadioButton* GetFromFileRadio() const { return m_pFromFile; }  // 1023
    QLineEdit* GetAlignmentFileEdit() const { return m_pAlignFile; }  // 1005
    QRadioButton* GetFromTextRadio() const { return m_pFromText; }  // 1022
    QPlainTextEdit* GetAlignmentText() const { return m_pText; }    // 1007
    QComboBox* GetFormatList() const { return m_pFormat; }          // 1009
    QCheckBox* GetLocalCheck() const { return m_pLocal; }           // 1037
    QPushButton* GetProcessButton() const { return m_pProcess; }
    QPushButton* GetResetButton() const { return m_pReset; }

protected:
    void OnOK() override;

private:
    void Build();
    void ApplyMode(int mode);

    bool m_bLocal = false;
    int m_nFormatIndex = -1;
    int m_nMode = MODE_FILE;
    std::string m_strFormat, m_strAlignFile, m_strPDBFile, m_strChain, m_strText;

    QLineEdit* m_pPDBFile = nullptr;
    QLineEdit* m_pChain = nullptr;
    QRadioButton* m_pFromFile = nullptr;
    QLineEdit* m_pAlignFile = nullptr;
    QRadioButton* m_pFromText = nullptr;
    QPlainTextEdit* m_pText = nullptr;
    QComboBox* m_pFormat = nullptr;
    QCheckBox* m_pLocal = nullptr;
    QPushButton* m_pProcess = nullptr;
    QPushButton* m_pReset = nullptr;
};
