// Colours of every primary and secondary scheme, as tables of (scheme, cell or column, colour).
#include <gtest/gtest.h>

#include <memory>

#include "model/align/ResidueProperties.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"
#include "model/schemes/AbstractSecondaryColorScheme.h"
#include "model/schemes/PropertyColorScheme.h"
#include "test_align_util.h"

namespace {

// ColorWord keeps red in the low byte, green in the next and blue in the third, so kBlue is
// 0x00FF0000 and kRed is 0x000000FF.
constexpr ColorWord kWhite = 0x00FFFFFF, kBlue = 0x00FF0000, kRed = 0x000000FF, kGreen = 0x0000FF00,
                    kYellow = 0x0000FFFF, kCyan = 0x00FFFF00, kOrange = 0x0000C8FF;

// Packs the channels the same way: Rgb(206, 48, 206) gives 0x00CE30CE and Rgb(238, 0, 17) gives
// 0x001100EE.
ColorWord Rgb(int r, int g, int b) { return static_cast<ColorWord>(r | g << 8 | b << 16); }

// The static tables are built once for the whole suite. Residue properties are initialised first
// and destroyed last, with both scheme registries in between.
class SchemeColors : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CResidueProperties::InitStatic();
        CAbstractPrimaryColorScheme::InitStatic();
        CAbstractSecondaryColorScheme::InitStatic();
    }
    static void TearDownTestSuite() {
        CAbstractPrimaryColorScheme::DestroyStatic();
        CAbstractSecondaryColorScheme::DestroyStatic();
        CResidueProperties::DestroyStatic();
    }
    // An unknown name records a failure but still returns the null pointer to the caller.
    static CAbstractPrimaryColorScheme* Primary(const char* name) {
        CAbstractPrimaryColorScheme* scheme = CAbstractPrimaryColorScheme::GetColorScheme(name);
        EXPECT_NE(scheme, nullptr) << name;
        return scheme;
    }
    // Builds a fresh store from the rows and asks the named secondary scheme for the colour of one
    // column. The store lives only for this call.
    static ColorWord Column(const char* scheme, const std::vector<std::string>& rows, int column = 0) {
        CAlignmentStore store;
        FillStore(store, rows);
        return CAbstractSecondaryColorScheme::GetColorScheme(scheme)->GetColor(&store, column);
    }
};

TEST_F(SchemeColors, TableSchemesColourResidues) {
    // One row holding every symbol used below, so that each symbol's frequency is above the threshold.
    CAlignmentStore store;
    // Column k holds the k-th character of this string, and cell finds the symbol's column in the
    // same string; for example 'A' is in column 2. The two strings must stay identical.
    FillStore(store, {"MPAVIRKCLBZX-a"});
    auto cell = [&](const char* scheme, char symbol) {
        const int column = static_cast<int>(std::string("MPAVIRKCLBZX-a").find(symbol));
        return Primary(scheme)->GetColor(&store, symbol, 0, column);
    };
    struct {
        const char* scheme;
        char symbol;
        ColorWord color;
    } cases[] = {
        {"Helix", 'M', 0x00FF00FF}, {"Helix", 'P', kGreen},        {"Helix", 'A', Rgb(206, 48, 206)},
        {"Strand", 'V', kYellow},   {"Strand", 'P', kBlue},        {"Turn", 'P', kRed},
        {"Turn", 'M', kCyan},       {"Hydrophobicity", 'I', kRed}, {"Hydrophobicity", 'R', kBlue},
        {"Hydrophobicity", 'A', Rgb(178, 0, 76)},                  {"Buried", 'I', kYellow},
        {"Buried", 'K', kBlue},     {"Taylor", 'A', 0x0000FFFF},   {"Taylor", 'C', 0x0000FFFF},
        {"Taylor", 'L', 0x0000FF33}, {"Taylor", 'M', 0x0000FF33},  {"Zappo", 'R', kRed},
        {"Zappo", 'C', kYellow},
    };
    // Each case looks up one symbol in one table scheme on row 0.
    for (const auto& c : cases) EXPECT_EQ(cell(c.scheme, c.symbol), c.color) << c.scheme << " " << c.symbol;
    for (const char* scheme : {"Helix", "Strand", "Turn", "Hydrophobicity", "Buried", "Taylor", "Zappo"}) {
        // The ambiguous codes B and Z, the unknown X, a gap and a lowercase letter come out white
        // in every table scheme, and so does any symbol when there is no store.
        for (char symbol : {'B', 'Z', 'X', '-', 'a'}) EXPECT_EQ(cell(scheme, symbol), kWhite) << scheme << " " << symbol;
        EXPECT_EQ(Primary(scheme)->GetColor(nullptr, 'M', 0, 0), kWhite) << scheme;
    }
}

TEST_F(SchemeColors, ClustalXFollowsColumnConsensus) {
    // Column consensus: 0 'g' (G G A S), 1 '+' (K K R R), 2 '#' (L L I K... H group), 3 blank.
    CAlignmentStore store;
    // Column 0 is G G A S with consensus 'g', column 1 is K K R R with '+', and column 3 is A C N
    // Q with no consensus.
    FillStore(store, {"GKLA", "GKLC", "ARIN", "SRKQ"});
    ASSERT_EQ(store.GetClustal(0), 'g');
    ASSERT_EQ(store.GetClustal(1), '+');
    ASSERT_EQ(store.GetClustal(3), ' ');
    CAbstractPrimaryColorScheme* clustal = Primary("ClustalX");
    EXPECT_EQ(clustal->GetColor(&store, 'G', 0, 0), kOrange);
    // Lowercase 'g' is coloured like 'G'. The row 3 'S' in column 0 stays white even though the
    // column's consensus is 'g', and a blank consensus column (column 3) gives white.
    EXPECT_EQ(clustal->GetColor(&store, 'g', 0, 0), kOrange);
    EXPECT_EQ(clustal->GetColor(&store, 'K', 0, 1), kRed);
    EXPECT_EQ(clustal->GetColor(&store, 'S', 3, 0), kWhite);
    EXPECT_EQ(clustal->GetColor(&store, 'G', 0, 3), kWhite);
    EXPECT_EQ(clustal->GetColor(nullptr, 'G', 0, 0), kWhite);
    // Bytes above 127 from a file are looked up, never passed to tolower as negative values.
    EXPECT_EQ(clustal->GetColor(&store, 0xE9, 0, 0), kWhite);
    CAlignmentStore hydrophobic;
    // Four L, two I, two V, one M and one K give the '#' consensus. The K in that column stays
    // white, while L is blue.
    FillStore(hydrophobic, {"L", "L", "L", "L", "I", "I", "V", "V", "M", "K"});
    ASSERT_EQ(hydrophobic.GetClustal(0), '#');
    EXPECT_EQ(clustal->GetColor(&hydrophobic, 'K', 9, 0), kWhite);
    EXPECT_EQ(clustal->GetColor(&hydrophobic, 'L', 0, 0), kBlue);
}

TEST_F(SchemeColors, PropertySchemeColoursMembers) {
    CAlignmentStore store;
    FillStore(store, {"SAsS"});
    // Marking the last S as facing a gap turns it white. The lowercase 's' in column 2 is white as
    // well, so only the plain S in column 0 is blue.
    store.SetCharacter(3, 0, 'S', CAlignmentStore::KIND_FACING_GAP);
    CAbstractPrimaryColorScheme* polar = Primary("Polar property");
    EXPECT_EQ(polar->GetColor(&store, 'S', 0, 0), kBlue);
    EXPECT_EQ(polar->GetColor(&store, 'A', 0, 1), kWhite);
    EXPECT_EQ(polar->GetColor(&store, 's', 0, 2), kWhite);
    EXPECT_EQ(polar->GetColor(&store, 'S', 0, 3), kWhite);
    EXPECT_EQ(polar->GetColor(nullptr, 'S', 0, 0), kWhite);
    // A name that matches no property still gets " property" appended and colours everything
    // white. "Tiny" counts S as a member.
    CPropertyColorScheme unknown("Hydrophobic");
    EXPECT_EQ(unknown.GetSchemeNameString(), "Hydrophobic property");
    EXPECT_EQ(unknown.GetColor(&store, 'S', 0, 0), kWhite);
    CPropertyColorScheme tiny("Tiny");
    EXPECT_EQ(tiny.GetColor(&store, 'S', 0, 0), kBlue);
}

TEST_F(SchemeColors, SimpleGapSchemeColoursSecondRow) {
    CAlignmentStore store;
    // Row 0 is always white. In row 1 the B at column 1 has a gap above it (row 0) and a gap to
    // its left (column 0), which gives blue.
    FillStore(store, {"A-CD", "-BCD"});
    CAbstractPrimaryColorScheme* gaps = Primary("Simple gap scheme");
    for (int c = 0; c < 4; ++c) EXPECT_EQ(gaps->GetColor(&store, 'A', 0, c), kWhite);
    EXPECT_EQ(gaps->GetColor(&store, 'B', 1, 1), kBlue);               // gap above and to the left
    EXPECT_EQ(gaps->GetColor(&store, '-', 1, 0), kWhite);              // a gap itself
    EXPECT_EQ(gaps->GetColor(&store, 'C', 1, 2), kWhite);              // nothing around
    CAlignmentStore above;
    FillStore(above, {"A-CD", "ABCD"});
    // The mixed colour 0x004080FF marks a residue whose only neighbouring gap is the one above it.
    EXPECT_EQ(gaps->GetColor(&above, 'B', 1, 1), 0x004080FF);          // gap above only
    CAlignmentStore beside;
    FillStore(beside, {"ABCD", "A-CD"});
    EXPECT_EQ(gaps->GetColor(&beside, 'C', 1, 2), kGreen);             // gap beside only
    EXPECT_EQ(gaps->GetColor(nullptr, 'C', 1, 2), kWhite);
}

// The store and the scheme point at each other, and then the store goes out of scope at the
// closing brace.
TEST_F(SchemeColors, SchemeKeepsNoStore) {
    CAbstractPrimaryColorScheme* strand = Primary("Strand");
    {
        CAlignmentStore gone;
        FillStore(gone, {"V"});
        strand->SetAlignmentStore(&gone);
        gone.SetPrimaryColorScheme(strand);
    }
    // The store is gone; the scheme updates and colours other stores without touching it.
    strand->Update();
    CAlignmentStore other;
    FillStore(other, {"V"});
    EXPECT_EQ(strand->GetColor(&other, 'V', 0, 0), kYellow);
}

TEST_F(SchemeColors, SecondarySchemesColourColumns) {
    struct {
        const char* scheme;
        std::vector<std::string> rows;  // one column
        ColorWord color;
    } cases[] = {
        {"Polar property", {"S", "T", "N", "Q"}, kBlue},
        {"Polar property", {"S", "A"}, kRed},
        {"Polar property", {"S", "-", "A"}, kWhite},
        {"Polar property", {"-", "S"}, kWhite},
        {"Hidrophobic property", {"a", "L"}, kRed},
        {"Blosum62Score", {"W", "W"}, kBlue},
        {"Blosum62Score", {"W", "-"}, kRed},
        {"Blosum62Score", {"C", "R"}, Rgb(238, 0, 17)},
        {"Blosum62Score", {"R", "C"}, Rgb(238, 0, 17)},
        {"Blosum62Score", {"a", "A"}, kWhite},
        {"Blosum62Score", {"W", "W", "-", "C"}, kBlue},
        {"CPAM250Score", {"W", "W"}, Rgb(5, 0, 250)},
        {"CPAM250Score", {"-", "-"}, Rgb(165, 0, 90)},
        {"Helix propensity", {"A", "A"}, kRed},
        {"Helix propensity", {"M", "P"}, kBlue},
        {"Helix propensity", {"A", "B"}, kWhite},
        {"Helix propensity", {"A", "-"}, kWhite},
        {"Helix propensity", {"A", "A", "P"}, kRed},
    };
    // Every case is column 0. The failure message prints the first two rows, so each case needs at
    // least two rows. The C/R pair gives the same colour in either order, a gap beside W gives
    // red, and a third row of P leaves the A A helix colour red.
    for (const auto& c : cases) EXPECT_EQ(Column(c.scheme, c.rows), c.color) << c.scheme << " " << c.rows[0] << c.rows[1];
    // One row: nothing to compare, in every secondary scheme.
    CAbstractSecondaryColorScheme::SetFirstColorScheme();
    while (CAbstractSecondaryColorScheme* scheme = CAbstractSecondaryColorScheme::GetNextColorScheme()) {
        CAlignmentStore single;
        FillStore(single, {"W"});
        EXPECT_EQ(scheme->GetColor(&single, 0), kWhite) << scheme->GetSchemeNameString();
        EXPECT_EQ(scheme->GetColor(nullptr, 0), kWhite) << scheme->GetSchemeNameString();
    }
}

}  // namespace
