// A drop-down list that reports a change of its selection to its owner.
#pragma once

#include <QComboBox>

#include "app/controls/ControlNotify.h"

class CNotifyCombo : public QComboBox, public CNotifySender {
    Q_OBJECT
public:
    explicit CNotifyCombo(QWidget* parent = nullptr);
};
