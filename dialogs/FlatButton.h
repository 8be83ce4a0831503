// The small icon button of the tool rows of the model options dialog and the tree explorer: flat
// while the pointer is elsewhere, raised while it is over it, sunken while its owner keeps it pushed.
// The owner decides what "pushed" means and sets the state; the button only tracks the pointer.
#pragma once

#include <QIcon>
#include <QPushButton>

#include <string>

#include "app/controls/ControlNotify.h"

class CFlatButton : public QPushButton, public CNotifySender {
    Q_OBJECT
public:
    static constexpr int STATE_FLAT = 0;
    static constexpr int STATE_PUSHED = 1;
    static constexpr int STATE_RAISED = 2;
    static constexpr int SIZE = 22;  // both owners make 22 x 22 buttons

    explicit CFlatButton(QWidget* parent = nullptr);

    // The normal image and the one shown while hover is disabled (may be null).
    void SetImages(const QIcon& image, const QIcon& alternative);
    void SetState(int state);
    int GetState() const { return m_nState; }
    // While hover is disabled the button ignores the pointer and shows its alternative image; the
    // owners treat a button with hover enabled as available.
    void EnableHover(bool enable);
    bool IsHoverEnabled() const { return m_bHoverEnabled; }
    bool IsHovering() const { return m_bHovering; }
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(const std::string& text) { m_description = text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::string m_description;
    bool m_bHovering = false;
    bool m_bHoverEnabled = true;
    int m_nState = STATE_FLAT;
    QIcon m_image;
    QIcon m_alternative;
};
