// Run-log items, fixed-column output and fixed-column input of the calculator.
#include "VzkLog.h"
#include "VzkStop.h"
#include "VzkText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

TEST(VzkLog, ItemsFollowTheirRules)
{
    struct Case {
        double value;
        const char* text;
    } reals[] = {{12.0, "  12."},        {-0.5, " -0.5"},         {144.0, "  144."},
                 {1.23456789012, "  1.23456789"}, {-2.0e-7, " -2.00000000E-07"}, {0.0, "  0."}};
    for (const auto& c : reals)
        EXPECT_EQ(CVzkLog::RealItem(c.value), c.text) << c.value;
    EXPECT_EQ(CVzkLog::RealItem(12.0f), "  12.");
    EXPECT_EQ(CVzkLog::RealItem(static_cast<float>(0.1f)), "  0.100000001");

    std::ostringstream s;
    CVzkLog log;
    log.SetStream(&s);
    log.Line("dirHOME = ", std::string("."), " ndirlett=", 1);
    log.Line();
    log.Line("rcut2:", 144.0f);
    EXPECT_EQ(s.str(), " dirHOME = . ndirlett= 1\n \n rcut2:  144.\n");
}

TEST(VzkLog, AnItemThatWouldReachColumn80StartsANewLine)
{
    std::ostringstream s;
    CVzkLog log;
    log.SetStream(&s);
    const std::string a(70, 'a'), b(8, 'b'), c(9, 'c');
    log.Line(a, b);  // 1 + 70 + 8 = 79: stays on one line
    log.Line(a, c);  // 80 would be reached: c starts a new line
    log.Line(std::string(100, 'x'));  // a long item alone is written whole
    EXPECT_EQ(s.str(), " " + a + b + "\n " + a + "\n " + c + "\n " + std::string(100, 'x') + "\n");
}

TEST(VzkText, FixedColumnFields)
{
    struct Case {
        double value;
        int w, d;
        const char* text;
    } cases[] = {
        {-0.0004, 8, 3, "   0.000"},  // no minus sign on a value that rounds to zero
        {-99.99, 7, 3, "-99.990"},    // fills the field
        {0.15, 7, 4, " 0.1500"},
        {0.5, 4, 3, ".500"},          // the zero before the point goes only when needed
        {-0.5, 5, 3, "-.500"},
        {12345.6, 7, 3, "*******"},   // does not fit
        {-1000.0, 8, 3, "********"},
        {27.34, 8, 3, "  27.340"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.w, c.d), c.text) << c.value;
    EXPECT_EQ(FormatInt(99999, 5), "99999");
    EXPECT_EQ(FormatInt(100000, 5), "*****");
    EXPECT_EQ(FormatText("abcdef", 4), "abcd");
    EXPECT_EQ(FormatText("ab", 4), "  ab");
}

// The fixed-point fields carry printf's digits: its correct rounding of the exact binary value (ties of
// binary fractions to even, floats widened to double as the writers pass them) over the value ranges the
// files hold.
TEST(VzkText, FixedFieldsKeepPrintfDigits)
{
    std::vector<double> values = {0.0625, 0.1875, 2.5e-4, 1.0005, 0.0015, 999.9995, 1e-9, 12345.6785, 0.125};
    uint32_t seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double unit = (seed >> 8) / 16777216.0;  // [0, 1)
        const double scale = i % 4 == 0 ? 1.0 : i % 4 == 1 ? 100.0 : i % 4 == 2 ? 10000.0 : 0.01;
        values.push_back(static_cast<float>((unit - 0.5) * 2 * scale));  // coordinates and potentials are floats
        values.push_back((unit - 0.5) * 2 * scale);
    }
    for (int k = 0; k < 4096; ++k)
        values.push_back(k / 4096.0);  // exact binary fractions: the ties among them
    for (double v : values) {
        for (int d : {3, 4, 5}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", d, v);
            if (std::strspn(buf, "-0.") == std::strlen(buf))
                continue;  // the sign of a zero is the table's concern above
            const std::string expected = std::string(14 - std::strlen(buf), ' ') + buf;
            ASSERT_EQ(FormatFixed(v, 14, d), expected) << v << " with " << d << " decimals";
        }
    }
}

// Fixed-column reals are the very doubles strtod makes of the field's text, for the plain decimals the
// files hold and for the texts only strtod reads (exponents, more than 15 digits).
TEST(VzkText, FixedRealsAreStrtodValues)
{
    std::vector<std::string> texts = {"-0.000", "0.1", "-99.999", "1.", ".5", "123456789012345",
                                      "0.1234567890123456", "1.5e2", "+7.25", "-0", "999999.999"};
    uint32_t seed = 4711;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(seed % 19), ((seed >> 7) % 2000000) / 997.0 - 1000.0);
        texts.push_back(buf);
    }
    for (const std::string& t : texts) {
        const std::string field = std::string(24 - std::min<size_t>(24, t.size()), ' ') + t.substr(0, 24);
        const std::string record = "ATOM" + field + std::string(52, ' ');
        const std::string stripped = field.substr(field.find_first_not_of(' '));
        double expected = std::strtod(stripped.c_str(), nullptr);
        if (stripped.find_first_of(".eE") == std::string::npos)
            expected /= 1000.0;
        const double got = ReadFixedReal(record, 5, 28, 3, "t");
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "'" << field << "'";
    }
}

TEST(VzkText, FixedColumnInput)
{
    std::string dot = "SDOT      1  DOT" + std::string(14, ' ') + "    1500   -2.25      10";
    std::istringstream in(dot + "\r\nshort\n" + std::string(100, 'x') + "\n");
    std::string rec;
    ASSERT_TRUE(ReadRecord(in, rec));
    EXPECT_EQ(rec.size(), 80u);
    EXPECT_DOUBLE_EQ(ReadFixedReal(rec, 31, 38, 3, "t"), 1.5);     // no point: three implied decimals
    EXPECT_DOUBLE_EQ(ReadFixedReal(rec, 39, 46, 3, "t"), -2.25);
    EXPECT_DOUBLE_EQ(ReadFixedReal(rec, 47, 54, 3, "t"), 0.01);
    EXPECT_DOUBLE_EQ(ReadFixedReal(rec, 60, 70, 3, "t"), 0.0);     // blank field
    ASSERT_TRUE(ReadRecord(in, rec));
    EXPECT_EQ(rec, "short" + std::string(75, ' '));
    ASSERT_TRUE(ReadRecord(in, rec));
    EXPECT_EQ(rec, std::string(80, 'x'));
    EXPECT_FALSE(ReadRecord(in, rec));
    // every line-end convention, mixed, with a last line that has no end
    std::istringstream ends("mac\rdos\r\nunix\n\rlast");
    for (const char* want : {"mac", "dos", "unix", "", "last"}) {
        ASSERT_TRUE(ReadRecord(ends, rec)) << want;
        EXPECT_EQ(rec, want + std::string(80 - std::strlen(want), ' '));
    }
    EXPECT_FALSE(ReadRecord(ends, rec));
    try {
        ReadFixedInt("  12a", 1, 5, "the test record");
        FAIL() << "a field that is not a number must end the run";
    } catch (const CVzkStop& stop) {
        EXPECT_EQ(stop.m_exitCode, 1);
        EXPECT_NE(stop.m_diagnostic.find("the test record"), std::string::npos);
    }
}
