// Esc on a control of the sequence windows acts when it is released, and only when its press came to
// the same control. An Esc whose press closed another window (the save chooser or a question over the
// window) is released on whatever control has the focus next; that release must not cancel the
// window as well. Nor does a press survive the control's loss of the focus: a release after the focus
// went away (and perhaps came back) ends no Esc made on this control alone.
#pragma once

#include <QKeyEvent>

class CEscapeKey {
public:
    // At a key press: true when it is Esc, which the control takes (it acts at the release).
    bool Press(const QKeyEvent* event) {
        if (event->key() != Qt::Key_Escape)
            return false;
        if (!event->isAutoRepeat())
            m_bPressed = true;
        return true;
    }
    // At a key release: true when it ends an Esc pressed on this control.
    bool Release(const QKeyEvent* event) {
        if (event->key() != Qt::Key_Escape || event->isAutoRepeat())
            return false;
        const bool pressedHere = m_bPressed;
        m_bPressed = false;
        return pressedHere;
    }
    // When the control loses the focus.
    void FocusOut() { m_bPressed = false; }

private:
    bool m_bPressed = false;
};
