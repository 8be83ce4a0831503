// The chain dialog of the pelagor structure alignment: for each chain a chain ID and a local PDB
// file; "Process" keeps them for the next opening, "Cancel" leaves the kept ones as they were.
#pragma once

#include <optional>
#include <string>

#include "dialogs/ChainSpecifierPanel.h"

class CChainSpecifierByVantorDialog : public CChainSpecifierPanel {
    Q_OBJECT
public:
    static constexpr int HEIGHT = 67;

    CChainSpecifierByVantorDialog(QWidget* parent, const char* caption);

    const char* GetChain() const { return m_chain ? m_chain->c_str() : nullptr; }
    const char* GetFileName() const { return m_file ? m_file->c_str() : nullptr; }
    // Chain ID and file path as typed (an empty chain stays empty).
    void ReadControls() override;
    // Shows kept texts (an absent one leaves the field empty and the text absent).
    void SetTexts(const std::optional<std::string>& chain, const std::optional<std::string>& file);

    QLineEdit* GetFileEdit() const { return m_pFile; }

private:
    std::optional<std::string> m_chain, m_file;
    QLineEdit* m_pFile = nullptr;
};

class CTwoChainsSpecifierByVantorDialog : public CTwoChainsSpecifierDialog {
    Q_OBJECT
public:
    // The chain of chain index 0 or 1 ("_" when empty) copied into out (at most size characters
    // with its zero); the length copied. 0 for a bad index or before any chain was read.
    int GetChain(int index, char* out, int size) const;
    // The file path of chain index; 0 for a bad index or no path.
    int GetFileName(int index, char* out, int size) const;
    std::string GetChain(int index) const;
    std::string GetFileName(int index) const;

    CChainSpecifierByVantorDialog* GetPanel(int index) const {
        return static_cast<CChainSpecifierByVantorDialog*>(index == 0 || index == 1 ? Panel(index) : nullptr);
    }

protected:
    std::unique_ptr<CChainSpecifierPanel> CreatePanel(const char* caption) override;
    void OnPanelsCreated() override;
    void OnOK() override;

private:
    std::optional<std::string> m_chain[2], m_file[2];
};
