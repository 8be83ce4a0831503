// Drawing and pointer tracking of the flat button.
#include "dialogs/FlatButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

// Paints the button flat, sunken or raised from m_nState and follows the pointer: the first move
// over it raises it, every move sends a hover notice to the owner, and leaving flattens it again,
// while a pushed state set by the owner survives both. Disabling hover forces the flat look and
// stops this tracking.
CFlatButton::CFlatButton(QWidget* parent) : QPushButton(parent), CNotifySender(this) {
    setAutoDefault(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(SIZE, SIZE);
}

void CFlatButton::SetImages(const QIcon& image, const QIcon& alternative) {
    m_image = image;
    m_alternative = alternative;
    setIcon(image);
    repaint();
}

void CFlatButton::SetState(int state) {
    m_nState = state;
    repaint();
}

void CFlatButton::EnableHover(bool enable) {
    m_bHoverEnabled = enable;
    // Re-enabling clears the hover flag, so the next pointer move raises the button again.
    if (enable)
        m_bHovering = false;
    else
        m_nState = STATE_FLAT;
    repaint();
}

void CFlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_nState == STATE_FLAT) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        option.features = QStyleOptionButton::None;
        option.state |= m_nState == STATE_PUSHED ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    }
    // The image in a 32 x 32 square centred on the button, clipped by it.
    const QIcon& image = m_bHoverEnabled || m_alternative.isNull() ? m_image : m_alternative;
    if (!image.isNull())
        image.paint(&painter, QRect(width() / 2 - 16, height() / 2 - 16, 32, 32));
    if (hasFocus() && parentWidget()) {
        painter.setPen(QColor(0x99, 0x99, 0x99));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void CFlatButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    if (!m_bHoverEnabled)
        return;
    if (!m_bHovering) {
        // A pushed button stays sunken under the pointer, yet still counts as hovering.
        if (m_nState != STATE_PUSHED)
            m_nState = STATE_RAISED;
        repaint();
        m_bHovering = true;
    }
    NotifyOwner(NOTIFY_CODE_HOVER);
}

void CFlatButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    if (!m_bHoverEnabled || !m_bHovering)
        return;
    if (m_nState != STATE_PUSHED)
        m_nState = STATE_FLAT;
    repaint();
    m_bHovering = false;
}
