// A one-line edit field with clipboard keys, its own context menu, and reports to its owner: text
// changed, Enter released; Esc pressed and released on it sends IDCANCEL to its dialog (CEscapeKey).
#pragma once

#include <QLineEdit>

#include "app/controls/ControlNotify.h"

class QMenu;

class CNotifyEdit : public QLineEdit, public CNotifySender {
    Q_OBJECT
public:
    // Menu mode 1: read-only menu ("&Copy" alone, Shift+Insert does not paste); any other value: full menu.
    static constexpr int MENU_MODE_READONLY = 1;

    explicit CNotifyEdit(QWidget* parent = nullptr);

    void SetMenuMode(int mode) { m_nMenuMode = mode; }
    int GetMenuMode() const { return m_nMenuMode; }
    // The context menu for the current mode; the caller owns it.
    QMenu* CreateContextMenu();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Handles the clipboard keys; true when the key was one of them.
    bool HandleClipboardKey(QKeyEvent* event);
    static bool IsClipboardKey(const QKeyEvent* event);

    int m_nMenuMode = 0;
};
