// A captioned colour button of the sequence options: a group box with a caption that holds the
// colour-choosing button and passes its "colour chosen" message on to the box's owner. The colour
// chooser can be given (the sequence windows open it through their host).
#pragma once

#include <QGroupBox>

#include <functional>

#include "dialogs/ColoredButton.h"

class CBoundedColorButton : public QGroupBox {
    Q_OBJECT
public:
    // Takes the initial colour; true with the chosen one, false when cancelled.
    using CChooser = std::function<bool(COLORREF initial, COLORREF* chosen)>;

    CBoundedColorButton(const QString& caption, QWidget* parent, QWidget* owner);

    CColoredButton* GetButton() const { return m_pButton; }
    void SetColor(COLORREF color) { m_pButton->SetColor(color); }
    COLORREF GetColor() const { return m_pButton->GetColor(); }
    // A click (or the space bar) on the inner button opens this chooser instead of the button's own.
    void SetChooser(CChooser chooser);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Choose();

    CColoredButton* m_pButton;
    QWidget* m_pOwner;
    CChooser m_chooser;
};
