// The CE chain panels and their dialog.
#include "dialogs/ChainSpecifierByCEDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/network/CERequest.h"

namespace {
// Always gives a value, the edit's text in the local 8-bit encoding, so the fields become present
// once read, even when empty.
std::optional<std::string> Text(const QLineEdit* edit) { return edit->text().toLocal8Bit().toStdString(); }

// Null and empty text both become null, so the request never receives an empty string.
const char* OrNull(const char* text) { return text && *text ? text : nullptr; }
}  // namespace

CChainSpecifierByCEDialog::CChainSpecifierByCEDialog(QWidget* parent, const char* caption)
    : CChainSpecifierPanel(parent, caption, HEIGHT) {
    // Made in the order Tab walks them.
    m_pPDBRadio = new QRadioButton("PDB:", this);
    m_pPDB = NewEdit(this, true);
    m_pFileRadio = new QRadioButton("User file:", this);
    // Both radios share one width: at least RADIO_WIDTH dialog units and wide enough for either
    // caption, so the PDB edit and the file row start at the same left edge.
    const int radioWidth = AtLeastCaption(m_pFileRadio, AtLeastCaption(m_pPDBRadio, Units().X(RADIO_WIDTH)));
    const int left = 6 + radioWidth;
    m_pPDBRadio->setGeometry(6, RowTop(1), radioWidth, RowHeight());
    m_pPDB->setGeometry(left, RowTop(1), width() - 3 - left, RowHeight());
    m_pFileRadio->setGeometry(6, RowTop(2), radioWidth, RowHeight());
    m_pFile = AddFileRow(2, left, &m_pSelect);
    connect(m_pPDBRadio, &QRadioButton::clicked, this, [this] { ApplyChoice(false); });
    connect(m_pFileRadio, &QRadioButton::clicked, this, [this] { ApplyChoice(true); });
    // Starts with PDB ticked: its edit enabled, and the file edit and Select button disabled.
    ApplyChoice(false);
}

void CChainSpecifierByCEDialog::ApplyChoice(bool userFile) {
    m_pPDBRadio->setChecked(!userFile);
    m_pFileRadio->setChecked(userFile);
    m_pPDB->setEnabled(!userFile);
    m_pFile->setEnabled(userFile);
    m_pSelect->setEnabled(userFile);
}

void CChainSpecifierByCEDialog::ReadControls() {
    m_chain = Text(m_pChain);
    // A blank chain ID is stored as _.
    if (m_chain->empty()) m_chain = "_";
    m_file = Text(m_pFile);
    m_id = Text(m_pPDB);
    m_bUserFile = m_pFileRadio->isChecked();
}

std::unique_ptr<CChainSpecifierPanel> CTwoChainsSpecifierByCEDialog::CreatePanel(const char* caption) {
    return std::make_unique<CChainSpecifierByCEDialog>(this, caption);
}

void CTwoChainsSpecifierByCEDialog::OnOK() {
    // Reading the panels before the base call keeps the typed texts available after the dialog
    // closes, whichever button closed it.
    for (int i = 0; i < CountPanels(); ++i) Panel(i)->ReadControls();
    CBaseDialog::OnOK();
}

void CTwoChainsSpecifierByCEDialog::OnCancel() {
    for (int i = 0; i < CountPanels(); ++i) Panel(i)->ReadControls();
    CBaseDialog::OnCancel();
}

void CTwoChainsSpecifierByCEDialog::FillRequest(CCERequest* request) const {
    if (!request) return;
    for (int i = 0; i < 2; ++i) {
        CChainSpecifierByCEDialog* panel = GetPanel(i);
        // Only indexes 0 and 1 give a panel; a missing one leaves that chain's request fields
        // unset.
        if (!panel) continue;
        request->SetChain(OrNull(panel->GetChain()), i);
        request->SetPDBId(OrNull(panel->GetPDBId()), i);
        // The user file goes with the identifier whichever is ticked; when "PDB:" is, a file that
        // cannot be sent is left out rather than stopping the request.
        request->SetPDBFile(OrNull(panel->GetUserFile()), i, panel->IsUserFile());
    }
}
