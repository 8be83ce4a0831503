// Cell lists against an all-pairs search, on random clouds and on degenerate input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "model/pdb/CellGrid.h"

namespace {

using Pairs = std::set<std::pair<int, int>>;

Pairs GridPairs(const std::vector<float>& xyz, float cutoff, int maxCells, CCellGrid& grid) {
    grid.Build(xyz.data(), static_cast<int>(xyz.size() / 3), cutoff, maxCells);
    Pairs pairs;
    grid.ForEachPair([&](int a, int b, float) {
        bool fresh = pairs.insert({std::min(a, b), std::max(a, b)}).second;
        EXPECT_TRUE(fresh) << "pair visited twice: " << a << " " << b;
    });
    return pairs;
}

Pairs AllPairs(const std::vector<float>& xyz, float cutoff) {
    Pairs pairs;
    int n = static_cast<int>(xyz.size() / 3);
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            float d2 = 0;
            for (int k = 0; k < 3; ++k) d2 += (xyz[3 * a + k] - xyz[3 * b + k]) * (xyz[3 * a + k] - xyz[3 * b + k]);
            if (d2 <= cutoff * cutoff) pairs.insert({a, b});
        }
    return pairs;
}

TEST(CellGrid, FindsExactlyThePairsOfAnAllPairsSearch) {
    std::mt19937 random(7);
    CCellGrid grid;  // reused across builds, as the bond builder reuses it across chains
    struct Case { int n; float box; float cutoff; int maxCells; } cases[] = {
        {500, 20.0f, 1.9f, 500},   // protein-like density
        {300, 60.0f, 1.9f, 300},   // sparse: the cell stays at the cut-off
        {400, 10.0f, 2.5f, 4},     // few cells allowed: the cell grows far beyond the cut-off
        {200, 30.0f, 1.0f, 1},     // one cell
        {50, 0.0f, 1.0f, 50},      // every point at the same place
    };
    for (const Case& c : cases) {
        std::uniform_real_distribution<float> coord(-c.box / 2, c.box / 2);
        std::vector<float> xyz;
        for (int i = 0; i < 3 * c.n; ++i) xyz.push_back(coord(random));
        // Points on cell boundaries and in both index orders across them.
        xyz.insert(xyz.end(), {0.0f, 0.0f, 0.0f, c.cutoff * 0.99f, 0.0f, 0.0f, -c.cutoff * 0.5f, 0.0f, 0.0f});
        EXPECT_EQ(GridPairs(xyz, c.cutoff, c.maxCells, grid), AllPairs(xyz, c.cutoff)) << c.n << " " << c.box;
        EXPECT_LE(grid.GetCellCount(), c.maxCells);
        EXPECT_GE(grid.GetCellSize(), c.cutoff);
    }
}

// With a bound on contacts a point takes part in at most that many pairs: a pile of points on one
// place costs linear work. Points with fewer close neighbours than the bound keep every pair.
TEST(CellGrid, ContactBoundLimitsPilesOnly) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    std::vector<float> xyz;
    for (int i = 0; i < 3 * 500; ++i) xyz.push_back(coord(random));
    CCellGrid grid;
    grid.Build(xyz.data(), 500, 1.9f, 500);
    Pairs bounded;
    grid.ForEachPair([&](int a, int b, float) { bounded.insert({std::min(a, b), std::max(a, b)}); }, 16);
    EXPECT_EQ(bounded, AllPairs(xyz, 1.9f));

    const int pile = 5000, bound = 16;
    std::vector<float> same(3 * pile, 1.5f);
    grid.Build(same.data(), pile, 1.9f, pile);
    std::vector<int> contacts(pile);
    long long pairs = 0;
    grid.ForEachPair([&](int a, int b, float) { ++contacts[a], ++contacts[b], ++pairs; }, bound);
    for (int c : contacts) EXPECT_LE(c, bound);
    EXPECT_GE(pairs, static_cast<long long>(pile) * bound / 2 - bound * bound);
}

TEST(CellGrid, DegenerateInputEndsWithoutPairsOrNaN) {
    CCellGrid grid;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Zero and NaN cut-offs, no points, a single point, far-apart points with a tiny cut-off,
    // non-finite coordinates next to ordinary ones.
    EXPECT_TRUE(GridPairs({}, 1.0f, 10, grid).empty());
    EXPECT_TRUE(GridPairs({1, 2, 3}, 1.0f, 10, grid).empty());
    EXPECT_EQ(GridPairs({1, 2, 3, 1, 2, 3}, 0.0f, 10, grid).size(), 1u);  // coincident points at cut-off 0
    EXPECT_TRUE(GridPairs({1, 2, 3, 1, 2, 3}, nan, 10, grid).empty());
    EXPECT_TRUE(GridPairs({0, 0, 0, 1e6f, 1e6f, 1e6f}, 1e-9f, 2, grid).empty());
    EXPECT_LE(grid.GetCellCount(), 2);
    Pairs p = GridPairs({nan, 0, 0, 0, 0, 0, 1, 0, 0, inf, 0, 0}, 1.5f, 4, grid);
    EXPECT_EQ(p, (Pairs{{1, 2}}));
}

}  // namespace
