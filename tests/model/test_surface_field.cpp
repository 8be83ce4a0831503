// The smooth surface field on plain atom arrays: geometry of the zero level, parameter checks,
// float safety, stop, and independence from the thread count.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "model/colour/SmoothSurfaceField.h"

namespace {

// A caller-owned lattice addressed as values[i][j][k].
struct Lattice {
    int W, H, D;
    std::vector<float> data;
    std::vector<float*> rows;
    std::vector<float**> planes;
    Lattice(int w, int h, int d) : W(w), H(h), D(d), data(size_t(w + 1) * (h + 1) * (d + 1), -7.0f) {
        rows.resize(size_t(w + 1) * (h + 1));
        planes.resize(w + 1);
        for (int i = 0; i <= w; ++i) {
            for (int j = 0; j <= h; ++j) rows[size_t(i) * (h + 1) + j] = &data[(size_t(i) * (h + 1) + j) * (d + 1)];
            planes[i] = &rows[size_t(i) * (h + 1)];
        }
    }
    float*** values() { return planes.data(); }
    float at(int i, int j, int k) const { return planes[i][j][k]; }
};

void AddAtom(CSmoothSurfaceField& f, float x, float y, float z, float r) {
    CFieldAtom a{x, y, z, r};
    float mn[3] = {x - r, y - r, z - r}, mx[3] = {x + r, y + r, z + r};
    f.AddResidue(&a, 1, mn, mx);
}

// One atom at the origin; its box is the molecule box.
CSmoothSurfaceField SingleAtom(float r, float solvent, float smooth) {
    CSmoothSurfaceField f;
    f.SetThreadCount(1);
    AddAtom(f, 0, 0, 0, r);
    float mn[3] = {-r, -r, -r}, mx[3] = {r, r, r};
    f.SetBox(mn, mx);
    f.SetSolvent(solvent);
    f.SetSmooth(smooth);
    return f;
}

// Distance from the centre (lattice middle) to the zero crossing along +x, interpolated linearly.
float CrossingAlongX(const Lattice& g, const float* origin, const float* step) {
    int c = g.W / 2;
    for (int i = c; i < g.W; ++i) {
        float a = g.at(i, c, c), b = g.at(i + 1, c, c);
        if (a < 0 && b >= 0) return origin[0] + (i + a / (a - b)) * step[0];
    }
    return NAN;
}

std::atomic<bool> kNoStop{false};

}  // namespace

TEST(SurfaceField, SingleAtomSurfaceLiesAtRadiusPlusSolvent) {
    // (radius, solvent, smoothing): defaults, a wide probe, and smoothing far below the float-safe
    // floor (raised internally); the crossing must stay within one grid step of r + solvent.
    struct Case { float r, solvent, smooth; } cases[] = {
        {1.548f, 0.5f, 0.2f}, {1.808f, 1.4f, 0.5f}, {1.548f, 0.5f, 1e-6f}, {1.4f, 1.4f, 0.0f}, {1.4f, 0.5f, -0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " solvent " << c.solvent << " smooth " << c.smooth);
        CSmoothSurfaceField f = SingleAtom(c.r, c.solvent, c.smooth);
        Lattice g(40, 40, 40);
        ASSERT_EQ(f.Fill(40, 40, 40, g.values(), kNoStop, nullptr), CSmoothSurfaceField::FIELD_DONE);
        float origin[3], step[3];
        ASSERT_TRUE(f.GetLattice(40, 40, 40, origin, step));
        // The middle lattice point sits on the atom and holds -(solvent + r).
        EXPECT_NEAR(g.at(20, 20, 20), -(c.solvent + c.r), 1e-4f);
        EXPECT_NEAR(CrossingAlongX(g, origin, step), c.r + c.solvent, step[0]);
        for (float v : g.data) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(SurfaceField, LatticeSpansBoxWidenedByMargin) {
    CSmoothSurfaceField f = SingleAtom(1.0f, 0.5f, 0.2f);
    float origin[3], step[3];
    ASSERT_TRUE(f.GetLattice(1, 1, 1, origin, step));
    float m = std::log(3.2f) + 0.5f;  // about 1.663
    EXPECT_NEAR(m, 1.663f, 1e-3f);
    EXPECT_FLOAT_EQ(origin[0], -1.0f - m);
    EXPECT_FLOAT_EQ(step[0], 2.0f * (1.0f + m));
}

TEST(SurfaceField, RejectsParametersBeforeAnyWork) {
    struct Case { int W, H, D; float solvent, smooth; bool addressable; } cases[] = {
        {0, 10, 10, 0.5f, 0.2f, false}, {10, 10, -1, 0.5f, 0.2f, false},
        {4, 4, 4, 0.5f, NAN, true}, {4, 4, 4, INFINITY, 0.2f, true}, {4, 4, 4, 0.5f, -3.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << "x" << c.D << " s " << c.smooth);
        CSmoothSurfaceField f = SingleAtom(1.5f, c.solvent, c.smooth);
        int progressCalls = 0;
        Lattice g(std::max(c.W, 1), std::max(c.H, 1), std::max(c.D, 1));
        EXPECT_EQ(f.Fill(c.W, c.H, c.D, g.values(), kNoStop, [&](int) { ++progressCalls; }),
                  CSmoothSurfaceField::FIELD_REJECTED);
        EXPECT_EQ(progressCalls, 0);
        // An addressable lattice reads as plainly outside, so no surface can come out of it.
        for (float v : g.data) EXPECT_EQ(v, c.addressable ? CSmoothSurfaceField::OUTSIDE_VALUE : -7.0f);
    }
    // A null lattice is rejected too.
    CSmoothSurfaceField f = SingleAtom(1.5f, 0.5f, 0.2f);
    EXPECT_EQ(f.Fill(2, 2, 2, nullptr, kNoStop, nullptr), CSmoothSurfaceField::FIELD_REJECTED);
}

TEST(SurfaceField, TinySmoothingIsRaisedToAFloatSafeFloor) {
    CSmoothSurfaceField f = SingleAtom(3.996f, 10.0f, 1e-9f);
    EXPECT_GE(f.EffectiveSmooth(), (10.0f + 3.996f) / CSmoothSurfaceField::MAX_EXPONENT_RANGE);
    f.SetSmooth(0.3f);
    EXPECT_FLOAT_EQ(f.EffectiveSmooth(), 0.3f);
}

TEST(SurfaceField, ManyOverlappingAtomsWithSmallSmoothingStayFinite) {
    // 400 atoms piled into one spot, smoothing at the floor: the terms on the centre are the
    // largest the arithmetic allows, and their sum must not overflow.
    CSmoothSurfaceField f;
    std::vector<CFieldAtom> atoms(400, CFieldAtom{0, 0, 0, 2.0f});
    float mn[3] = {-2, -2, -2}, mx[3] = {2, 2, 2};
    f.AddResidue(atoms.data(), int(atoms.size()), mn, mx);
    f.SetBox(mn, mx);
    f.SetSolvent(1.4f);
    f.SetSmooth(0.0f);
    Lattice g(20, 20, 20);
    ASSERT_EQ(f.Fill(20, 20, 20, g.values(), kNoStop, nullptr), CSmoothSurfaceField::FIELD_DONE);
    for (float v : g.data) ASSERT_TRUE(std::isfinite(v));
    float origin[3], step[3];
    ASSERT_TRUE(f.GetLattice(20, 20, 20, origin, step));
    // The soft minimum of 400 equal spheres lies a little outside one sphere: s * ln 400.
    EXPECT_NEAR(CrossingAlongX(g, origin, step), 3.4f + f.EffectiveSmooth() * std::log(400.0f), step[0]);
}

TEST(SurfaceField, NoResidueLeavesAnAllZeroLatticeAndUntouchedPointsAreFarOutside) {
    CSmoothSurfaceField empty;
    float mn[3] = {0, 0, 0}, mx[3] = {5, 5, 5};
    empty.SetBox(mn, mx);
    Lattice g(3, 3, 3);
    EXPECT_EQ(empty.Fill(3, 3, 3, g.values(), kNoStop, nullptr), CSmoothSurfaceField::FIELD_EMPTY);
    for (float v : g.data) EXPECT_EQ(v, 0.0f);

    // Two atoms far apart: the lattice point halfway between lies in no near box.
    CSmoothSurfaceField f;
    f.SetThreadCount(1);
    AddAtom(f, 0, 0, 0, 1.0f);
    AddAtom(f, 40, 0, 0, 1.0f);
    float bmn[3] = {-1, -1, -1}, bmx[3] = {41, 1, 1};
    f.SetBox(bmn, bmx);
    Lattice h(40, 4, 4);
    ASSERT_EQ(f.Fill(40, 4, 4, h.values(), kNoStop, nullptr), CSmoothSurfaceField::FIELD_DONE);
    EXPECT_FLOAT_EQ(h.at(20, 2, 2), -0.2f * std::log(1e-31f));
}

namespace {
// A pseudo-random cluster of residues (fixed seed), like a small protein's packing.
CSmoothSurfaceField Cluster(int residues) {
    CSmoothSurfaceField f;
    unsigned state = 12345;
    auto next = [&] { state = state * 1664525u + 1013904223u; return (state >> 8) / float(1 << 24); };
    float bmn[3] = {1e9f, 1e9f, 1e9f}, bmx[3] = {-1e9f, -1e9f, -1e9f};
    for (int r = 0; r < residues; ++r) {
        float cx = 30 * next(), cy = 25 * next(), cz = 20 * next();
        std::vector<CFieldAtom> atoms;
        float mn[3] = {1e9f, 1e9f, 1e9f}, mx[3] = {-1e9f, -1e9f, -1e9f};
        for (int a = 0; a < 8; ++a) {
            CFieldAtom at{cx + 3 * next(), cy + 3 * next(), cz + 3 * next(), 1.4f + 0.2f * next()};
            atoms.push_back(at);
            float p[3] = {at.x, at.y, at.z};
            for (int c = 0; c < 3; ++c) {
                mn[c] = std::min(mn[c], p[c] - at.radius); mx[c] = std::max(mx[c], p[c] + at.radius);
                bmn[c] = std::min(bmn[c], mn[c]); bmx[c] = std::max(bmx[c], mx[c]);
            }
        }
        f.AddResidue(atoms.data(), int(atoms.size()), mn, mx);
    }
    f.SetBox(bmn, bmx);
    return f;
}
}  // namespace

TEST(SurfaceField, ValuesDoNotDependOnTheThreadCount) {
    CSmoothSurfaceField f = Cluster(60);
    f.SetThreadCount(1);
    Lattice serial(37, 29, 23);
    ASSERT_EQ(f.Fill(37, 29, 23, serial.values(), kNoStop, nullptr), CSmoothSurfaceField::FIELD_DONE);
    for (int threads : {2, 3, 8}) {
        f.SetThreadCount(threads);
        Lattice parallel(37, 29, 23);
        ASSERT_EQ(f.Fill(37, 29, 23, parallel.values(), kNoStop, nullptr), CSmoothSurfaceField::FIELD_DONE);
        EXPECT_EQ(parallel.data, serial.data) << threads << " threads";
    }
}

TEST(SurfaceField, ProgressCountsResiduesAndStopEndsTheFill) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        CSmoothSurfaceField f = Cluster(50);
        f.SetThreadCount(threads);
        // A full run reports rising whole percents ending at 100; with one thread one per residue.
        std::vector<int> seen;
        Lattice g(30, 30, 30);
        ASSERT_EQ(f.Fill(30, 30, 30, g.values(), kNoStop, [&](int p) { seen.push_back(p); }),
                  CSmoothSurfaceField::FIELD_DONE);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), 100);
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
        if (threads == 1) {
            EXPECT_EQ(seen.size(), 50u);
        }

        // Stop at 30 %: the fill ends without the logarithm step (sums are never negative).
        std::atomic<bool> stop{false};
        int last = 0;
        Lattice h(30, 30, 30);
        EXPECT_EQ(f.Fill(30, 30, 30, h.values(), stop, [&](int p) { last = p; if (p >= 30) stop = true; }),
                  CSmoothSurfaceField::FIELD_STOPPED);
        if (threads == 1) {
            EXPECT_LT(last, 100);  // with helpers the others may already have finished
        }
        for (float v : h.data) ASSERT_GE(v, 0.0f);
    }
}
