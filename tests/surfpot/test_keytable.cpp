// Keyword tables: hashing, the six key patterns, case rules and which of equal rows wins.
#include "VzkKeyTable.h"

#include <gtest/gtest.h>

TEST(VzkKeyTable, HashBuckets)
{
    std::string ca = "CA";
    EXPECT_EQ(hashcalculator(ca, 2, 2047), 68);
    std::string lower = "ca";
    EXPECT_EQ(hashcalculator(lower, 2, 2047), 68);
    EXPECT_EQ(lower, "CA");  // upper-cased in place
    std::string quote = "C'";
    std::string c = "C";
    EXPECT_EQ(hashcalculator(quote, 2, 2047), (3 * (3 * 1 + 15) + 0) % 2047 + 1);
    EXPECT_NE(hashcalculator(quote, 2, 2047), hashcalculator(c, 1, 2047));
    // long keys wrap in unsigned arithmetic and always land in 1..size
    for (int n = 1; n <= 60; ++n) {
        std::string key(n, 'Z');
        int b = hashcalculator(key, n, 2047);
        EXPECT_GE(b, 1);
        EXPECT_LE(b, 2047);
    }
}

TEST(VzkKeyTable, PatternOrderAndWinningRows)
{
    CVzkKeyTable t;
    t.AddRow("CA", "", "", "", "");        // 1: atom name only
    t.AddRow("CA", "", "ALA", "", "");     // 2: with residue
    t.AddRow("N", "NT", "", "", "");       // 3: chain-end tag only
    t.AddRow("N", "NT", "PRO", "", "");    // 4: tag and residue
    t.AddRow("OG", "", "SER", "", "");     // 5
    t.AddRow("CB", "", "ALA", "12", "");   // 6: residue number
    t.AddRow("CB", "", "ALA", "12", "B");  // 7: residue number and chain
    t.AddRow("ca", "", "", "", "");        // 8: lower case
    t.AddRow("OG", "", "SER", "", "");     // 9: equal to row 5
    hash_dict_tabl(t, 2047);

    struct Case {
        const char *N, *RE, *Q, *T;
        int word, hash;
    } cases[] = {
        {"CA  ", "ALA     ", "7   ", "A", 2, 2},   // residue row before the name-only row
        {"CA  ", "GLY     ", "7   ", "A", 1, 8},   // name only: the hash lookup ignores case, last row wins
        {"N   ", "PRO NT  ", "1   ", "A", 4, 4},   // tag and residue before the tag alone
        {"N   ", "GLY NT  ", "1   ", "A", 3, 3},
        {"N   ", "GLY     ", "5   ", "A", 0, 0},
        {"OG  ", "SER     ", "3   ", "A", 5, 9},   // equal rows: scan takes the first, hash the last
        {"CB  ", "ALA     ", "12  ", "B", 7, 7},   // most specific pattern first
        {"CB  ", "ALA     ", "12  ", "A", 6, 6},
        {"CB  ", "ALA     ", "13  ", "A", 0, 0},
    };
    for (const auto& c : cases) {
        int row = -1;
        EXPECT_EQ(find_match_word(c.N, c.RE, c.Q, c.T, t, row), c.word != 0) << c.N << c.RE;
        EXPECT_EQ(row, c.word) << c.N << c.RE;
        EXPECT_EQ(find_match_hashtb2(c.N, c.RE, c.Q, c.T, t, row), c.hash != 0) << c.N << c.RE;
        EXPECT_EQ(row, c.hash) << c.N << c.RE;
    }
}

TEST(VzkKeyTable, TrimmingAndNumbers)
{
    EXPECT_EQ(clean_spacelf("CA  **  ", 8), "CA");
    EXPECT_EQ(clean_spacelf(" ** ", 4), "");
    CVzkKeyTable t;
    t.AddRow("", "", "", "", "");
    hash_dict_tabl(t, 2047);
    int row = 0;
    EXPECT_TRUE(find_match_hashtb1("", t, row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(conv_numb_to_char(7), "7   ");
    EXPECT_EQ(conv_numb_to_char(0), "0   ");
    EXPECT_EQ(conv_numb_to_char(9999), "9999");
    EXPECT_EQ(conv_numb_to_char(10000), "****");  // does not fit: no residue number
    EXPECT_EQ(conv_numb_to_char(-1), "****");
}
