// Dialog geometry in the font in use: dialog units (a quarter of the font's average letter width
// across, an eighth of its height down) and the pixel layouts drawn up for the classic 8-point dialog
// font, both turned into pixels by the real font, and the width a control needs for its caption.
#pragma once

#include <QFont>
#include <QRect>

class QWidget;

class CDialogUnits {
public:
    // The base units of the font the pixel layouts were drawn up for (average letter width, height).
    static constexpr double DESIGN_BASE_X = 6.0;
    static constexpr double DESIGN_BASE_Y = 13.0;

    explicit CDialogUnits(const QFont& font);
    // The widget's own font.
    explicit CDialogUnits(const QWidget* widget);

    // The average width of the 52 letters and the line height, in pixels (not rounded).
    double BaseX() const { return m_fBaseX; }
    double BaseY() const { return m_fBaseY; }

    // Dialog units to pixels.
    int DluX(int units) const;
    int DluY(int units) const;

    // Pixels of a layout drawn up for the classic dialog font, in the font in use. A font smaller
    // than that one keeps the drawn-up pixels: check marks, arrows and frames do not shrink with it.
    int X(int pixels) const;
    int Y(int pixels) const;
    QRect Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }

private:
    double m_fBaseX;
    double m_fBaseY;
};

// The width a control needs to show its whole caption in its font and style: a button's, check
// box's or radio button's text with its frame or indicator, a label's text with its margins, a
// combo box's widest item with its frame and arrow.
int CaptionWidth(const QWidget* control);
// width, or the caption's width where that is more.
int AtLeastCaption(const QWidget* control, int width);
