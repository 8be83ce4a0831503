// Rows of the sequence grid without a window: display settings, cells built from alignment runs,
// selection in each mode, text search, highlight, hover text and Apply into the model's selection.
#include <gtest/gtest.h>

#include "model/PropertyManager.h"
#include "seq_fixtures.h"
#include "seqpanel/AlignmentListElement.h"
#include "seqpanel/ListElementProperties.h"
#include "seqpanel/MoleculeListElement.h"
#include "seqpanel/SymbolSearch.h"

namespace {
using S = CListElementProperties;
constexpr int SEL = CBaseListElement::STATE_SELECTED;
constexpr int BLOCK = CAlignmentElement::BLOCK_ELEMENT;
constexpr int FLANK = CAlignmentElement::FLANK_ELEMENT;
constexpr int GAP1 = CAlignmentElement::GAP_FIRST_ELEMENT;
constexpr int GAP2 = CAlignmentElement::GAP_SECOND_ELEMENT;
constexpr int GAPS = CAlignmentElement::GAP_ELEMENT;

// The states of a line as text: '1' normal, '3' marked, '0' never set, '.' no residue.
template <class Row>
std::string States(const Row& row, int line, int columns) {
    std::string text;
    for (int c = 0; c < columns; ++c) {
        const int state = row.GetCellState(line, c);
        text += state < 0 ? '.' : static_cast<char>('0' + state);
    }
    return text;
}
} // namespace

TEST(SeqSettings, DefaultsSettersAndCellLookups) {
    S s;
    EXPECT_EQ(s.GetAreaSelectionStyle(), 4);
    EXPECT_EQ(s.GetSymbolSelectionMode(), 1);
    EXPECT_TRUE(s.GetShowCaptions());
    const COLORREF defaults[7] = {0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x00FFFF, 0x00FF00, 0x000000, 0x0000FF};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s.GetColor(i), defaults[i]);
    for (int mode : {0, 4, -1}) {
        s.SetSymbolSelectionMode(mode);
        EXPECT_EQ(s.GetSymbolSelectionMode(), 1) << mode;
    }
    for (int style : {3, 7, 0}) {
        s.SetAreaSelectionStyle(style);
        EXPECT_EQ(s.GetAreaSelectionStyle(), 4) << style;
    }
    s.SetAreaSelectionStyle(6);
    EXPECT_EQ(s.GetAreaSelectionStyle(), 6);
    s.SetVerticalOffset(-40);
    s.SetShowCaptions(true);  // the same value still brings the content back to its top
    EXPECT_EQ(s.GetVerticalOffset(), 0);

    // Before the first measurement every point is cell 0: nothing divides by a zero cell size.
    s.SetLabelWidth(30);
    for (int x : {-100, 0, 29, 31, 5000}) {
        EXPECT_EQ(s.ColumnAt(x), 0) << x;
        EXPECT_EQ(s.LineAt(x), 0) << x;
    }
    s.SetCellWidth(10);
    s.SetCellHeight(16);
    const struct { int x, column; } columns[] = {{30, 0}, {39, 0}, {40, 1}, {29, -1}, {0, -3}, {135, 10}};
    for (const auto& c : columns)
        EXPECT_EQ(s.ColumnAt(c.x), c.column) << c.x;
    const struct { int y, line; } lines[] = {{0, 0}, {15, 0}, {16, 1}, {-1, -1}, {-16, -1}, {-17, -2}};
    for (const auto& l : lines)
        EXPECT_EQ(s.LineAt(l.y), l.line) << l.y;
}

TEST(SeqSearch, EveryOccurrenceWithoutOverlaps) {
    const struct { const char* symbols; const char* text; std::vector<size_t> starts; } cases[] = {
        {"AAAB", "AAB", {1}},  // a restart after a partial match keeps what it read
        {"AAA", "AA", {0}},
        {"AAAA", "AA", {0, 2}},
        {"ALAGALA", "ALA", {0, 4}},
        {"ACDE", "", {}},
        {"AC", "ACD", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSymbolMatches(c.symbols, c.text), c.starts) << c.symbols << " / " << c.text;
}

TEST(SeqAlignmentRow, CellsFromRuns) {
    auto molecule = MakeMolecule({{'A', "ACDEFG"}, {'B', "ACDEFGHI"}, {'C', "AC"}});
    CChain* a = molecule->GetChain(0);
    CChain* b = molecule->GetChain(1);
    CChain* shortChain = molecule->GetChain(2);
    const struct {
        const char* name;
        CChain* first;
        std::vector<CRunLayout> runs;
        const char* line0;
        const char* line1;
    } cases[] = {
        {"all run kinds", a, {{BLOCK, 3, 0, 0}, {GAP1, 2, 3, 3}, {GAP2, 1, 3, 5}, {FLANK, 2, 4, 6}},
         "ACD~~EFG", "ACDEF~HI"},
        // The run points past the short chain: filling ends there, never at an index equal to the count.
        {"run past the chain's end", shortChain, {{BLOCK, 3, 0, 0}, {BLOCK, 2, 3, 3}}, "AC...", "AC..."},
        // A gap run in the first chain needs no residue of it, even once all are used.
        {"gaps after the last residue", shortChain, {{BLOCK, 2, 0, 0}, {GAP1, 2, 2, 2}}, "AC~~", "ACDE"},
        {"unknown and double-gap runs", a, {{-1, 2, 0, 0}, {GAPS, 1, 0, 0}, {BLOCK, 1, 0, 0}}, "..~A", "..~A"},
        {"negative start index", a, {{BLOCK, 2, -1, 0}}, "..", ".."},
    };
    S settings;
    for (const auto& c : cases) {
        auto alignment = MakeAlignment(c.first, b, c.runs);
        CAlignmentListElement row(&settings, alignment.get());
        const int columns = row.CountColumns();
        EXPECT_EQ(LineText(row, 0, columns), c.line0) << c.name;
        EXPECT_EQ(LineText(row, 1, columns), c.line1) << c.name;
        // Every cell that shows something shows a residue of its own chain.
        for (int line = 0; line < 2; ++line) {
            for (int column = 0; column < columns; ++column) {
                if (CResidue* r = row.GetCellResidue(line, column)) {
                    EXPECT_EQ(r->m_chain, line == 0 ? c.first : b) << c.name;
                }
            }
        }
    }
}

TEST(SeqAlignmentRow, SelectionSearchAndApplySkipCellsWithoutResidues) {
    auto molecule = MakeMolecule({{'A', "AGAAAC"}, {'B', "AGCAAAC"}});
    CChain* a = molecule->GetChain(0);
    CChain* b = molecule->GetChain(1);
    // line 0: A ~ G . A A A C    line 1: A G C . A A A C
    auto alignment = MakeAlignment(a, b, {{BLOCK, 1, 0, 0}, {GAP1, 1, 1, 1}, {BLOCK, 1, 1, 2}, {-1, 1, 0, 0},
                                          {FLANK, 4, 2, 3}});
    S settings;
    CAlignmentListElement row(&settings, alignment.get());
    ASSERT_EQ(LineText(row, 0, 8), "A~G.AAAC");
    ASSERT_EQ(LineText(row, 1, 8), "AGC.AAAC");
    EXPECT_EQ(row.CountCells(), 13);
    a->Select();
    // A new row shows its cells in the default colour until a selection operation gives them a state.
    EXPECT_EQ(States(row, 0, 8), "0.0.0000");
    EXPECT_EQ(row.GetCellColor(0, 0), row.m_defaultColor);

    row.SetAllStates(SEL);  // Select all marks residues only
    EXPECT_EQ(row.CountUserSelected(), 13);
    EXPECT_EQ(States(row, 0, 8), "3.3.3333");
    row.SetAllStates(1);
    EXPECT_EQ(row.CountUserSelected(), 0);
    EXPECT_EQ(row.GetCellColor(0, 0), settings.GetColor(S::APPLIED));
    EXPECT_EQ(row.GetCellColor(1, 0), settings.GetColor(S::UNSELECTED));
    EXPECT_EQ(row.GetCellColor(0, 1), row.m_defaultColor);  // a gap

    // Search steps over the gap and the cell without a residue: AG in "A~G", AAC in "AAAC".
    row.SelectSequenceText("AG");
    EXPECT_EQ(States(row, 0, 8), "3.3.1111");
    row.SelectSequenceText("AAC");
    EXPECT_EQ(States(row, 0, 8), "1.1.1333");
    EXPECT_EQ(States(row, 1, 8), "111.1333");
    EXPECT_EQ(row.CountUserSelected(), 6);

    // XOR toggles, OR adds, Normal restarts the count; column and line ranges are clamped.
    row.SelectCells(-5, -1, 2, 0, S::MODE_XOR, SEL);
    EXPECT_EQ(States(row, 0, 8), "3.3.1333");
    row.SelectCells(0, 1, 0, 9, S::MODE_OR, SEL);
    EXPECT_EQ(States(row, 1, 8), "311.1333");
    EXPECT_EQ(row.CountUserSelected(), 9);

    // Apply: the model's selection of both chains becomes the marked residues, the marks go.
    row.PrepareApply(false);
    row.Apply();
    EXPECT_EQ(row.CountUserSelected(), 0);
    std::string selected;
    for (int i = 0; i < a->CountResidues(); ++i)
        selected += a->GetResidue(i)->IsSelected() ? '1' : '0';
    EXPECT_EQ(selected, "110111");
    EXPECT_TRUE(b->GetResidue(0)->IsSelected());
    EXPECT_FALSE(b->GetResidue(1)->IsSelected());

    // Highlight flags the residue's cells; null clears.
    row.HighlightResidue(a->GetResidue(1));
    EXPECT_EQ(row.GetCellColor(0, 2), CBaseListElement::HIGHLIGHT_COLOR);
    int line = -1, column = -1;
    EXPECT_TRUE(row.FindResidue(a->GetResidue(1), line, column));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 2);
    row.HighlightResidue(nullptr);
    EXPECT_NE(row.GetCellColor(0, 2), CBaseListElement::HIGHLIGHT_COLOR);
}

TEST(SeqAlignmentRow, WithoutTwoChainsShowsNothing) {
    auto molecule = MakeMolecule({{'A', "ACD"}});
    auto alignment = MakeAlignment(molecule->GetChain(0), nullptr, {{BLOCK, 3, 0, 0}});
    S settings;
    CAlignmentListElement row(&settings, alignment.get());
    EXPECT_EQ(row.CountCells(), 0);
    EXPECT_EQ(row.CountColumns(), 0);
    EXPECT_EQ(row.CountLines(), 3);  // still two symbol lines and the caption line of height
    row.SelectSequenceText("A");
    row.SetAllStates(SEL);
    row.Apply();
    EXPECT_EQ(row.CountUserSelected(), 0);
    EXPECT_EQ(row.GetName(), "<Unknown alignment>");
}

TEST(SeqMoleculeRow, ColumnsSelectionAcrossChainsOfDifferentLengths) {
    auto molecule = MakeMolecule({{'A', std::string(100, 'A')}, {'H', "XX", true}, {'B', std::string(300, 'G')}});
    S settings;
    CMoleculeListElement row(&settings, molecule.get());
    EXPECT_EQ(row.CountListedChains(), 2);  // the heterogen chain has no line
    EXPECT_EQ(row.CountLines(), 3);
    EXPECT_EQ(row.CountColumns(), 300);
    EXPECT_EQ(row.CountCells(), 400);
    row.SelectCells(50, 0, 200, 1, S::MODE_NORMAL, SEL);
    EXPECT_EQ(row.CountUserSelected(), 50 + 151);
    EXPECT_EQ(row.GetCellState(0, 99), SEL);
    EXPECT_EQ(row.GetCellState(1, 200), SEL);
    EXPECT_EQ(row.GetCellState(1, 201), 1);
    // A start past a line's end skips that line only.
    row.SetAllStates(1);
    EXPECT_EQ(row.CountUserSelected(), 0);
    row.SelectCells(150, 0, 160, 1, S::MODE_NORMAL, SEL);
    EXPECT_EQ(row.CountUserSelected(), 11);
}

TEST(SeqMoleculeRow, ModesSearchHoverHighlightAndApply) {
    auto molecule = MakeMolecule({{'A', "AAACAAAA"}, {'W', "X", true}});
    CResidue* water = molecule->GetChain(1)->GetResidue(0);
    CChain* chain = molecule->GetChain(0);
    S settings;
    settings.SetCellWidth(10);
    settings.SetCellHeight(16);
    settings.SetLabelWidth(30);
    CMoleculeListElement row(&settings, molecule.get());
    row.SetTop(100);

    const struct { int mode, c0, c1; const char* states; int count; } steps[] = {
        {S::MODE_NORMAL, 0, 2, "33311111", 3},
        {S::MODE_OR, 2, 4, "33333111", 5},
        {S::MODE_XOR, 4, 6, "33331331", 6},
        {S::MODE_NORMAL, 7, 7, "33331333", 7},  // the count always equals the marked cells
    };
    for (const auto& step : steps) {
        row.SelectCells(step.c0, 0, step.c1, 0, step.mode, SEL);
        std::string states;
        for (int c = 0; c < 8; ++c)
            states += static_cast<char>('0' + row.GetCellState(0, c));
        EXPECT_EQ(states, step.states) << step.mode;
        EXPECT_EQ(row.CountUserSelected(), step.count) << step.mode;
    }

    row.SelectSequenceText("AAC");
    EXPECT_EQ(row.CountUserSelected(), 3);
    EXPECT_EQ(row.GetCellState(0, 1), SEL);
    EXPECT_EQ(row.GetCellState(0, 0), 1);
    row.SelectSequenceText("AA");  // AA AC AA AA: three matches
    EXPECT_EQ(row.CountUserSelected(), 6);
    row.SelectSequenceText("");
    EXPECT_EQ(row.CountUserSelected(), 0);

    // Hover: the residue under the point; nothing in the label column or below the lines.
    std::string text;
    EXPECT_TRUE(row.GetTextAt(30 + 6 * 10 + 3, 100 + 5, text));
    EXPECT_EQ(text, "Residue: ALA (Serial:7)");
    EXPECT_FALSE(row.GetTextAt(10, 105, text));
    EXPECT_FALSE(row.GetTextAt(45, 100 + 16 + 2, text));

    // A highlighted, marked residue draws in the highlight colour, counts and is applied.
    water->Select();
    row.SetAllStates(1);
    row.SelectCells(3, 0, 3, 0, S::MODE_NORMAL, SEL);
    row.HighlightResidue(chain->GetResidue(3));
    EXPECT_EQ(row.GetCellColor(0, 3), CBaseListElement::HIGHLIGHT_COLOR);
    EXPECT_EQ(row.CountUserSelected(), 1);
    row.PrepareApply(false);
    row.Apply();
    EXPECT_TRUE(chain->GetResidue(3)->IsSelected());
    EXPECT_FALSE(chain->GetResidue(2)->IsSelected());
    EXPECT_FALSE(water->IsSelected());  // Normal mode deselects the whole molecule first
    EXPECT_EQ(row.GetCellState(0, 3), 1);
    row.HighlightResidue(nullptr);
    EXPECT_EQ(row.GetCellColor(0, 3), settings.GetColor(S::APPLIED));
    EXPECT_EQ(row.GetCellColor(0, 2), settings.GetColor(S::UNSELECTED));

    // OR mode keeps the heterogen chains' selection.
    water->Select();
    settings.SetSymbolSelectionMode(S::MODE_OR);
    row.SelectCells(0, 0, 0, 0, S::MODE_OR, SEL);
    row.PrepareApply(false);
    row.Apply();
    EXPECT_TRUE(water->IsSelected());
    EXPECT_TRUE(chain->GetResidue(0)->IsSelected());
    EXPECT_FALSE(chain->GetResidue(3)->IsSelected());

    EXPECT_EQ(CBaseListElement::GetSymbol(nullptr), ' ');
    EXPECT_EQ(CBaseListElement::GetSymbol(water), 'X');
    EXPECT_EQ(row.GetName(), "<Unknown molecule>");
}
