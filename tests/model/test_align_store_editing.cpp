// Editing the alignment store as the sequence editor drives it: sliding marked gap runs, opening and
// closing gaps at a split point, removing selected gaps and gapped columns, and marking cells.
#include <gtest/gtest.h>

#include "model/align/AlignmentEditSettings.h"
#include "test_align_util.h"

namespace {

class CFixedSettings : public CAlignmentEditSettings {
public:
    explicit CFixedSettings(bool begin) : m_begin(begin) {}
    bool GetBeginGapInsertion() const override { return m_begin; }

private:
    bool m_begin;
};

std::vector<std::string> Rows(const CAlignmentStore& store) {
    std::vector<std::string> rows;
    for (int r = 0; r < store.GetRowsNum(); ++r) rows.push_back(RowText(store, r));
    return rows;
}

int MarkState(const CAlignmentStore& store, int column, int row) {
    return (store.GetSymbol(column, row) & CAlignmentStore::MARK_MASK) >> CAlignmentStore::MARK_SHIFT;
}

// Marks the gap run [first, last] of a row as the editor does with a Shift press.
void MarkGaps(CAlignmentStore& store, int row, int first, int last) {
    store.SetGapOperationStart(first, row);
    store.SetGapSelectionEnd(last, row);
}

} // namespace

TEST(AlignmentStoreEditing, MarkedGapRunSlidesAlongItsRow) {
    struct {
        const char* before;
        int first, last, start, target;
        const char* after;
    } const cases[] = {
        {"AB--CDE", 2, 3, 3, 5, "ABCD--E"}, // right by two
        {"A--BC", 1, 2, 2, 0, "--ABC"},     // left, clamped at column 0
        {"A--BC-D", 1, 2, 1, 5, "ABC---D"}, // stops next to the next gap
        {"A--BC", 1, 2, 1, 4, "ABC--"},     // clamped at the row end
        {"AB--C", 2, 3, 2, 2, "AB--C"},     // no movement
    };
    for (const auto& c : cases) {
        CAlignmentStore store;
        FillStore(store, {c.before, "KLMNPQRS"});
        MarkGaps(store, 0, c.first, c.last);
        store.SetGapOperationStart(c.start, 0);
        store.MoveSelectedSubChainToPosition(c.target, 0);
        EXPECT_EQ(RowText(store, 0).substr(0, std::string(c.after).size()), c.after) << c.before << " to " << c.target;
        EXPECT_EQ(RowText(store, 1), "KLMNPQRS");
        // The run keeps its marks wherever it went.
        const std::string row = RowText(store, 0);
        for (int col = 0; col < store.GetColsNum(); ++col)
            if (row[static_cast<size_t>(col)] != '-') {
                EXPECT_NE(MarkState(store, col, 0), 4) << c.before;
            }
    }
}

TEST(AlignmentStoreEditing, MovingAnUnmarkedGapDoesNothing) {
    CAlignmentStore store;
    FillStore(store, {"AB--CDE"});
    store.SetGapOperationStart(2, 0);
    store.MoveSelectedSubChainToPosition(5, 0);
    EXPECT_EQ(RowText(store, 0), "AB--CDE");
}

// Ctrl drags: the split point is pressed at `split`, then the pointer visits `path` in order; every
// step reports only the movement since the previous one.
TEST(AlignmentStoreEditing, FragmentAndDefragmentAtSplitPoint) {
    struct {
        std::vector<std::string> before;
        bool beginMode;
        int split;
        std::vector<int> path;
        std::vector<std::string> after;
    } const cases[] = {
        {{"ABC--", "KLMNP"}, false, 1, {3}, {"A--BC", "KLMNP"}},      // room at the end: width kept
        {{"ABC--", "KLMNP"}, false, 1, {2, 3}, {"A--BC", "KLMNP"}},   // in two steps
        {{"ABC-", "KLMN"}, false, 1, {3}, {"A--BC", "KLMN-"}},        // widens, gaps at the end
        {{"ABC-", "KLMN"}, true, 1, {3}, {"A--BC", "-KLMN"}},         // widens, gaps at the start
        {{"AB-CD", "KLM--"}, false, 3, {2}, {"ABCD", "KLM-"}},        // closes and drops the gapped column
        {{"AB-CD", "KLMNP"}, false, 3, {2}, {"ABCD-", "KLMNP"}},      // closes, width kept
        {{"A--BC", "KLMNP"}, false, 3, {2, 1}, {"ABC--", "KLMNP"}},   // closes in two steps
        {{"ABCD", "KLMN"}, false, 2, {1}, {"ABCD", "KLMN"}},          // residue before the split: nothing
        {{"A-BCD", "KLMNP"}, false, 2, {0}, {"ABCD-", "KLMNP"}},      // at most the gaps that are there
    };
    for (const auto& c : cases) {
        CFixedSettings settings(c.beginMode);
        CAlignmentStore store;
        store.SetProperies(&settings);
        FillStore(store, c.before);
        store.SetGapOperationStart(c.split, 0);
        store.StartDisplacement(c.split, 0);
        for (int column : c.path) {
            store.SetChainFragmentationPointEnd(column, 0);
            store.SetGapOperationStart(column, 0);
        }
        store.EndDisplacement(c.path.back(), 0);
        EXPECT_EQ(Rows(store), c.after) << c.before[0] << " split " << c.split << " to " << c.path.back();
        for (int r = 0; r < store.GetRowsNum(); ++r) {
            EXPECT_EQ(store.GetRowLength(r), store.GetColsNum());
            for (int col = 0; col < store.GetColsNum(); ++col)
                if (store.GetCharacter(col, r) == '-') {
                    EXPECT_EQ(store.GetSymbol(col, r), CAlignmentStore::GAP_SYMBOL) << col << "," << r;
                }
        }
    }
}

// A Ctrl press beyond the last column is accepted (the end of a row); dragging from there must not
// write gaps over the residues at the row's end.
TEST(AlignmentStoreEditing, DisplacementFromPastTheRowEndKeepsResidues) {
    CAlignmentStore store;
    FillStore(store, {"ABCD", "KLMN"});
    store.SetGapOperationStart(7, 0);
    store.StartDisplacement(7, 0);
    for (int column : {3, 1}) {
        store.SetChainFragmentationPointEnd(column, 0);
        store.SetGapOperationStart(column, 0);
    }
    store.EndDisplacement(1, 0);
    EXPECT_EQ(Rows(store), (std::vector<std::string>{"ABCD", "KLMN"}));
    EXPECT_EQ(store.GetDisplacementDistance(), -6);
}

TEST(AlignmentStoreEditing, RemoveSelectedGapsAndGappedColumns) {
    struct {
        std::vector<std::string> before;
        int first, last; // marked gap run of row 0, or -1
        bool columns;    // RemoveGappedColumns instead of RemoveSelectedGaps
        std::vector<std::string> after;
    } const cases[] = {
        {{"A--B", "CDEF"}, 1, 2, false, {"AB--", "CDEF"}},
        {{"A--B", "CD--"}, 1, 2, false, {"AB", "CD"}},
        {{"A-B", "C-D"}, -1, -1, true, {"AB", "CD"}},
        {{"-A--B-", "-C-ED-"}, -1, -1, true, {"A-B", "CED"}},
        {{"ABC", "DEF"}, -1, -1, true, {"ABC", "DEF"}},
    };
    for (const auto& c : cases) {
        CAlignmentStore store;
        FillStore(store, c.before);
        if (c.first >= 0) MarkGaps(store, 0, c.first, c.last);
        if (c.columns)
            store.RemoveGappedColumns();
        else
            store.RemoveSelectedGaps();
        EXPECT_EQ(Rows(store), c.after) << c.before[0] << " / " << c.before[1];
    }
}

TEST(AlignmentStoreEditing, SelectUnitAreaMarksOnlyTheFirstTwoRows) {
    CAlignmentStore store;
    FillStore(store, {"AB-C", "D-EF", "GHIK"});
    EXPECT_TRUE(store.SelectUnitArea(0, 0, 10, 5, 2, CAlignmentStore::MARK_STATE_SELECTED, false));
    EXPECT_EQ(store.GetSelectedCount(), 6);
    EXPECT_EQ(MarkState(store, 0, 0), 3);
    EXPECT_EQ(MarkState(store, 2, 0), 0); // a gap: not touched by a residue selection
    EXPECT_EQ(MarkState(store, 0, 2), 0); // row 2 is never marked

    // Toggling the first column unmarks it; mode 1 resets the count but leaves other marks.
    store.SelectUnitArea(0, 0, 0, 1, 3, 0, false);
    EXPECT_EQ(store.GetSelectedCount(), 4);
    EXPECT_EQ(MarkState(store, 0, 0), 1);
    store.SelectUnitArea(0, 0, 0, 0, 1, CAlignmentStore::MARK_STATE_NORMAL, false);
    EXPECT_EQ(store.GetSelectedCount(), 0);
    EXPECT_EQ(MarkState(store, 1, 0), 3);

    store.SelectUnitArea(0, 2, 3, 5, 2, CAlignmentStore::MARK_STATE_SELECTED, false);
    EXPECT_EQ(MarkState(store, 0, 2), 0);
}

TEST(AlignmentStoreEditing, GapSelectionFollowsThePointer) {
    CAlignmentStore store;
    FillStore(store, {"AB----C", "DEFGHIK"});
    store.SetGapOperationStart(2, 0);
    store.SetGapSelectionEnd(5, 0);
    for (int col = 2; col <= 5; ++col) EXPECT_EQ(MarkState(store, col, 0), 4) << col;
    store.SetGapSelectionEnd(3, 0); // shrinking returns the rest to normal
    EXPECT_EQ(MarkState(store, 3, 0), 4);
    EXPECT_EQ(MarkState(store, 4, 0), 1);
    store.SetGapSelectionEnd(3, 1); // another row: ignored
    EXPECT_EQ(MarkState(store, 3, 1), 0);

    CAlignmentStore run;
    FillStore(run, {"AB---C-", "DEFGHIK"});
    run.SetGapOperationStart(3, 0);
    run.SelectSubChainFromPointLastMousePoint();
    EXPECT_EQ(MarkState(run, 1, 0), 0);
    for (int col = 2; col <= 4; ++col) EXPECT_EQ(MarkState(run, col, 0), 4) << col;
    EXPECT_EQ(MarkState(run, 6, 0), 0);
    int first = 0, last = 0;
    EXPECT_TRUE(run.FindColumnBounds(3, 0, first, last, CAlignmentStore::KIND_MASK, CAlignmentStore::KIND_GAP, false));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    EXPECT_TRUE(run.FindColumnBounds(0, 0, first, last, CAlignmentStore::KIND_MASK, CAlignmentStore::KIND_GAP, true));
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(run.FindColumnBounds(7, 0, first, last, 0, 0, false));
}
