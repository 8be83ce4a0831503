// The sequence library's push button (also its radio buttons and group boxes): a click reaches the
// dialog as an ordinary click, Esc pressed and released on it cancels its owner, and a Cancel command it
// receives is passed on to its owner.
#pragma once

#include <QPushButton>

#include "app/controls/ControlNotify.h"

namespace seqpanel {

class CNotifyButton : public QPushButton, public CNotifySender {
    Q_OBJECT
public:
    explicit CNotifyButton(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

} // namespace seqpanel
