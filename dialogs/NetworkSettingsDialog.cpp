// The network settings window: five labelled fields in a frame, OK and Cancel below.
#include "dialogs/NetworkSettingsDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include "app/controls/DialogUnits.h"
#include "app/controls/NotifyEdit.h"
#include "app/document/NetworkSettingsListener.h"
#include "app/document/Settings.h"
#include "app/network/NetworkAddress.h"

namespace {
// The captions are listed in Row order, and the array is sized by ROW_COUNT so the two stay in
// step.
const char* const LABELS[CNetworkSettingsDialog::ROW_COUNT] = {"Server:", "Port:", "CE CGI:", "Marlind CGI:",
                                                               "Get data CGI:"};
const int ROW_HEIGHT = 20;
const int ROW_GAP = 5;
const int LABEL_WIDTH = 80;

// The port as typed: a decimal number, else 0.
int ParsePort(const QString& text) {
    // The text is trimmed first, so " 8080 " gives 8080, while "80a" or an empty field gives 0,
    // which OnOK refuses.
    bool ok = false;
    int port = text.trimmed().toInt(&ok);
    return ok ? port : 0;
}
}  // namespace

CNetworkSettingsDialog::CNetworkSettingsDialog(QWidget* parent, const char* caption)
    : CBaseDialog(caption, false, false, WS_SYSMENU, parent) {
    // Laid out in the drawn-up pixels scaled by the font in use; the label column is as wide as
    // its widest caption needs.
    const CDialogUnits units(this);
    MoveTo(0, 0, units.X(300), units.Y(300), true);
    // The labels and edits live in this bordered child frame; the buttons and the message sit
    // below it on the window itself.
    m_pFrame = new CBaseDialog("", false, true, WS_BORDER, this);
    QLabel* labels[ROW_COUNT];
    int labelWidth = units.X(LABEL_WIDTH);
    for (int row = 0; row < ROW_COUNT; ++row) {
        labels[row] = new QLabel(LABELS[row], m_pFrame);
        labelWidth = AtLeastCaption(labels[row], labelWidth);
    }
    // The window is at least wide enough for the label column plus 150 units of edit.
    const int width = std::max(this->width(), labelWidth + units.X(150));
    // The row height is at least what a label needs, so a large font does not clip the captions.
    const int rowHeight = std::max(units.Y(ROW_HEIGHT), labels[0]->sizeHint().height());
    int y = 5;
    for (int row = 0; row < ROW_COUNT; ++row) {
        labels[row]->setGeometry(5, y, labelWidth, rowHeight);
        m_pEdits[row] = new CNotifyEdit(m_pFrame);
        // Each edit reports to this dialog with id FIRST_EDIT_ID + row, and OnNotify maps it back:
        // 1411 is row 1, PORT.
        m_pEdits[row]->SetOwner(this);
        m_pEdits[row]->SetDlgCtrlID(FIRST_EDIT_ID + row);
        // config.dat keeps at most this many characters of each text.
        m_pEdits[row]->setMaxLength(static_cast<int>(CSettings::MAX_STRING));
        // Each edit fills the frame's width (width - 12) less 5 pixels of margin on each side and
        // the label column.
        m_pEdits[row]->setGeometry(5 + labelWidth, y, width - 12 - 10 - labelWidth, rowHeight);
        y += rowHeight + ROW_GAP;
    }
    // After the loop, y includes the gap below the last row, and that becomes the frame's height.
    m_pFrame->setGeometry(6, 5, width - 12, y);
    // "80" matches the initial value of m_nPort, so the field and the stored port agree before
    // SetPort is first called.
    m_pEdits[PORT]->setText("80");
    const int below = 5 + y + 3;
    const int buttonWidth = units.X(75), buttonHeight = units.Y(24);
    m_pOK = new QPushButton("OK", this);
    m_pOK->setDefault(true);
    m_pCancel = new QPushButton("Cancel", this);
    // OK ends 3 pixels left of the centre line and Cancel starts on it.
    m_pOK->setGeometry(width / 2 - 3 - buttonWidth, below, buttonWidth, buttonHeight);
    m_pCancel->setGeometry(width / 2, below, buttonWidth, buttonHeight);
    // A port outside 1..65535 is refused on OK; the reason stands under the buttons.
    m_pMessage = new QLabel(this);
    m_pMessage->setStyleSheet("color: #C00000;");
    const int messageHeight = std::max(units.Y(18), m_pMessage->sizeHint().height());
    m_pMessage->setGeometry(6, below + buttonHeight + 3, width - 12, messageHeight);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The window height takes in the frame, the buttons and the message row.
    resize(width, below + buttonHeight + 3 + messageHeight + 2);
}

void CNetworkSettingsDialog::SetText(Row row, const char* text) {
    // text may be this dialog's own storage (showing the window sets every value again): copy first.
    std::optional<std::string> value = text ? std::optional<std::string>(text) : std::nullopt;
    // A non-null text becomes both the current and the accepted value, so a later Cancel returns
    // to it.
    m_current[row] = value;
    m_accepted[row] = value;
    if (value) m_pEdits[row]->setText(QString::fromLocal8Bit(value->c_str()));
}

const char* CNetworkSettingsDialog::Get(Row row) const { return m_current[row] ? m_current[row]->c_str() : nullptr; }

void CNetworkSettingsDialog::SetPort(int port) {
    // SetPort sets the current and accepted port together and writes it into the port field.
    m_nPort = m_nAcceptedPort = port;
    m_pEdits[PORT]->setText(QString::number(port));
}

bool CNetworkSettingsDialog::OnNotify(QWidget*, int id, int code) {
    // Only change notifications from the five edits are handled; any other id or code returns
    // false.
    if (code != NOTIFY_CODE_CHANGE || id < FIRST_EDIT_ID || id >= FIRST_EDIT_ID + ROW_COUNT) return false;
    const int row = id - FIRST_EDIT_ID;
    const QString text = m_pEdits[row]->text();
    if (row == PORT) {
        // Editing the port parses it into m_nPort and clears any earlier refusal message. The
        // other rows store the text in the local 8-bit encoding.
        m_nPort = ParsePort(text);
        if (m_pMessage) m_pMessage->clear();
    } else {
        m_current[row] = text.toLocal8Bit().toStdString();
    }
    return true;
}

void CNetworkSettingsDialog::showEvent(QShowEvent* event) {
    // Whatever is current becomes what Cancel returns to.
    if (!event->spontaneous()) {
        for (int row = 0; row < ROW_COUNT; ++row)
            if (row != PORT) SetText(static_cast<Row>(row), Get(static_cast<Row>(row)));
        SetPort(m_nPort);
        m_pMessage->clear();
        if (QWidget* owner = parentWidget())
            move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    CBaseDialog::showEvent(event);
}

void CNetworkSettingsDialog::ShowCurrent() {
    // Absent values leave their edits untouched, and the port field is not rewritten here.
    for (int row = 0; row < ROW_COUNT; ++row)
        if (row != PORT && m_current[row]) m_pEdits[row]->setText(QString::fromLocal8Bit(m_current[row]->c_str()));
}

void CNetworkSettingsDialog::Close() {
    // The edits are set back to the current values before the window closes through the base
    // class's OK.
    ShowCurrent();
    CBaseDialog::OnOK();
}

void CNetworkSettingsDialog::OnOK() {
    // The bounds come from NetworkAddress. If the port is out of range, the window stays open with
    // nothing accepted and the app not called.
    if (m_nPort < NetworkAddress::MIN_PORT || m_nPort > NetworkAddress::MAX_PORT) {
        m_pMessage->setText("The port must be a number from 1 to 65535.");
        m_pEdits[PORT]->setFocus();
        return;
    }
    // Only an accepted OK copies the current values over the accepted ones and tells the app.
    for (int row = 0; row < ROW_COUNT; ++row) m_accepted[row] = m_current[row];
    m_nAcceptedPort = m_nPort;
    if (m_pApp) m_pApp->ApplyNetworkSettings();
    Close();
}

void CNetworkSettingsDialog::OnCancel() {
    // Cancel restores every row and the port from the accepted values. Close then rewrites the
    // text edits. The app is called here too, so it always ends up with the accepted values.
    for (int row = 0; row < ROW_COUNT; ++row) m_current[row] = m_accepted[row];
    m_nPort = m_nAcceptedPort;
    m_pEdits[PORT]->setText(QString::number(m_nPort));
    if (m_pApp) m_pApp->ApplyNetworkSettings();
    Close();
}
