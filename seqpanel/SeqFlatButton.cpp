// Enable, check and keys of the sequence library's toolbar button.
#include "seqpanel/SeqFlatButton.h"

#include <QKeyEvent>

namespace seqpanel {

CFlatButton::CFlatButton(QWidget* parent) : ::CFlatButton(parent) {}

void CFlatButton::SetEnabled(bool enabled) {
    EnableHover(enabled);
    setEnabled(enabled);
}

void CFlatButton::SetCheck(int check) {
    if (check == 1)
        SetState(STATE_PUSHED);
    else
        SetState(IsHovering() ? STATE_RAISED : STATE_FLAT);
}

void CFlatButton::keyPressEvent(QKeyEvent* event) {
    if (m_escape.Press(event)) {
        event->accept();
        return;
    }
    ::CFlatButton::keyPressEvent(event);
}

void CFlatButton::keyReleaseEvent(QKeyEvent* event) {
    ::CFlatButton::keyReleaseEvent(event);
    if (m_escape.Release(event))
        SendCommand(parentWidget(), IDCANCEL);
}

void CFlatButton::focusOutEvent(QFocusEvent* event) {
    m_escape.FocusOut();
    ::CFlatButton::focusOutEvent(event);
}

} // namespace seqpanel
