// Residue alphabet, substitution matrices (checked against the copies Debian's emboss-data ships),
// and the property sets with their name index.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/align/ResidueProperties.h"

namespace {

// Every test starts from InitStatic, so the alphabet test's DestroyStatic call leaves the next
// test a rebuilt symbol index.
class ResidueProperties : public ::testing::Test {
protected:
    void SetUp() override { CResidueProperties::InitStatic(); }
};

// Compares a 24 x 24 table with an EMBOSS matrix file, whose stop symbol '*' is our gap.
void ExpectMatrixEqualsFile(const int (&table)[24][24], const std::string& path) {
    std::ifstream in(path);
    ASSERT_TRUE(in) << path << " is missing: install emboss-data (scripts/setup)";
    std::string line;
    std::vector<char> columns;
    int rowsChecked = 0;
    while (std::getline(in, line)) {
        // Blank and '#' lines are skipped; the first remaining line is the header of column
        // symbols, and each later line is a row led by its symbol.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        if (columns.empty()) {
            std::string symbol;
            while (fields >> symbol) columns.push_back(symbol[0] == '*' ? '-' : symbol[0]);
            // Exactly 24 column symbols must be read, one for each index GetAAIndex returns, so
            // table[i][j] stays in range.
            ASSERT_EQ(columns.size(), 24u);
            continue;
        }
        std::string rowSymbol;
        fields >> rowSymbol;
        // The row symbol gets the same '*' to '-' mapping as the columns; a symbol outside the
        // alphabet yields -1 and stops the helper here.
        const int i = CResidueProperties::GetAAIndex(rowSymbol[0] == '*' ? '-' : rowSymbol[0]);
        ASSERT_GE(i, 0) << line;
        for (char columnSymbol : columns) {
            int value = 0;
            // Each header column consumes one integer from the row, so a short row fails instead
            // of comparing a missing value.
            ASSERT_TRUE(fields >> value) << line;
            const int j = CResidueProperties::GetAAIndex(columnSymbol);
            EXPECT_EQ(table[i][j], value) << path << " [" << rowSymbol << "][" << columnSymbol << "]";
        }
        ++rowsChecked;
    }
    // All 24 rows must appear, so a file with missing rows fails even when every row it has
    // matched.
    EXPECT_EQ(rowsChecked, 24);
}

} // namespace

TEST_F(ResidueProperties, MatricesEqualTheEmbossCopies) {
    ExpectMatrixEqualsFile(CResidueProperties::BLOSUM62, "/usr/share/EMBOSS/data/EBLOSUM62");
    ExpectMatrixEqualsFile(CResidueProperties::PAM250, "/usr/share/EMBOSS/data/EPAM250");
}

TEST_F(ResidueProperties, MatrixDiagonalsAndGapRows) {
    // Diagonals run in alphabet order through B, Z and X, so the final -1 is X against X; index
    // 23, the gap, is checked separately.
    const int blosumDiagonal[23] = {4, 5, 6, 6, 9, 5, 5, 6, 8, 4, 4, 5, 5, 6, 7, 4, 5, 11, 7, 4, 4, 4, -1};
    const int pamDiagonal[23] = {2, 6, 2, 4, 12, 4, 4, 5, 6, 5, 6, 5, 6, 9, 6, 2, 3, 17, 10, 4, 3, 3, -1};
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(CResidueProperties::BLOSUM62[i][i], blosumDiagonal[i]) << i;
        EXPECT_EQ(CResidueProperties::PAM250[i][i], pamDiagonal[i]) << i;
        // A residue scores -4 against the gap in BLOSUM62 and -8 in PAM250; the symmetry check
        // below carries each value to the matching row or column.
        EXPECT_EQ(CResidueProperties::BLOSUM62[i][23], -4);
        EXPECT_EQ(CResidueProperties::PAM250[23][i], -8);
    }
    EXPECT_EQ(CResidueProperties::BLOSUM62[23][23], 1);
    EXPECT_EQ(CResidueProperties::PAM250[23][23], 1);
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) {
            EXPECT_EQ(CResidueProperties::BLOSUM62[i][j], CResidueProperties::BLOSUM62[j][i]);
            EXPECT_EQ(CResidueProperties::PAM250[i][j], CResidueProperties::PAM250[j][i]);
        }
}

TEST_F(ResidueProperties, AlphabetIndexIsExactAndGoneAfterDestroy) {
    const std::string alphabet = "ARNDCQEGHILKMFPSTWYVBZX-";
    for (int i = 0; i < 24; ++i) EXPECT_EQ(CResidueProperties::GetAAIndex(alphabet[static_cast<size_t>(i)]), i);
    // Lookup is exact: lower case, '*' and anything outside the 24 symbols give -1, and only the
    // matrix helper maps '*' to the gap.
    for (char other : {'a', '*', ' ', '.', '~', 'J', '\0'}) EXPECT_EQ(CResidueProperties::GetAAIndex(other), -1) << other;
    // DestroyStatic frees the symbol index, seen through m_symbols and a failing lookup; the score
    // tables are unaffected.
    CResidueProperties::DestroyStatic();
    EXPECT_EQ(CResidueProperties::m_symbols, nullptr);
    EXPECT_EQ(CResidueProperties::GetAAIndex('A'), -1);
    CResidueProperties::DestroyStatic(); // a second call is harmless
    EXPECT_EQ(CResidueProperties::BLOSUM62[4][1], -3); // tables stay usable
}

TEST_F(ResidueProperties, PropertySetsAndNameIndex) {
    struct {
        const char* name;
        const char* members; // among the twenty amino acids
    } const sets[] = {
        {"Hidrophobic", "ACGHILKMFWYV"}, {"Polar", "RNDQEHKSTWY"}, {"Small", "ANDCGPSTV"}, {"Positive", "RHK"},
        {"Negative", "DE"}, {"Charge", "RNDEHK"}, {"Aromatic", "HFWY"}, {"Aliphatic", "ILV"},
        {"Tiny", "AGS"}, {"Proline", "P"},
    };
    const std::string aminoAcids = "ARNDCQEGHILKMFPSTWYV";
    ASSERT_EQ(CResidueProperties::PROPERTIES_HASH.size(), 10u);
    for (const auto& set : sets) {
        auto found = CResidueProperties::PROPERTIES_HASH.find(set.name);
        ASSERT_NE(found, CResidueProperties::PROPERTIES_HASH.end()) << set.name;
        const CResiduePropertyMap& map = *found->second;
        // Each set maps all 24 symbols: the twenty amino acids to 1 or 0 by membership, and B, Z,
        // X and the gap to 1 in every set.
        EXPECT_EQ(map.size(), 24u) << set.name;
        for (char aa : aminoAcids)
            EXPECT_EQ(map.at(aa), std::string(set.members).find(aa) != std::string::npos ? 1 : 0)
                << set.name << " " << aa;
        for (char any : {'B', 'Z', 'X', '-'}) EXPECT_EQ(map.at(any), 1) << set.name << " " << any;
        // Keys are only the upper-case symbols; anything else is absent rather than mapped to 0.
        for (char none : {'a', ' ', '*', '.'}) EXPECT_EQ(map.count(none), 0u) << set.name;
    }
    // The index holds pointers to the named set objects, and HIDROPHOBIC is the key string of the
    // first set.
    EXPECT_EQ(CResidueProperties::PROPERTIES_HASH.at(CResidueProperties::HIDROPHOBIC),
              &CResidueProperties::HIDROPHOBIC_HASH);
    EXPECT_EQ(CResidueProperties::PROPERTIES_HASH.at("Polar"), &CResidueProperties::POLAR_HASH);
    // Name lookup is exact and case-sensitive: neither the other spelling nor lower case finds a
    // set.
    EXPECT_EQ(CResidueProperties::PROPERTIES_HASH.count("Hydrophobic"), 0u);
    EXPECT_EQ(CResidueProperties::PROPERTIES_HASH.count("polar"), 0u);
}
