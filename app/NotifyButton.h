// A push button (also used as check box or radio button) that reports its click to its owner.
#pragma once

#include <QPushButton>

#include "app/ControlNotify.h"

class CNotifyButton : public QPushButton, public CNotifySender {
    Q_OBJECT
public:
    explicit CNotifyButton(QWidget* parent = nullptr);
    CNotifyButton(const QString& text, QWidget* parent);
};
