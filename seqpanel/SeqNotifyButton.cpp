// Esc and command forwarding of the sequence library's push button.
#include "seqpanel/SeqNotifyButton.h"

#include "app/controls/EscapeKey.h"

namespace seqpanel {

// Auto-default is off, so focus alone never makes this the dialog's Enter button. Esc pressed on
// the button sends Cancel to the owner instead of clicking the button.
CNotifyButton::CNotifyButton(const QString& text, QWidget* parent) : QPushButton(text, parent), CNotifySender(this) {
    setAutoDefault(false);
    CEscapeKey::Install(this, [this] { SendCommand(GetOwner(), IDCANCEL); });
}

bool CNotifyButton::event(QEvent* event) {
    // A Cancel command is always consumed here. Its accepted flag carries the owner's answer.
    // Every other event, including other commands, goes to QPushButton.
    if (event->type() == CCommandEvent::EventType() && static_cast<CCommandEvent*>(event)->m_id == IDCANCEL) {
        event->setAccepted(SendCommand(GetOwner(), IDCANCEL));
        return true;
    }
    return QPushButton::event(event);
}

} // namespace seqpanel
