// Event types and senders of the owner notifications.
#include "app/controls/ControlNotify.h"

#include <QCoreApplication>
#include <QDialog>

// The type id is registered on the first call and kept in a function-local static, so every event
// of this class carries the same id for the whole run, distinct from the other two.
QEvent::Type CNotifyEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type CCommandEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type CUserMessageEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The event lives on the stack, which is enough because sendEvent delivers it before returning.
bool SendNotify(QWidget* receiver, QWidget* from, int id, int code) {
    if (!receiver) return false;
    CNotifyEvent event(from, id, code);
    return QCoreApplication::sendEvent(receiver, &event);
}

bool SendCommand(QWidget* receiver, int id) {
    if (!receiver) return false;
    CCommandEvent event(id);
    return QCoreApplication::sendEvent(receiver, &event);
}

bool SendUserMessage(QWidget* receiver, int message, QWidget* from) {
    if (!receiver) return false;
    CUserMessageEvent event(message, from);
    return QCoreApplication::sendEvent(receiver, &event);
}

// The search starts at the parent, so a panel dialog hands commands to the dialog holding it,
// never to itself.
QWidget* GetEnclosingDialog(const QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QDialog*>(w))
            return w;
    return nullptr;
}

// A QPointer owner that was destroyed reads as null, so the parent takes over.
QWidget* CNotifySender::GetOwner() const {
    if (m_pOwner) return m_pOwner.data();
    return m_pSelf->parentWidget();
}

void CNotifySender::NotifyOwner(int code) {
    SendNotify(GetOwner(), m_pSelf, m_id, code);
}
