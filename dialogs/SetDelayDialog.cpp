// The spin-delay dialog: controls made at the first show, the field's changes, OK and Cancel.
#include "dialogs/SetDelayDialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "app/controls/NumericEdit.h"
#include "app/document/SpinDelayHost.h"

CSetDelayDialog::CSetDelayDialog(QWidget* parent, CSpinDelayHost* host)
    : CBaseDialog("Set delay", false, false, WS_SYSMENU, parent), m_pHost(host) {
    SetDelay(5);
}

CSetDelayDialog::~CSetDelayDialog() = default;

void CSetDelayDialog::SetDelay(int ms) {
    if (ms < MIN_DELAY || ms > MAX_DELAY)
        return;
    m_nDelay = ms;
    m_nAcceptedDelay = ms;
    if (m_pField)
        m_pField->SetIntValue(ms);
}

void CSetDelayDialog::CreateControls() {
    if (m_pField)
        return;  // controls that exist are not made again
    m_pText = new QLabel("Enter a delay value in milliseconds (1..5000)", this);
    m_pField = new CNumericEdit("Delay:", this, false, WS_TABSTOP);
    m_pSeparator = new QFrame(this);
    m_pSeparator->setFrameShape(QFrame::HLine);
    m_pSeparator->setFrameShadow(QFrame::Sunken);
    m_pOK = new QPushButton("OK", this);
    m_pOK->setDefault(true);
    m_pCancel = new QPushButton("Cancel", this);
    m_pCancel->setAutoDefault(false);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    for (QWidget* control : {static_cast<QWidget*>(m_pText), static_cast<QWidget*>(m_pField),
                             static_cast<QWidget*>(m_pSeparator), static_cast<QWidget*>(m_pOK),
                             static_cast<QWidget*>(m_pCancel)}) {
        control->setFont(parentWidget() ? parentWidget()->font() : font());
        control->show();
    }
}

void CSetDelayDialog::Layout() {
    const QRect client = rect().adjusted(10, 10, -10, -10);
    int y = client.top();
    m_pText->setGeometry(client.left(), y, client.width(), 20);
    y += 20 + 5;
    m_pField->MoveAndLayout(QRect(client.left(), y, client.width(), 20));
    y += 20 + 8;
    m_pSeparator->setGeometry(client.left(), y, client.width(), 3);
    y += 3 + 8 + 3;
    const int centre = width() / 2;
    m_pOK->setGeometry(centre - 3 - 75, y, 75, 24);
    m_pCancel->setGeometry(centre, y, 75, 24);
}

void CSetDelayDialog::showEvent(QShowEvent* event) {
    CreateControls();
    // 238 pixels, or as wide as the text needs in this font (never a cut sentence).
    const int width = std::max(WIDTH, m_pText->fontMetrics().horizontalAdvance(m_pText->text()) + 24);
    resize(width, HEIGHT);
    const QRect area = parentWidget() ? parentWidget()->window()->geometry()
                                      : (screen() ? screen()->availableGeometry() : QRect(0, 0, width, HEIGHT));
    move(area.center() - QPoint(width / 2, HEIGHT / 2));
    Layout();
    m_pField->SetMaxValue(MAX_DELAY);
    m_pField->SetIntValue(m_nDelay);
    // The field takes the keys at once, its value ready to be typed over.
    m_pField->GetEdit()->setFocus();
    m_pField->GetEdit()->selectAll();
    CBaseDialog::showEvent(event);
}

bool CSetDelayDialog::OnUserMessage(int message, QWidget* from) {
    if (message != WM_NUMERIC_EDIT_CHANGED || from != m_pField)
        return CBaseDialog::OnUserMessage(message, from);
    m_nDelay = m_pField->GetIntValue();
    return true;
}

void CSetDelayDialog::OnOK() {
    // The accepted value stays: a later Cancel brings back the value from before this OK.
    if (m_pHost)
        m_pHost->SetSpinDelay(m_nDelay);
    CBaseDialog::OnOK();
}

void CSetDelayDialog::OnCancel() {
    SetDelay(m_nAcceptedDelay);
    CBaseDialog::OnCancel();
}
