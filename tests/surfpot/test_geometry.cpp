// Internal coordinates to Cartesian, the residue templates, and superposition on three points.
#include "VzkGeometry.h"
#include "VzkResLib.h"
#include "VzkStop.h"
#include "VzkTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Plain Euclidean distance in float; the tests use it to compare rebuilt coordinates with the bond
// lengths stored in a z-matrix.
float Dist(const Vec3f& a, const Vec3f& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

float Angle(const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    float dot = 0;
    for (int k = 0; k < 3; ++k)
        dot += (a[k] - b[k]) * (c[k] - b[k]);
    // The dot product over the two lengths is the cosine of the angle at b; acos gives radians and
    // dividing by pi/180 gives degrees. For example, a = (1,0,0), b = origin and c = (0,1,0) give
    // a dot product of 0, acos 0 = pi/2, so 90.
    return std::acos(dot / (Dist(a, b) * Dist(c, b))) / 0.017453293f;
}

// (N - CA) . ((C - CA) x (CB - CA)): positive for the L form
float Chirality(const Vec3f& n, const Vec3f& ca, const Vec3f& c, const Vec3f& cb)
{
    Vec3f u{n[0] - ca[0], n[1] - ca[1], n[2] - ca[2]}, v{c[0] - ca[0], c[1] - ca[1], c[2] - ca[2]},
        w{cb[0] - ca[0], cb[1] - ca[1], cb[2] - ca[2]}, x;
    // Swapping any two of the vectors flips the sign of the triple product, so the argument order
    // n, ca, c, cb decides which handedness counts as positive.
    vectorp(v, w, x);
    float s = 0;
    scalarp(u, x, s);
    return s;
}

}  // namespace

// Rows of the z-matrix are numbered from 1. In each row, reals holds the bond length first and the
// angle second.
TEST(VzkGeometry, ThreeAtomZMatrix)
{
    vzktest::CStateFixture f;
    CVzkZMatrix zm;
    zm.Clear();
    zm.Resize(3);
    zm.names[1] = {"A   ", "X   ", "R   "};
    zm.names[2] = {"B   ", "X   ", "R   "};
    zm.names[3] = {"C   ", "X   ", "R   "};
    // Each ints row starts with the atom's own number and then the atom it bonds to. Row 3 bonds
    // to atom 2 and also names atom 1, so its 110 degrees is the angle 1-2-3.
    zm.ints[1] = {1, 0, 0, 0};
    zm.ints[2] = {2, 1, 0, 0};
    zm.ints[3] = {3, 2, 1, 0};
    zm.reals[2] = {1.5f, 0.f, 0.f};
    zm.reals[3] = {1.4f, 110.f, 0.f};
    std::vector<Vec3f> xyz;
    std::vector<std::array<int, 5>> connect;
    std::vector<std::string> names;
    // The outputs are numbered from 1 as well: atom 1 is at the origin and atom 2 lies on +x.
    zmcoord01(f.state, 3, zm, xyz, connect, names);
    // The expected values convert 110 degrees to radians. cos is about -0.342 and sin about 0.940,
    // so atom 3 is near (1.979, -1.316, 0).
    const float t = 110.0f * 0.017453296f;
    EXPECT_NEAR(xyz[2][0], 1.5f, 1e-5);
    EXPECT_NEAR(xyz[3][0], 1.5f - 1.4f * std::cos(t), 1e-5);
    EXPECT_NEAR(xyz[3][1], -1.4f * std::sin(t), 1e-5);
    EXPECT_NEAR(xyz[3][2], 0.0f, 1e-5);
    // The connect row of atom 2 holds its own number, then its bonded atoms 1 and 3, padded with
    // zeros to five entries.
    EXPECT_EQ(connect[2], (std::array<int, 5>{2, 1, 3, 0, 0}));
    EXPECT_EQ(names[3], "C   ");

    // With a limit of 5, three rows plus three frame slots make 6, so the call must throw
    // CVzkStop; two rows make exactly 5.
    f.state.limits.natzmcMAX = 5;  // two rows plus the frame fit, three do not
    EXPECT_THROW(zmcoord01(f.state, 3, zm, xyz, connect, names), CVzkStop);
    // The same three-row zm passed with a count of 2 runs without throwing, so the count argument,
    // not zm.Size(), is checked against the limit.
    zmcoord01(f.state, 2, zm, xyz, connect, names);
}

TEST(VzkGeometry, LibraryZMatricesRebuildTheirGeometryWithLChirality)
{
    vzktest::CStateFixture f;
    for (const char* file : {"bs_int_all94.dat", "bs_one_all94.dat", "bs_fin_all94.dat"}) {
        CVzkLibrary lib;
        lib.Open(vzktest::HomeDir() + "/dat/" + file);
        // Each "$MTRES" record is followed by a record whose first four characters name the
        // residue; p + 1 < size keeps that record in range.
        for (size_t p = 0; p + 1 < lib.records.size(); ++p) {
            if (lib.records[p].compare(0, 6, "$MTRES") != 0)
                continue;
            const std::string name = lib.records[p + 1].substr(0, 4);
            CVzkZMatrix zm;
            zm.Clear();
            int appended = 0;
            readreslibqv(f.state, lib, name, 0, zm, appended);  // the three frame atoms stay
            std::vector<Vec3f> xyz;
            std::vector<std::array<int, 5>> connect;
            std::vector<std::string> names;
            zmcoord01(f.state, zm.Size(), zm, xyz, connect, names);
            int n = 0, ca = 0, c = 0, cb = 0;
            // Atoms 1 to 3 are the frame, so only atoms from 4 on are checked.
            for (int a = 4; a <= zm.Size(); ++a) {
                // b is the bond partner of a and g is the bond partner of b. The angle is checked
                // at b between a and g, and only when b has a partner.
                const int b = zm.ints[a][1], g = zm.ints[b][1];
                EXPECT_NEAR(Dist(xyz[a], xyz[b]), zm.reals[a][0], 1e-3) << file << name << a;
                if (g > 0) {
                    EXPECT_NEAR(Angle(xyz[a], xyz[b], xyz[g]), zm.reals[a][1], 0.05) << file << name << a;
                }
                const std::string& nm = zm.names[a][0];
                if (nm == "N   ")
                    n = a;
                else if (nm == "CA  ")
                    ca = a;
                else if (nm == "C   ")
                    c = a;
                else if (nm == "CB  ")
                    cb = a;
            }
            // glycine: the HA3 hydrogen stands where CB would
            if (cb == 0)
                for (int a = 4; a <= zm.Size(); ++a)
                    if (zm.names[a][0] == "HA3 ")
                        cb = a;
            ASSERT_TRUE(n && ca && c && cb) << file << name;
            // A triple product above 0.5 demands a clearly non-planar L arrangement, not just a
            // sign.
            EXPECT_GT(Chirality(xyz[n], xyz[ca], xyz[c], xyz[cb]), 0.5f) << file << name;
        }
    }
}

TEST(VzkGeometry, SuperpositionOnThreePoints)
{
    vzktest::CStateFixture f;
    const Vec3f p1{1, 0, 0}, p2{0, 0, 0}, p3{0, 1, 0};
    std::vector<Vec3f> src{{1, 2, 3}, {-1, 0.5f, 2}}, out;
    // Source and target frames are identical (p1, p2, p3, with p2 as the fourth point), so every
    // point must come back unchanged within 1e-5.
    rotmolby3p(f.state, p1, p2, p3, p2, src, p1, p2, p3, p2, out);
    for (size_t i = 0; i < src.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[i][k], src[i][k], 1e-5);
    // a quarter turn about z and a shift: the frame points land on their targets
    const Vec3f q1{10, 21, 5}, q2{10, 20, 5}, q3{9, 20, 5};
    std::vector<Vec3f> pts{p1, p2, p3};
    // p1 - p2 = +x must map to q1 - q2 = +y, and p3 - p2 = +y must map to q3 - q2 = -x. That is
    // +90 degrees about z followed by a shift of (10, 20, 5).
    rotmolby3p(f.state, p1, p2, p3, p2, pts, q1, q2, q3, q2, out);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(out[0][k], q1[k], 1e-5);
        EXPECT_NEAR(out[2][k], q3[k], 1e-5);
    }
    // collinear frame points: no NaN coordinates, the run ends with an error line
    const Vec3f c1{2, 0, 0};
    try {
        // p1, p2 and c1 all lie on the x axis, so they span no plane and the call must throw
        // CVzkStop instead of returning.
        rotmolby3p(f.state, p1, p2, c1, p2, pts, q1, q2, q3, q2, out);
        FAIL();
    } catch (const CVzkStop& stop) {
        EXPECT_NE(stop.m_exitCode, 0);
        // Exactly one error text is recorded for this failure.
        ASSERT_EQ(stop.m_errorTexts.size(), 1u);
    }
}

TEST(VzkGeometry, ExtendedTemplateOfOneResidue)
{
    vzktest::CStateFixture f;
    CVzkTemplate t;
    // A single lysine is built from a list of residue names and a list of six angle values.
    getxyzaaseqfipsi(f.state, {"LYS "}, {0.f, 180.f, 180.f, 180.f, 180.f, 180.f}, t);
    // three frame atoms, lysine's 22 atoms, three frame atoms for the next residue
    ASSERT_EQ(t.natom, 3 + 22 + 3);
    EXPECT_EQ(t.names[4], "N   ");
    // Names are numbered from 1. Entry 4 is the first residue atom after the frame, and the last
    // entry is the next residue's frame atom DUMM.
    EXPECT_EQ(t.names[t.natom], "DUMM");
    int o = 0, c = 0;
    // The loop keeps the last match, so o and c are the final O and C in the template.
    for (int a = 1; a <= t.natom; ++a) {
        if (t.names[a] == "O   ")
            o = a;
        if (t.names[a] == "C   ")
            c = a;
    }
    // The three trailing frame atoms are natom - 2 to natom, and the first of them is the next N:
    // 28 - 2 = 26.
    const int nextN = t.natom - 2;
    EXPECT_NEAR(Dist(t.xyz[c], t.xyz[nextN]), 1.329f, 1e-3);  // the peptide bond to the next N
    // The O-C-N angle at the carbonyl carbon must exceed 115 degrees.
    EXPECT_GT(Angle(t.xyz[o], t.xyz[c], t.xyz[nextN]), 115.0f);
}
