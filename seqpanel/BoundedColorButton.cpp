// The inner colour button fills the box less 5 pixels at the sides and 15 under the caption.
#include "seqpanel/BoundedColorButton.h"

#include <algorithm>

#include "app/ControlNotify.h"

CBoundedColorButton::CBoundedColorButton(const QString& caption, QWidget* parent, QWidget* owner)
    : QGroupBox(caption, parent), m_pButton(new CColoredButton(this)), m_pOwner(owner) {}

bool CBoundedColorButton::event(QEvent* event) {
    if (event->type() == CUserMessageEvent::EventType() &&
        static_cast<CUserMessageEvent*>(event)->m_message == WM_COLOR_CHOSEN) {
        event->setAccepted(SendUserMessage(m_pOwner, WM_COLOR_CHOSEN, this));
        return true;
    }
    return QGroupBox::event(event);
}

void CBoundedColorButton::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    m_pButton->setGeometry(5, 15, std::max(0, width() - 10), std::max(0, height() - 20));
}
