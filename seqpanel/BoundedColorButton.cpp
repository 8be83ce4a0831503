// The inner colour button fills the box's contents, below its caption and inside its frame, less 2
// pixels at the sides.
#include "seqpanel/BoundedColorButton.h"

#include <QKeyEvent>

#include <algorithm>

#include "app/controls/ControlNotify.h"

CBoundedColorButton::CBoundedColorButton(const QString& caption, QWidget* parent, QWidget* owner)
    : QGroupBox(caption, parent), m_pButton(new CColoredButton(this)), m_pOwner(owner) {}

void CBoundedColorButton::SetChooser(CChooser chooser) {
    const bool first = !m_chooser;
    m_chooser = std::move(chooser);
    m_pButton->SetChooseOnClick(!m_chooser);
    if (first && m_chooser) {
        connect(m_pButton, &QPushButton::clicked, this, [this] { Choose(); });
        m_pButton->installEventFilter(this);
    }
}

void CBoundedColorButton::Choose() {
    if (!m_chooser)
        return;
    COLORREF chosen = m_pButton->GetColor();
    if (!m_chooser(m_pButton->GetColor(), &chosen))
        return;
    m_pButton->SetColor(chosen);
    SendUserMessage(m_pOwner, WM_COLOR_CHOSEN, this);
}

bool CBoundedColorButton::eventFilter(QObject* watched, QEvent* event) {
    // The space bar opens the chooser on its release, as the button's own chooser does.
    if (watched == m_pButton && m_chooser && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
            Choose();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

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
    // Under the caption and the frame's top, whose height the style gives for the font in use.
    const QRect inside = contentsRect().adjusted(2, 0, -2, 0);
    m_pButton->setGeometry(inside.x(), inside.y(), std::max(0, inside.width()), std::max(0, inside.height()));
}
