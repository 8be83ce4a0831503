// Bulk filling of the alignment store: a run of words placed in one call must leave the store exactly
// as the same words placed cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/align/AlignmentStore.h"

namespace {

std::vector<int> Words(const std::string& text) {
    std::vector<int> words;
    for (char c : text)
        words.push_back((c == '-' ? CAlignmentStore::KIND_GAP : CAlignmentStore::KIND_ALIGNED) |
                        static_cast<unsigned char>(c));
    return words;
}

void ExpectSameGrid(const CAlignmentStore& bulk, const CAlignmentStore& single) {
    ASSERT_EQ(bulk.GetRowsNum(), single.GetRowsNum());
    ASSERT_EQ(bulk.GetColsNum(), single.GetColsNum());
    for (int r = 0; r < single.GetRowsNum(); ++r) {
        EXPECT_EQ(bulk.GetRowLength(r), single.GetRowLength(r)) << "row " << r;
        for (int c = -1; c <= single.GetColsNum(); ++c)
            EXPECT_EQ(bulk.GetSymbol(c, r), single.GetSymbol(c, r)) << "row " << r << " column " << c;
    }
}

}  // namespace

// Runs placed past a row's end (leaving gaps), over cells already set, partly left of the grid, on rows
// not yet begun, and appended after a start position: each against the cell-by-cell calls.
TEST(AlignmentStoreBulk, RunsMatchCellByCellFilling) {
    struct Run {
        int column, row;
        std::string text;
    };
    const std::vector<Run> runs = {
        {0, 0, "ACD-E"}, {8, 0, "KL"}, {2, 0, "MN"}, {-3, 1, "PQRST"}, {-5, 1, "VW"}, {0, 4, "-Y"}, {3, 2, ""},
    };
    CAlignmentStore bulk, single;
    for (const Run& run : runs) {
        const std::vector<int> words = Words(run.text);
        bulk.SetSymbols(run.column, run.row, words.data(), static_cast<int>(words.size()));
        for (size_t i = 0; i < words.size(); ++i) single.SetSymbol(run.column + static_cast<int>(i), run.row, words[i]);
    }
    ExpectSameGrid(bulk, single);

    for (CAlignmentStore* store : {&bulk, &single}) {
        store->SetStartPositionIndex(5);
        store->BeginNewSymbolLine();
    }
    for (const std::string text : {"GH-I", "", "KLMNPQRSTVWY"}) {
        const std::vector<int> words = Words(text);
        bulk.AddSymbols(words.data(), static_cast<int>(words.size()));
        for (int word : words) single.AddSymbol(word);
    }
    ExpectSameGrid(bulk, single);
    EXPECT_EQ(bulk.GetColsNum(), 16);
}

TEST(AlignmentStoreBulk, AppendingToAStoreWithoutRowsDoesNothing) {
    CAlignmentStore store;
    const std::vector<int> words = Words("AC");
    store.AddSymbols(words.data(), 2);
    store.SetSymbols(0, -1, words.data(), 2);
    EXPECT_EQ(store.GetRowsNum(), 0);
    EXPECT_EQ(store.GetColsNum(), 0);
}

// Reading runs of characters in one call: packed rows (with all three gap characters), a row unpacked
// by words that are not their characters' defaults (an aligned '-', a gap-kind 'X'), a short row, and
// runs that reach past the grid on every side, each against the cell-by-cell accessor.
TEST(AlignmentStoreBulk, CharacterRunsMatchCellByCellReading) {
    CAlignmentStore store;
    store.BeginNewSymbolLine();
    store.AddCharacters("AC-D.E~FG", 9);
    store.BeginNewSymbolLine();
    store.AddCharacters("KLMNPQ", 6);
    store.SetSymbol(1, 1, CAlignmentStore::KIND_ALIGNED | '-');
    store.SetSymbol(3, 1, CAlignmentStore::KIND_GAP | 'X');
    store.BeginNewSymbolLine();
    store.AddCharacters("VW", 2);
    struct Run {
        int column, row, count;
    };
    for (const Run run : {Run{0, 0, 9}, Run{2, 0, 5}, Run{-3, 0, 14}, Run{0, 1, 9}, Run{4, 1, 5}, Run{-1, 2, 6},
                          Run{0, 3, 4}, Run{0, -1, 2}, Run{12, 0, 3}}) {
        std::string bulk(static_cast<size_t>(run.count), '?');
        store.GetCharacters(run.column, run.row, bulk.data(), run.count, '*');
        std::string single;
        for (int c = run.column; c < run.column + run.count; ++c) {
            const bool inside = store.IsColAndRowValid(c, run.row);
            const int word = store.GetSymbol(c, run.row);
            single += !inside || CAlignmentStore::GetSymbolType(word) == CAlignmentStore::KIND_GAP
                          ? '*'
                          : static_cast<char>(word & CAlignmentStore::CHARACTER_MASK);
        }
        EXPECT_EQ(bulk, single) << "column " << run.column << " row " << run.row << " count " << run.count;
    }
}

// The cells as a file had them: each gap cell with its own gap character, packed or not; 0 for a gap
// cell without one (the store's bare gap, a gap-kind 'X'), for a cell the row has not received and
// outside the grid.
TEST(AlignmentStoreBulk, CellCharactersKeepTheGapCharacters) {
    CAlignmentStore store;
    store.BeginNewSymbolLine();
    store.AddCharacters("AC-D.E~FG", 9);
    store.BeginNewSymbolLine();
    store.AddCharacters("K.M~PQ", 6);
    store.SetSymbol(1, 1, CAlignmentStore::KIND_ALIGNED | '-');
    store.SetSymbol(2, 1, CAlignmentStore::BARE_GAP_SYMBOL);
    store.SetSymbol(4, 1, CAlignmentStore::KIND_GAP | 'X');
    const struct {
        int column, row, count;
        std::string cells;
    } cases[] = {
        {0, 0, 9, "AC-D.E~FG"},
        {-1, 0, 11, std::string(1, '\0') + "AC-D.E~FG" + std::string(1, '\0')},
        {0, 1, 9, std::string("K-\0~\0Q\0\0\0", 9)},
        {0, 2, 2, std::string(2, '\0')},
    };
    for (const auto& c : cases) {
        std::string cells(static_cast<size_t>(c.count), '?');
        store.GetCellCharacters(c.column, c.row, cells.data(), c.count);
        EXPECT_EQ(cells, c.cells) << "row " << c.row << " column " << c.column;
    }
}
