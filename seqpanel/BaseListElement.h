// The base of every row of a sequence grid: a stack of symbol lines (one cell per residue) under an
// optional caption line, with a label column on the left. It holds what all rows share: visibility
// flags, scroll position, top, the label-column geometry, the pixel-to-cell conversion of an area
// selection and the centred caption text. Rows hold plain pointers into the model, never own it.
#pragma once

#include <string>

#include "app/controls/WindowDefs.h"

class CListElementProperties;
class CMolecule;
class CResidue;
class QPainter;

class CBaseListElement {
public:
    // Cell states. STATE_UNSET is a cell no selection operation has touched yet (alignment rows).
    static constexpr int STATE_UNSET = 0;
    static constexpr int STATE_NORMAL = 1;
    static constexpr int STATE_SELECTED = 3;

    // The label column: a grey band, two separator lines 3 pixels apart, then 10 pixels of row
    // background before the first cell. The line label (a chain letter) starts 5 pixels in.
    static constexpr int LETTER_X = 5;
    static constexpr int LETTER_GAP = 10;
    static constexpr int SEPARATOR_GAP = 3;
    static constexpr int CELL_GAP = 10;
    static constexpr int LABEL_EXTRA = LETTER_X + LETTER_GAP + SEPARATOR_GAP + CELL_GAP;  // 28
    static constexpr COLORREF LABEL_BACKGROUND = 0xAAAAAA;
    static constexpr COLORREF HIGHLIGHT_COLOR = 0xFFFF00;

    explicit CBaseListElement(CListElementProperties* settings);
    virtual ~CBaseListElement() = default;
    CBaseListElement(const CBaseListElement&) = delete;
    CBaseListElement& operator=(const CBaseListElement&) = delete;

    // The row's name as the visibility dialog lists it.
    virtual std::string GetName() const;
    // Flags every cell showing the residue; null clears every flag of the row.
    virtual void HighlightResidue(CResidue* residue) = 0;
    // Marks (user-selected) every occurrence of the text in the row's lines, after clearing the marks.
    virtual void SelectSequenceText(const char* text);
    // The hover text of the cell under the client point; false when the row has none there.
    virtual bool GetTextAt(int x, int y, std::string& text);
    virtual bool IsPartialSelected();
    // Cells that show a residue.
    virtual int CountCells() = 0;
    virtual int CountUserSelected() { return m_nUserSelected; }
    // Apply in two steps over all rows: first every row drops (or sets) the model selection of its
    // residues, then every row selects the residues of its marked cells and unmarks them.
    virtual void PrepareApply(bool select);
    virtual void Apply();
    virtual bool SetMolecule(CMolecule* molecule);
    // Draws the row into the rectangle, painting no cell right of right.
    virtual bool Draw(QPainter* painter, int left, int top, int right, int bottom);
    virtual int GetWidthPixels();
    virtual int GetHeightPixels();
    virtual void SetFirstColumn(int column) { m_nFirstColumn = column; }
    int GetFirstColumn() const { return m_nFirstColumn; }
    // y of the row's first symbol line (below the caption line) in client pixels.
    int GetTop() const { return m_nTop; }
    void SetTop(int top) { m_nTop = top; }
    // Width the row's label column needs.
    virtual int MeasureLabelWidth();
    virtual int CountLines();
    virtual int CountColumns();
    bool GetShowCaptions() const;
    // Repaints the caption line above the row's symbol lines (the selection band never covers it).
    virtual void DrawCaption(QPainter* painter, int left, int right) = 0;
    // Turns a client-pixel rectangle into a cell range and selects it (SelectCells). With fromLabel and
    // a start inside the label column, the whole width of the row is taken.
    bool SelectArea(int x0, int y0, int x1, int y1, int mode, int state, bool fromLabel);
    // Caption text centred over the cell area; returns the caption line's height.
    int DrawCenteredText(QPainter* painter, int left, int top, int right, int bottom, int dy, const char* text);
    int GetCellHeight() const;
    int GetCellWidth() const;
    // Every residue cell of the row to the state (Normal mode).
    virtual bool SetAllStates(int state);
    // True when every residue cell is in the normal state, so that unmarking the row changes nothing.
    virtual bool IsAllNormal() const { return m_nUserSelected == 0; }
    // One-letter upper-case code of an amino acid, 'X' for other residues, a blank for none.
    static char GetSymbol(const CResidue* residue);
    // Puts the cells of columns c0..c1 of lines l0..l1 in the state under the symbol selection mode.
    virtual bool SelectCells(int c0, int l0, int c1, int l1, int mode, int state) = 0;

    // The state of a cell (-1 outside the row or where no residue is shown), its background colour as
    // drawn, and where the row shows a residue (false when it does not).
    virtual int GetCellState(int line, int column) const = 0;
    virtual COLORREF GetCellColor(int line, int column) const = 0;
    virtual bool FindResidue(const CResidue* residue, int& line, int& column) const = 0;

    CListElementProperties* GetSettings() const { return m_pSettings; }
    void SetLabelWidth(int width) { m_nLabelWidth = width; }
    int GetLabelWidth() const { return m_nLabelWidth; }

    // Takes part in area selection, Select all, search and the button states (the visibility
    // dialog's working flag).
    bool m_bVisible = true;
    // Painted and counted in the grid's lines (the flag the visibility dialog commits).
    bool m_bSavedVisible = true;
    // To be selected again in the visibility dialog's list after its next refill.
    bool m_bReselect = false;

protected:
    // The label column of the rectangle from top to bottom: grey band and two separator lines.
    void DrawLabelColumn(QPainter* painter, int left, int top, int bottom);
    // Fills a rectangle with a 0x00BBGGRR colour.
    static void FillRect(QPainter* painter, int x, int y, int width, int height, COLORREF color);
    // The cell colour of a residue by the cell's state and the residue's selection in the model;
    // fallback for states other than normal and user-selected.
    COLORREF StateColor(int state, const CResidue* residue, COLORREF fallback) const;
    // The selection-mode rule for one cell; updates the user-selected count. Returns the new state.
    int NextState(int current, int mode, int state);

    CListElementProperties* m_pSettings;
    int m_nFirstColumn = 0;
    int m_nTop = 0;
    int m_nUserSelected = 0;
    int m_nLabelWidth = 0;
};
