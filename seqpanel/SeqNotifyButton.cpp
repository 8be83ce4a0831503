// Keys and command forwarding of the sequence library's push button.
#include "seqpanel/SeqNotifyButton.h"

#include <QKeyEvent>

namespace seqpanel {

CNotifyButton::CNotifyButton(const QString& text, QWidget* parent) : QPushButton(text, parent), CNotifySender(this) {
    setAutoDefault(false);
}

bool CNotifyButton::event(QEvent* event) {
    if (event->type() == CCommandEvent::EventType() && static_cast<CCommandEvent*>(event)->m_id == IDCANCEL) {
        event->setAccepted(SendCommand(GetOwner(), IDCANCEL));
        return true;
    }
    return QPushButton::event(event);
}

void CNotifyButton::keyPressEvent(QKeyEvent* event) {
    if (m_escape.Press(event)) {
        event->accept();  // acted on at the release
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CNotifyButton::keyReleaseEvent(QKeyEvent* event) {
    QPushButton::keyReleaseEvent(event);
    if (m_escape.Release(event))
        SendCommand(GetOwner(), IDCANCEL);
}

void CNotifyButton::focusOutEvent(QFocusEvent* event) {
    m_escape.FocusOut();
    QPushButton::focusOutEvent(event);
}

} // namespace seqpanel
