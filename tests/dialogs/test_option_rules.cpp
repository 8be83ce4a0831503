// The option dialogs' rules without widgets: the options dialog's typing filter and checks, the
// periodic table of the colour dialog with its radius rule, and the light dialog's track bars and
// Cancel calls.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "dialogs/ColorOptionsRules.h"
#include "dialogs/LightOptionsRules.h"
#include "dialogs/OptionsDialogRules.h"
#include "model/ElementTable.h"

// Each case runs the whole filter on one typed string, and detail picks the detail-level rule. In
// the decimal fields one point survives, so "1a.5.2" keeps "1.52" and ".." keeps ".". At the
// detail level every point goes, so "2.5" gives "25" and ".." gives an empty text. Either way a
// minus is kept only in front: "-1-2" gives "-12" and "--3" gives "-3".
TEST(OptionsDialogRules, TypingFilterSettles) {
    struct Case {
        const char* typed;
        bool detail;
        const char* kept;
    };
    const Case cases[] = {
        {"1a.5.2", false, "1.52"}, {"2.5", true, "25"},    {"-1-2", false, "-12"}, {"-1-2", true, "-12"},
        {"", false, ""},           {"", true, ""},         {"..", false, "."},     {"..", true, ""},
        {"2a.5", true, "25"},      {"-.-5", false, "-.5"}, {"1.2.3", true, "123"}, {"12", true, "12"},
        {"0.40", false, "0.40"},   {"x", false, ""},       {"--3", true, "-3"},    {" 7", false, "7"},
    };
    // Streaming the typed text and the mode into the failure message names the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(COptionsDialogRules::Filter(c.typed, c.detail), c.kept) << c.typed << (c.detail ? " detail" : "");
    // One pass of the detail level removes one point only: the field's own re-notification does the rest.
    EXPECT_EQ(COptionsDialogRules::FilterOnce("1.2.3", true), "12.3");
}

// Empty text reads as 0, an integer too large for int reads as INT32_MAX, and "." reads as 0.0.
// Four hundred nines overflow to infinity, and a fraction below the smallest double reads as 0.0.
TEST(OptionsDialogRules, ReadingAndChecking) {
    EXPECT_EQ(COptionsDialogRules::ReadInt(""), 0);
    EXPECT_EQ(COptionsDialogRules::ReadInt("-25"), -25);
    EXPECT_EQ(COptionsDialogRules::ReadInt("99999999999"), INT32_MAX);
    EXPECT_DOUBLE_EQ(COptionsDialogRules::ReadNumber("-1.5"), -1.5);
    EXPECT_DOUBLE_EQ(COptionsDialogRules::ReadNumber("."), 0.0);
    EXPECT_TRUE(std::isinf(COptionsDialogRules::ReadNumber(std::string(400, '9'))));
    EXPECT_DOUBLE_EQ(COptionsDialogRules::ReadNumber("0." + std::string(400, '0') + "1"), 0.0);

    // Check takes the texts in the order detail level, model scale, rotation speed, scaling speed.
    // Traced from the table: detail levels 1 and 15 pass but 0, 101, -25 and empty do not.
    // Rotation speed must be above 0 and at most 1000, so 1000.5 fails. The model scale fails only
    // when it cannot be read as a finite number.
    struct Case {
        std::string detail, scale, rotation, scaling;
        int field;  // the field refused, -1 for none
    };
    const Case cases[] = {
        {"15", "0.00", "0.40", "0.40", -1},
        {"1", "-12.50", "1000", "0.01", -1},            // the model scale takes either sign
        {"0", "0", "1", "1", COptionsDialogRules::DETAIL_LEVEL},
        {"101", "0", "1", "1", COptionsDialogRules::DETAIL_LEVEL},
        {"-25", "0", "1", "1", COptionsDialogRules::DETAIL_LEVEL},
        {"", "0", "1", "1", COptionsDialogRules::DETAIL_LEVEL},
        {"15", std::string(400, '9'), "1", "1", COptionsDialogRules::MODEL_SCALE},
        {"15", "0", "0", "1", COptionsDialogRules::ROTATION_SPEED},
        {"15", "0", "-0.4", "1", COptionsDialogRules::ROTATION_SPEED},
        {"15", "0", "1000.5", "1", COptionsDialogRules::ROTATION_SPEED},
        {"15", "0", "1", ".", COptionsDialogRules::SCALING_SPEED},
    };
    for (const Case& c : cases) {
        const std::string texts[4] = {c.detail, c.scale, c.rotation, c.scaling};
        // Starting at 99 shows that Check always writes field, with -1 when it refuses nothing.
        int field = 99;
        std::string message = COptionsDialogRules::Check(texts, &field);
        EXPECT_EQ(field, c.field) << c.detail << " " << c.scale << " " << c.rotation << " " << c.scaling;
        // A refused field comes with a message, and an accepted set of texts with an empty one.
        EXPECT_EQ(message.empty(), c.field < 0);
    }
}

TEST(ColorOptionsRules, PeriodicTableLayout) {
    using R = CColorOptionsRules;
    // Rows as the dialog lays them out: row 0 holds only the headers of row 1.
    const struct {
        int row;
        int column;
        const char* symbol;
    } cells[] = {{1, 0, "H"},   {1, 17, "HE"}, {2, 12, "B"},  {2, 13, "C"},  {3, 16, "CL"},
                 {4, 1, "CA"},  {4, 7, "FE"},  {5, 16, "I"},  {6, 10, "AU"}, {7, 2, "AC"},
                 {8, 4, "CE"},  {8, 17, "LU"}, {9, 4, "TH"},  {9, 17, "LR"}};
    // Each cell is checked both ways, from position to symbol and back. Packing row times 100 plus
    // column compares both at once, so CL at row 3, column 16 must give 316.
    for (const auto& c : cells) {
        ASSERT_NE(R::GetSymbol(c.row, c.column), nullptr) << c.symbol;
        EXPECT_STREQ(R::GetSymbol(c.row, c.column), c.symbol);
        int row = -1, column = -1;
        EXPECT_TRUE(R::FindSymbol(c.symbol, &row, &column));
        EXPECT_EQ(row * 100 + column, c.row * 100 + c.column) << c.symbol;
    }
    for (int column = 0; column < R::COLUMNS; ++column)
        EXPECT_EQ(R::GetSymbol(0, column), nullptr);
    // The gap between H and HE, the empty place at 7, 3 and row 10 past the table all give null.
    EXPECT_EQ(R::GetSymbol(1, 1), nullptr);
    EXPECT_EQ(R::GetSymbol(7, 3), nullptr);
    EXPECT_EQ(R::GetSymbol(10, 0), nullptr);
    // Only the exact upper-case symbol is found: a trailing space or lower case fails. Null
    // outputs are allowed when only the answer is wanted.
    EXPECT_FALSE(R::FindSymbol("C ", nullptr, nullptr));
    EXPECT_FALSE(R::FindSymbol("c", nullptr, nullptr));

    // Every cell is an element of the table, once; only the unknown element has no cell.
    std::set<std::string> seen;
    // Each symbol on the grid must be known to the element table and must appear only once.
    for (int r = 0; r < R::ROWS; ++r)
        for (int c = 0; c < R::COLUMNS; ++c)
            if (const char* s = R::GetSymbol(r, c)) {
                EXPECT_GE(CElementsManager::GetElementNo(s), 0) << s;
                EXPECT_TRUE(seen.insert(s).second) << s;
            }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(CElementsManager::ELEMENT_COUNT - 1));
    EXPECT_FALSE(R::FindSymbol("?", nullptr, nullptr));

    // Labels stand over the topmost cell of their column.
    const struct {
        // Columns 7 and 9 have no label of their own, column 8 carries "8", and GetTopRow gives
        // the first row that holds a cell.
        int column;
        const char* label;
        int topRow;
    } labels[] = {{0, "1A", 1}, {1, "2A", 2}, {2, "3B", 4}, {7, nullptr, 4}, {8, "8", 4},
                  {9, nullptr, 4}, {11, "2B", 4}, {12, "3A", 2}, {17, "8A", 1}};
    for (const auto& l : labels) {
        if (l.label)
            EXPECT_STREQ(R::GetColumnLabel(l.column), l.label);
        else
            EXPECT_EQ(R::GetColumnLabel(l.column), nullptr);
        EXPECT_EQ(R::GetTopRow(l.column), l.topRow) << l.column;
    }
    // Ids run 18 per row from 300, so row 2, column 13 is 351. Cells are 32 px apart after a 3 px
    // margin, so column 17 starts at 547 and row 9 at 291.
    EXPECT_EQ(R::CellId(2, 13), 300 + 2 * 18 + 13);
    EXPECT_EQ(R::CellLeft(17), 17 * 32 + 3);
    EXPECT_EQ(R::CellTop(9), 9 * 32 + 3);
}

// Only a whole text from 0.5 to 5 inclusive is accepted, with surrounding spaces allowed.
// Presetting radius to -7 shows that a refused text leaves the output untouched.
TEST(ColorOptionsRules, RadiusIsAPlausibleNumber) {
    const struct {
        const char* text;
        bool accepted;
        double radius;
    } cases[] = {{"1.548000", true, 1.548}, {" 2 ", true, 2.0},  {"0.5", true, 0.5}, {"5", true, 5.0},
                 {"abc", false, 0},         {"", false, 0},      {"0", false, 0},    {"-1.5", false, 0},
                 {"0.49", false, 0},        {"5.01", false, 0},  {"1.5x", false, 0}, {"1,5", false, 0},
                 {"nan", false, 0},         {"inf", false, 0}};
    for (const auto& c : cases) {
        double radius = -7.0;
        EXPECT_EQ(CColorOptionsRules::ParseRadius(c.text, &radius), c.accepted) << c.text;
        EXPECT_DOUBLE_EQ(radius, c.accepted ? c.radius : -7.0) << c.text;
    }
    // Every radius of the element table is one the editor accepts.
    for (const CElement& e : CElementsManager::elements) {
        // The stored default radii all pass the editor's bounds, so opening an element never shows
        // a value it would refuse.
        EXPECT_GE(e.m_defaultRadius, CColorOptionsRules::MIN_RADIUS) << e.m_symbol;
        EXPECT_LE(e.m_defaultRadius, CColorOptionsRules::MAX_RADIUS) << e.m_symbol;
    }
}

// Positions are whole hundredths that are not rounded up, so 0.856 gives 85. Float error does not
// pull them down either: 0.29f is a little below 0.29 and still gives 29. Values out of range land
// on 0 and 100.
TEST(LightOptionsRules, TrackBarsAndCancelCalls) {
    using R = CLightOptionsRules;
    const struct {
        float intensity;
        int position;
    } positions[] = {{0.856f, 85}, {0.85f, 85}, {0.29f, 29}, {0.4f, 40}, {0.0f, 0}, {1.0f, 100}, {1.7f, 100}, {-0.2f, 0}};
    for (const auto& p : positions)
        EXPECT_EQ(R::SliderPosition(p.intensity), p.position) << p.intensity;
    EXPECT_FLOAT_EQ(R::Intensity(85), 0.85f);

    // Only the known light flags count: 64 is not one, so 4 | 64 counts 1. Flag 3 combines two
    // flags and matches no single light.
    EXPECT_EQ(R::CountLights(4), 1);
    EXPECT_EQ(R::CountLights(4 | 8), 2);
    EXPECT_EQ(R::CountLights(64), 0);
    EXPECT_EQ(R::CountLights(4 | 64), 1);
    ASSERT_NE(R::FindLight(16), nullptr);
    EXPECT_STREQ(R::FindLight(16)->caption, "Bottom-Left");
    EXPECT_EQ(R::FindLight(16)->checkId, 1061);
    EXPECT_EQ(R::FindLight(16)->sliderId, 1068);
    EXPECT_EQ(R::FindLight(3), nullptr);

    // stored[i] belongs to LIGHTS[i]: Top-Left, Bottom-Left, Top-Right, Bottom-Right, Front, Back.
    const float stored[R::LIGHT_COUNT] = {0.85f, 0.5f, 0.4f, 0.5f, 0.6f, 0.0f};
    using C = R::CCall;
    // Every light's stored intensity is set first, in LIGHTS order. Then the three lights in the
    // mask 1 | 4 | 8 are switched on and the other three off. The whole vector is compared, so the
    // order of the calls is part of the check.
    const std::vector<C> expected = {
        {C::SET_INTENSITY, 4, 0.85f, false}, {C::SET_INTENSITY, 16, 0.5f, false}, {C::SET_INTENSITY, 8, 0.4f, false},
        {C::SET_INTENSITY, 32, 0.5f, false}, {C::SET_INTENSITY, 1, 0.6f, false},  {C::SET_INTENSITY, 2, 0.0f, false},
        {C::ENABLE, 4, 0, true},             {C::ENABLE, 8, 0, true},             {C::ENABLE, 1, 0, true},
        {C::ENABLE, 2, 0, false},            {C::ENABLE, 16, 0, false},           {C::ENABLE, 32, 0, false}};
    EXPECT_EQ(R::CancelCalls(stored, 1 | 4 | 8), expected);
}
