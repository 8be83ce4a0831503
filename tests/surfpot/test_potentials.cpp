// Surface dots, the dot-atom pair list, both potentials, the result files and the status lines of a run.
#include "VzkDataTables.h"
#include "VzkPotentials.h"
#include "VzkProgram.h"
#include "VzkStop.h"
#include "VzkStructure.h"
#include "VzkTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

namespace {

// A structure of given atoms (charges, solvation parameters) and dots, without any file.
void OneAtomScene(CVzkState& s, const std::vector<std::array<float, 3>>& dots)
{
    // Entry 0 of charge, solv and sdot is padding, so atom 1 and dots 1 to n line up with their
    // numbers.
    s.mol.Clear();
    s.mol.charge.assign(1, 0.f);
    int a = s.mol.AddAtom();
    s.mol.xyz[a] = {0, 0, 0};
    s.mol.charge.push_back(1.0f);
    s.solv.assign(2, std::array<float, 6>{0, 0, 0, 0, 0, 0});
    // In the recomputation further down, entry 2 is the Gaussian width, entry 3 the amplitude and
    // entry 4 the radius: width 3.5, amplitude 0.05, radius 2.0.
    s.solv[1] = {10.f, -1.f, 3.5f, 0.05f, 2.0f, 1.0f};
    s.sdot.assign(1, {0, 0, 0});
    for (const auto& d : dots)
        s.sdot.push_back(d);
    // nSdot counts the dots without the padding entry.
    s.nSdot = static_cast<int>(dots.size());
}

std::string FormatIntForTest(int v)
{
    std::string t = std::to_string(v);
    // Right-aligns the number in 5 columns, so 7 becomes "    7", as in the SDOT line's number
    // field.
    return std::string(5 - t.size(), ' ') + t;
}

std::vector<int> StatusNumbers(const std::string& out)
{
    std::vector<int> v;
    size_t p = 0;
    while ((p = out.find(" Status: ", p)) != std::string::npos) {
        // Skipping 9 characters, the length of " Status: ", makes stoi read the number that
        // follows and lets the next find start past this match.
        p += 9;
        v.push_back(std::stoi(out.substr(p)));
    }
    return v;
}

}  // namespace

TEST(VzkPotentials, TermsOfOneAtom)
{
    vzktest::CStateFixture f;
    CVzkState& s = f.state;
    // The dots lie at distances 6, 1, 12, 30 and 0 from the atom.
    OneAtomScene(s, {{6, 0, 0}, {0, 1, 0}, {0, 0, 12}, {0, 0, 30}, {0, 0, 0}});
    neighatlistsdot(s, 12.0f);
    EXPECT_EQ(s.nnbPairL[3], 0);  // exactly 12.0 is no pair
    // Dot 4 at 30 has no pairs, so its run starts where dot 3's empty run does; runs follow each
    // other without gaps.
    EXPECT_EQ(s.startnbPairL[4], s.startnbPairL[3]);
    getqpotonsdot(s, 12.0f);
    gethpotonsdot(s, 9.0f);
    // At r = 6: S = 1/6 - 0.125 + 36/3456, and the dielectric is 3.3 * 6 + 12 = 31.8. The same
    // form appears in the all-atom recomputation below.
    const double S = 1.0 / 6 - 0.125 + 36.0 / 3456, eps = 31.8;
    EXPECT_NEAR(s.sDotQpotential[1], 332.0 * S / eps, 1e-4);
    // below 1.5 the distance is raised in 1/r and the dielectric; the shift keeps the measured d2
    const double S2 = 1.0 / 1.5 + (1.0 / 144 - 3) / 12 * 0.5;
    // S2 works out to 1/1.5 - 0.125 + 1/3456: r is raised to 1.5 while d2 stays 1, and the
    // dielectric is 3.3 * 1.5 + 12 = 16.95.
    EXPECT_NEAR(s.sDotQpotential[2], 332.0 * S2 / (3.3 * 1.5 + 12), 1e-4);
    // Dots at 12 and 30 have no pair, so they get exactly zero.
    EXPECT_EQ(s.sDotQpotential[3], 0.0f);
    EXPECT_EQ(s.sDotQpotential[4], 0.0f);
    // H: a Gaussian beyond the radius, the full amplitude inside it over the soft-core denominator
    const double x = (6.0 - 2.0) / 3.5;
    // A positive amplitude is multiplied by 62.5. Here x = 4/3.5, and the denominator is d2 = 36.
    EXPECT_NEAR(s.sDotHpotential[1], std::exp(-x * x) * 0.05 / 36 * 62.5, 1e-6);
    // At distance 1, inside the radius, x is clamped to 0. Since d2 = 1 < 2, the denominator is
    // 0.75 * 1 + 0.5 = 1.25.
    EXPECT_NEAR(s.sDotHpotential[2], 0.05 / 1.25 * 62.5, 1e-5);
    // A dot on the atom has d2 = 0, so the denominator is 0.5.
    EXPECT_NEAR(s.sDotHpotential[5], 0.05 / 0.5 * 62.5, 1e-5);
    s.solv[1][3] = -0.05f;  // a negative amplitude weighs 12.5
    gethpotonsdot(s, 9.0f);
    EXPECT_NEAR(s.sDotHpotential[2], -0.05 / 1.25 * 12.5, 1e-5);
}

TEST(VzkPotentials, UbiquitinAgainstARecomputationOverAllAtoms)
{
    vzktest::CTempDir dir;
    const std::string pdb = vzktest::PdbFile("1ubq.pdb");
    vzktest::CStateFixture f;
    CVzkState& s = f.state;
    s.pdbFile = pdb;
    initmolectopseq01_vzk(s);
    solvatmpardef(s);
    // 600 dots are written around ubiquitin and read back as the surface.
    readsurfdotxyz(s, vzktest::WriteShellDots(pdb, 600, dir, "dots.pdb"));
    neighatlistsdot(s, 12.0f);
    getqpotonsdot(s, 12.0f);
    gethpotonsdot(s, 9.0f);
    const CVzkMolecule& m = s.mol;
    int positive = 0, negative = 0;
    // Every seventh dot is checked against a brute-force sum over all atoms.
    for (int d = 1; d <= s.nSdot; d += 7) {
        // the pair run: every atom closer than 12, nearest first
        std::set<int> near;
        double q = 0, h = 0;
        for (int a = 1; a <= m.natom; ++a) {
            double d2 = 0;
            for (int k = 0; k < 3; ++k)
                d2 += (s.sdot[d][k] - static_cast<float>(m.xyz[a][k])) * (s.sdot[d][k] - static_cast<float>(m.xyz[a][k]));
            // The cutoff is strict: 144 = 12 squared is excluded, as for the dot at exactly 12
            // above.
            if (d2 >= 144.0)
                continue;
            near.insert(a);
            double r = std::max(1.5, std::sqrt(d2));
            q += m.charge[a] * (1 / r - 3.0 / 24 + d2 / 3456) / (3.3 * r + 12);
            const auto& p = s.solv[a];
            // The H term needs d2 below 81 (9 squared) and a non-zero amplitude.
            if (d2 < 81 && p[3] != 0) {
                const double den = d2 < 2 ? 0.75 * d2 + 0.5 : d2;
                const double x = std::max(0.0, (std::sqrt(d2) - p[4]) / p[2]);
                const double e = std::exp(-x * x) * p[3] / den;
                h += e > 0 ? 62.5 * e : 12.5 * e;
            }
        }
        q *= 332.0;
        std::set<int> run;
        // Dot d's pairs occupy nnbPairL[d] entries starting at startnbPairL[d], with squared
        // distances in non-decreasing order.
        for (int k = s.startnbPairL[d]; k < s.startnbPairL[d] + s.nnbPairL[d]; ++k) {
            run.insert(s.nbpairList[k]);
            if (k > s.startnbPairL[d]) {
                EXPECT_LE(s.nbpairListD2[k - 1], s.nbpairListD2[k]);
            }
        }
        // The set comparison ignores order, which is checked separately inside the loop.
        EXPECT_EQ(run, near) << d;
        // The tolerance is relative, 2e-3 of the value, once the value exceeds 1 in magnitude, and
        // absolute below that.
        EXPECT_NEAR(s.sDotQpotential[d], q, 2e-3 * std::max(1.0, std::fabs(q))) << d;
        EXPECT_NEAR(s.sDotHpotential[d], h, 2e-3 * std::max(1.0, std::fabs(h))) << d;
        if (q > 0.5)
            ++positive;
        if (q < -0.5)
            ++negative;
    }
    // ubiquitin carries both charges on its surface
    EXPECT_GT(positive, 0);
    EXPECT_GT(negative, 0);
}

TEST(VzkPotentials, StatusLinesAndResultFilesOfARun)
{
    vzktest::CTempDir dir;
    const std::string pdb = vzktest::PdbFile("1ubq.pdb");
    struct Case {
        int dots;
        std::vector<int> expected;
    } cases[] = {{150, {}}, {10, {}}};
    // 150 dots: steps 2, 10 and 15 dots give 75, 15 and 10 lines
    for (int k = 1; k <= 4; ++k)
        cases[0].expected.push_back(k);
    // The expected list counts 1 through 106 and ends with 100.
    for (int k = 5; k <= 106; ++k)
        cases[0].expected.push_back(k);
    cases[0].expected.push_back(100);
    // 10 dots: fewer than every divisor, one line per dot
    for (int k = 1; k <= 36; ++k)
        cases[1].expected.push_back(k);
    // For 10 dots the list counts 1 through 36 and ends with 100.
    cases[1].expected.push_back(100);
    for (const auto& c : cases) {
        const std::string dots = vzktest::WriteShellDots(pdb, c.dots, dir, "dots.pdb");
        std::ostringstream out, err;
        // Options: -c structure, -ap atom result, -sc dot input, -sp potential result, -o log.
        // RunVzk returns the exit code and writes status text to out.
        int code = RunVzk({"-c", pdb, "-ap", dir.File("a.pdb"), "-sc", dots, "-sp", dir.File("p.pdb"), "-o",
                           dir.File("run.log")},
                          vzktest::HomeDir(), out, err);
        ASSERT_EQ(code, 0) << out.str() << err.str();
        EXPECT_EQ(StatusNumbers(out.str()), c.expected) << c.dots;
        EXPECT_EQ(out.str().find("Error"), std::string::npos);
        EXPECT_NE(vzktest::ReadText(dir.File("run.log")).find(" SURFACE_QH_POTENTIALS DONE\n"), std::string::npos);
    }
    // the potential file: two remarks, one SDOT line of 97 columns per dot in dot order, END
    std::istringstream pot(vzktest::ReadText(dir.File("p.pdb")));
    std::string line;
    std::getline(pot, line);
    EXPECT_EQ(line, "REMARK: writeSAS_vZK: nSdot:    10");
    std::getline(pot, line);
    EXPECT_EQ(line, "REMARK: SDOT sdotXYZ + sQpot + sHpotential:       ");
    for (int d = 1; d <= 10; ++d) {
        ASSERT_TRUE(std::getline(pot, line));
        ASSERT_EQ(line.size(), 97u);
        // The first 30 columns hold "SDOT", the dot number right-aligned in 5 columns, and fixed
        // text.
        EXPECT_EQ(line.substr(0, 30), "SDOT  " + FormatIntForTest(d) + "  DOT SAS     1    ");
        EXPECT_EQ(line.substr(54, 27), std::string(27, ' '));
        // stod throws on a non-numeric field, so these calls check that the two potential fields
        // at columns 82-88 and 90-97 parse.
        std::stod(line.substr(81, 7));
        std::stod(line.substr(89, 8));
    }
    std::getline(pot, line);
    EXPECT_EQ(line, "END");
    // the atom file: every completed atom with charge (82-88) and hydrophobicity / 10 (90-96)
    std::istringstream atoms(vzktest::ReadText(dir.File("a.pdb")));
    std::getline(atoms, line);
    EXPECT_EQ(line, "REMARK: writePdb_vZK: Natom:  1231");
    std::getline(atoms, line);
    std::string heavyH;
    int count = 0;
    // Reading stops at the first line not starting with ATOM, which must be TER.
    while (std::getline(atoms, line) && line.compare(0, 4, "ATOM") == 0) {
        ++count;
        ASSERT_EQ(line.size(), 96u);
        // heavyH keeps the value of the last ALA CB seen, for the ALA HB1 lines that follow it.
        if (line.substr(13, 4) == "CB  " && line.substr(17, 4) == "ALA ")
            heavyH = line.substr(89, 7);
        if (line.substr(13, 4) == "HB1 " && line.substr(17, 4) == "ALA ") {
            EXPECT_EQ(line.substr(89, 7), heavyH);  // a hydrogen carries its carbon's value
        }
    }
    EXPECT_EQ(count, 1231);
    EXPECT_EQ(heavyH, " 0.1089");  // methyl carbon: reference solvation energy 1.089
    EXPECT_EQ(line, "TER");
}

// A run holds the pairs of a range of dots at a time and spreads each range over several threads;
// however the dots fall into ranges (one dot, a size that leaves a short last range, all but one)
// and threads, the results, status lines and log are those of one thread holding every pair at once.
TEST(VzkPotentials, RangesAndThreadsGiveTheResultsOfTheWholePairList)
{
    vzktest::CTempDir dir;
    const std::string pdb = vzktest::PdbFile("1ubq.pdb");
    const std::string dots = vzktest::WriteShellDots(pdb, 300, dir, "dots.pdb");
    // Each run writes the same result paths, and each call reads them back before the next run
    // overwrites them.
    auto run = [&](int range, int threads, std::string& pot, std::string& status, std::string& log) {
        CVzkLimits limits;
        limits.nSdotPairL = range;
        limits.nThreads = threads;
        std::ostringstream out, err;
        ASSERT_EQ(RunVzk({"-c", pdb, "-ap", dir.File("a.pdb"), "-sc", dots, "-sp", dir.File("p.pdb"), "-o",
                          dir.File("run.log")},
                         vzktest::HomeDir(), out, err, limits),
                  0)
            << out.str() << err.str();
        pot = vzktest::ReadText(dir.File("p.pdb"));
        status = out.str();
        log = vzktest::ReadText(dir.File("run.log"));
    };
    std::string pot, status, log;
    // The reference run's range of 100000 exceeds the 300 dots, so one thread holds every pair at
    // once.
    run(100000, 1, pot, status, log);
    ASSERT_NE(log.find("numbPairTot: nnbPs:"), std::string::npos);
    const struct {
        int range, threads;
    } cases[] = {{1, 1}, {7, 3}, {299, 2}, {100000, 8}, {64, 16}};
    for (const auto& c : cases) {
        std::string rangedPot, rangedStatus, rangedLog;
        run(c.range, c.threads, rangedPot, rangedStatus, rangedLog);
        // Files and status text must match byte for byte.
        EXPECT_EQ(rangedPot, pot) << c.range << " dots, " << c.threads << " threads";
        EXPECT_EQ(rangedStatus, status) << c.range << " dots, " << c.threads << " threads";
        EXPECT_EQ(rangedLog, log) << c.range << " dots, " << c.threads << " threads";
    }
}

TEST(VzkPotentials, PotentialFileScalesEachValueIntoItsField)
{
    vzktest::CTempDir dir;
    vzktest::CStateFixture f;
    CVzkState& s = f.state;
    s.nSdot = 2;
    s.sdot = {{0, 0, 0}, {1.5f, -2.25f, 10.f}, {0, 0, 0}};
    s.sDotQpotential = {0, -250.0f, 100.0f};
    s.sDotHpotential = {0, 0, 0};
    writesas_vzk(s, dir.File("p.pdb"));
    std::string text = vzktest::ReadText(dir.File("p.pdb"));
    // -250 is written as -99.990, so the largest magnitude is scaled to 99.99 by a factor of
    // 0.39996; 100 then becomes 39.996.
    EXPECT_NE(text.find("SDOT      1  DOT SAS     1       1.500  -2.250  10.000                           -99.990    0.000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" 39.996    0.000\n"), std::string::npos) << text;
    // The largest magnitude, 99.99, already fits, so nothing is scaled.
    s.sDotQpotential = {0, -0.0004f, 99.99f};
    writesas_vzk(s, dir.File("p.pdb"));
    text = vzktest::ReadText(dir.File("p.pdb"));
    EXPECT_NE(text.find("   0.000    0.000\n"), std::string::npos) << text;  // unscaled, no "-0.000"
    EXPECT_NE(text.find(" 99.990    0.000\n"), std::string::npos) << text;
}

TEST(VzkPotentials, CapacitiesOfDotsGridAndPairsEndTheRunWithTheirMessages)
{
    vzktest::CTempDir dir;
    const std::string pdb = vzktest::PdbFile("1ubq.pdb");
    const std::string dots = vzktest::WriteShellDots(pdb, 40, dir, "dots.pdb");
    vzktest::WriteText(dir.File("nodots.pdb"), "REMARK no dots\nEND\n");
    struct Case {
        std::string dotFile;
        CVzkLimits limits;
        const char* error;
    } cases[] = {
        {dots, CVzkLimits(), nullptr},
        {dir.File("nodots.pdb"), CVzkLimits(), " No SDOT in (-sc file) "},
        {dots, CVzkLimits(), " Numb of SDOT in (-sc file) is large, increase param nSdotMAX "},
        {dots, CVzkLimits(), " surf. XYZ (-sc file) is large, increase param ncellMAX"},
        {dots, CVzkLimits(), " surf. XYZ (-sc file) is large, increase param ncellMAX"},
    };
    // 39 is one below the 40 dots in the file.
    cases[2].limits.nSdotMAX = 39;
    cases[3].limits.ncell3MAX = 1000;  // ubiquitin's atoms need more cells of 2.5 A
    // A pair-list limit of 500 ends the run with the same message text as the cell limit.
    cases[4].limits.nnbpLMX = 500;
    for (const auto& c : cases) {
        std::ostringstream out, err;
        int code = RunVzk({"-c", pdb, "-ap", dir.File("a.pdb"), "-sc", c.dotFile, "-sp", dir.File("p.pdb"), "-o",
                           dir.File("run.log")},
                          vzktest::HomeDir(), out, err, c.limits);
        if (!c.error) {
            EXPECT_EQ(code, 0);
            continue;
        }
        EXPECT_EQ(code, 2) << c.error;
        // The message reaches out on its own line, prefixed " Error:".
        EXPECT_NE(out.str().find(std::string("\n Error:") + c.error + "\n"), std::string::npos) << out.str();
    }
}

// The default capacity of one run: 100,000 dots are taken, one more ends the run with its message.
TEST(VzkPotentials, ARunTakes100000DotsAndNoMore)
{
    vzktest::CTempDir dir;
    const struct {
        int dots;
        bool taken;
    } cases[] = {{99999, true}, {100000, true}, {100001, false}};
    for (const auto& c : cases) {
        std::string text;
        char line[64];
        for (int d = 1; d <= c.dots; ++d) {
            // Each line holds "SDOT", the dot number, "DOT" and three %7.3f coordinates, varied by
            // taking d modulo three different numbers.
            std::snprintf(line, sizeof line, "SDOT %6d  DOT               %7.3f %7.3f %7.3f\n", d, d % 97 * 0.5,
                          d % 89 * 0.5, d % 83 * 0.5);
            text += line;
        }
        vzktest::WriteText(dir.File("dots.pdb"), text);
        vzktest::CStateFixture f;
        try {
            readsurfdotxyz(f.state, dir.File("dots.pdb"));
            EXPECT_TRUE(c.taken) << c.dots;
            EXPECT_EQ(f.state.nSdot, c.dots);
        } catch (const CVzkStop& stop) {
            EXPECT_FALSE(c.taken) << c.dots;
            EXPECT_EQ(stop.m_errorTexts.at(0), " Numb of SDOT in (-sc file) is large, increase param nSdotMAX ");
        }
    }
}

TEST(VzkPotentials, SolvationDataThatWouldDivideByZeroOrIndexOutsideAreRejected)
{
    vzktest::CTempDir dir;
    // A type row names an atom, optionally a residue, and the parameter row it uses. "end" closes
    // the list.
    const std::string types = "CA                  1\nCB        ALA      18\nend\n";
    auto row = [](const char* name, double width) {
        char buf[100];
        // The fourth number of a parameter row is the width, and a width of 0 must be rejected.
        std::snprintf(buf, sizeof buf, "%-4s      %8.3f%8.3f%8.3f%8.3f%8.3f\n", name, 14.7, -0.187, -0.25, width, 2.1);
        return std::string(buf);
    };
    // Parameter row 1 has width 3.5 and row 2 has width 0.
    const std::string pars = row("C", 3.5) + row("CH1E", 0.0);
    struct Case {
        std::string types, pars;
        const char* error;
    } cases[] = {
        {"CA                  1\nend\n", pars, nullptr},
        {types, pars, " solvation type row 2 names parameter row 18, which the parameter file does not hold"},
        {"CA                  2\n", pars, " solvation parameter row 2 has a width of 0"},
    };
    for (const auto& c : cases) {
        vzktest::WriteText(dir.File("types.dat"), c.types);
        vzktest::WriteText(dir.File("pars.dat"), c.pars);
        vzktest::CStateFixture f;
        CVzkSolvationTables tables;
        try {
            ReadSolvationTables(f.state, dir.File("types.dat"), dir.File("pars.dat"), tables);
            EXPECT_FALSE(c.error);
            // Two parameter rows plus the padding entry make 3.
            EXPECT_EQ(tables.par.size(), 3u);
        } catch (const CVzkStop& stop) {
            ASSERT_TRUE(c.error);
            EXPECT_EQ(stop.m_errorTexts.at(0), c.error);
            EXPECT_NE(stop.m_exitCode, 0);
        }
    }
}

TEST(VzkPotentials, AtomFileGivesAHydrogenItsHeavyAtomsValueOnlyWhenBonded)
{
    vzktest::CTempDir dir;
    vzktest::CStateFixture f;
    CVzkState& s = f.state;
    CVzkMolecule& m = s.mol;
    m.Clear();
    m.charge.assign(1, 0.f);
    const char* names[] = {"CB  ", "HB1 ", "HB2 "};
    for (const char* n : names) {
        int i = m.AddAtom();
        m.atomName[i] = n;
        m.resName[i] = "ALA ";
        m.chain[i] = 'A';
        m.resIndex[i] = 1;
        m.charge.push_back(0.06f);
    }
    // HB1 is bonded to CB; HB2 has no neighbour at all
    m.startPairL12 = {0, 1, 2, 3};
    m.nPairL12 = {0, 1, 1, 0};
    m.pair12List = {0, 2, 1};
    // The file prints atomgsol divided by 10: CB's 1.089 becomes 0.1089 on HB1, and HB2 gets
    // 0.0000.
    s.atomgsol = {0.f, 1.089f, 0.f, 0.f};
    writepdb_aqh(s, dir.File("a.pdb"));
    const std::string text = vzktest::ReadText(dir.File("a.pdb"));
    EXPECT_NE(text.find("HB1 ALA A   1       0.000   0.000   0.000                            0.0600  0.1089\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("HB2 ALA A   1       0.000   0.000   0.000                            0.0600  0.0000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nTER\nEND\n"), std::string::npos);
}

TEST(VzkPotentials, EqualDistancesKeepTheOrderOfTheCellWalk)
{
    vzktest::CStateFixture f;
    CVzkState& s = f.state;
    s.mol.Clear();
    // All four atoms are 5 from the dot at the origin: (3,4,0) and (4,3,0) give 9 + 16 = 25.
    const Vec3d atoms[] = {{0, 0, 5}, {0, 0, -5}, {3, 4, 0}, {4, 3, 0}};
    for (const Vec3d& a : atoms)
        s.mol.xyz[s.mol.AddAtom()] = a;
    s.sdot = {{0, 0, 0}, {0, 0, 0}};
    s.nSdot = 1;
    neighatlistsdot(s, 12.0f);
    ASSERT_EQ(s.nnbPairL[1], 4);
    // all at 5 A: the lower z layer first, and within one cell the higher atom number first
    EXPECT_EQ(std::vector<int>(s.nbpairList.begin() + 1, s.nbpairList.begin() + 5), (std::vector<int>{2, 4, 3, 1}));
}
