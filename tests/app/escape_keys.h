// Esc on a control of a shown, active window, delivered as the keyboard delivers it: to the open
// popup while there is one, else to the focused control; with what may come between its press and
// its release (the control's own context menu, a focus that went away and came back).
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace esctest {

enum class Between {
    NOTHING,           // press and release on the control
    MENU_BY_MOUSE,     // right-click on it; Esc closes the menu, its release comes back to the control
    MENU_BY_MENU_KEY,  // the same with the menu opened from the keyboard
    FOCUS_AWAY_AND_BACK,
    PRESS_ELSEWHERE,   // pressed on another control (or window), released on this one
};

inline const char* Name(Between between) {
    switch (between) {
    case Between::NOTHING: return "press and release";
    case Between::MENU_BY_MOUSE: return "Esc closes the context menu opened by a right-click";
    case Between::MENU_BY_MENU_KEY: return "Esc closes the context menu opened by the Menu key";
    case Between::FOCUS_AWAY_AND_BACK: return "focus away and back between press and release";
    case Between::PRESS_ELSEWHERE: return "pressed elsewhere, released here";
    }
    return "";
}

// The widget a key goes to now.
inline QWidget* KeyboardTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

inline void Escape(QEvent::Type type) {
    QWidget* target = KeyboardTarget();
    ASSERT_NE(target, nullptr);
    QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &key);
}

// Esc on the focused control of an active window; elsewhere: another control of the same window
// that takes the focus.
inline void EscapeOn(QWidget* control, QWidget* elsewhere, Between between) {
    ASSERT_TRUE(control->window()->isActiveWindow());
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    switch (between) {
    case Between::NOTHING:
        Escape(QEvent::KeyPress);
        break;
    case Between::MENU_BY_MOUSE:
    case Between::MENU_BY_MENU_KEY: {
        const bool mouse = between == Between::MENU_BY_MOUSE;
        const QPoint at = mouse ? control->rect().center() : QPoint(2, control->height() / 2);
        QContextMenuEvent open(mouse ? QContextMenuEvent::Mouse : QContextMenuEvent::Keyboard, at,
                               control->mapToGlobal(at));
        QApplication::sendEvent(control, &open);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);  // the menu opens without a modal loop
        Escape(QEvent::KeyPress);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        break;
    }
    case Between::FOCUS_AWAY_AND_BACK:
        Escape(QEvent::KeyPress);
        elsewhere->setFocus();
        ASSERT_TRUE(elsewhere->hasFocus());
        control->setFocus();
        break;
    case Between::PRESS_ELSEWHERE:
        elsewhere->setFocus();
        ASSERT_TRUE(elsewhere->hasFocus());
        Escape(QEvent::KeyPress);
        control->setFocus();
        break;
    }
    ASSERT_EQ(KeyboardTarget(), control);
    Escape(QEvent::KeyRelease);
}

} // namespace esctest
