// The chain dialog of the CE alignment request: for each chain a chain ID and either a PDB
// identifier or a local structure file; both are passed to the request, whichever is ticked.
#pragma once

#include <optional>
#include <string>

#include "dialogs/ChainSpecifierPanel.h"

class CCERequest;
class QRadioButton;

class CChainSpecifierByCEDialog : public CChainSpecifierPanel {
    Q_OBJECT
public:
    static constexpr int HEIGHT = 90;
    static constexpr int PDB_RADIO_ID = 61460;
    static constexpr int FILE_RADIO_ID = 61461;

    CChainSpecifierByCEDialog(QWidget* parent, const char* caption);

    // The texts read at the last "Process" or "Cancel" (null when absent).
    const char* GetChain() const { return m_chain ? m_chain->c_str() : nullptr; }
    const char* GetPDBId() const { return m_id ? m_id->c_str() : nullptr; }
    const char* GetUserFile() const { return m_file ? m_file->c_str() : nullptr; }
    bool IsUserFile() const { return m_bUserFile; }

    // Chain ID ("_" when empty), PDB identifier, user file and the ticked choice.
    void ReadControls() override;

    QLineEdit* GetPDBEdit() const { return m_pPDB; }
    QLineEdit* GetFileEdit() const { return m_pFile; }
    QRadioButton* GetPDBRadio() const { return m_pPDBRadio; }
    QRadioButton* GetFileRadio() const { return m_pFileRadio; }
    QPushButton* GetSelectButton() const { return m_pSelect; }

private:
    void ApplyChoice(bool userFile);

    std::optional<std::string> m_chain, m_id, m_file;
    bool m_bUserFile = false;
    QRadioButton* m_pPDBRadio = nullptr;
    QRadioButton* m_pFileRadio = nullptr;
    QLineEdit* m_pPDB = nullptr;
    QLineEdit* m_pFile = nullptr;
    QPushButton* m_pSelect = nullptr;
};

class CTwoChainsSpecifierByCEDialog : public CTwoChainsSpecifierDialog {
    Q_OBJECT
public:
    // Chain, PDB identifier and user file of both panels into the request; an empty text as null.
    // The user file is the chosen source only when "User file:" is ticked.
    void FillRequest(CCERequest* request) const;
    CChainSpecifierByCEDialog* GetPanel(int index) const {
        return static_cast<CChainSpecifierByCEDialog*>(index == 0 || index == 1 ? Panel(index) : nullptr);
    }

protected:
    std::unique_ptr<CChainSpecifierPanel> CreatePanel(const char* caption) override;
    // Process and Cancel both read the panels first.
    void OnOK() override;
    void OnCancel() override;
};
