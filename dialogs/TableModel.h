// A small layout engine for text tables: a table of rows of cells, each cell holding one line of
// text, and free-standing text lines. Column widths are percentages of the table's width that grow
// to fit the longest word of each cell. The items know no widget: they measure and draw through a
// drawing surface (CTableDC) and ask their owner (CTableOwner) for the width a percentage refers to.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/controls/WindowDefs.h"

class QFont;

// Where the items measure and draw: a current font, text extents in it, one-pixel frames in the
// current brush and text in a colour.
class CTableDC {
public:
    virtual ~CTableDC() = default;
    // Makes the font current (the items never own fonts).
    virtual void SelectFont(const QFont* font) = 0;
    // Width in pixels of the text in the current font.
    virtual int GetTextExtent(const std::string& text) = 0;
    // A frame one pixel wide just inside the rectangle, in the current brush.
    virtual void FrameRect(int x, int y, int w, int h) = 0;
    // The text with its top left corner at (x, y), in the colour (0x00BBGGRR).
    virtual void TextOut(int x, int y, const std::string& text, COLORREF colour) = 0;
    // The rectangle filled with the colour.
    virtual void FillRect(int x, int y, int w, int h, COLORREF colour) = 0;
};

// The window a table's percentage width refers to.
class CTableOwner {
public:
    virtual ~CTableOwner() = default;
    virtual int GetClientWidth() const = 0;
};

class CCell;
class CRow;
class CTable;

// The drawable items: tables and lines.
class CItem {
public:
    // Sizing codes: the width is a percentage of the width available, or pixels.
    static constexpr int PERCENT = 1, PIXELS = 2;
    // Kinds.
    static constexpr int TABLE = 1, LINE = 2;
    // Alignments.
    static constexpr int LEFT = 1, RIGHT = 2, CENTER = 3;

    virtual ~CItem() = default;
    // The pixel width under PIXELS sizing, else the percentage (truncated).
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetPixelWidth() const = 0;
    virtual int GetRequestedWidth() const { return 0; }
    virtual double GetPercentWidth() const = 0;
    virtual void SetPixelWidth(int width) = 0;
    virtual void SetPercentWidth(double percent) = 0;
    virtual const QFont* GetFont() const = 0;
    virtual void SetFont(const QFont* font) = 0;
    virtual void Layout(CTableDC* dc) = 0;
    virtual void SetAlignment(int alignment) = 0;
    virtual int GetAlignment() const = 0;
    // Draws at (x, y); returns the height taken (a table's height, 0 for a line).
    virtual int Draw(CTableDC* dc, int x, int y) = 0;

    int m_nSizing = PIXELS;
    int m_nKind = 0;
};

// One line of text, free-standing or the text of a cell.
class CLine : public CItem {
public:
    CLine(const char* text, CCell* cell);

    int GetWidth() const override;
    // The height of its font (its own, else the table's through cell, row and table); 0 without.
    int GetHeight() const override;
    // The height of a line in the font (0 without one).
    static int HeightIn(const QFont* font);
    int GetPixelWidth() const override { return m_nPixelWidth; }
    double GetPercentWidth() const override { return m_dPercentWidth; }
    void SetPixelWidth(int width) override { m_nPixelWidth = width; }
    void SetPercentWidth(double percent) override { m_dPercentWidth = percent; }
    const QFont* GetFont() const override { return m_pFont; }
    void SetFont(const QFont* font) override { m_pFont = font; }
    // Under PIXELS sizing a width of -1 becomes the text's extent.
    void Layout(CTableDC* dc) override;
    void SetAlignment(int alignment) override { m_nAlignment = alignment; }
    int GetAlignment() const override { return m_nAlignment; }
    // The text aligned within its width (never left of x), character by character; a character
    // that would end beyond the width is not drawn, nor any after it.
    int Draw(CTableDC* dc, int x, int y) override;

    const std::string& GetText() const { return m_strText; }
    // The font the line's height comes from.
    const QFont* GetEffectiveFont() const;

    COLORREF m_TextColor = 0;
    CCell* m_pCell;

private:
    int m_nAlignment = LEFT;
    int m_nPixelWidth = -1;  // -1: as wide as the text
    double m_dPercentWidth = 100.0;
    std::string m_strText;
    const QFont* m_pFont = nullptr;
};

class CCell {
public:
    static constexpr int H_MARGIN = 5, V_MARGIN = 3;

    explicit CCell(CRow* row);
    // A new line with a copy of the text, sized in pixels, replaces the old one.
    void SetText(const char* text);
    // The cell's width in percent of the row (also its default); negative values are ignored.
    void SetWidth(double percent);
    void SetTextColor(COLORREF colour);

    int GetHeight() const;
    // The height of a cell whose line is in the font: every row of a table in it is this high.
    static int HeightIn(const QFont* font) { return CLine::HeightIn(font) + 2 * V_MARGIN; }
    int GetDrawWidth() const;
    // The widest space-separated word in the dc's current font, plus the margins.
    int GetMinWidth(CTableDC* dc) const;
    // The line gets px less the margins (ignored for a negative px or without a line).
    void SetLineWidth(int px);
    int Draw(CTableDC* dc, int x, int y);

    CLine* GetLine() const { return m_pLine.get(); }

    double m_dWidth = 0.0;         // percent of the row; 0 or less: automatic
    double m_dDefaultWidth = 0.0;
    int m_nAlignment = CItem::CENTER;
    CRow* m_pRow;

private:
    std::unique_ptr<CLine> m_pLine;
};

class CRow {
public:
    explicit CRow(CTable* table) : m_pTable(table) {}
    // Takes the cell (null is ignored).
    void AddCell(CCell* cell);
    int CountCells() const { return static_cast<int>(m_Cells.size()); }
    CCell* GetCell(int i) const { return m_Cells[static_cast<size_t>(i)].get(); }
    // The first cell's height (0 without cells).
    int GetHeight() const;
    // Pixel widths of the cells for a table width W, m being the smallest minimum cell width.
    void LayoutCells(int m, int W);
    int Draw(CTableDC* dc, int x, int y);

    CTable* m_pTable;

private:
    std::vector<std::unique_ptr<CCell>> m_Cells;
};

class CTable : public CItem {
public:
    explicit CTable(const CTableOwner* owner);

    // Takes the row (null is ignored) and marks the layout for renewal.
    void AddRow(CRow* row);
    int CountRows() const { return static_cast<int>(m_Rows.size()); }
    CRow* GetRow(int i) const { return m_Rows[static_cast<size_t>(i)].get(); }
    // Frames drawn around the table (0 frames neither the table nor its cells); negative ignored.
    void SetBorderWidth(int width);
    int GetBorderWidth() const { return m_nBorderWidth; }

    int GetWidth() const override;
    int GetHeight() const override { return m_nHeight; }
    int GetPixelWidth() const override { return m_nCurrentWidth; }
    int GetRequestedWidth() const override { return m_nRequestedWidth; }
    double GetPercentWidth() const override { return m_dPercentWidth; }
    void SetPixelWidth(int width) override;
    void SetPercentWidth(double percent) override { m_dPercentWidth = percent; }
    const QFont* GetFont() const override { return m_pFont; }
    // Stores the font and gives it to the line of every cell present.
    void SetFont(const QFont* font) override;
    // Row heights, column widths and the table's width (it grows to hold the longest words).
    void Layout(CTableDC* dc) override;
    void SetAlignment(int alignment) override { m_nAlignment = alignment; }
    int GetAlignment() const override { return m_nAlignment; }
    int Draw(CTableDC* dc, int x, int y) override;

    int GetSmallestCellMinimum() const { return m_nSmallestMinimum; }
    bool IsLayoutDirty() const { return m_bLayoutDirty; }

private:
    // Widens too narrow columns; returns the widest sum of a row's minimum cell widths.
    int ComputeColumns(CTableDC* dc);

    const CTableOwner* m_pOwner;
    std::vector<std::unique_ptr<CRow>> m_Rows;
    bool m_bLayoutDirty = true;
    const QFont* m_pFont = nullptr;
    int m_nAlignment = LEFT;
    int m_nRequestedWidth = 300;
    int m_nCurrentWidth = 300;
    double m_dPercentWidth = 100.0;
    int m_nHeight = 0;
    int m_nBorderWidth = 1;
    int m_nSmallestMinimum = 0;
};
