// Consistency of the installed data files: charges, heavy atoms of the three residue forms, the
// hydrogen table against the libraries' hydrogens, and a solvation type for every heavy atom.
#include "VzkDataTables.h"
#include "VzkResLib.h"
#include "VzkTestUtil.h"
#include "VzkText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// One library entry as read on its own. `charge` sums the per-atom charges of the Z-matrix, and
// `heavy` holds the distinct names that do not start with 'H'.
struct CEntry {
    CVzkZMatrix zm;
    double charge = 0;
    std::set<std::string> heavy;
};

// Every entry of one library, each read on its own into a fresh Z-matrix.
std::map<std::string, CEntry> ReadLibrary(CVzkState& state, const std::string& file)
{
    CVzkLibrary lib;
    lib.Open(vzktest::HomeDir() + "/dat/" + file);
    std::map<std::string, CEntry> entries;
    // The bound `p + 1 < size` lets the loop read `records[p + 1]` for the name, so a `$MTRES`
    // marker on the last record is skipped.
    for (size_t p = 0; p + 1 < lib.records.size(); ++p) {
        if (lib.records[p].compare(0, 6, "$MTRES") != 0)
            continue;
        // The entry's name is the first four columns of the record after the marker, such as "LYS
        // ".
        const std::string name = lib.records[p + 1].substr(0, 4);
        CEntry& e = entries[name];
        // Clearing the Z-matrix before each read means the atoms of one entry never mix with those
        // of an entry read earlier.
        e.zm.Clear();
        std::string variant;
        int appended = 0, heavy = 0;
        // The name is padded with two blanks for the reader. It reports how many rows it appended
        // and how many heavy atoms it counted.
        readreslibbsmc(state, lib, name + "  ", variant, 1, e.zm, appended, heavy);
        EXPECT_GT(appended, 0) << name;
        for (int i = 1; i <= e.zm.Size(); ++i) {
            e.charge += e.zm.charge[i];
            if (e.zm.names[i][0][0] != 'H')
                e.heavy.insert(e.zm.names[i][0]);
        }
        // The reader's heavy count must equal the number of distinct heavy names, so a repeated
        // heavy name would fail here.
        EXPECT_EQ(static_cast<int>(e.heavy.size()), heavy) << name;
    }
    return entries;
}

}  // namespace

TEST(VzkData, ResidueFormsChargesAndHeavyAtoms)
{
    vzktest::CStateFixture f;
    auto inner = ReadLibrary(f.state, "bs_int_all94.dat");
    auto nterm = ReadLibrary(f.state, "bs_one_all94.dat");
    auto cterm = ReadLibrary(f.state, "bs_fin_all94.dat");
    // This expects 23 inner-form entries.
    EXPECT_EQ(inner.size(), 23u);  // 20 amino acids, three histidines, cystine
    const std::set<std::string> charged = {"ARG ", "LYS ", "HIP "}, acidic = {"ASP ", "GLU "};
    for (const auto& [name, e] : inner) {
        // The expected net charge of the inner form. ARG, LYS and HIP give +1, ASP and GLU give
        // -1, and any other residue gives 0.
        const double q = charged.count(name) ? 1.0 : acidic.count(name) ? -1.0 : 0.0;
        EXPECT_NEAR(e.charge, q, 1e-3) << name;
        ASSERT_TRUE(nterm.count(name)) << name;
        ASSERT_TRUE(cterm.count(name)) << name;
        // The N-terminal form adds +1 and the C-terminal form subtracts 1. For example, LYS NT
        // must sum to 2.0 and ASP CT to -2.0.
        EXPECT_NEAR(nterm[name].charge, q + 1.0, 1e-3) << name;
        EXPECT_NEAR(cterm[name].charge, q - 1.0, 1e-3) << name;
        // The N-terminal form keeps exactly the inner heavy atoms, while the C-terminal form may
        // add only OXT.
        EXPECT_EQ(nterm[name].heavy, e.heavy) << name;
        std::set<std::string> withOxt = e.heavy;
        withOxt.insert("OXT ");
        EXPECT_EQ(cterm[name].heavy, withOxt) << name;
    }
}

TEST(VzkData, EveryLibraryHydrogenIsPlacedAndEveryHeavyAtomTyped)
{
    vzktest::CStateFixture f;
    CVzkHydrogenTable htab;
    ReadHydrogenTable(f.state, f.state.hydrogenFile, htab);
    CVzkSolvationTables solv;
    ReadSolvationTables(f.state, f.state.solvTypeFile, f.state.solvParFile, solv);
    ASSERT_EQ(solv.par.size(), 18u);  // 17 parameter rows
    const struct {
        const char* file;
        const char* tag;
    } forms[] = {{"bs_int_all94.dat", "    "}, {"bs_one_all94.dat", "NT  "}, {"bs_fin_all94.dat", "CT  "}};
    for (const auto& form : forms) {
        for (auto& [name, e] : ReadLibrary(f.state, form.file)) {
            const CVzkZMatrix& zm = e.zm;
            std::map<std::string, std::set<std::string>> placed;  // heavy atom -> hydrogens its row places
            for (int i = 1; i <= zm.Size(); ++i) {
                const std::string& atom = zm.names[i][0];
                if (atom[0] == 'H')
                    continue;
                int row = 0;
                // A matched row counts only when its hvar is nonzero, and blank hydrogen slots are
                // ignored.
                if (find_match_hashtb2(atom, name + form.tag, "1   ", "A", htab.keys, row) && htab.hvar[row] != 0)
                    for (const std::string& h : htab.hydrogens[row])
                        if (h != "    ")
                            placed[atom].insert(h);
                int srow = 0;
                // Every heavy atom of every form must have a solvation type. Its parameter row
                // must lie in 1 to 17, the indices that `par.at` reaches among the 18 slots.
                ASSERT_TRUE(find_match_word(atom, name + form.tag, "    ", " ", solv.types, srow)) << name << atom;
                EXPECT_GE(solv.parRow[srow], 1);
                EXPECT_LE(solv.parRow[srow], 17);
            }
            size_t hydrogens = 0;
            for (int i = 1; i <= zm.Size(); ++i) {
                const std::string& atom = zm.names[i][0];
                if (atom[0] != 'H')
                    continue;
                ++hydrogens;
                // The hydrogen's first Z-matrix reference is taken as its heavy partner and must
                // be a real atom index.
                const int partner = zm.ints[i][1];
                ASSERT_GT(partner, 0) << name << atom;
                // `operator[]` yields an empty set for a partner with no row, so a missing
                // placement fails the check instead of throwing.
                EXPECT_TRUE(placed[zm.names[partner][0]].count(atom)) << form.tag << name << atom;
            }
            size_t total = 0;
            for (const auto& [heavy, hs] : placed)
                total += hs.size();
            // Every library hydrogen was found in some row's set. Equal totals therefore mean the
            // table places no hydrogen the library lacks.
            EXPECT_EQ(total, hydrogens) << form.tag << name;  // and nothing the library lacks
        }
    }
}

TEST(VzkData, SolvationTypesAndParametersFollowThePublishedTable)
{
    vzktest::CStateFixture f;
    CVzkSolvationTables solv;
    ReadSolvationTables(f.state, f.state.solvTypeFile, f.state.solvParFile, solv);
    // Lazaridis & Karplus (1999), Table I: volume, dG_ref, dG_free and lambda of the atom's group
    struct Case {
        const char* atom;
        const char* residue;
        float volume, dGref, dGfree, lambda;
    } cases[] = {
        {"NZ  ", "LYS NT  ", 11.2f, -20.0f, -20.0f, 6.0f},  // NH3
        {"N   ", "ALA NT  ", 11.2f, -20.0f, -20.0f, 6.0f},  // NH3 of a chain start
        {"NH1 ", "ARG     ", 11.2f, -10.0f, -10.0f, 6.0f},  // NC2
        {"NH2 ", "ARG CT  ", 11.2f, -10.0f, -10.0f, 6.0f},
        {"CG  ", "PHE     ", 8.3f, -0.89f, -1.40f, 3.5f},   // CR: ring carbons without hydrogen
        {"CG  ", "TYR     ", 8.3f, -0.89f, -1.40f, 3.5f},
        {"CG  ", "TRP     ", 8.3f, -0.89f, -1.40f, 3.5f},
        {"CD2 ", "TRP     ", 8.3f, -0.89f, -1.40f, 3.5f},
        {"CE2 ", "TRP     ", 8.3f, -0.89f, -1.40f, 3.5f},
        {"CG  ", "HIE     ", 8.3f, -0.89f, -1.40f, 3.5f},
        {"CG  ", "HIP NT  ", 8.3f, -0.89f, -1.40f, 3.5f},
        {"CD1 ", "PHE     ", 18.4f, 0.057f, 0.08f, 3.5f},   // CR1E: ring CH
        {"C   ", "PHE     ", 14.7f, 0.0f, 0.0f, 3.5f},      // carbonyl C
        {"CZ  ", "ARG     ", 14.7f, 0.0f, 0.0f, 3.5f},
        {"CZ  ", "TYR     ", 14.7f, 0.0f, 0.0f, 3.5f},     // C: the hydroxyl-bearing ring carbon
        {"OXT ", "GLY CT  ", 10.8f, -10.0f, -10.0f, 6.0f},  // OC
    };
    for (const auto& c : cases) {
        int row = 0;
        // The residue key carries the form tag, so "LYS NT  " reaches the N-terminal type of NZ.
        ASSERT_TRUE(find_match_word(c.atom, c.residue, "    ", " ", solv.types, row))
            << c.atom << c.residue;
        // `at` throws if the type points past the parameter table.
        const auto& p = solv.par.at(solv.parRow[row]);
        // The parameter columns are read in the order volume, dG_ref, dG_free, lambda.
        EXPECT_FLOAT_EQ(p[0], c.volume) << c.atom << c.residue;
        EXPECT_FLOAT_EQ(p[1], c.dGref) << c.atom << c.residue;
        EXPECT_FLOAT_EQ(p[2], c.dGfree) << c.atom << c.residue;
        EXPECT_FLOAT_EQ(p[3], c.lambda) << c.atom << c.residue;
    }
}
