// A click becomes the owner notification NOTIFY_CODE_CLICK.
#include "app/NotifyButton.h"

CNotifyButton::CNotifyButton(QWidget* parent) : CNotifyButton(QString(), parent) {}

CNotifyButton::CNotifyButton(const QString& text, QWidget* parent) : QPushButton(text, parent), CNotifySender(this) {
    // A button in a dialog does not take Enter for itself: Enter stays the dialog's OK command.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { NotifyOwner(NOTIFY_CODE_CLICK); });
}
