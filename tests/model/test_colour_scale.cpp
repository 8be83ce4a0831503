// The built-in colour tables, the residue hydrophobicity/pKa scale and the two-sided value scale.
#include <gtest/gtest.h>

#include <cmath>

#include "model/colour/DefaultColors.h"
#include "model/colour/ValueColorScale.h"

namespace {
void ExpectRGB(const float* rgb, float r, float g, float b, float tol = 1e-4f) {
    EXPECT_NEAR(rgb[0], r, tol);
    EXPECT_NEAR(rgb[1], g, tol);
    EXPECT_NEAR(rgb[2], b, tol);
}
}  // namespace

TEST(ValueColorScale, TwoSidedScaleWithBordersMinus2And4) {
    CValueColorScale scale;
    scale.SetBorders(-2.0f, 4.0f);
    struct Case { float v, r, g, b; } cases[] = {
        {0, 1, 1, 1}, {4, 1, 0, 0}, {2, 1, 0.5f, 0.5f}, {-2, 0, 0, 1}, {-1, 0.5f, 0.5f, 1},
        // beyond the borders: the colour of the border
        {9, 1, 0, 0}, {-7, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        float rgb[3];
        scale.GetColor(c.v, rgb);
        ExpectRGB(rgb, c.r, c.g, c.b);
    }
}

TEST(ValueColorScale, DefinedBeforeBordersAreSetAndSafeAtZeroBorders) {
    float rgb[3];
    CValueColorScale fresh;  // unit scale until set
    fresh.GetColor(0.5f, rgb);
    ExpectRGB(rgb, 1, 0.5f, 0.5f);
    fresh.GetColor(-0.25f, rgb);
    ExpectRGB(rgb, 0.75f, 0.75f, 1);

    // Borders at 0 or on the wrong side of 0 (all values of one sign, as a molecule's atom values
    // can be): nothing divides by zero, every component stays within 0..1.
    struct Borders { float lo, hi; } borders[] = {{0, 0}, {0, 3}, {-3, 0}, {1, 5}, {-5, -1}, {2, -2}};
    const float values[] = {-10, -3, -1, -0.0f, 0, 0.5f, 1, 3, 10, NAN, INFINITY, -INFINITY};
    for (const Borders& b : borders) {
        CValueColorScale s;
        s.SetBorders(b.lo, b.hi);
        for (float v : values) {
            float c[3] = {-1, -1, -1};
            s.GetColor(v, c);
            for (float x : c) EXPECT_TRUE(x >= 0.0f && x <= 1.0f) << b.lo << ".." << b.hi << " v " << v;
        }
    }
    // Zero borders (a molecule whose values are all 0): every value clamps to 0 and is white.
    CValueColorScale z;
    z.SetBorders(0, 0);
    z.GetColor(0.1f, rgb);
    ExpectRGB(rgb, 1, 1, 1);
    z.GetColor(-0.1f, rgb);
    ExpectRGB(rgb, 1, 1, 1);
    // All-positive values (1..5): the lowest value takes the colour of the lower border, 1.
    CValueColorScale pos;
    pos.SetBorders(1, 5);
    pos.GetColor(0.5f, rgb);
    ExpectRGB(rgb, 1, 0.8f, 0.8f);
}

TEST(DefaultColors, ElementTablePinned) {
    // Every eighth element, the last real one and the unknown element, as bytes.
    struct Case { int index; unsigned char r, g, b; } cases[] = {
        {0, 255, 255, 255}, {5, 144, 144, 144}, {6, 0, 0, 255}, {7, 255, 0, 0}, {8, 179, 255, 255},
        {15, 255, 200, 40}, {16, 26, 240, 26}, {24, 156, 123, 198}, {25, 128, 123, 198},
        {32, 188, 128, 226}, {40, 116, 195, 203}, {48, 167, 117, 114}, {56, 112, 221, 255},
        {64, 49, 255, 200}, {72, 77, 167, 255}, {80, 167, 84, 77}, {88, 112, 170, 251},
        {96, 137, 79, 226}, {102, 200, 0, 102}, {103, 255, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(CDefaultColors::m_elementRGB[c.index][0], c.r);
        EXPECT_EQ(CDefaultColors::m_elementRGB[c.index][1], c.g);
        EXPECT_EQ(CDefaultColors::m_elementRGB[c.index][2], c.b);
    }
    float rgb[3];
    CDefaultColors::ToFloat(CDefaultColors::m_elementRGB[5], rgb);
    ExpectRGB(rgb, 144 / 255.0f, 144 / 255.0f, 144 / 255.0f, 0);
}

TEST(DefaultColors, ResidueTablePinned) {
    struct Case { int index; unsigned char r, g, b; } cases[] = {
        {0, 255, 255, 255}, {6, 0, 0, 255}, {7, 188, 128, 226}, {13, 128, 154, 154}, {14, 255, 128, 0},
        {20, 230, 230, 228}, {21, 191, 195, 198}, {27, 93, 123, 195}, {28, 93, 186, 209},
        {31, 255, 0, 0}, {32, 255, 0, 0}, {33, 255, 161, 0}, {34, 165, 33, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(CDefaultColors::m_residueRGB[c.index][0], c.r);
        EXPECT_EQ(CDefaultColors::m_residueRGB[c.index][1], c.g);
        EXPECT_EQ(CDefaultColors::m_residueRGB[c.index][2], c.b);
    }
}

TEST(DefaultColors, ResidueScaleSplitsAtHalfTheWidth) {
    // Hydrophobicity -1.76 .. 0.73 (split 1.245: every amino acid lies below it), pKa 3.65 .. 12.48.
    struct Case { float v, min, max; bool zeroWhite; float r, g, b; } cases[] = {
        {-1.76f, -1.76f, 0.73f, false, 0, 0, 1},              // ARG: blue
        {0.73f, -1.76f, 0.73f, false, 1, 1, 1},               // ILE: white end of the blue side
        {0.0f, -1.76f, 0.73f, false, 0.7068f, 0.7068f, 1},    // no value, not white for this scale
        {3.65f, 3.65f, 12.48f, true, 0, 0, 1},                // ASP
        {4.25f, 3.65f, 12.48f, true, 0.068f, 0.068f, 1},      // GLU
        {6.0f, 3.65f, 12.48f, true, 1, 0.266f, 0.266f},       // HIS: above the split 4.415
        {12.48f, 3.65f, 12.48f, true, 1, 1, 1},               // ARG
        {0.0f, 3.65f, 12.48f, true, 1, 1, 1},                 // no ionisable group
        {4.415f, 3.65f, 12.48f, true, 1, 1, 1},               // at the split
        {1.0f, 2.0f, 2.0f, false, 1, 1, 1},                   // empty range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        float rgb[3];
        CDefaultColors::ResidueScaleColor(c.v, c.min, c.max, c.zeroWhite, rgb);
        ExpectRGB(rgb, c.r, c.g, c.b, 1e-3f);
    }
}
