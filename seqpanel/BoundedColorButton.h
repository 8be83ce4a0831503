// A captioned colour button of the sequence options: a group box with a caption that holds the
// colour-choosing button and passes its "colour chosen" message on to the box's owner.
#pragma once

#include <QGroupBox>

#include "dialogs/ColoredButton.h"

class CBoundedColorButton : public QGroupBox {
    Q_OBJECT
public:
    CBoundedColorButton(const QString& caption, QWidget* parent, QWidget* owner);

    CColoredButton* GetButton() const { return m_pButton; }
    void SetColor(COLORREF color) { m_pButton->SetColor(color); }
    COLORREF GetColor() const { return m_pButton->GetColor(); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CColoredButton* m_pButton;
    QWidget* m_pOwner;
};
