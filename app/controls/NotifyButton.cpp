// A click becomes the owner notification NOTIFY_CODE_CLICK.
#include "app/controls/NotifyButton.h"

#include <QPainter>
#include <QStyleOptionButton>

// The no-text constructor delegates to the text constructor, so both set up the same Enter
// handling and click report.
CNotifyButton::CNotifyButton(QWidget* parent) : CNotifyButton(QString(), parent) {}

CNotifyButton::CNotifyButton(const QString& text, QWidget* parent) : QPushButton(text, parent), CNotifySender(this) {
    // A button in a dialog does not take Enter for itself: Enter stays the dialog's OK command.
    setAutoDefault(false);
    // The button is the connection's context, so the lambda's this never outlives it; a click on
    // any look (push, radio or check box) reports the same code.
    connect(this, &QAbstractButton::clicked, this, [this] { NotifyOwner(NOTIFY_CODE_CLICK); });
}

void CNotifyButton::SetLook(Look look) {
    m_look = look;
    // Only the radio and check box looks are checkable, so isChecked can carry the mark that
    // paintEvent draws; update repaints the button in its new look at once.
    setCheckable(look != PUSH_BUTTON);
    update();
}

void CNotifyButton::paintEvent(QPaintEvent* event) {
    if (m_look == PUSH_BUTTON) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
    // Drawing Sunken while the mouse holds the button down gives these looks the pressed feedback
    // a plain push button has.
    if (isDown())
        option.state |= QStyle::State_Sunken;
    style()->drawControl(m_look == RADIO_BUTTON ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &option, &painter,
                         this);
}

QSize CNotifyButton::sizeHint() const {
    if (m_look == PUSH_BUTTON)
        return QPushButton::sizeHint();
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    // The style adds its indicator and spacing to this text size.
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    return style()->sizeFromContents(m_look == RADIO_BUTTON ? QStyle::CT_RadioButton : QStyle::CT_CheckBox, &option,
                                     text, this);
}
