// The display settings every row of one sequence grid shares: the seven colours, the symbol
// selection mode, the area selection style, the caption flag, the label width, the vertical scroll
// offset and the cell size, with the pixel-to-cell conversions built on them.
#pragma once

#include <QFont>

#include "app/controls/WindowDefs.h"
#include "seqpanel/SymbolGlyphs.h"

class CListElementProperties {
public:
    // Symbol selection modes and area selection styles.
    static constexpr int MODE_NORMAL = 1;
    static constexpr int MODE_OR = 2;
    static constexpr int MODE_XOR = 3;
    static constexpr int STYLE_RECTANGLE = 4;
    static constexpr int STYLE_COLUMNS = 5;
    static constexpr int STYLE_LINES = 6;

    // Colour indices, in the order the interface and config.dat keep them.
    enum { BACKGROUND, UNSELECTED, APPLIED, USER_SELECTION, USER_SELECTION_OF_APPLIED, SYMBOL_FOREGROUND,
           SELECTED_HEADER, COLOR_COUNT };
    static const COLORREF DEFAULT_COLORS[COLOR_COUNT];

    CListElementProperties();
    virtual ~CListElementProperties() = default;

    COLORREF GetColor(int index) const;
    void SetColor(int index, COLORREF color);

    int GetLabelWidth() const { return m_nLabelWidth; }
    void SetLabelWidth(int width) { m_nLabelWidth = width; }
    // Pixels the content is scrolled up: 0 or negative.
    int GetVerticalOffset() const { return m_nVerticalOffset; }
    void SetVerticalOffset(int offset) { m_nVerticalOffset = offset; }

    int GetSymbolSelectionMode() const { return m_nSymbolSelectionMode; }
    // Takes 1, 2 or 3; ignores anything else.
    void SetSymbolSelectionMode(int mode);
    int GetAreaSelectionStyle() const { return m_nAreaSelectionStyle; }
    // Takes 4, 5 or 6; ignores anything else.
    void SetAreaSelectionStyle(int style);

    bool GetShowCaptions() const { return m_bShowCaptions; }
    // Always brings the content back to its top, whatever the flag was.
    void SetShowCaptions(bool show);

    int GetCellHeight() const { return m_nCellHeight; }
    void SetCellHeight(int height) { m_nCellHeight = height; }
    int GetCellWidth() const { return m_nCellWidth; }
    void SetCellWidth(int width) { m_nCellWidth = width; }

    // Cell column of a client x (negative inside the label column) and symbol line of a y measured
    // from a row's first symbol line; both 0 while the cell size is not measured yet.
    int ColumnAt(int x) const;
    int LineAt(int y) const;

    // The font the grid draws and measures with.
    const QFont& GetFont() const { return m_font; }
    void SetFont(const QFont& font) {
        m_font = font;
        m_glyphs.SetFont(font);
    }
    // The symbols' glyph cache, in that font.
    CSymbolGlyphs& GetGlyphs() { return m_glyphs; }
    // Width in pixels of a text in that font.
    int TextWidth(const char* text) const;

private:
    COLORREF m_colors[COLOR_COUNT];
    int m_nLabelWidth = 0;
    int m_nVerticalOffset = 0;
    int m_nSymbolSelectionMode = MODE_NORMAL;
    int m_nAreaSelectionStyle = STYLE_RECTANGLE;
    bool m_bShowCaptions = true;
    int m_nCellHeight = 0;
    int m_nCellWidth = 0;
    QFont m_font;
    CSymbolGlyphs m_glyphs;
};
