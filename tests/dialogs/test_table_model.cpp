// The table layout on a drawing surface of fixed metrics (every character 10 pixels wide): column
// widening for long words, the cells' pixel widths, cut lines, frames by border width, heights
// from fonts, the pane's placement of items, and panes or tables with no width at all.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/TablePane.h"
#include "dialogs/TableModel.h"

namespace {

// Every character is 10 pixels wide; frames and text are recorded.
class CFixedDC : public CTableDC {
public:
    void SelectFont(const QFont* font) override { m_pFont = font; }
    int GetTextExtent(const std::string& text) override { return 10 * static_cast<int>(text.size()); }
    void FrameRect(int x, int y, int w, int h) override { m_Frames.push_back({x, y, w, h}); }
    void TextOut(int x, int y, const std::string& text, COLORREF colour) override {
        m_Text += text;
        m_TextAt.push_back({x, y});
        m_Colours.push_back(colour);
    }
    void FillRect(int, int, int w, int h, COLORREF colour) override {
        m_Fills.push_back({w, h});
        m_Background = colour;
    }

    const QFont* m_pFont = nullptr;
    std::vector<std::vector<int>> m_Frames, m_TextAt, m_Fills;
    std::vector<COLORREF> m_Colours;
    std::string m_Text;
    COLORREF m_Background = 0;
};

class COwner : public CTableOwner {
public:
    explicit COwner(int width) : m_nWidth(width) {}
    int GetClientWidth() const override { return m_nWidth; }
    int m_nWidth;
};

// A table of rows of cells with the given texts, each cell of the given percent.
CTable* MakeTable(const CTableOwner* owner, const std::vector<std::vector<std::string>>& rows, double cellPercent) {
    auto* table = new CTable(owner);
    for (const auto& texts : rows) {
        auto* row = new CRow(table);
        for (const std::string& text : texts) {
            auto* cell = new CCell(row);
            cell->SetWidth(cellPercent);
            cell->SetText(text.c_str());
            row->AddCell(cell);
        }
        table->AddRow(row);
    }
    return table;
}

} // namespace

// A table 200 pixels wide (50 % of 400) with two cells of 50 %, the first holding a word of 140
// pixels: the first column widens to 150 pixels (60 %), the table to 250, the second cell keeps
// the remaining 100 pixels (40 %).
TEST(TableModel, ALongWordWidensItsColumnAndTheTable) {
    COwner owner(400);
    std::unique_ptr<CTable> table(MakeTable(&owner, {{"Abcdefghijklmn", "ab"}, {"x", "y"}}, 50));
    table->SetPercentWidth(50);
    table->SetPixelWidth(200);
    CFixedDC dc;
    table->Layout(&dc);
    EXPECT_EQ(table->GetPixelWidth(), 250);
    for (int r = 0; r < 2; ++r) {
        EXPECT_DOUBLE_EQ(table->GetRow(r)->GetCell(0)->m_dWidth, 60);
        EXPECT_DOUBLE_EQ(table->GetRow(r)->GetCell(1)->m_dWidth, 40);
        EXPECT_EQ(table->GetRow(r)->GetCell(0)->GetDrawWidth(), 150);
        EXPECT_EQ(table->GetRow(r)->GetCell(1)->GetDrawWidth(), 100);
    }
    EXPECT_EQ(table->GetSmallestCellMinimum(), 20);  // "x": 10 + the margins
    // The defaults are kept: the next layout starts from them again.
    EXPECT_DOUBLE_EQ(table->GetRow(0)->GetCell(0)->m_dDefaultWidth, 50);
}

TEST(TableModel, HeightsFromRowsAndFonts) {
    CFixedDC dc;
    std::unique_ptr<CTable> empty(new CTable(nullptr));
    empty->Layout(&dc);
    EXPECT_EQ(empty->GetHeight(), 0) << "no rows";

    // Without any font a line has no height and its cell only the vertical margins.
    std::unique_ptr<CTable> table(MakeTable(nullptr, {{"a", "b"}, {"c", "d"}, {"e", "f"}}, 50));
    CCell* cell = table->GetRow(0)->GetCell(0);
    EXPECT_EQ(cell->GetLine()->GetHeight(), 0);
    EXPECT_EQ(cell->GetHeight(), 6);
    // A line without a font of its own takes the table's; every row is as high as the first.
    QFont font("DejaVu Sans", 14);
    const int h = QFontMetrics(font).height();
    table->SetFont(nullptr);
    table->SetFont(&font);
    EXPECT_EQ(cell->GetLine()->GetHeight(), h);
    auto* lone = new CLine("free", nullptr);
    EXPECT_EQ(lone->GetHeight(), 0);
    delete lone;
    // Lines added after the font was set measure with it through their cell, row and table.
    auto* row = new CRow(table.get());
    auto* late = new CCell(row);
    late->SetText("late");
    row->AddCell(late);
    table->AddRow(row);
    EXPECT_EQ(late->GetLine()->GetFont(), nullptr);
    EXPECT_EQ(late->GetHeight(), h + 6);
    table->Layout(&dc);
    EXPECT_EQ(table->GetHeight(), 4 * (h + 6));
}

// A line wider than its cell is cut after the last character that fits whole.
TEST(TableModel, LinesAreCutAfterTheLastWholeCharacter) {
    const struct {
        int width;        // the line's pixel width
        int alignment;
        const char* drawn;
        int firstX;
    } cases[] = {
        {55, CItem::LEFT, "abcde", 100}, {60, CItem::LEFT, "abcdef", 100},  {200, CItem::LEFT, "abcdefgh", 100},
        {9, CItem::LEFT, "", 100},       {200, CItem::RIGHT, "abcdefgh", 220}, {200, CItem::CENTER, "abcdefgh", 160},
        {50, CItem::RIGHT, "abcde", 100}, // wider than its space: never left of its start
    };
    for (const auto& c : cases) {
        CLine line("abcdefgh", nullptr);
        line.m_nSizing = CItem::PIXELS;
        line.SetPixelWidth(c.width);
        line.SetAlignment(c.alignment);
        line.m_TextColor = 0xFF0000;
        CFixedDC dc;
        line.Draw(&dc, 100, 7);
        EXPECT_EQ(dc.m_Text, c.drawn) << c.width;
        if (!dc.m_TextAt.empty()) {
            EXPECT_EQ(dc.m_TextAt.front()[0], c.firstX) << c.width;
            EXPECT_EQ(dc.m_Colours.front(), 0xFF0000u);
        }
    }
    // A line fitted to its text (-1) is as wide as the text after layout.
    CLine fitted("abc", nullptr);
    fitted.m_nSizing = CItem::PIXELS;
    CFixedDC dc;
    fitted.Layout(&dc);
    EXPECT_EQ(fitted.GetPixelWidth(), 30);
}

// Border 0 frames nothing; border 2 draws two nested frames around the table, the innermost
// exactly the table's rectangle, and one frame around every cell.
TEST(TableModel, FramesByBorderWidth) {
    for (int border : {0, 1, 2}) {
        SCOPED_TRACE(border);
        COwner owner(400);
        std::unique_ptr<CTable> table(MakeTable(&owner, {{"ab", "cd"}, {"ef", "gh"}}, 50));
        table->SetBorderWidth(-3);  // ignored
        table->SetBorderWidth(border);
        EXPECT_EQ(table->GetBorderWidth(), border);
        table->SetPixelWidth(200);
        CFixedDC dc;
        table->Layout(&dc);
        table->Draw(&dc, 30, 40);
        const int w = table->GetPixelWidth(), h = table->GetHeight();
        const size_t cellFrames = border ? 4 : 0;
        ASSERT_EQ(dc.m_Frames.size(), static_cast<size_t>(border) + cellFrames);
        for (int i = 1; i <= border; ++i) {
            const int out = border - i;  // pixels outside the table's rectangle
            EXPECT_EQ(dc.m_Frames[static_cast<size_t>(i - 1)],
                      (std::vector<int>{30 - out, 40 - out, w + 2 * out, h + 2 * out}));
        }
        EXPECT_EQ(dc.m_Text, "abcdefgh");
    }
}

// The pane lays out and places its items: a 50 % table in a pane 420 pixels wide with margins of
// 10 is 200 pixels wide and, centred, starts at x = 110.
TEST(TablePane, PlacesItemsBetweenTheMargins) {
    CTablePane pane;
    pane.m_nHorizontalMargin = 10;
    pane.m_nVerticalMargin = 10;
    pane.m_Background = 0xFAFFF3;
    COwner owner(420);
    CTable* table = MakeTable(&owner, {{"ab", "cd"}}, 50);
    table->SetPercentWidth(50);
    table->SetAlignment(CItem::CENTER);
    table->SetBorderWidth(1);
    pane.AddItem(table);
    pane.AddItem(nullptr);
    EXPECT_EQ(pane.CountItems(), 1);
    CFixedDC dc;
    pane.DrawItems(&dc, 420, 300);
    EXPECT_EQ(table->GetRequestedWidth(), 200);
    ASSERT_FALSE(dc.m_Frames.empty());
    EXPECT_EQ(dc.m_Frames.front()[0], 110);
    EXPECT_EQ(dc.m_Frames.front()[1], 10);
    EXPECT_EQ(dc.m_Background, 0xFAFFF3u);
    EXPECT_EQ(pane.m_nContentWidth, 200 + 20);
    EXPECT_EQ(pane.m_nContentHeight, table->GetHeight() + 3 + 10);
    // Scrolled: the table moves with the vertical offset; one scrolled out is not drawn.
    pane.m_nYOffset = -5;
    CFixedDC scrolled;
    pane.DrawItems(&scrolled, 420, 300);
    EXPECT_EQ(scrolled.m_Frames.front()[1], 5);
    pane.m_nYOffset = -400;
    CFixedDC gone;
    pane.DrawItems(&gone, 420, 300);
    EXPECT_TRUE(gone.m_Frames.empty());
    EXPECT_TRUE(gone.m_Text.empty());
    // With no items only the background.
    pane.DeleteAllItems();
    CFixedDC none;
    pane.DrawItems(&none, 420, 300);
    EXPECT_EQ(none.m_Fills.size(), 1u);
    EXPECT_TRUE(none.m_Frames.empty());
    EXPECT_EQ(pane.m_nContentHeight, 10);
}

// A pane of 0 or 1 pixel, or a table of 0 %, lays out without dividing by zero and draws no text
// it has no room for.
TEST(TablePane, NoWidthAtAll) {
    for (int paneWidth : {0, 1, 25}) {
        for (double percent : {0.0, 50.0}) {
            SCOPED_TRACE(std::to_string(paneWidth) + " px, " + std::to_string(percent) + " %");
            CTablePane pane;
            pane.m_nHorizontalMargin = 10;
            COwner owner(paneWidth);
            CTable* table = MakeTable(&owner, {{"Structure ID", "1UBQ"}, {"Atom name", "CA"}}, 50);
            table->SetPercentWidth(percent);
            pane.AddItem(table);
            CFixedDC dc;
            pane.DrawItems(&dc, paneWidth, 100);
            EXPECT_GE(table->GetRequestedWidth(), 0);
            EXPECT_GE(table->GetPixelWidth(), 0);
            for (int r = 0; r < table->CountRows(); ++r)
                for (int c = 0; c < table->GetRow(r)->CountCells(); ++c)
                    EXPECT_GE(table->GetRow(r)->GetCell(c)->GetDrawWidth(), 0);
        }
    }
    // A row laid out on no width gives its cells no width.
    COwner owner(100);
    std::unique_ptr<CTable> table(MakeTable(&owner, {{"a", "b"}}, 0));
    table->GetRow(0)->LayoutCells(20, 0);
    EXPECT_EQ(table->GetRow(0)->GetCell(0)->GetDrawWidth(), 0);
}
