// Enable, check and Esc of the sequence library's toolbar button.
#include "seqpanel/SeqFlatButton.h"

#include "app/controls/EscapeKey.h"

namespace seqpanel {

CFlatButton::CFlatButton(QWidget* parent) : ::CFlatButton(parent) {
    CEscapeKey::InstallCancel(this);
}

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

} // namespace seqpanel
