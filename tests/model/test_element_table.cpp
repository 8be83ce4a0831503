// Element and residue tables: lookups, aliases, classification and the value extremes.
#include <gtest/gtest.h>

#include <cstring>

#include "model/ElementTable.h"

namespace {

// Valid element indices run 0..103 and residue indices up to 34; one past either end, or -1,
// returns nullptr rather than a clamped entry.
TEST(ElementTable, Sizes) {
    EXPECT_EQ(104, CElementsManager::ElementCount());
    EXPECT_EQ(24, CElementsManager::ResidueCount());
    EXPECT_STREQ("LR", CElementsManager::GetElement(102)->m_symbol);
    EXPECT_STREQ("MERCURY", CElementsManager::GetElement(79)->m_name);
    EXPECT_EQ(nullptr, CElementsManager::GetElement(104));
    EXPECT_EQ(nullptr, CElementsManager::GetElement(-1));
    EXPECT_STREQ("PO4", CElementsManager::GetResidue(34)->m_code);
    EXPECT_EQ(nullptr, CElementsManager::GetResidue(35));
}

// The mode changes how a name is read: "FE" gives 25 in mode 0 but 8 in mode 1, and "CA" gives 19
// or 5. Unknown, empty, lowercase and digit-led names all fall back to 103, the unknown element.
TEST(ElementTable, ElementLookupOfOddNames) {
    struct Case {
        const char* name;
        int mode;
        int expected;
    } cases[] = {
        {"FE", 0, 25}, {"FE", 1, 8},  {"CA", 0, 19},   {"CA", 1, 5},   {"XX", 1, 103}, {"XX", 0, 103},
        {"", 1, 103},  {"", 0, 103},  {"HG1", 1, 0},   {"NE2", 1, 6},  {"Fe", 0, 103}, {"?", 0, 103},
        {"1HG1", 1, 103}, {"ZN", 1, 29}, {"SE", 0, 33}, {"OXT", 1, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CElementsManager::GetAtomRefNo(c.name, c.mode)) << c.name << " mode " << c.mode;

    // GetElementNo reports no match as -1, unlike GetAtomRefNo's 103; "?" still gives 103 because
    // that is the unknown element's own symbol, and matching is case-sensitive.
    EXPECT_EQ(103, CElementsManager::GetElementNo("?"));
    EXPECT_EQ(-1, CElementsManager::GetElementNo(""));
    EXPECT_EQ(-1, CElementsManager::GetElementNo(nullptr));
    EXPECT_EQ(-1, CElementsManager::GetElementNo("Fe"));
    EXPECT_EQ(25, CElementsManager::GetElementNo("FE"));
}

// GetResNo resolves aliases (TRY to TRP's 19, WAT to H2O's 31) and sends unknown, empty, null or
// lowercase codes to 28, the UNK entry.
TEST(ElementTable, ResidueNumbersAndAliases) {
    struct Case {
        const char* code;
        int expected;
    } cases[] = {
        {"ALA", 0}, {"TRP", 19}, {"TRY", 19}, {"CSH", 17}, {"CPR", 11}, {"H2O", 31}, {"WAT", 31}, {"D2O", 32},
        {"SUL", 33}, {"XYZ", 28}, {"", 28},   {"DA", 24},  {"DT", 27},  {"A", 24},   {"ala", 28},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CElementsManager::GetResNo(c.code)) << c.code;
    EXPECT_EQ(28, CElementsManager::GetResNo(nullptr));

    // The lookup by code does no alias matching, so "TRY" yields the UNK entry here while GetResNo
    // maps it to 19.
    CAmino* unknown = CElementsManager::GetResidue("XYZ");
    EXPECT_STREQ("UNK", unknown->m_code);
    EXPECT_EQ(0, unknown->m_oneLetterCode);
    EXPECT_STREQ("UNK", CElementsManager::GetResidue("TRY")->m_code);  // no aliases here
    EXPECT_EQ('w', CElementsManager::GetResidue("TRP")->m_oneLetterCode);
    EXPECT_EQ(14, CElementsManager::GetResidue("TRP")->m_atomCount);
    EXPECT_STREQ("CH2", CElementsManager::GetResidue("TRP")->m_atomNames[13]);
    EXPECT_FLOAT_EQ(0.66f, CElementsManager::GetResidue("LYS")->m_charges[8]);
}

// Classification goes by code, not by residue number: H2O shares 31 with WAT in GetResNo, yet only
// HOH, WAT and DOD count as solvent.
TEST(ElementTable, Classification) {
    struct Case {
        const char* code;
        int amino, nucleotide, solvent;
    } cases[] = {
        {"ASX", 1, 0, 0}, {"HYP", 1, 0, 0}, {"UNK", 0, 0, 0}, {"A", 0, 1, 0},  {"U", 0, 1, 0},
        {"DA", 0, 1, 0},  {"DC", 0, 1, 0},  {"DG", 0, 1, 0},  {"DT", 0, 1, 0}, {"DU", 0, 1, 0},
        {"HOH", 0, 0, 1}, {"WAT", 0, 0, 1}, {"DOD", 0, 0, 1}, {"H2O", 0, 0, 0}, {"SOL", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.amino, CElementsManager::IsAmino(c.code)) << c.code;
        EXPECT_EQ(c.nucleotide, CElementsManager::IsNucleotide(c.code)) << c.code;
        EXPECT_EQ(c.solvent, CElementsManager::IsSolvent(c.code)) << c.code;
    }
    // Backbone matching accepts both the '*' and the prime spellings and both phosphate-oxygen
    // orders, but not OP3 or a double prime.
    for (const char* name : {"CA", "O5*", "O5'", "C1'", "O3'", "OP1", "OP2", "O1P", "C\\", "OH"})
        EXPECT_EQ(1, CElementsManager::IsBackBone(name)) << name;
    for (const char* name : {"CD1", "OP3", "", "C1''"})
        EXPECT_EQ(0, CElementsManager::IsBackBone(name)) << name;
}

TEST(ElementTable, Extremes) {
    EXPECT_FLOAT_EQ(-1.76f, CElementsManager::GetMinAminoHPH());
    EXPECT_FLOAT_EQ(0.73f, CElementsManager::GetMaxAminoHPH());
    EXPECT_FLOAT_EQ(3.65f, CElementsManager::GetMinAminoPKA());
    EXPECT_FLOAT_EQ(12.48f, CElementsManager::GetMaxAminoPKA());
}

// Entries are shared, writable table state, so the radius is set back to its default at the end so
// later tests still see 1.548.
TEST(ElementTable, RadiusCanChangeDefaultStays) {
    CElement* carbon = CElementsManager::GetElement(5);
    carbon->m_radius = 2.0f;
    EXPECT_FLOAT_EQ(2.0f, CElementsManager::GetElement(5)->m_radius);
    EXPECT_FLOAT_EQ(1.548f, carbon->m_defaultRadius);
    carbon->m_radius = carbon->m_defaultRadius;
}

} // namespace
