// Disulphide cysteines: the SG-SG cut-off on pairs just inside and outside it, the bridges found on
// real entries are the entry's own SSBOND records, and a whole run gives every residue the atoms and
// charges pdb2pqr gives it with the AMBER force field.
#include "VzkDisulphides.h"
#include "VzkPdbReader.h"
#include "VzkProgram.h"
#include "VzkTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace {

using CResidueId = std::pair<char, std::string>;  // chain, residue number with insertion code

// The entry's text, unpacked when it is gzip-compressed.
std::string EntryFile(const std::string& name, const vzktest::CTempDir& dir)
{
    const std::string path = vzktest::PdbFile(name);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0)
        return vzktest::Gunzip(path, dir, name.substr(0, name.size() - 3));
    return path;
}

// Residues named in the entry's SSBOND records.
std::set<CResidueId> SsbondResidues(const std::string& text)
{
    std::set<CResidueId> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 6, "SSBOND") == 0 && line.size() >= 36) {
            out.insert({line[15], line.substr(17, 5)});
            out.insert({line[29], line.substr(31, 5)});
        }
    return out;
}

// One residue of an atom file or a PQR file: its name and each atom's charge by atom name.
struct CResidueAtoms {
    std::string name;
    std::map<std::string, double> charge;
    std::map<std::string, double> hydrophobicity;  // the atom file only
};

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Where an ATOM record of a file holds what the comparison needs: the residue key (chain or not,
// number), the atom name; the program's atom file has charge and hydrophobicity in columns 82-88 and
// 90-96, a PQR file from pdb2pqr charge and radius after the coordinates, separated by blanks.
struct CLayout {
    size_t key, keyLength, atom;
    bool pqr;
};
const CLayout kAtomFile{22, 4, 13, false}, kPqrFile{21, 6, 12, true};

// The residues of a file in order, each with its name (columns 18-21) and its atoms.
std::vector<CResidueAtoms> Residues(const std::string& text, const CLayout& layout)
{
    std::vector<CResidueAtoms> out;
    std::istringstream in(text);
    std::string line, last;
    while (std::getline(in, line)) {
        if (line.compare(0, 4, "ATOM") != 0)
            continue;
        const std::string key = line.substr(layout.key, layout.keyLength);
        if (out.empty() || key != last)
            out.push_back({Trim(line.substr(17, 4)), {}, {}});
        last = key;
        const std::string atom = Trim(line.substr(layout.atom, 4));
        out.back().charge[atom] = std::stod(line.substr(layout.pqr ? 54 : 81, layout.pqr ? std::string::npos : 7));
        if (!layout.pqr)
            out.back().hydrophobicity[atom] = std::stod(line.substr(89, 7));
    }
    return out;
}

}  // namespace

// Pairs of cysteines whose SG atoms lie a given distance apart, each pair far from the others and
// tilted off the x axis, along which the pairs are swept.
TEST(VzkDisulphides, SgPairsWithinTwoAndAHalfAngstromAreBonded)
{
    const struct {
        double dx, dy, dz;  // the second SG from the first
        double distance;
        bool bonded;
    } pairs[] = {
        {2.05, 0.0, 0.0, 2.05, true},     // a disulphide bond
        {1.47, 1.96, 0.0, 2.45, true},    // stretched, still bonded
        {1.53, 2.04, 0.0, 2.55, false},   // just beyond the cut-off
        {0.0, 2.16, 2.88, 3.6, false},    // SG atoms sharing a zinc ion
        {-1.47, 0.0, -1.96, 2.45, true},  // the second before the first along x
    };
    CVzkAtoms atoms;
    atoms.Clear();
    for (size_t p = 0; p < sizeof pairs / sizeof pairs[0]; ++p) {
        ASSERT_NEAR(std::sqrt(pairs[p].dx * pairs[p].dx + pairs[p].dy * pairs[p].dy + pairs[p].dz * pairs[p].dz),
                    pairs[p].distance, 1e-9);
        for (int k = 0; k < 2; ++k) {
            const int r = atoms.AddResidue();
            atoms.resNameOfRes[r] = "CYS ";
            atoms.startAtInRes[r] = atoms.natom + 1;
            for (const char* name : {"CB  ", "SG  "}) {
                const int i = atoms.AddAtom();
                atoms.atomName[i] = name;
                atoms.resName[i] = "CYS ";
                atoms.resIndex[i] = r;
                const double base = 20.0 * static_cast<double>(p);  // the pairs 20 A apart
                atoms.xyz[i] = Vec3d{base + k * pairs[p].dx, k * pairs[p].dy, k * pairs[p].dz};
                if (name[1] == 'B') atoms.xyz[i][2] -= 1.8;
            }
            atoms.stopAtInRes[r] = atoms.natom;
        }
    }
    std::vector<std::array<int, 2>> expected;
    for (size_t p = 0; p < sizeof pairs / sizeof pairs[0]; ++p)
        if (pairs[p].bonded) expected.push_back({static_cast<int>(2 * p + 1), static_cast<int>(2 * p + 2)});
    EXPECT_EQ(MarkDisulphideCysteines(atoms), expected);
    for (size_t p = 0; p < sizeof pairs / sizeof pairs[0]; ++p)
        for (int r : {static_cast<int>(2 * p + 1), static_cast<int>(2 * p + 2)}) {
            const std::string name = pairs[p].bonded ? "CYX " : "CYS ";
            EXPECT_EQ(atoms.resNameOfRes[r], name) << pairs[p].distance;
            EXPECT_EQ(atoms.resName[atoms.stopAtInRes[r]], name) << pairs[p].distance;
        }
}

TEST(VzkDisulphides, BridgesAreTheSsbondRecordsOfTheEntry)
{
    struct Case {
        const char* file;
        size_t bridges;  // SSBOND records of the entry
        int freeCysteines;
    } cases[] = {
        {"1a0q.pdb.gz", 4, 0},
        {"1tii.pdb.gz", 6, 0},   // one bridge joins chains A and C
        {"4JSV.pdb.gz", 0, 62},  // no bridge, but zinc sites hold SG pairs 3.5 A apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        vzktest::CTempDir dir;
        const std::string file = EntryFile(c.file, dir);
        ASSERT_FALSE(file.empty());
        const std::string text = vzktest::ReadText(file);
        const std::set<CResidueId> expected = SsbondResidues(text);
        ASSERT_EQ(expected.size(), 2 * c.bridges);

        // where each atom serial of the file stands
        std::map<int, CResidueId> bySerial;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            if (line.compare(0, 4, "ATOM") == 0)
                bySerial.emplace(std::stoi(line.substr(6, 5)), CResidueId{line[21], line.substr(22, 5)});

        vzktest::CStateFixture f;
        readpdb05(f.state, file);
        const CVzkMolecule& m = f.state.mol;
        std::set<CResidueId> cystines;
        int free = 0;
        for (int r = 1; r <= m.nres; ++r) {
            if (m.resNameOfRes[r] == "CYX ")
                cystines.insert(bySerial.at(m.serial[m.startAtInRes[r]]));
            free += m.resNameOfRes[r] == "CYS ";
        }
        EXPECT_EQ(cystines, expected);
        EXPECT_EQ(free, c.freeCysteines);
    }
}

TEST(VzkDisulphides, RunGivesTheAtomsAndChargesOfPdb2pqr)
{
    // The atom file's hydrophobicity column is the solvation type's dG_ref / 10: sulphur of a
    // disulphide (S) against thiol sulphur (SH1E).
    const double kSulphide = -0.3240, kThiol = -0.2050;
    struct Case {
        const char* file;
        const char* pqr;  // pdb2pqr's result for the same file
        int atoms;
        int cystines, cysteines;
    } cases[] = {
        // a chain that begins and ends with the two cysteines of one bridge (N- and C-terminal forms)
        {"1a0q_L134-194.pdb", "1a0q_L134-194.pqr", 965, 2, 0},
        // a free cysteine inside a chain
        {"4JSV_B2080-2105.pdb", "4JSV_B2080-2105.pqr", 440, 0, 1},
        // the whole entry: its eight SSBOND cysteines; pdb2pqr gives it 6361 atoms as well
        {"1a0q.pdb.gz", nullptr, 6361, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        vzktest::CTempDir dir;
        const std::string pdb = EntryFile(c.file, dir);
        ASSERT_FALSE(pdb.empty());
        const std::string dots = vzktest::WriteShellDots(pdb, 20, dir, "dots.pdb");
        std::ostringstream out, err;
        ASSERT_EQ(RunVzk({"-c", pdb, "-sc", dots, "-ap", dir.File("atoms.pdb"), "-sp", dir.File("pot.pdb"), "-o",
                          dir.File("run.log")},
                         vzktest::HomeDir(), out, err),
                  0)
            << out.str() << err.str();
        const std::vector<CResidueAtoms> ours = Residues(vzktest::ReadText(dir.File("atoms.pdb")), kAtomFile);

        int atoms = 0, cystines = 0, cysteines = 0;
        for (const CResidueAtoms& r : ours) {
            atoms += static_cast<int>(r.charge.size());
            if (r.name == "CYX") {
                ++cystines;
                EXPECT_EQ(r.charge.count("HG"), 0u);
                EXPECT_NEAR(r.hydrophobicity.at("SG"), kSulphide, 1e-4);
            } else if (r.name == "CYS") {
                ++cysteines;
                EXPECT_NEAR(r.charge.at("HG"), 0.1933, 1e-4);
                EXPECT_NEAR(r.hydrophobicity.at("SG"), kThiol, 1e-4);
            }
        }
        EXPECT_EQ(atoms, c.atoms);
        EXPECT_EQ(cystines, c.cystines);
        EXPECT_EQ(cysteines, c.cysteines);
        if (!c.pqr)
            continue;

        const std::string pqr = testdata::Path(std::string("pqr/") + c.pqr);
        const std::vector<CResidueAtoms> theirs = Residues(vzktest::ReadText(pqr), kPqrFile);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t k = 0; k < ours.size(); ++k) {
            SCOPED_TRACE("residue " + std::to_string(k + 1) + " " + ours[k].name + "/" + theirs[k].name);
            // pdb2pqr picks a histidine's tautomer by its hydrogen bonds; here it is always HIE
            if (ours[k].name.compare(0, 2, "HI") == 0)
                continue;
            ASSERT_EQ(ours[k].charge.size(), theirs[k].charge.size());
            for (const auto& [name, q] : theirs[k].charge) {
                ASSERT_EQ(ours[k].charge.count(name), 1u) << name;
                EXPECT_NEAR(ours[k].charge.at(name), q, 1e-4) << name;
            }
        }
    }
}
