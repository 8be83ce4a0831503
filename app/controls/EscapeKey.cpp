// The Esc rule of the controls that Esc cancels, as an event filter on each control.
#include "app/controls/EscapeKey.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

#include "app/controls/ControlNotify.h"

void CEscapeKey::Install(QWidget* control, std::function<void()> cancel) {
    new CEscapeKey(control, std::move(cancel));
}

void CEscapeKey::InstallCancel(QWidget* control) {
    Install(control, [control] { SendCommand(GetEnclosingDialog(control), IDCANCEL); });
}

CEscapeKey::CEscapeKey(QWidget* control, std::function<void()> cancel)
    : QObject(control), m_pControl(control), m_cancel(std::move(cancel)) {
    control->installEventFilter(this);
}

bool CEscapeKey::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut) {
        m_bPressed = false;  // the control still gets its focus-out
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    // A disabled control hears no keys (QWidget::event drops them), so neither does its Esc.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || !m_pControl->isEnabled())
        return false;
    if (type == QEvent::KeyPress) {
        // Taken here and acted on at the release: the press must not reach the window, whose own Esc
        // would end it at once.
        if (!key->isAutoRepeat())
            m_bPressed = true;
        event->accept();
        return true;
    }
    // Releases of a held key's repeats, and a release whose press did not come here, go on to the control.
    if (key->isAutoRepeat() || !std::exchange(m_bPressed, false))
        return false;
    event->accept();
    m_cancel();  // last: the cancel may end the window and the control with it
    return true;
}
