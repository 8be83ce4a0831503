// Column frequencies, consensus characters and the row-0/row-1 scores of the alignment store, on real
// clustal alignments and on small columns that sit on the consensus thresholds.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/TestData.h"
#include "model/align/ResidueProperties.h"
#include "test_align_util.h"

namespace {

// Reads the rows of a clustal file simply: name and symbols of every sequence line, blocks appended.
std::vector<std::pair<std::string, std::string>> ReadClustal(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::pair<std::string, std::string>> rows;
    std::map<std::string, size_t> index;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ' ' || line.rfind("CLUSTAL", 0) == 0) continue;
        std::istringstream fields(line);
        std::string name, symbols;
        fields >> name >> symbols;
        auto found = index.find(name);
        if (found == index.end()) {
            index[name] = rows.size();
            rows.emplace_back(name, symbols);
        } else {
            rows[found->second].second += symbols;
        }
    }
    return rows;
}

void FillFromClustal(CAlignmentStore& store, const std::string& file) {
    auto rows = ReadClustal(testdata::Aln(file));
    ASSERT_FALSE(rows.empty()) << file;
    for (const auto& row : rows) AddTextRow(store, row.second, row.first.c_str());
    store.Update();
}

} // namespace

TEST(AlignmentStoreStatistics, FrequenciesAndConsensusOfARealAlignment) {
    CAlignmentStore store;
    FillFromClustal(store, "opuntia.aln");
    ASSERT_EQ(store.GetRowsNum(), 7);
    ASSERT_EQ(store.GetColsNum(), 156);

    // Mixed columns of the file, with what the consensus rules make of them.
    const std::map<int, char> mixed = {
        {7, 'T'},   // T 6, A 1: 6/7 reaches 0.85
        {12, ' '},  // A 4, G 3: hydrophobic 4/7 and g 3/7 are too little
        {56, 't'},  // T 4, gap 3
        {57, ' '},  // A 4, gap 3
        {58, ' '},  // T 3, gap 4
        {59, ' '},  // A 3, gap 4
        {60, '-'},  // gap 6, T 1: the gap itself is the consensus
        {61, '-'}, {62, '-'}, {63, '-'}, {64, '-'}, {65, '-'},
        {74, 'C'},  // C 6, A 1
        {75, 'A'},  // A 6, T 1
        {80, 't'},  // T 4, C 3
        {90, 't'},  // T 5, C 2
        {136, 'T'}, // T 6, C 1
        {148, 'G'}, // G 6, A 1
    };
    for (int c = 0; c < store.GetColsNum(); ++c) {
        std::map<char, int> counts;
        for (int r = 0; r < 7; ++r) ++counts[store.GetCharacter(c, r)];
        float total = 0;
        for (const auto& entry : counts) {
            EXPECT_FLOAT_EQ(store.GetFreq(c, entry.first), entry.second / 7.0f) << c << " " << entry.first;
            total += store.GetFreq(c, entry.first);
        }
        EXPECT_NEAR(total, 1.0f, 1e-5f);
        EXPECT_EQ(store.GetFreq(c, 'W'), 0.0f);
        auto found = mixed.find(c);
        if (found != mixed.end())
            EXPECT_EQ(store.GetClustal(c), found->second) << "column " << c;
        else if (counts.size() == 1)
            EXPECT_EQ(store.GetClustal(c), counts.begin()->first) << "column " << c;
        else
            ADD_FAILURE() << "column " << c << " is mixed but not in the table";
    }
    EXPECT_EQ(store.GetFreq(156, 'A'), 0.0f);
    EXPECT_EQ(store.GetFreq(-1, 'A'), 0.0f);
    EXPECT_EQ(store.GetClustal(156), ' ');
}

TEST(AlignmentStoreStatistics, ConsensusOfSmallColumns) {
    struct {
        const char* column; // one character per row
        char consensus;
    } const cases[] = {
        {"LLLLLLLLII", '#'}, // hydrophobic 1.0
        {"LLLLLLLLL-", 'L'}, // 0.9 of one character
        {"LLLLLLLL--", '#'}, // hydrophobic exactly 0.8
        {"LLLLLLL---", '%'}, // hydrophobic 0.7
        {"LLLLLL----", '%'}, // exactly 0.6
        {"GGAS", 'g'},       // g 0.5, t 0.25, hydrophobic 0.25
        {"KKRR", '+'},
        {"DDDE", '-'},       // d/e 1.0, q/e 0.25
        {"QQQE", 'q'},
        {"DDEE", ' '},       // both acid groups reach 0.5
        {"TTSS", 't'},
        {"GGNN", ' '},       // two of g, n, p
        {"GGTT", ' '},       // g with t
        {"LLll", '#'},       // case folded for the groups
        {"llll", 'l'},       // but kept for the single character
        {"AC--", ' '},
    };
    for (const auto& c : cases) {
        CAlignmentStore store;
        for (const char* p = c.column; *p; ++p) AddTextRow(store, std::string(1, *p));
        store.Update();
        EXPECT_EQ(store.GetClustal(0), c.consensus) << c.column;
    }
    CAlignmentStore fresh;
    AddTextRow(fresh, "A");
    EXPECT_EQ(fresh.GetClustal(0), ' '); // no statistics before the first Update
    EXPECT_EQ(fresh.GetFreq(0, 'A'), 0.0f);
}

TEST(AlignmentStoreStatistics, MatrixScoresOfARealPairMatchTheEmbossTables) {
    CResidueProperties::InitStatic();
    CAlignmentStore store;
    FillFromClustal(store, "clustalw.aln");
    ASSERT_EQ(store.GetRowsNum(), 2);

    // Sum the pair's columns with the matrices read from emboss-data.
    for (const char* name : {"EBLOSUM62", "EPAM250"}) {
        std::ifstream in(std::string("/usr/share/EMBOSS/data/") + name);
        ASSERT_TRUE(in) << name << " is missing: install emboss-data (scripts/setup)";
        std::map<std::pair<char, char>, int> matrix;
        std::string line, header;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            if (header.empty()) {
                std::string symbol;
                while (fields >> symbol) header += symbol[0] == '*' ? '-' : symbol[0];
                continue;
            }
            std::string rowSymbol;
            fields >> rowSymbol;
            for (char columnSymbol : header) fields >> matrix[{rowSymbol[0] == '*' ? '-' : rowSymbol[0], columnSymbol}];
        }
        float expected = 0;
        for (int c = 0; c < store.GetColsNum(); ++c) {
            auto found = matrix.find({store.GetCharacter(c, 0), store.GetCharacter(c, 1)});
            if (found != matrix.end()) expected += static_cast<float>(found->second);
        }
        const float score = std::string(name) == "EBLOSUM62" ? store.GetBlosum62Score() : store.GetPAM259Score();
        EXPECT_FLOAT_EQ(score, expected) << name;
    }
}

TEST(AlignmentStoreStatistics, PairScoresCountOnlyKnownSymbols) {
    CResidueProperties::InitStatic();
    CAlignmentStore store;
    FillStore(store, {"AWa.", "AWAA"});
    EXPECT_FLOAT_EQ(store.GetBlosum62Score(), 4 + 11);
    EXPECT_FLOAT_EQ(store.GetPAM259Score(), 2 + 17);

    CAlignmentStore propensity;
    FillStore(propensity, {"AGB-", "GAAA"});
    EXPECT_NEAR(propensity.GetHelixPropensityScore(), 2 * (1.29f - 0.56f), 1e-5f);
    EXPECT_NEAR(propensity.GetStrandPropensityScore(), 2 * (0.92f - 0.90f), 1e-5f);
    EXPECT_NEAR(propensity.GetTurnPropensityScore(), 2 * (1.64f - 0.77f), 1e-5f);

    // +1 where both have the same value, -1 where they differ, nothing where a symbol is unknown.
    CAlignmentStore property;
    FillStore(property, {"RD-xAP", "KEAKAG"});
    EXPECT_FLOAT_EQ(property.GetPositivePropertyScore(), 1 + 1 - 1 + 0 + 1 + 1);
    EXPECT_FLOAT_EQ(property.GetNegativePropertyScore(), 1 + 1 - 1 + 0 + 1 + 1);
    EXPECT_FLOAT_EQ(property.GetProlinePropertyScore(), 1 + 1 - 1 + 0 + 1 - 1);
    EXPECT_FLOAT_EQ(property.GetChargePropertyScore(), 1 + 1 - 1 + 0 + 1 + 1);
    EXPECT_FLOAT_EQ(property.GetTinyPropertyScore(), 1 + 1 + 1 + 0 + 1 - 1);
    EXPECT_FLOAT_EQ(property.GetSmallPropertyScore(), 1 - 1 + 1 + 0 + 1 + 1);
    EXPECT_FLOAT_EQ(property.GetHydrophobicPropertyScore(), -1 + 1 + 1 + 0 + 1 - 1);
    EXPECT_FLOAT_EQ(property.GetPolarPropertyScore(), 1 + 1 - 1 + 0 + 1 + 1);
    EXPECT_FLOAT_EQ(property.GetAromaticPropertyScore(), 1 + 1 - 1 + 0 + 1 + 1);
    EXPECT_FLOAT_EQ(property.GetAliphaticPropertyScore(), 1 + 1 - 1 + 0 + 1 + 1);

    CAlignmentStore single;
    FillStore(single, {"AWC"});
    EXPECT_EQ(single.GetBlosum62Score(), 0.0f);
    EXPECT_EQ(single.GetPolarPropertyScore(), 0.0f);
    EXPECT_EQ(single.GetTurnPropensityScore(), 0.0f);
}
