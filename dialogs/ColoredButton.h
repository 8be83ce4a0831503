// The colour-choosing button of the option dialogs: a push button filled with its colour. A click
// (or the space bar) opens the colour chooser; a chosen colour is kept, drawn and announced to the
// parent with WM_COLOR_CHOSEN. An accepted colour lets the owner tell whether the colour changed.
#pragma once

#include <QPushButton>

#include <functional>

#include "app/controls/WindowDefs.h"

// The colour chooser the button opens: full-open, without an owner window. Only a confirmed choice
// counts; cancelling leaves the colour as it was.
class CSilenceColorDialog {
public:
    static constexpr int CC_FULLOPEN = 2;
    static constexpr int CANCEL_RESULT = 32167;

    // Takes the initial colour; returns IDOK with the chosen colour, or CANCEL_RESULT.
    using CChooser = std::function<int(COLORREF initial, COLORREF* chosen)>;

    CSilenceColorDialog(COLORREF initial, int flags);
    int DoModal();
    COLORREF GetColor() const { return m_color; }

    // Replaces the on-screen chooser (tests answer without a window); an empty function restores it.
    static CChooser SetChooser(CChooser chooser);

private:
    COLORREF m_color;
    int m_flags;
};

class CColoredButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColoredButton(QWidget* parent = nullptr);

    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }
    COLORREF GetAcceptedColor() const { return m_acceptedColor; }
    void Accept() { m_acceptedColor = m_color; }
    // When false the button never opens the chooser; its owner handles the click itself.
    void SetChooseOnClick(bool choose) { m_bChooseOnClick = choose; }
    bool IsChooseOnClick() const { return m_bChooseOnClick; }

Q_SIGNALS:
    // After the user chose a colour (the same moment WM_COLOR_CHOSEN reaches the parent).
    void colorChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Choose();

    bool m_bChooseOnClick = true;
    COLORREF m_color = 0xFF0000;  // blue
    COLORREF m_acceptedColor = 0xFF0000;
    // Set when the chooser opens, so that the key release that closed it is not a new press here.
    bool m_bSwallowKeyUp = false;
};
