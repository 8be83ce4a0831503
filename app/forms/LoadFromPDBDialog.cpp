// The PDB identifier dialog: controls built in code, laid out in pixels.
#include "app/forms/LoadFromPDBDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cctype>

#include "app/controls/NotifyEdit.h"

CLoadFromPDBDialog::CLoadFromPDBDialog(QWidget* parent) : CBaseDialog("Load from PDB", true, false, WS_SYSMENU, parent) {}

std::string CLoadFromPDBDialog::GetPDBId() {
    // The kept identifier is lowered in place, so the next opening shows it in lower case too.
    for (char& c : m_accepted.m_strId) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return m_accepted.m_strId;
}

bool CLoadFromPDBDialog::OnInitDialog() {
    MoveTo(0, 0, 170, 125, true);
    // The controls are built only on the first opening; later openings refill them.
    if (!m_pFrame) {
        m_pFrame = new QFrame(this);
        m_pFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        m_pLabel = new QLabel("PDB id:", m_pFrame);
        m_pEdit = new CNotifyEdit(m_pFrame);
        m_pEdit->SetDlgCtrlID(EDIT_ID);
        m_pEdit->SetOwner(this);
        m_pEdit->setMaxLength(MAX_ID_LENGTH);
        m_pCheck = new QCheckBox("Add to scene", m_pFrame);
        m_pOK = new QPushButton("OK", this);
        m_pOK->setDefault(true);
        m_pCancel = new QPushButton("Cancel", this);
        connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
        connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    // The dialog is centred over its parent's geometry when it has a parent.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    m_pEdit->setText(QString::fromStdString(m_accepted.m_strId));
    m_pCheck->setChecked(m_accepted.m_bAddToScene);
    // The shown values are remembered so that Cancel can put them back.
    m_shown = m_accepted;
    Layout();
    m_pEdit->setFocus();
    return true;
}

// Example at 170 by 125: the frame is 160 by 90 at (5, 5) and the edit is 80 wide from x 70. OK
// sits at x 8 and Cancel at x 87, both at y 98.
void CLoadFromPDBDialog::Layout() {
    if (!m_pFrame) return;
    const int w = width(), h = height();
    m_pFrame->setGeometry(5, 5, w - 10, h - 35);
    const int fw = m_pFrame->width();
    m_pLabel->setGeometry(5, 5, 80, 18);
    m_pEdit->setGeometry(70, 5, fw - 10 - 70, 18);
    m_pCheck->setGeometry(10, 28, fw - 10, 18);
    m_pOK->setGeometry(w / 2 - 77, h - 27, 75, 24);
    m_pCancel->setGeometry(w / 2 + 2, h - 27, 75, 24);
}

void CLoadFromPDBDialog::resizeEvent(QResizeEvent* event) {
    CBaseDialog::resizeEvent(event);
    Layout();
}

void CLoadFromPDBDialog::OnOK() {
    if (m_pEdit) {
        // Blanks around the identifier are trimmed; its case is left for GetPDBId.
        m_accepted.m_strId = m_pEdit->text().trimmed().toStdString();
        m_accepted.m_bAddToScene = m_pCheck->isChecked();
    }
    CBaseDialog::OnOK();
}

void CLoadFromPDBDialog::OnCancel() {
    // Cancel restores the accepted values held when the dialog opened.
    m_accepted = m_shown;
    CBaseDialog::OnCancel();
}
