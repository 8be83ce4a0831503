// Geometry of the sequence grid as tables: whole cells in an area, which scroll bars show, their
// ranges (never negative), and snapping; a zero cell size never divides.
#include <gtest/gtest.h>

#include "seqpanel/GridGeometry.h"

namespace {
CGridGeometry Make(int cellW, int cellH, int label, int w, int h, int widest, int lines) {
    CGridGeometry g;
    g.m_cellWidth = cellW;
    g.m_cellHeight = cellH;
    g.m_labelWidth = label;
    g.m_clientWidth = w;
    g.m_clientHeight = h;
    g.m_barWidth = 15;
    g.m_barHeight = 15;
    g.m_widestRow = widest;
    g.m_totalLines = lines;
    return g;
}
} // namespace

TEST(SeqGridGeometry, BarsAndRanges) {
    const struct {
        const char* name;
        int widest, lines;
        bool h, v;
        int hRange, vRange;
    } cases[] = {
        // 400 x 300 client, label 40, cells 10 x 20: 36 columns and 15 lines without bars.
        {"everything fits", 36, 15, false, false, 0, 0},
        {"too wide only", 100, 10, true, false, 64, 0},
        {"too wide: the bar takes a line", 100, 15, true, true, 66, 1},
        {"too tall only", 20, 40, false, true, 0, 25},
        {"both", 100, 40, true, true, 66, 26},
        {"empty", 0, 0, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        const CGridGeometry g = Make(10, 20, 40, 400, 300, c.widest, c.lines);
        const CGridGeometry::CBars bars = g.ComputeBars();
        EXPECT_EQ(bars.horizontal, c.h) << c.name;
        EXPECT_EQ(bars.vertical, c.v) << c.name;
        EXPECT_EQ(bars.horizontalRange, c.hRange) << c.name;
        EXPECT_EQ(bars.verticalRange, c.vRange) << c.name;
    }
}

TEST(SeqGridGeometry, ZeroCellSizeAndSmallAreas) {
    const CGridGeometry unmeasured = Make(0, 0, 40, 400, 300, 50, 50);
    EXPECT_EQ(unmeasured.VisibleColumns(400), 0);
    EXPECT_EQ(unmeasured.VisibleLines(300), 0);
    EXPECT_EQ(unmeasured.SnapX(123), 40);
    EXPECT_EQ(unmeasured.SnapY(123), 0);
    // An area narrower than the label column holds no columns, and the range is the whole width.
    const CGridGeometry narrow = Make(10, 20, 40, 30, 10, 50, 3);
    EXPECT_EQ(narrow.VisibleColumns(30), 0);
    EXPECT_EQ(narrow.MaxFirstColumn(false), 50);
    EXPECT_EQ(narrow.MaxLineOffset(false), 3);
    const CGridGeometry g = Make(10, 20, 40, 400, 300, 50, 50);
    const struct { int x, snapX, y, snapY; } snaps[] = {{40, 40, 0, 0}, {49, 40, 19, 0}, {50, 50, 20, 20},
                                                         {39, 30, -1, -20}, {0, 0, 45, 40}};
    for (const auto& s : snaps) {
        EXPECT_EQ(g.SnapX(s.x), s.snapX) << s.x;
        EXPECT_EQ(g.SnapY(s.y), s.snapY) << s.y;
    }
}
