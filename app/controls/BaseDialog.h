// Base of the dialogs built in code: modal, modeless, or a child panel inside another dialog whose
// Enter and Esc act on the enclosing dialog.
#pragma once

#include <QDialog>
#include <QRect>

#include <functional>
#include <utility>

#include "app/controls/ControlNotify.h"
#include "app/controls/WindowDefs.h"

class CBaseDialog : public QDialog {
    Q_OBJECT
public:
    // caption: window title; modal: run later by DoModal; child: a panel inside parent (shown at once);
    // extraStyle: WS_SYSMENU, WS_TABSTOP, WS_BORDER ... added to the dialog's own style.
    CBaseDialog(const char* caption, bool modal, bool child, DWORD extraStyle, QWidget* parent);
    ~CBaseDialog() override;

    // Runs the dialog modally (application-modal): OnInitDialog, then the modal loop. Returns the code
    // the dialog was ended with (IDOK, IDCANCEL or what EndDialog was given).
    virtual int DoModal();
    // Called by DoModal before the dialog is shown; derived dialogs create and fill controls here.
    virtual bool OnInitDialog() { return true; }

    // Child panel: sends IDOK / IDCANCEL to the dialog that holds it (GetEnclosingDialog). Other
    // dialogs: end with IDOK / IDCANCEL (a modeless one is hidden), OK only once the OK handler, when
    // there is one, has returned true.
    virtual void OnOK();
    virtual void OnCancel();
    // What OK does first, with the dialog still open, for a form whose OK sends a request: the
    // dialog ends only when it returns true, so that a request that failed leaves the form open with
    // what was typed, to be corrected and sent again or cancelled. Null: OK ends the dialog at once.
    void SetOKHandler(std::function<bool()> handler) { m_okHandler = std::move(handler); }

    virtual void MoveTo(int x, int y, int width, int height, bool repaint);
    virtual void MoveToRect(const QRect& rect);

    // Ends a modal run (or hides a modeless dialog) with the given code.
    void EndDialog(int result) { QDialog::done(result); }

    DWORD GetStyle() const { return m_dwStyle; }
    bool IsChild() const { return (m_dwStyle & WS_CHILD) != 0; }
    bool IsModal() const { return m_bModal; }

public Q_SLOTS:
    // Esc and the close box arrive here: they do what OnCancel does. OK buttons wired to accept do OnOK.
    void reject() override { OnCancel(); }
    void accept() override { OnOK(); }

protected:
    // Owner notifications, commands and user messages sent to this dialog; return true when handled.
    virtual bool OnNotify(QWidget* from, int id, int code);
    virtual bool OnCommand(int id);
    virtual bool OnUserMessage(int message, QWidget* from);

    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DWORD m_dwStyle;
    bool m_bModal;
    std::function<bool()> m_okHandler;
};
