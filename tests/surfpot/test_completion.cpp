// Completing real structures: missing heavy atoms rebuilt on their backbone, hydrogens added by the table.
#include "VzkStop.h"
#include "VzkStructure.h"
#include "VzkTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace {

double Dist(const Vec3d& a, const Vec3d& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double Angle(const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    double dot = 0;
    for (int k = 0; k < 3; ++k)
        dot += (a[k] - b[k]) * (c[k] - b[k]);
    return std::acos(dot / (Dist(a, b) * Dist(c, b))) * 180.0 / M_PI;
}

int Find(const CVzkMolecule& m, int r, const std::string& name)
{
    std::string n = name;
    n.resize(4, ' ');
    for (int i = m.startAtInRes[r]; i <= m.stopAtInRes[r]; ++i)
        if (m.atomName[i] == n)
            return i;
    return 0;
}

// Ubiquitin's ATOM records without the lines for which `drop` says so.
std::string Ubiquitin(const vzktest::CTempDir& dir, const std::function<bool(const std::string&)>& drop)
{
    std::istringstream in(vzktest::ReadText(vzktest::PdbFile("1ubq.pdb")));
    std::string line, text;
    while (std::getline(in, line))
        if (!drop(line))
            text += line + "\n";
    std::string file = dir.File("ubq.pdb");
    vzktest::WriteText(file, text);
    return file;
}

Vec3d FileXyz(const std::string& pdb, int resNo, const std::string& name)
{
    std::istringstream in(vzktest::ReadText(pdb));
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 4, "ATOM") == 0 && std::stoi(line.substr(22, 4)) == resNo && line.substr(12, 4) == name)
            return {std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)), std::stod(line.substr(46, 8))};
    return {0, 0, 0};
}

}  // namespace

TEST(VzkCompletion, UbiquitinGetsEveryHydrogenOfTheNmrModel)
{
    vzktest::CStateFixture f;
    f.state.pdbFile = vzktest::PdbFile("1ubq.pdb");
    initmolectopseq01_vzk(f.state);
    const CVzkMolecule& m = f.state.mol;
    // 1d3z, the NMR model of the same protein with all hydrogens, has 1231 atoms in model 1
    ASSERT_EQ(m.natom, 1231);
    EXPECT_EQ(f.log.str().find("is MISSING"), std::string::npos);
    int hydrogens = 0;
    for (int i = 1; i <= m.natom; ++i) {
        EXPECT_EQ(m.realAtFlag[i], 1) << i;
        EXPECT_EQ(m.serial[i], i);
        EXPECT_EQ(m.chain[i], 'A');
        if (m.atomName[i][0] != 'H')
            continue;
        ++hydrogens;
        const int heavy = m.pair12List[m.startPairL12[i]];
        EXPECT_NEAR(Dist(m.xyz[i], m.xyz[heavy]), 1.04, 2e-3) << i;  // coordinates were rounded to floats
    }
    EXPECT_EQ(hydrogens, 629);
    // methyl hydrogens of Ala 28: tetrahedral about CB
    const int cb = Find(m, 28, "CB"), ca = Find(m, 28, "CA");
    for (const char* h : {"HB1", "HB2", "HB3"})
        EXPECT_NEAR(Angle(m.xyz[Find(m, 28, h)], m.xyz[cb], m.xyz[ca]), 109.47, 0.1) << h;
    // the amide hydrogen of an inner residue lies in the peptide plane, bisecting the outer angle
    const int n = Find(m, 28, "N"), hn = Find(m, 28, "H"), cPrev = Find(m, 27, "C");
    EXPECT_NEAR(Angle(m.xyz[hn], m.xyz[n], m.xyz[cPrev]), Angle(m.xyz[hn], m.xyz[n], m.xyz[ca]), 0.1);
    const std::string log = f.log.str();
    EXPECT_NE(log.find("REMARK: molec.pdb+restoredHvy+Hydr atoms"), std::string::npos);
    EXPECT_NE(log.find("ATOM      1  N   MET A   1      27.340  24.430   2.614 1 N3  0.15920"), std::string::npos);
}

TEST(VzkCompletion, MissingSideChainAndTerminalOxygenAreRebuilt)
{
    vzktest::CTempDir dir;
    const std::string original = vzktest::PdbFile("1ubq.pdb");
    const std::string file = Ubiquitin(dir, [](const std::string& l) {
        return (l.compare(12, 4, " NZ ") == 0 && l.compare(22, 4, "   6") == 0) || l.compare(12, 4, " OXT") == 0;
    });
    vzktest::CStateFixture f;
    f.state.pdbFile = file;
    initmolectopseq01_vzk(f.state);
    const CVzkMolecule& m = f.state.mol;
    ASSERT_EQ(m.natom, 1231);
    EXPECT_NE(f.log.str().find(" WARNING! addHeavyAtom: Miss heavy At in resN: 6 atPDB, atZMlib: 8 9"), std::string::npos);
    // the backbone keeps the file's coordinates, the side chain is the ideal one on that backbone
    for (const char* name : {" N  ", " CA ", " C  ", " O  "}) {
        const Vec3d want = FileXyz(original, 6, name);
        EXPECT_LT(Dist(m.xyz[Find(m, 6, std::string(name).substr(1))], want), 1e-3) << name;
    }
    const int nz = Find(m, 6, "NZ"), ce = Find(m, 6, "CE"), cb = Find(m, 6, "CB");
    ASSERT_GT(nz, 0);
    EXPECT_NEAR(Dist(m.xyz[nz], m.xyz[ce]), 1.49, 0.05);
    EXPECT_LT(Dist(m.xyz[cb], FileXyz(original, 6, " CB ")), 0.3);  // same chirality as the file
    const int oxt = Find(m, 76, "OXT"), c76 = Find(m, 76, "C");
    ASSERT_GT(oxt, 0);
    EXPECT_NEAR(Dist(m.xyz[oxt], m.xyz[c76]), 1.25, 1e-3);
    // in the carboxyl plane, clear of the file's own O
    EXPECT_NEAR(Angle(m.xyz[oxt], m.xyz[c76], m.xyz[Find(m, 76, "O")]), 120.0, 5.0);
}

TEST(VzkCompletion, ResiduesThatCannotBeCompletedEndTheRun)
{
    vzktest::CTempDir dir;
    {
        // a residue that lacks CA and a side-chain atom cannot be placed
        const std::string file = Ubiquitin(dir, [](const std::string& l) {
            return l.compare(22, 4, "   6") == 0 && (l.compare(12, 4, " CA ") == 0 || l.compare(12, 4, " NZ ") == 0);
        });
        vzktest::CStateFixture f;
        f.state.pdbFile = file;
        try {
            initmolectopseq01_vzk(f.state);
            FAIL();
        } catch (const CVzkStop& stop) {
            ASSERT_EQ(stop.m_errorTexts.size(), 1u);
            EXPECT_EQ(stop.m_errorTexts[0],
                      " residue LYS 6 of the ( -c file) lacks a backbone atom (N, CA, C, O) or holds one twice");
            EXPECT_NE(stop.m_exitCode, 0);
        }
    }
    // a hydrogen row whose orienting atom does not exist places nothing (no stale coordinates)
    vzktest::CTempDir home;
    std::system(("mkdir -p '" + home.File("dat") + "' && cp " + vzktest::HomeDir() + "/dat/*.dat '" + home.File("dat") + "'").c_str());
    std::string table = vzktest::ReadText(home.File("dat/h_add.dat"));
    const std::string row = "CA                  1    HA                N     C     CB";
    size_t at = table.find(row);
    ASSERT_NE(at, std::string::npos);
    table.replace(at, row.size(), "CA                  1    HA                N     C     XX");
    vzktest::WriteText(home.File("dat/h_add.dat"), table);
    vzktest::CStateFixture f;
    f.state.dirHOME = home.Path();
    f.state.ndirlett = static_cast<int>(home.Path().size());
    f.state.hydrogenFile = home.File("dat/h_add.dat");
    f.state.pdbFile = vzktest::PdbFile("1ubq.pdb");
    try {
        initmolectopseq01_vzk(f.state);
        FAIL();
    } catch (const CVzkStop& stop) {
        EXPECT_EQ(stop.m_errorTexts.at(0), " (-c file) has ATOMs missing in the molTopLIB:bs*.dat files");
    }
    EXPECT_NE(f.log.str().find("add_hatom: WARNING! orienting atom missing for atom:"), std::string::npos);
}

TEST(VzkCompletion, HydrogenRules)
{
    vzktest::CStateFixture f;
    const Vec3d I{0, 0, 0}, J{-1.5, 0, 0}, K{-2.0, 1.4, 0}, L{0, 0, 0};
    Vec3d H[3];
    // methyl: three hydrogens 1.04 from I, tetrahedral to J, H1 anti to K about J-I
    ASSERT_EQ(hatm_xyz(f.state, 3, I, J, K, L, H), 3);
    for (int h = 0; h < 3; ++h) {
        EXPECT_NEAR(Dist(H[h], I), 1.04, 1e-6);
        EXPECT_NEAR(Angle(H[h], I, J), 109.47, 0.05);
    }
    EXPECT_LT(H[0][1], 0.0);  // K lies on +y
    // hydroxyl: anti (type 4) and syn (type 40) to K
    ASSERT_EQ(hatm_xyz(f.state, 4, I, J, K, L, H), 1);
    EXPECT_LT(H[0][1], 0.0);
    ASSERT_EQ(hatm_xyz(f.state, 40, I, J, K, L, H), 1);
    EXPECT_GT(H[0][1], 0.0);
    EXPECT_NEAR(Angle(H[0], I, J), 109.47, 0.05);
    EXPECT_EQ(hatm_xyz(f.state, 9, I, J, K, L, H), 0);
    // an orienting atom on the heavy atom itself: the run ends, without NaN hydrogens
    try {
        hatm_xyz(f.state, 5, I, I, K, L, H);
        FAIL();
    } catch (const CVzkStop& stop) {
        EXPECT_EQ(stop.m_plainLine, "vectorNrm: norm=0 !!");
        EXPECT_NE(stop.m_exitCode, 0);
    }
}
