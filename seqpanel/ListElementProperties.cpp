// Display settings of a sequence grid and its pixel-to-cell conversions.
#include "seqpanel/ListElementProperties.h"

#include <QFontMetrics>

#include "seqpanel/GridGeometry.h"

const COLORREF CListElementProperties::DEFAULT_COLORS[COLOR_COUNT] = {0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x00FFFF,
                                                                      0x00FF00, 0x000000, 0x0000FF};

// The glyph cache is bound to the default font here because later fonts reach it only through
// SetFont. Every colour starts as a copy of the defaults table.
CListElementProperties::CListElementProperties() {
    m_glyphs.SetFont(m_font);
    for (int i = 0; i < COLOR_COUNT; ++i)
        m_colors[i] = DEFAULT_COLORS[i];
}

// An index outside 0 to COLOR_COUNT - 1 reads as 0 instead of indexing past the array. For
// example, GetColor(COLOR_COUNT) and GetColor(-1) both give 0.
COLORREF CListElementProperties::GetColor(int index) const {
    return index >= 0 && index < COLOR_COUNT ? m_colors[index] : 0;
}

// Out-of-range indices are dropped without notice, so the stored colours never change through a
// bad index.
void CListElementProperties::SetColor(int index, COLORREF color) {
    if (index >= 0 && index < COLOR_COUNT)
        m_colors[index] = color;
}

void CListElementProperties::SetSymbolSelectionMode(int mode) {
    if (mode >= MODE_NORMAL && mode <= MODE_XOR)
        m_nSymbolSelectionMode = mode;
}

void CListElementProperties::SetAreaSelectionStyle(int style) {
    if (style >= STYLE_RECTANGLE && style <= STYLE_LINES)
        m_nAreaSelectionStyle = style;
}

void CListElementProperties::SetShowCaptions(bool show) {
    m_bShowCaptions = show;
    // Toggling the caption adds or removes one line in every molecule row's height, so the old
    // scroll offset no longer fits the content.
    m_nVerticalOffset = 0;
}

// The label width is taken off first, so an x inside the label column gives a negative column.
int CListElementProperties::ColumnAt(int x) const { return CellIndex(x - m_nLabelWidth, m_nCellWidth); }

int CListElementProperties::LineAt(int y) const { return CellIndex(y, m_nCellHeight); }

int CListElementProperties::TextWidth(const char* text) const {
    // A null text measures as 0 pixels. Other texts are read as Latin-1 before measuring.
    if (!text)
        return 0;
    return QFontMetrics(m_font).horizontalAdvance(QString::fromLatin1(text));
}
