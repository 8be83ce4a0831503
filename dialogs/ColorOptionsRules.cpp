// The element grid of the colour options dialog and the radius rule of its element editor.
#include "dialogs/ColorOptionsRules.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// Row by row, column by column; empty strings where the table has no cell.
const char* const SYMBOLS[CColorOptionsRules::ROWS][CColorOptionsRules::COLUMNS] = {
    {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    {"H", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "HE"},
    {"LI", "BE", "", "", "", "", "", "", "", "", "", "", "B", "C", "N", "O", "F", "NE"},
    {"NA", "MG", "", "", "", "", "", "", "", "", "", "", "AL", "SI", "P", "S", "CL", "AR"},
    {"K", "CA", "SC", "TI", "V", "CR", "MN", "FE", "CO", "NI", "CU", "ZN", "GA", "GE", "AS", "SE", "BR", "KR"},
    {"RB", "SR", "Y", "ZR", "NB", "MO", "TC", "RU", "RH", "PD", "AG", "CD", "IN", "SN", "SB", "TE", "I", "XE"},
    {"CS", "BA", "LA", "HF", "TA", "W", "RE", "OS", "IR", "PT", "AU", "HG", "TL", "PB", "BI", "PO", "AT", "RN"},
    {"FR", "RA", "AC", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    {"", "", "", "", "CE", "PR", "ND", "PM", "SM", "EU", "GD", "TB", "DY", "HO", "ER", "TM", "YB", "LU"},
    {"", "", "", "", "TH", "PA", "U", "NP", "PU", "AM", "CM", "BK", "CF", "ES", "FM", "MD", "NO", "LR"},
};

// Columns 7 and 9 have empty labels, so GetColumnLabel returns null for them and only the middle
// column of the three shows "8".
const char* const LABELS[CColorOptionsRules::COLUMNS] = {"1A", "2A", "3B", "4B", "5B", "6B", "7B", "",   "8",
                                                         "",   "1B", "2B", "3A", "4A", "5A", "6A", "7A", "8A"};
} // namespace

// Checks bounds before indexing, and turns an empty string into null so callers test one case; row
// 0 holds no symbol at all.
const char* CColorOptionsRules::GetSymbol(int row, int column) {
    if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS || !*SYMBOLS[row][column])
        return nullptr;
    return SYMBOLS[row][column];
}

const char* CColorOptionsRules::GetColumnLabel(int column) {
    if (column < 0 || column >= COLUMNS || !*LABELS[column])
        return nullptr;
    return LABELS[column];
}

// Scans from the top: column 0 gives 1 (hydrogen), column 2 gives 4 (scandium); row 0 is empty, so
// the result is never 0.
int CColorOptionsRules::GetTopRow(int column) {
    for (int row = 0; row < ROWS; ++row)
        if (GetSymbol(row, column))
            return row;
    return -1;
}

// Row-major scan, so the first match in reading order wins; either out pointer may be null, and
// neither is written on false.
bool CColorOptionsRules::FindSymbol(const char* symbol, int* row, int* column) {
    if (!symbol)
        return false;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            const char* s = GetSymbol(r, c);
            if (s && std::strcmp(s, symbol) == 0) {
                if (row)
                    *row = r;
                if (column)
                    *column = c;
                return true;
            }
        }
    }
    return false;
}

bool CColorOptionsRules::ParseRadius(const std::string& text, double* radius) {
    // Read without regard to the user's locale: the point is the decimal separator.
    const char* begin = text.c_str();
    const char* last = begin + text.size();
    // Only spaces and tabs are trimmed, so a text of blanks alone becomes empty and is refused.
    while (begin < last && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (last > begin && (last[-1] == ' ' || last[-1] == '\t'))
        --last;
    double value = 0.0;
    // from_chars must consume the whole trimmed text: "1,8" stops at the comma and is refused, as
    // is "+1.8", which from_chars does not read; " 1.8 " gives 1.8, and "7" fails the range.
    auto [end, error] = std::from_chars(begin, last, value);
    if (begin == last || error != std::errc() || end != last || !std::isfinite(value) || value < MIN_RADIUS ||
        value > MAX_RADIUS)
        return false;
    if (radius)
        *radius = value;
    return true;
}

std::string CColorOptionsRules::RadiusMessage() {
    // Fixed notation with two decimals makes the message read "from 0.50 to 5.00 Å."
    auto fixed2 = [](double v) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
        return std::string(buffer, result.ptr);
    };
    return "The van der Waals radius must be a number from " + fixed2(MIN_RADIUS) + " to " + fixed2(MAX_RADIUS) +
           " \u00C5.";
}
