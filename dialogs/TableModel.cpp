// Table layout: minimum cell widths, column widening, pixel widths of the cells, and drawing.
#include "dialogs/TableModel.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Casts toward zero (2.9 gives 2, -2.9 gives -2). Every percent-to-pixel conversion in this file
// goes through it, so widths round down.
int Truncate(double v) { return static_cast<int>(v); }

} // namespace

// ---- CLine ----

CLine::CLine(const char* text, CCell* cell) : m_pCell(cell), m_strText(text ? text : "") {
    // A free-standing line starts sized in percent. CCell::SetText switches a cell's line to
    // pixels.
    m_nSizing = PERCENT;
    m_nKind = LINE;
}

// Under PERCENT sizing the result is the percentage, not pixels: 99.7 gives 99.
int CLine::GetWidth() const { return m_nSizing == PIXELS ? m_nPixelWidth : Truncate(m_dPercentWidth); }

// The line's own font wins. Otherwise the font is looked up through cell, row and table, each link
// checked for null. A free-standing line without a font gets nullptr and so a height of 0.
const QFont* CLine::GetEffectiveFont() const {
    if (m_pFont)
        return m_pFont;
    if (m_pCell && m_pCell->m_pRow && m_pCell->m_pRow->m_pTable)
        return m_pCell->m_pRow->m_pTable->GetFont();
    return nullptr;
}

int CLine::GetHeight() const { return HeightIn(GetEffectiveFont()); }

int CLine::HeightIn(const QFont* font) { return font ? std::abs(QFontMetrics(*font).height()) : 0; }

// Only a PIXELS line still at -1 is measured, in the dc's current font. A width already set by a
// cell's layout, or a percent line, is left as it is.
void CLine::Layout(CTableDC* dc) {
    if (m_nSizing == PIXELS && m_nPixelWidth == -1)
        m_nPixelWidth = dc->GetTextExtent(m_strText);
}

// Returns 0 in every case, so a drawn line adds no height.
int CLine::Draw(CTableDC* dc, int x, int y) {
    if (m_strText.empty())
        return 0;
    const int extent = dc->GetTextExtent(m_strText);
    // c is the box the text sits in: the set pixel width, or the text's own extent while the width
    // is still -1 (then alignment shifts nothing).
    const int c = m_nPixelWidth == -1 ? extent : m_nPixelWidth;
    // Example: x=10, c=100, extent=40 gives start 70 for RIGHT and 10+50-20=40 for CENTER. When
    // the text is wider than c, start falls left of x and the clamp below puts it back at x, so
    // the left end shows and the right end is cut.
    int start = x;
    if (m_nAlignment == RIGHT)
        start = x + c - extent;
    else if (m_nAlignment == CENTER)
        start = x + c / 2 - extent / 2;
    start = std::max(start, x);
    // One character at a time, so that the text is cut after the last character that fits whole.
    int pen = start;
    for (char ch : m_strText) {
        const std::string one(1, ch);
        const int w = dc->GetTextExtent(one);
        // The limit is the box's right edge x + c. With c=30 and characters 12 wide from x, two
        // are drawn (ending at 12 and 24) and the third, ending at 36, stops the loop.
        if (pen + w > x + c)
            break;
        dc->TextOut(pen, y, one, m_TextColor);
        pen += w;
    }
    return 0;
}

// ---- CCell ----

CCell::CCell(CRow* row) : m_pRow(row) {}

// The old line is destroyed, so a colour or font set on it is lost. SetTextColor has to follow
// SetText.
void CCell::SetText(const char* text) {
    m_pLine = std::make_unique<CLine>(text, this);
    m_pLine->m_nSizing = CItem::PIXELS;
}

// Both are kept because ComputeColumns overwrites m_dWidth on every layout and first restores it
// from m_dDefaultWidth. Zero is accepted and means automatic.
void CCell::SetWidth(double percent) {
    if (percent < 0)
        return;
    m_dWidth = percent;
    m_dDefaultWidth = percent;
}

void CCell::SetTextColor(COLORREF colour) {
    if (m_pLine)
        m_pLine->m_TextColor = colour;
}

// HeightIn here is CCell::HeightIn, so the margins are added: a 13-pixel font gives 19, and a cell
// with a line but no font is still 6 high.
int CCell::GetHeight() const { return m_pLine ? HeightIn(m_pLine->GetEffectiveFont()) : 0; }

// A zero-wide line gives 0, not the margins, so a collapsed cell takes no space and CRow::Draw
// does not advance x. A 40-pixel line gives 50.
int CCell::GetDrawWidth() const {
    if (!m_pLine || m_pLine->GetWidth() == 0)
        return 0;
    return m_pLine->GetWidth() + 2 * H_MARGIN;
}

int CCell::GetMinWidth(CTableDC* dc) const {
    if (!m_pLine)
        return 0;
    const std::string& text = m_pLine->GetText();
    int widest = 0;
    size_t begin = 0;
    // Splits on single spaces. After the last piece begin becomes size+1 and the loop ends. Runs
    // of spaces give empty pieces, which are skipped. Empty text measures nothing, so its minimum
    // is just the margins, 10.
    while (begin <= text.size()) {
        size_t end = text.find(' ', begin);
        if (end == std::string::npos)
            end = text.size();
        if (end > begin)
            widest = std::max(widest, dc->GetTextExtent(text.substr(begin, end - begin)));
        begin = end + 1;
    }
    return widest + 2 * H_MARGIN;
}

void CCell::SetLineWidth(int px) {
    if (px < 0 || !m_pLine)
        return;
    const int width = px - 2 * H_MARGIN;
    if (width < 0) {
        m_pLine->SetPixelWidth(0);
        m_pLine->SetPercentWidth(0);
    } else if (m_pLine->m_nSizing == CItem::PIXELS) {
        m_pLine->SetPixelWidth(width);
    } else {
        // A line sized in percent gets the same pixel count stored as its percentage, which its
        // GetWidth then returns.
        m_pLine->SetPercentWidth(width);
    }
}

int CCell::Draw(CTableDC* dc, int x, int y) {
    const int w = GetDrawWidth(), h = GetHeight();
    // With a line, h is at least 2 * V_MARGIN. In practice a zero width is what skips a cell, and
    // a nonzero width implies m_pLine exists.
    if (w <= 0 || h <= 0)
        return 0;
    // Any nonzero table border gives each cell a one-pixel frame of the cell's own size.
    if (m_pRow && m_pRow->m_pTable && m_pRow->m_pTable->GetBorderWidth() != 0)
        dc->FrameRect(x, y, w, h);
    m_pLine->Draw(dc, x + H_MARGIN, y + V_MARGIN);
    // The drawn width is what CRow::Draw adds to x for the next cell.
    return w;
}

// ---- CRow ----

void CRow::AddCell(CCell* cell) {
    if (!cell)
        return;
    // The cell is re-pointed at this row, whatever row it was constructed with.
    cell->m_pRow = this;
    m_Cells.emplace_back(cell);
}

// Every cell of the row is assumed as high as the first one.
int CRow::GetHeight() const { return m_Cells.empty() ? 0 : m_Cells.front()->GetHeight(); }

void CRow::LayoutCells(int m, int W) {
    const int n = CountCells();
    if (W <= 0) {
        // No width to share (a pane too narrow for its margins, a table of 0 %): nothing is drawn.
        for (int i = 0; i < n; ++i)
            GetCell(i)->SetLineWidth(0);
        return;
    }
    // S is the sum of the fixed percentages; A counts the automatic cells (width 0 or less).
    double S = 0;
    int A = 0;
    for (int i = 0; i < n; ++i) {
        if (GetCell(i)->m_dWidth > 0)
            S += GetCell(i)->m_dWidth;
        else
            ++A;
    }
    const double S0 = S;
    // When A automatic cells at the smallest minimum m do not fit beside the fixed ones, S is
    // lowered to leave A*m pixels. S0 keeps the original sum for the ratio S/S0. Example: W=100,
    // m=30, widths 80, 0, 0: 60 > 20, so S becomes 40.
    if (A * m > W - W / 100.0 * S)
        S = (W - static_cast<double>(A) * m) * 100.0 / W;
    // R is the budget the automatic cells draw from, m each, in the g*m < R test. In the example R
    // = 100 - 40 = 60.
    const int R = Truncate(W - (W / 100) * S);
    // Example of T below 100: with no automatic cells, fixed widths 30 and 20 (S=50) are read as
    // shares of 50. The first cell then gets 60 of W=100 and the last cell the remaining 40.
    const double T = S < 100 && A > 0 ? 100.0 : S;
    int g = 0, sum = 0;
    for (int i = 0; i < n; ++i) {
        CCell* cell = GetCell(i);
        int px = 0;
        if (cell->m_dWidth > 0) {
            // In the squeeze example the 80 % cell gets Truncate(40/80*80)=40 %, i.e. 40 pixels.
            px = T != 0 && S0 != 0 ? Truncate(W * Truncate(S / S0 * cell->m_dWidth) / T) : 0;
        } else if (g * m < R) {
            px = std::max(m, T != 0 ? Truncate(W * ((100 - S) / A / T)) : 0);
            ++g;
        }
        // The last cell takes what the others left, absorbing truncation, so widths sum to W
        // whenever it gets any width. Example: 100 - 40 - 30 = 30.
        if (i == n - 1 && px > 0)
            px = W - sum;
        cell->SetLineWidth(px);
        sum += px;
    }
}

// Cells go left to right, each advancing x by its drawn width. The returned height lets
// CTable::Draw step y.
int CRow::Draw(CTableDC* dc, int x, int y) {
    for (auto& cell : m_Cells)
        x += cell->Draw(dc, x, y);
    return GetHeight();
}

// ---- CTable ----

CTable::CTable(const CTableOwner* owner) : m_pOwner(owner) {
    m_nSizing = PERCENT;
    m_nKind = TABLE;
}

void CTable::AddRow(CRow* row) {
    if (!row)
        return;
    row->m_pTable = this;
    m_Rows.emplace_back(row);
    // Of the methods here only AddRow sets the flag; Draw lays out only while it is set, and
    // Layout clears it.
    m_bLayoutDirty = true;
}

void CTable::SetBorderWidth(int width) {
    if (width >= 0)
        m_nBorderWidth = width;
}

// Under PERCENT sizing this is the percentage, which ComputeColumns converts with the owner's
// client width.
int CTable::GetWidth() const { return m_nSizing == PIXELS ? m_nCurrentWidth : Truncate(m_dPercentWidth); }

// ComputeColumns restarts each layout from the requested width, and layout only ever grows the
// current width above it.
void CTable::SetPixelWidth(int width) {
    m_nRequestedWidth = width;
    m_nCurrentWidth = width;
}

// Lines created after this call do not get the font themselves, though their heights still reach
// it through GetEffectiveFont.
void CTable::SetFont(const QFont* font) {
    m_pFont = font;
    for (auto& row : m_Rows)
        for (int i = 0; i < row->CountCells(); ++i)
            if (CLine* line = row->GetCell(i)->GetLine())
                line->SetFont(font);
}

int CTable::ComputeColumns(CTableDC* dc) {
    if (m_Rows.empty())
        return 0;
    int widest = 0;
    // Width and percentages are reset to their set values first, so repeated layouts do not
    // compound the widening.
    m_nCurrentWidth = m_nRequestedWidth;
    for (auto& row : m_Rows)
        for (int i = 0; i < row->CountCells(); ++i)
            row->GetCell(i)->m_dWidth = row->GetCell(i)->m_dDefaultWidth;
    for (size_t k = 0; k < m_Rows.size(); ++k) {
        CRow* row = m_Rows[k].get();
        // Under PERCENT sizing W is the percentage of the owner's client width: 100 % of 400 gives
        // 400. Under PIXELS it is the current width, which grows as columns widen.
        int W = GetWidth();
        if (m_pOwner && m_nSizing == PERCENT)
            W = Truncate(static_cast<double>(m_pOwner->GetClientWidth()) * W / 100);
        // A pane of 0 or 1 pixel, or a table of 0 %: at least one pixel to share.
        W = std::max(W, 1);
        int smallest = 0, total = 0;
        for (int l = 0; l < row->CountCells(); ++l) {
            const int d = row->GetCell(l)->GetMinWidth(dc);
            smallest = l == 0 ? d : std::min(smallest, d);
            total += d;
        }
        // k == 0 reseeds the smallest minimum on each layout; after that only a smaller value
        // replaces it.
        if (row->CountCells() > 0 && (k == 0 || smallest < m_nSmallestMinimum))
            m_nSmallestMinimum = smallest;
        widest = std::max(widest, total);
        for (int l = 0; l < row->CountCells(); ++l) {
            CCell* cell = row->GetCell(l);
            const int p = Truncate(cell->m_dWidth);
            const int d = cell->GetMinWidth(dc);
            // need is the minimum as a whole percent of W (d=60, W=400 gives 15). have is the
            // pixels the cell's current percentage gives (p=10 gives 40).
            const int need = d * 100 / W;
            const int have = Truncate(static_cast<double>(W) * p / 100);
            // With need 15 > p 10, W grows by 20 to 420. In every row, column l gets 6000/420 = 14
            // %. The other columns keep their pixels re-expressed against the new W, taken against
            // m_nCurrentWidth (50 % of 400 is 200, giving 47). The last column takes 100 minus the
            // running sum t.
            if (need > p) {
                // Too narrow: the column takes its minimum, the others keep their pixels, the last
                // one takes what is left of 100 %.
                W = W + d - have;
                for (auto& other : m_Rows) {
                    const int n = other->CountCells();
                    int t = 0;
                    for (int j = 0; j < n; ++j) {
                        CCell* c = other->GetCell(j);
                        if (j == l)
                            c->m_dWidth = d * 100 / W;
                        else if (j == n - 1)
                            c->m_dWidth = 100 - t;
                        else
                            c->m_dWidth = Truncate(Truncate(c->m_dWidth * m_nCurrentWidth / 100) * 100.0 / W);
                        if (j < n - 1)
                            t = Truncate(t + c->m_dWidth);
                    }
                }
            }
            // The largest W reached becomes the width Layout hands to LayoutCells.
            if (m_nCurrentWidth < W)
                m_nCurrentWidth = W;
        }
    }
    return widest;
}

void CTable::Layout(CTableDC* dc) {
    // Every row is given the first row's height. With no rows the product is 0 whatever rowHeight
    // is.
    const int rowHeight = m_Rows.empty() ? 10 : m_Rows.front()->GetHeight();
    m_nHeight = rowHeight * CountRows();
    // ComputeColumns must run before the widest-row check and before LayoutCells, since it sets
    // m_nCurrentWidth and m_nSmallestMinimum, which both read.
    const int widest = ComputeColumns(dc);
    if (m_nCurrentWidth < widest)
        m_nCurrentWidth = widest;
    for (auto& row : m_Rows)
        row->LayoutCells(m_nSmallestMinimum, m_nCurrentWidth);
    m_bLayoutDirty = false;
}

int CTable::Draw(CTableDC* dc, int x, int y) {
    if (m_bLayoutDirty)
        Layout(dc);
    const int w = m_nCurrentWidth, h = m_nHeight, b = m_nBorderWidth;
    // b nested one-pixel frames, outermost first. For b=2 the first frame is at (x-1, y-1, w+2,
    // h+2) and the second is the table rectangle itself.
    for (int i = 1; i <= b; ++i)
        dc->FrameRect(x - (b - i), y - (b - i), w + 2 * (b - i), h + 2 * (b - i));
    for (auto& row : m_Rows)
        y += row->Draw(dc, x, y);
    // The height set by Layout is returned, not the sum of the rows drawn.
    return h;
}
