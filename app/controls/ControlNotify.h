// How controls and child dialogs report to their owner: a notification (control, id, code), a command
// (IDOK, IDCANCEL) and a user message, each delivered synchronously as an event to the receiving widget.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "app/controls/WindowDefs.h"

// A control's report to its owner: which control, its id and the notification code.
class CNotifyEvent : public QEvent {
public:
    CNotifyEvent(QWidget* from, int id, int code) : QEvent(EventType()), m_pFrom(from), m_id(id), m_code(code) {}
    static QEvent::Type EventType();

    QWidget* m_pFrom;
    int m_id;
    int m_code;
};

// A command sent to a dialog (IDOK or IDCANCEL from an embedded panel or an edit field).
class CCommandEvent : public QEvent {
public:
    explicit CCommandEvent(int id) : QEvent(EventType()), m_id(id) {}
    static QEvent::Type EventType();

    int m_id;
};

// A plain message with a number (the numeric field's change message).
class CUserMessageEvent : public QEvent {
public:
    CUserMessageEvent(int message, QWidget* from) : QEvent(EventType()), m_message(message), m_pFrom(from) {}
    static QEvent::Type EventType();

    int m_message;
    QWidget* m_pFrom;
};

// Sends each kind synchronously; a null receiver makes the call silent. Returns whether it was handled.
bool SendNotify(QWidget* receiver, QWidget* from, int id, int code);
bool SendCommand(QWidget* receiver, int id);
bool SendUserMessage(QWidget* receiver, int message, QWidget* from);

// The dialog that holds a widget, the receiver of its IDOK and IDCANCEL: the nearest ancestor that
// is a dialog (a panel dialog passes the command on to the dialog that holds it) or, without one,
// the widget's window; null for a widget without a parent. Frames and group boxes between the
// widget and its dialog are passed over: they take no commands.
QWidget* GetEnclosingDialog(const QWidget* widget);

// The owner link and control id of a notifying control. The owner is the window set with SetOwner,
// or the control's parent when none was set.
class CNotifySender {
public:
    explicit CNotifySender(QWidget* self) : m_pSelf(self) {}
    virtual ~CNotifySender() = default;

    void SetOwner(QWidget* owner) { m_pOwner = owner; }
    QWidget* GetOwner() const;
    void SetDlgCtrlID(int id) { m_id = id; }
    int GetDlgCtrlID() const { return m_id; }

protected:
    // The owner notification with the given code; nothing without owner or parent.
    void NotifyOwner(int code);

private:
    QWidget* m_pSelf;
    QPointer<QWidget> m_pOwner;
    int m_id = 0;
};
