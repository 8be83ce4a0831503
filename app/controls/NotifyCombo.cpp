// A selection change becomes the owner notification NOTIFY_CODE_SELCHANGE.
#include "app/controls/NotifyCombo.h"

CNotifyCombo::CNotifyCombo(QWidget* parent) : QComboBox(parent), CNotifySender(this) {
    // Only a change made by the user is reported, as with the list's own selection-change message.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { NotifyOwner(NOTIFY_CODE_SELCHANGE); });
}
