// Upper-case input and the Enter and Esc keys of the sequence search field.
#include "seqpanel/EditEx.h"

#include <QKeyEvent>

#include "seqpanel/BaseSeqDialog.h"

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(MAX_TEXT);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = cursorPosition();
            setText(upper);
            setCursorPosition(cursor);
        }
    });
}

void CEditEx::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc belong to the field: the window's default handling would end the window.
    if (m_escape.Press(event)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CEditEx::keyReleaseEvent(QKeyEvent* event) {
    auto* owner = dynamic_cast<CBaseSeqDialog*>(parentWidget());
    if (m_escape.Release(event)) {
        if (owner)
            owner->OnCancel();
        event->accept();
        return;
    }
    if (event->isAutoRepeat() || !owner) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        owner->SelectSequenceText(text().left(MAX_TEXT).toLatin1().constData());
        event->accept();
        return;
    default:
        QLineEdit::keyReleaseEvent(event);
    }
}

void CEditEx::focusOutEvent(QFocusEvent* event) {
    m_escape.FocusOut();
    QLineEdit::focusOutEvent(event);
}
