// One-letter symbols drawn from a cache: each (letter, colour) is rendered once, centred in a cell,
// and then copied into every cell that shows it, which is much faster than laying out text per cell.
#pragma once

#include <QFont>
#include <QImage>

#include <unordered_map>

#include "app/controls/WindowDefs.h"

class QPainter;

class CSymbolGlyphs {
public:
    // Draws the letter centred in the cell at (x, y) in the colour, on a transparent background.
    void Draw(QPainter* painter, int x, int y, int cellWidth, int cellHeight, char letter, COLORREF color);
    // Forgets every glyph (the font changed).
    void SetFont(const QFont& font);

private:
    QFont m_font;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    qreal m_ratio = 0;
    std::unordered_map<unsigned long long, QImage> m_glyphs;
};
