// Upper-case input and the Enter and Esc keys of the sequence search field.
#include "seqpanel/EditEx.h"

#include <QKeyEvent>

#include "app/controls/EscapeKey.h"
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
    CEscapeKey::InstallCancel(this);
}

void CEditEx::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the field (as Esc does, through its CEscapeKey): the window's default handling
    // would end the window.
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
