// Keys, context menu and owner notifications of the notifying edit field.
#include "app/controls/NotifyEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "app/controls/EscapeKey.h"

namespace {
bool CtrlOnly(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}
bool ShiftOnly(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}
}  // namespace

CNotifyEdit::CNotifyEdit(QWidget* parent) : QLineEdit(parent), CNotifySender(this) {
    connect(this, &QLineEdit::textChanged, this, [this] { NotifyOwner(NOTIFY_CODE_CHANGE); });
    // Esc cancels the dialog that holds the field, wherever in it the field sits, and only an Esc
    // pressed and released here: one that closed the field's context menu is released here too.
    CEscapeKey::InstallCancel(this);
}

bool CNotifyEdit::IsClipboardKey(const QKeyEvent* event) {
    int key = event->key();
    if (CtrlOnly(event)) return key == Qt::Key_A || key == Qt::Key_Z || key == Qt::Key_C || key == Qt::Key_Insert;
    if (ShiftOnly(event)) return key == Qt::Key_Insert || key == Qt::Key_Delete;
    return false;
}

bool CNotifyEdit::event(QEvent* event) {
    // The clipboard keys belong to the field: no dialog or frame shortcut may take them first.
    if (event->type() == QEvent::ShortcutOverride && IsClipboardKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

bool CNotifyEdit::HandleClipboardKey(QKeyEvent* event) {
    if (!IsClipboardKey(event)) return false;
    int key = event->key();
    if (CtrlOnly(event)) {
        if (key == Qt::Key_A) {
            selectAll();
        } else if (key == Qt::Key_Z) {
            undo();
        } else {
            copy();
        }
    } else if (key == Qt::Key_Insert) {
        if (m_nMenuMode != MENU_MODE_READONLY) paste();
    } else {
        cut();
    }
    return true;
}

void CNotifyEdit::keyPressEvent(QKeyEvent* event) {
    if (HandleClipboardKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CNotifyEdit::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            NotifyOwner(NOTIFY_CODE_ENTER);
            event->accept();
            return;
        default:
            break;
        }
    }
    QLineEdit::keyReleaseEvent(event);
}

QMenu* CNotifyEdit::CreateContextMenu() {
    auto* menu = new QMenu(this);
    if (m_nMenuMode != MENU_MODE_READONLY) {
        menu->addAction(QStringLiteral("&Undo"), this, &QLineEdit::undo);
        menu->addSeparator();
        menu->addAction(QStringLiteral("Cu&t"), this, &QLineEdit::cut);
    }
    menu->addAction(QStringLiteral("&Copy"), this, &QLineEdit::copy);
    if (m_nMenuMode != MENU_MODE_READONLY) menu->addAction(QStringLiteral("&Paste"), this, &QLineEdit::paste);
    return menu;
}

void CNotifyEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
