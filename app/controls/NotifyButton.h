// A push button (also used as check box or radio button) that reports its click to its owner.
#pragma once

#include <QPushButton>

#include "app/controls/ControlNotify.h"

class CNotifyButton : public QPushButton, public CNotifySender {
    Q_OBJECT
public:
    explicit CNotifyButton(QWidget* parent = nullptr);
    CNotifyButton(const QString& text, QWidget* parent);

    // Drawn as a radio button or a check box (the button is then checkable; the owner sets the
    // check mark, a click only reports).
    enum Look { PUSH_BUTTON, RADIO_BUTTON, CHECK_BOX };
    void SetLook(Look look);
    Look GetLook() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    Look m_look = PUSH_BUTTON;
};
