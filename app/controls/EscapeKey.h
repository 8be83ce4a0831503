// Esc on a control acts when it is released, and only when its press came to the same control. An
// Esc whose press went elsewhere (it closed the control's own context menu, a file chooser or a
// question over the window) is released on whatever control has the focus next; that release must
// not cancel the dialog or window as well. Nor does a press survive the control's loss of the focus:
// a release after the focus went away (and perhaps came back) ends no Esc made on this control alone.
//
// The rule lives here alone: each control that Esc cancels installs one CEscapeKey, an event filter
// that sees the control's keys and focus before the control does and calls the control's cancel.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class CEscapeKey : public QObject {
    Q_OBJECT
public:
    // From now on Esc pressed and released on the control does cancel; the filter lives as long as
    // the control (it is the control's child).
    static void Install(QWidget* control, std::function<void()> cancel);
    // The same, with the cancel sent as IDCANCEL to the dialog that holds the control
    // (GetEnclosingDialog): a field inside a frame or group box cancels its dialog all the same.
    static void InstallCancel(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CEscapeKey(QWidget* control, std::function<void()> cancel);

    QWidget* m_pControl;
    std::function<void()> m_cancel;
    bool m_bPressed = false;
};
