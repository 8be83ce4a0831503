// The rules of the colour options dialog without its widgets: the periodic table of element cells
// (10 rows x 18 columns, symbols as the element table stores them), the column labels, where each cell
// and label stands, and the van der Waals radii the element editor accepts.
#pragma once

#include <string>

class CColorOptionsRules {
public:
    static constexpr int ROWS = 10;
    static constexpr int COLUMNS = 18;
    static constexpr int CELL_SIZE = 30;   // pixels
    static constexpr int CELL_PITCH = 32;
    static constexpr int CELL_MARGIN = 3;
    static constexpr int FIRST_CELL_ID = 300;  // cell (r, c) has id 300 + r * 18 + c
    // Radii outside this range are refused: every element of the table lies well inside it, and a
    // radius of 0 or less would make atoms vanish (or turn their spheres inside out).
    static constexpr double MIN_RADIUS = 0.5;  // Å
    static constexpr double MAX_RADIUS = 5.0;

    // The symbol of a cell, null where the table has no element (and outside the grid).
    static const char* GetSymbol(int row, int column);
    // The label over a column ("1A" .. "8A"), null for columns without one.
    static const char* GetColumnLabel(int column);
    // The topmost row of the column that holds a cell; -1 for a column without cells.
    static int GetTopRow(int column);
    // Row and column of the cell holding the symbol (exact match); false when no cell does.
    static bool FindSymbol(const char* symbol, int* row, int* column);

    static int CellId(int row, int column) { return FIRST_CELL_ID + row * COLUMNS + column; }
    static int CellLeft(int column) { return column * CELL_PITCH + CELL_MARGIN; }
    static int CellTop(int row) { return row * CELL_PITCH + CELL_MARGIN; }

    // The radius typed into the element editor: a decimal number (blanks around it allowed) from
    // MIN_RADIUS to MAX_RADIUS. False for anything else, and *radius is left alone.
    static bool ParseRadius(const std::string& text, double* radius);
    // The message shown when a typed radius is refused.
    static std::string RadiusMessage();
};
