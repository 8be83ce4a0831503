// Completing real structures: missing heavy atoms built beside the file's own, hydrogens added by the table.
#include "VzkStop.h"
#include "VzkStructure.h"
#include "VzkTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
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

// Dihedral a-b-c-d in degrees, -180 to 180.
double Dihedral(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& d)
{
    auto sub = [](const Vec3d& p, const Vec3d& q) { return Vec3d{p[0] - q[0], p[1] - q[1], p[2] - q[2]}; };
    auto cross = [](const Vec3d& p, const Vec3d& q) {
        return Vec3d{p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
    };
    auto dot = [](const Vec3d& p, const Vec3d& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; };
    const Vec3d b1 = sub(b, a), b2 = sub(c, b), b3 = sub(d, c);
    const Vec3d n1 = cross(b1, b2), n2 = cross(b2, b3);
    const double len = std::sqrt(dot(b2, b2));
    return std::atan2(len * dot(b1, n2), dot(n1, n2)) * 180.0 / M_PI;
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

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Heavy atoms of the first model's ATOM records by residue number and name.
std::map<std::pair<int, std::string>, Vec3d> HeavyAtoms(const std::string& pdb)
{
    std::map<std::pair<int, std::string>, Vec3d> atoms;
    std::istringstream in(vzktest::ReadText(pdb));
    std::string line;
    while (std::getline(in, line) && line.compare(0, 6, "ENDMDL") != 0)
        if (line.compare(0, 4, "ATOM") == 0 && line[13] != 'H')
            atoms[{std::stoi(line.substr(22, 4)), Trim(line.substr(12, 4))}] = {
                std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)), std::stod(line.substr(46, 8))};
    return atoms;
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

TEST(VzkCompletion, MissingHeavyAtomsAreAddedAndTheFilesAtomsKept)
{
    using Key = std::pair<int, std::string>;
    struct Case {
        const char* what;
        std::function<bool(int, const std::string&)> drop;  // residue number, atom name
        std::vector<Key> rebuilt;
        bool oxtAdded;
    } cases[] = {
        {"chain ends at Lys 6 without OXT", [](int r, const std::string&) { return r > 6; }, {}, true},
        {"side chains cut short",
         [](int r, const std::string& n) {
             static const std::set<Key> cut = {{6, "NZ"},  {27, "CD"},  {27, "CE"}, {27, "NZ"}, {42, "NH1"},
                                               {42, "NH2"}, {45, "CE1"}, {45, "CZ"}, {68, "CG"}};
             return cut.count({r, n}) > 0;
         },
         {{6, "NZ"}, {27, "CD"}, {27, "CE"}, {27, "NZ"}, {42, "NH1"}, {42, "NH2"}, {45, "CE1"}, {45, "CZ"}, {68, "CG"}},
         false},
    };
    vzktest::CTempDir dir;
    const std::map<Key, Vec3d> deposited = HeavyAtoms(vzktest::PdbFile("1ubq.pdb"));
    for (const auto& c : cases) {
        const std::string file = Ubiquitin(dir, [&](const std::string& l) {
            return l.compare(0, 4, "ATOM") == 0 && c.drop(std::stoi(l.substr(22, 4)), Trim(l.substr(12, 4)));
        });
        vzktest::CStateFixture f;
        f.state.pdbFile = file;
        initmolectopseq01_vzk(f.state);
        const CVzkMolecule& m = f.state.mol;
        // every heavy atom of the file keeps its coordinates, whether its residue was completed or not
        const std::map<Key, Vec3d> given = HeavyAtoms(file);
        for (const auto& [key, xyz] : given) {
            const int i = Find(m, key.first, key.second);
            ASSERT_GT(i, 0) << c.what << key.first << key.second;
            EXPECT_LT(Dist(m.xyz[i], xyz), 1e-3) << c.what << " " << key.first << key.second;
        }
        // the missing ones are built from their neighbours in the file, close to where the entry has them
        for (const Key& key : c.rebuilt) {
            const int i = Find(m, key.first, key.second);
            ASSERT_GT(i, 0) << c.what << key.first << key.second;
            EXPECT_LT(Dist(m.xyz[i], deposited.at(key)), 0.5) << c.what << " " << key.first << key.second;
        }
        int heavy = 0;
        for (int i = 1; i <= m.natom; ++i)
            heavy += m.atomName[i][0] != 'H';
        EXPECT_EQ(heavy, static_cast<int>(given.size() + c.rebuilt.size()) + (c.oxtAdded ? 1 : 0)) << c.what;
        EXPECT_EQ(f.log.str().find("is MISSING"), std::string::npos) << c.what;
        if (c.oxtAdded) {
            const int last = m.nres, oxt = Find(m, last, "OXT"), cl = Find(m, last, "C");
            ASSERT_GT(oxt, 0);
            EXPECT_NEAR(Dist(m.xyz[oxt], m.xyz[cl]), 1.25, 1e-3);
            // in the carboxyl plane, clear of the file's own O
            EXPECT_NEAR(Angle(m.xyz[oxt], m.xyz[cl], m.xyz[Find(m, last, "O")]), 120.0, 5.0);
        }
    }
}

TEST(VzkCompletion, AmideHydrogenAfterAChainBreakIsPlacedFromItsOwnResidue)
{
    // chain A of 1tii from Tyr 40 to Asp 55: residue 47 is not in the entry, so Thr 48 follows a 4 A gap
    vzktest::CTempDir dir;
    const std::string whole = vzktest::Gunzip(vzktest::PdbFile("1tii.pdb.gz"), dir, "1tii.pdb");
    ASSERT_FALSE(whole.empty());
    std::istringstream in(vzktest::ReadText(whole));
    std::string line, text;
    while (std::getline(in, line))
        if (line.compare(0, 4, "ATOM") == 0 && line[21] == 'A' && std::stoi(line.substr(22, 4)) >= 40 &&
            std::stoi(line.substr(22, 4)) <= 55)
            text += line + "\n";
    vzktest::WriteText(dir.File("gap.pdb"), text + "TER\nEND\n");
    vzktest::CStateFixture f;
    f.state.pdbFile = dir.File("gap.pdb");
    initmolectopseq01_vzk(f.state);
    const CVzkMolecule& m = f.state.mol;
    ASSERT_EQ(m.nres, 15);
    const int thr48 = 8;
    ASSERT_EQ(m.resNameOfRes[thr48], "THR ");
    EXPECT_GT(Dist(m.xyz[Find(m, thr48 - 1, "C")], m.xyz[Find(m, thr48, "N")]), 4.0);
    // every amide H, the one after the gap included, lies in the plane of its peptide at the sp2 angle
    for (int r = 2; r <= m.nres; ++r) {
        const int h = Find(m, r, "H");
        if (m.resNameOfRes[r] == "PRO ")
            continue;
        ASSERT_GT(h, 0) << r;
        const int n = Find(m, r, "N"), ca = Find(m, r, "CA");
        EXPECT_NEAR(Angle(m.xyz[h], m.xyz[n], m.xyz[ca]), 119.5, 1.5) << r;
    }
    // the residue after the gap stays an inner residue (one amide H, no charge), as does the one before it
    EXPECT_EQ(Find(m, thr48, "H1"), 0);
    EXPECT_EQ(Find(m, thr48 - 1, "OXT"), 0);
    double charge = 0;
    for (int i = m.startAtInRes[thr48]; i <= m.stopAtInRes[thr48]; ++i)
        charge += m.charge[i];
    EXPECT_NEAR(charge, 0.0, 1e-3);
    // its H lies in the plane of its own N, CA and C, on the side of C (an extended trans peptide)
    const int h = Find(m, thr48, "H"), n = Find(m, thr48, "N"), ca = Find(m, thr48, "CA"), c = Find(m, thr48, "C");
    EXPECT_NEAR(Dihedral(m.xyz[h], m.xyz[n], m.xyz[ca], m.xyz[c]), 0.0, 1.0);
}

TEST(VzkCompletion, HydrogenPairsCarryTheDepositedNames)
{
    // 1d3z holds every hydrogen; its heavy atoms are completed and the names compared by position
    vzktest::CTempDir dir;
    const std::string file = vzktest::Gunzip(vzktest::PdbFile("1d3z.pdb.gz"), dir, "1d3z.pdb");
    ASSERT_FALSE(file.empty());
    std::map<int, std::vector<std::pair<std::string, Vec3d>>> depositedH;  // by residue number
    std::istringstream in(vzktest::ReadText(file));
    std::string line;
    while (std::getline(in, line) && line.compare(0, 6, "ENDMDL") != 0)
        if (line.compare(0, 4, "ATOM") == 0 && line.substr(76, 2) == " H")
            depositedH[std::stoi(line.substr(22, 4))].push_back(
                {Trim(line.substr(12, 4)), {std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)), std::stod(line.substr(46, 8))}});
    vzktest::CStateFixture f;
    f.state.pdbFile = file;
    initmolectopseq01_vzk(f.state);
    const CVzkMolecule& m = f.state.mol;
    // hydrogens of methylene carbons and of the arginine NH2 groups: the pairs whose names are a convention
    std::map<int, int> hydrogensOf;
    for (int i = 1; i <= m.natom; ++i)
        if (m.atomName[i][0] == 'H')
            ++hydrogensOf[m.pair12List[m.startPairL12[i]]];
    int checked = 0;
    for (int i = 1; i <= m.natom; ++i) {
        if (m.atomName[i][0] != 'H')
            continue;
        const int heavy = m.pair12List[m.startPairL12[i]];
        const bool methylene = m.atomName[heavy][0] == 'C' && hydrogensOf[heavy] == 2;
        const bool guanidinium = m.resName[i] == "ARG " && m.atomName[heavy].compare(0, 2, "NH") == 0;
        if (!methylene && !guanidinium)
            continue;
        ++checked;
        const auto& candidates = depositedH.at(m.resIndex[i]);
        auto nearest = std::min_element(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
            return Dist(a.second, m.xyz[i]) < Dist(b.second, m.xyz[i]);
        });
        EXPECT_EQ(Trim(m.atomName[i]), nearest->first) << m.resName[i] << m.resIndex[i];
        EXPECT_LT(Dist(nearest->second, m.xyz[i]), 0.5) << m.resName[i] << m.resIndex[i] << m.atomName[i];
    }
    EXPECT_EQ(checked, 2 * (111 + 8));  // 111 methylene groups, four arginines with two NH2 each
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
