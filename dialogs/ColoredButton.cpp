// Drawing, choosing and key handling of the colour button, and the colour chooser it opens.
#include "dialogs/ColoredButton.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <utility>

#include "app/controls/ControlNotify.h"
#include "app/controls/EscapeKey.h"

namespace {
CSilenceColorDialog::CChooser& Chooser() {
    static CSilenceColorDialog::CChooser chooser;
    return chooser;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
} // namespace

CSilenceColorDialog::CSilenceColorDialog(COLORREF initial, int flags) : m_color(initial), m_flags(flags) {}

CSilenceColorDialog::CChooser CSilenceColorDialog::SetChooser(CChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

int CSilenceColorDialog::DoModal() {
    if (Chooser()) {
        COLORREF chosen = m_color;
        int result = Chooser()(m_color, &chosen);
        if (result == IDOK)
            m_color = chosen;
        return result;
    }
    QColorDialog dialog(ToQColor(m_color));
    (void)m_flags;  // the Qt chooser always shows its custom-colour part
    if (dialog.exec() != QDialog::Accepted)
        return CANCEL_RESULT;
    QColor c = dialog.selectedColor();
    if (!c.isValid())
        return CANCEL_RESULT;
    m_color = RGB(c.red(), c.green(), c.blue());
    return IDOK;
}

CColoredButton::CColoredButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    // Esc on a focused colour button cancels the dialog that holds it.
    CEscapeKey::InstallCancel(this);
}

void CColoredButton::SetColor(COLORREF color) {
    m_color = color;
    repaint();
}

void CColoredButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The push-button frame, sunken while pressed.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    // The colour fills the client area less three pixels on each side.
    QRect inner = rect().adjusted(3, 3, -3, -3);
    painter.fillRect(inner, ToQColor(m_color));
    // The caption (an element symbol in the colour table) centred on one line.
    if (!text().isEmpty()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    if (hasFocus() && parentWidget()) {
        painter.setPen(QColor(0x99, 0x99, 0x99));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void CColoredButton::Choose() {
    m_bSwallowKeyUp = true;
    if (!m_bChooseOnClick)
        return;
    CSilenceColorDialog dialog(m_color, CSilenceColorDialog::CC_FULLOPEN);
    if (dialog.DoModal() != IDOK)
        return;
    SetColor(dialog.GetColor());
    if (parentWidget())
        SendUserMessage(parentWidget(), WM_COLOR_CHOSEN, this);
    Q_EMIT colorChosen();
}

void CColoredButton::mouseReleaseEvent(QMouseEvent* event) {
    bool inside = event->button() == Qt::LeftButton && isDown() && rect().contains(event->position().toPoint());
    QPushButton::mouseReleaseEvent(event);
    if (inside)
        Choose();
}

void CColoredButton::keyPressEvent(QKeyEvent* event) {
    // On a choosing button the space bar acts on release (below), not through the base button's own
    // click; a button whose owner handles clicks keeps the ordinary space-bar click.
    if (event->key() == Qt::Key_Space && m_bChooseOnClick) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CColoredButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat())
        return;
    const bool choosingSpace = event->key() == Qt::Key_Space && m_bChooseOnClick;
    // The base handling first (a plain button's space-bar click), then the button's own keys.
    if (!choosingSpace)
        QPushButton::keyReleaseEvent(event);
    if (m_bSwallowKeyUp) {
        m_bSwallowKeyUp = false;
        event->accept();
        return;
    }
    if (choosingSpace) {
        Choose();
        event->accept();
    }
}
