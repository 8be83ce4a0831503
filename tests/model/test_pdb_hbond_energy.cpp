// The backbone hydrogen-bond energy: thresholds, clash clamp, and a textbook geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "model/pdb/HBondEnergy.h"

namespace {

// A linear N-H...O=C arrangement along x, distances in Angstrom, scaled to the 1/250 units.
int LinearEnergy(float ho, float oc) {
    const float s = hbond::SCALE;
    float n[3] = {0, 0, 0}, h[3] = {1.0f * s, 0, 0};
    float o[3] = {(1.0f + ho) * s, 0, 0}, c[3] = {(1.0f + ho + oc) * s, 0, 0};
    return hbond::Energy(n, h, c, o);
}

// The distance at which a linear bond has exactly the given energy, found by bisection.
float DistanceFor(int energy) {
    float lo = 1.0f, hi = 6.0f;
    for (int i = 0; i < 60; ++i) {
        float mid = (lo + hi) / 2;
        (LinearEnergy(mid, 1.23f) <= energy ? lo : hi) = mid;
    }
    return lo;
}

TEST(HBondEnergy, ThresholdsClashAndTypicalGeometry) {
    // A typical bond (H...O 1.9 A, C=O 1.23 A) lies near -3 kcal/mol.
    int typical = LinearEnergy(1.9f, 1.23f);
    EXPECT_LT(typical, -2500);
    EXPECT_GT(typical, -4500);
    // H 0.4 A from O: clash, maximal energy.
    EXPECT_EQ(LinearEnergy(0.4f, 1.23f), hbond::MIN_ENERGY);
    // Very close but no clash: clamped to -9900.
    EXPECT_EQ(LinearEnergy(0.6f, 1.23f), hbond::MIN_ENERGY);
    // Far away: no bond; and the boundary: -500 counts, anything weaker does not.
    EXPECT_EQ(LinearEnergy(8.0f, 1.23f), 0);
    float d = DistanceFor(-500);
    EXPECT_EQ(LinearEnergy(d, 1.23f), -500);
    EXPECT_EQ(LinearEnergy(d + 0.01f, 1.23f), 0);
    // Non-finite positions give no bond rather than garbage.
    float n[3] = {0, 0, 0}, h[3] = {250, 0, 0}, c[3] = {NAN, 0, 0}, o[3] = {600, 0, 0};
    EXPECT_EQ(hbond::Energy(n, h, c, o), 0);
}

}  // namespace
