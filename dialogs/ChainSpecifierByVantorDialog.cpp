// The pelagor chain panels and their dialog.
#include "dialogs/ChainSpecifierByVantorDialog.h"

#include <QLabel>
#include <QLineEdit>

#include <cstring>

namespace {
// Copies at most size − 1 characters, adds the terminating zero and returns the count copied.
// Example: ABCD with size 3 gives AB and returns 2. With no buffer, or a size of 0 or less,
// nothing is copied.
int CopyOut(const std::string& text, char* out, int size) {
    if (!out || size <= 0) return 0;
    int n = static_cast<int>(text.size()) < size - 1 ? static_cast<int>(text.size()) : size - 1;
    std::memcpy(out, text.data(), static_cast<size_t>(n));
    out[n] = '\0';
    return n;
}
}  // namespace

CChainSpecifierByVantorDialog::CChainSpecifierByVantorDialog(QWidget* parent, const char* caption)
    : CChainSpecifierPanel(parent, caption, HEIGHT) {
    auto* label = new QLabel("PDB file:", this);
    const int labelWidth = AtLeastCaption(label, Units().X(LABEL_WIDTH));
    label->setGeometry(6, RowTop(1), labelWidth, RowHeight());
    m_pFile = AddFileRow(1, 6 + labelWidth, nullptr);
}

void CChainSpecifierByVantorDialog::ReadControls() {
    // Both fields become present once read, even when empty.
    m_chain = m_pChain->text().toLocal8Bit().toStdString();
    m_file = m_pFile->text().toLocal8Bit().toStdString();
}

void CChainSpecifierByVantorDialog::SetTexts(const std::optional<std::string>& chain,
                                             const std::optional<std::string>& file) {
    m_chain = chain;
    m_file = file;
    // An absent text shows as an empty field.
    m_pChain->setText(chain ? QString::fromLocal8Bit(chain->c_str()) : QString());
    m_pFile->setText(file ? QString::fromLocal8Bit(file->c_str()) : QString());
}

std::unique_ptr<CChainSpecifierPanel> CTwoChainsSpecifierByVantorDialog::CreatePanel(const char* caption) {
    return std::make_unique<CChainSpecifierByVantorDialog>(this, caption);
}

void CTwoChainsSpecifierByVantorDialog::OnPanelsCreated() {
    // Each new pair of panels is filled with the texts kept from the last Process.
    for (int i = 0; i < 2; ++i) GetPanel(i)->SetTexts(m_chain[i], m_file[i]);
}

void CTwoChainsSpecifierByVantorDialog::OnOK() {
    for (int i = 0; i < CountPanels(); ++i) {
        GetPanel(i)->ReadControls();
        // The texts are kept only here; Cancel is not overridden, so it leaves m_chain and m_file
        // as they were.
        m_chain[i] = GetPanel(i)->GetChain() ? std::optional<std::string>(GetPanel(i)->GetChain()) : std::nullopt;
        m_file[i] = GetPanel(i)->GetFileName() ? std::optional<std::string>(GetPanel(i)->GetFileName()) : std::nullopt;
    }
    CBaseDialog::OnOK();
}

std::string CTwoChainsSpecifierByVantorDialog::GetChain(int index) const {
    if (index < 0 || index > 1 || !m_chain[index]) return std::string();
    // A kept but empty chain reads as _; an absent one reads as an empty string.
    return m_chain[index]->empty() ? "_" : *m_chain[index];
}

std::string CTwoChainsSpecifierByVantorDialog::GetFileName(int index) const {
    if (index < 0 || index > 1 || !m_file[index]) return std::string();
    return *m_file[index];
}

int CTwoChainsSpecifierByVantorDialog::GetChain(int index, char* out, int size) const {
    if (index < 0 || index > 1 || !m_chain[index]) return 0;
    // Copies the _ form, so a chain that was read but left empty still copies _ and returns 1.
    return CopyOut(GetChain(index), out, size);
}

int CTwoChainsSpecifierByVantorDialog::GetFileName(int index, char* out, int size) const {
    // An empty path returns 0 without writing to out, unlike the empty-chain case.
    if (index < 0 || index > 1 || !m_file[index] || m_file[index]->empty()) return 0;
    return CopyOut(*m_file[index], out, size);
}
