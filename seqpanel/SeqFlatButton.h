// The sequence library's toolbar button: the flat hover button with a description text that the
// sequence windows show in their status line, enabled and checked by its window, and Esc pressed and
// released on it cancelling the window.
#pragma once

#include "dialogs/FlatButton.h"

namespace seqpanel {

class CFlatButton : public ::CFlatButton {
    Q_OBJECT
public:
    explicit CFlatButton(QWidget* parent = nullptr);

    // Disabled: no hover, no clicks, the alternative image, and no check.
    void SetEnabled(bool enabled);
    // 1 shows the button pushed (the active mode), 0 flat.
    void SetCheck(int check);
    int GetCheck() const { return GetState() == STATE_PUSHED ? 1 : 0; }
};

} // namespace seqpanel
