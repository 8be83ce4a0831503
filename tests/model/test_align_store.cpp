// The alignment store's grid: filling, reading outside the grid, row IDs, copies and clearing. Every
// cell the store creates must read as the gap symbol.
#include <gtest/gtest.h>

#include "test_align_util.h"

TEST(AlignmentStore, EmptyStoreAnswersOutsideTheGrid) {
    CAlignmentStore store;
    EXPECT_EQ(store.GetRowsNum(), 0);
    EXPECT_EQ(store.GetColsNum(), 0);
    // Outside the grid the store answers BARE_GAP_SYMBOL and kind -1, unlike the GAP_SYMBOL of
    // cells it has created.
    EXPECT_EQ(store.GetSymbol(0, 0), CAlignmentStore::BARE_GAP_SYMBOL);
    EXPECT_EQ(store.GetSymbolType(0, 0), -1);
    EXPECT_EQ(store.GetSequenceIDPointer(0), nullptr);
    // The condition check fails outside the grid, even with a zero mask and value.
    EXPECT_FALSE(store.IsElementSatisfyCondition(0, 0, 0, 0));
}

TEST(AlignmentStore, FillingKeepsWordsAndTakesTheLongestRow) {
    CAlignmentStore store;
    AddTextRow(store, "AC-D", "first");
    AddTextRow(store, "KL", "second");
    AddTextRow(store, "MNPQRS");
    EXPECT_EQ(store.GetRowsNum(), 3);
    // The column count is the longest row's, 6 here, while GetRowLength still reports the 2 cells
    // the second row received.
    EXPECT_EQ(store.GetColsNum(), 6);
    EXPECT_EQ(store.GetRowLength(1), 2);
    // A cell word is its kind OR'd with the character: GetCharacter returns 'A' and puts the kind
    // 0x400000 in its out-parameter.
    EXPECT_EQ(store.GetSymbol(0, 0), 0x400041);
    int kind = 0;
    EXPECT_EQ(store.GetCharacter(0, 0, &kind), 'A');
    EXPECT_EQ(kind, 0x400000);
    // Arguments are column then row: column 2 of row 0 is the '-' of "AC-D".
    EXPECT_EQ(store.GetSymbolType(2, 0), CAlignmentStore::KIND_GAP);
    // GetSymbolType keeps only the kind bits, so 0x53002D reduces to 0x500000.
    EXPECT_EQ(CAlignmentStore::GetSymbolType(0x53002D), 0x500000);
    EXPECT_TRUE(store.IsElementSatisfyCondition(1, 1, 0xFF, 'L'));
    EXPECT_STREQ(store.GetSequenceIDPointer(1), "second");
    // A row added without an ID has none; ID lookup is case-sensitive and returns -1 for null.
    EXPECT_EQ(store.GetSequenceIDPointer(2), nullptr);
    EXPECT_EQ(store.GetSequenceIndex("second"), 1);
    EXPECT_EQ(store.GetSequenceIndex("Second"), -1);
    EXPECT_EQ(store.GetSequenceIndex(nullptr), -1);
}

// Cells a row never received, rows begun without symbols, cells below a SetSymbol far out and the
// cell a new row ID creates all read as the gap symbol, never character 0.
TEST(AlignmentStore, EveryCreatedCellIsTheGapSymbol) {
    CAlignmentStore shortRows;
    AddTextRow(shortRows, "ACDEF");
    AddTextRow(shortRows, "K");
    shortRows.BeginNewSymbolLine();

    CAlignmentStore farCell;
    farCell.SetCharacter(5, 2, 'W', CAlignmentStore::KIND_ALIGNED);

    CAlignmentStore idOnly;
    idOnly.SetSequenceID("lonely", 0);

    // Two text rows and an empty row give 3 by 5; a cell at column 5 of row 2 creates rows 0 to 2
    // and 6 columns; an ID on row 0 alone creates one row of one cell.
    struct {
        const char* name;
        const CAlignmentStore& store;
        int rows, cols;
    } const cases[] = {{"short rows", shortRows, 3, 5}, {"far cell", farCell, 3, 6}, {"ID only", idOnly, 1, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(c.store.GetRowsNum(), c.rows) << c.name;
        ASSERT_EQ(c.store.GetColsNum(), c.cols) << c.name;
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.cols; ++col) {
                const int word = c.store.GetSymbol(col, r);
                if ((word & 0xFF) != '-') continue; // a residue the case put there
                EXPECT_EQ(word, CAlignmentStore::GAP_SYMBOL) << c.name << " cell " << col << "," << r;
            }
    }
    EXPECT_EQ(RowText(shortRows, 1), "K----");
    EXPECT_EQ(RowText(shortRows, 2), "-----");
    EXPECT_EQ(RowText(farCell, 2), "-----W");
    EXPECT_EQ(RowText(farCell, 0), "------");
    // Row 0 of the far cell reads as gaps but received no cells, so its length is 0, while row 2
    // counts through column 5.
    EXPECT_EQ(farCell.GetRowLength(0), 0);
    EXPECT_EQ(farCell.GetRowLength(2), 6);
}

TEST(AlignmentStore, SetRowCountCutsAndIgnoresNonsense) {
    CAlignmentStore store;
    FillStore(store, {"AC", "DE", "FG"});
    // SetRowCount only cuts: a count above the current rows or below zero leaves the rows
    // unchanged.
    store.SetRowCount(5);
    EXPECT_EQ(store.GetRowsNum(), 3);
    store.SetRowCount(-1);
    EXPECT_EQ(store.GetRowsNum(), 3);
    store.SetRowCount(2);
    EXPECT_EQ(store.GetRowsNum(), 2);
    // A row that was cut lies outside the grid, so it reads as the bare gap.
    EXPECT_EQ(store.GetSymbol(0, 2), CAlignmentStore::BARE_GAP_SYMBOL);
}

TEST(AlignmentStore, AssignFromMakesAnIndependentDeepCopy) {
    int schemes[3];
    // The ints serve only as distinct addresses that the store keeps and compares.
    auto scheme = [&](int i) { return reinterpret_cast<CAbstractSecondaryColorScheme*>(&schemes[i]); };
    CAlignmentStore source;
    AddTextRow(source, "AC-D", "one");
    AddTextRow(source, "K", "two");
    source.SetName("pair");
    // Schemes keep the order they were added in, 2, 0, 1, and adding one that is already present
    // is ignored, so the count stays 3.
    for (int i : {2, 0, 1}) source.AddSecondaryColorScheme(scheme(i));
    source.AddSecondaryColorScheme(scheme(0)); // already there
    // Update computes the column frequencies the copy carries: column 0 holds 'A' and 'K', so 'A'
    // is 1 of 2 rows, 0.5.
    source.Update();

    CAlignmentStore copy;
    AddTextRow(copy, "old row");
    // AssignFrom replaces the copy's own row, leaving only the source's two.
    copy.AssignFrom(&source);
    ASSERT_EQ(copy.GetRowsNum(), 2);
    EXPECT_EQ(RowText(copy, 0), "AC-D");
    // Row text reads to the grid width, so the one-cell row shows three trailing gaps.
    EXPECT_EQ(RowText(copy, 1), "K---");
    EXPECT_STREQ(copy.GetSequenceIDPointer(1), "two");
    EXPECT_STREQ(copy.GetName(), "pair");
    ASSERT_EQ(copy.GetSecondaryColorSchemesCount(), 3);
    EXPECT_EQ(copy.GetSecondaryColorScheme(0), scheme(2));
    EXPECT_EQ(copy.GetSecondaryColorScheme(1), scheme(0));
    EXPECT_EQ(copy.GetSecondaryColorScheme(2), scheme(1));
    EXPECT_EQ(copy.GetSecondaryColorScheme(3), nullptr);
    EXPECT_FLOAT_EQ(copy.GetFreq(0, 'A'), 0.5f);

    // Edits to the copy's cells and IDs leave the source unchanged, so neither the grid nor the ID
    // strings are shared.
    copy.SetCharacter(0, 0, 'W', CAlignmentStore::KIND_ALIGNED);
    copy.SetSequenceID("changed", 0);
    EXPECT_EQ(source.GetCharacter(0, 0), 'A');
    EXPECT_STREQ(source.GetSequenceIDPointer(0), "one");

    // Assigning from itself or from null changes nothing, as the row text and scheme count show.
    copy.AssignFrom(&copy); // harmless
    copy.AssignFrom(nullptr);
    EXPECT_EQ(RowText(copy, 0), "WC-D");
    EXPECT_EQ(copy.GetSecondaryColorSchemesCount(), 3);

    // Removal returns how many entries went, 1 and then 0; later schemes shift down one index.
    EXPECT_EQ(source.RemoveSecondaryColorScheme(scheme(0)), 1);
    EXPECT_EQ(source.RemoveSecondaryColorScheme(scheme(0)), 0);
    EXPECT_EQ(source.GetSecondaryColorScheme(1), scheme(1));
}

TEST(AlignmentStore, ClearEmptiesTheGridButKeepsNameAndSchemes) {
    int scheme = 0;
    CAlignmentStore store;
    FillStore(store, {"AC", "DE"});
    store.SetName("kept");
    store.AddSecondaryColorScheme(reinterpret_cast<CAbstractSecondaryColorScheme*>(&scheme));
    store.SetChain(reinterpret_cast<CChain*>(&scheme));
    store.Clear();
    EXPECT_EQ(store.GetRowsNum(), 0);
    EXPECT_EQ(store.GetColsNum(), 0);
    EXPECT_EQ(store.GetChain(), nullptr);
    EXPECT_STREQ(store.GetName(), "kept");
    EXPECT_EQ(store.GetSecondaryColorSchemesCount(), 1);
    EXPECT_EQ(store.RemoveAllSecondaryColorSchemes(), 1);
    EXPECT_EQ(store.GetSecondaryColorSchemesCount(), 0);
    // Refilling after Clear starts from row 0.
    AddTextRow(store, "MN");
    EXPECT_EQ(RowText(store, 0), "MN");
}
