// Dialog base: window kind from the style, Enter/Esc/close routing, commands from child panels.
#include "app/controls/BaseDialog.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "app/controls/DialogUnits.h"

namespace {
// The dialog's initial size, 200 x 80 dialog units, converted with the dialog font's base units.
const int INITIAL_WIDTH_DLU = 200;
const int INITIAL_HEIGHT_DLU = 80;

Qt::WindowFlags PopupFlags(DWORD style) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}
}  // namespace

CBaseDialog::CBaseDialog(const char* caption, bool modal, bool child, DWORD extraStyle, QWidget* parent)
    : QDialog(parent),
      m_dwStyle((child ? (WS_CHILD | WS_VISIBLE) : (WS_POPUP | WS_CAPTION)) | extraStyle),
      m_bModal(modal) {
    setWindowTitle(QString::fromUtf8(caption ? caption : ""));
    const CDialogUnits units(this);
    resize(units.DluX(INITIAL_WIDTH_DLU), units.DluY(INITIAL_HEIGHT_DLU));
    if (IsChild()) {
        // A panel inside its parent, without a window of its own. With WS_TABSTOP it is a tab stop
        // of its parent, which passes the focus on to its first control (focusInEvent).
        setWindowFlags(Qt::Widget);
        setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
        if (m_dwStyle & WS_VISIBLE) show();
    } else {
        setWindowFlags(PopupFlags(m_dwStyle));
        if (modal) setWindowModality(Qt::ApplicationModal);
    }
}

CBaseDialog::~CBaseDialog() = default;

int CBaseDialog::DoModal() {
    setWindowModality(Qt::ApplicationModal);
    OnInitDialog();
    return exec();
}

void CBaseDialog::OnOK() {
    if (IsChild()) {
        // To the dialog that holds the panel, past any frame the panel sits in.
        SendCommand(GetEnclosingDialog(this), IDOK);
        return;
    }
    if (m_okHandler && !m_okHandler())
        return;
    QDialog::done(IDOK);
}

void CBaseDialog::OnCancel() {
    if (IsChild()) {
        // To the dialog that holds the panel, past any frame the panel sits in.
        SendCommand(GetEnclosingDialog(this), IDCANCEL);
        return;
    }
    QDialog::done(IDCANCEL);
}

void CBaseDialog::MoveTo(int x, int y, int width, int height, bool repaint) {
    setGeometry(x, y, width, height);
    if (repaint) update();
}

void CBaseDialog::MoveToRect(const QRect& rect) {
    MoveTo(rect.x(), rect.y(), rect.width(), rect.height(), true);
}

bool CBaseDialog::OnNotify(QWidget*, int, int) { return false; }

bool CBaseDialog::OnCommand(int id) {
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool CBaseDialog::OnUserMessage(int, QWidget*) { return false; }

bool CBaseDialog::event(QEvent* event) {
    if (event->type() == CNotifyEvent::EventType()) {
        auto* notify = static_cast<CNotifyEvent*>(event);
        event->setAccepted(OnNotify(notify->m_pFrom, notify->m_id, notify->m_code));
        return true;
    }
    if (event->type() == CCommandEvent::EventType()) {
        event->setAccepted(OnCommand(static_cast<CCommandEvent*>(event)->m_id));
        return true;
    }
    if (event->type() == CUserMessageEvent::EventType()) {
        auto* message = static_cast<CUserMessageEvent*>(event);
        event->setAccepted(OnUserMessage(message->m_message, message->m_pFrom));
        return true;
    }
    return QDialog::event(event);
}

void CBaseDialog::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        OnCancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The default button takes Enter when there is one; otherwise Enter is the OK command.
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isEnabled() && button->isVisible()) {
                button->click();
                return;
            }
        }
        OnOK();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CBaseDialog::focusInEvent(QFocusEvent* event) {
    QDialog::focusInEvent(event);
    if (!IsChild())
        return;
    // The panel passes the focus on to its first control that takes the Tab key, as the controls
    // of a dialog get it. Reached backwards (from that control), it lets the focus go on backwards
    // past itself. A panel without such a control keeps the focus.
    QWidget* first = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this && isAncestorOf(w); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            first = w;
            break;
        }
    }
    if (!first)
        return;
    if (event->reason() == Qt::BacktabFocusReason)
        focusNextPrevChild(false);
    else
        first->setFocus(event->reason());
}

void CBaseDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (IsChild() && (m_dwStyle & (WS_BORDER | WS_DLGFRAME))) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
