// Covalent bonds from coordinates: distance rule per element pair, chain and kind boundaries,
// alternate locations, radius changes, and bonds always known to both of their atoms.
#include <gtest/gtest.h>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Residue.h"
#include "model/pdb/RelationManager.h"
#include "test_pdb_files.h"

using namespace pdbtest;

namespace {

// Every bond an atom holds is held by its partner as well, and names both.
void ExpectSymmetricBonds(CMolecule& m) {
    for (int c = 0; c < m.CountChains(); ++c) {
        CChain* chain = m.GetChain(c);
        for (int r = 0; r < chain->CountResidues(); ++r)
            for (int a = 0; a < chain->GetResidue(r)->CountAtoms(); ++a) {
                CAtom* atom = chain->GetResidue(r)->GetAtom(a);
                for (int b = 0; b < atom->CountBonds(); ++b) {
                    CBond* bond = atom->GetBond(b);
                    ASSERT_TRUE(bond->m_atom1 == atom || bond->m_atom2 == atom);
                    CAtom* partner = bond->m_atom1 == atom ? bond->m_atom2 : bond->m_atom1;
                    bool found = false;
                    for (int k = 0; k < partner->CountBonds(); ++k) found |= partner->GetBond(k) == bond;
                    ASSERT_TRUE(found) << "bond known to one atom only";
                }
            }
    }
}

int CovalentBonds(CMolecule& m) {
    int h = m.m_hBonds ? m.m_hBonds->Size() : 0;
    return m.CountBonds() - 2 * h;
}

struct CPairCase {
    const char* what;
    const char* rec1; const char* name1; const char* el1; char chain1; char alt1;
    const char* rec2; const char* name2; const char* el2; char chain2; char alt2;
    float distance;
    bool bonded;
};

TEST(CovalentBonds, PairsByElementChainKindAndAlternateLocation) {
    CPairCase cases[] = {
        {"C-C 1.54", "ATOM", " C1", "C", 'A', ' ', "ATOM", " C2", "C", 'A', ' ', 1.54f, true},
        {"C-C 1.90", "ATOM", " C1", "C", 'A', ' ', "ATOM", " C2", "C", 'A', ' ', 1.90f, false},
        {"C-H 1.09", "ATOM", " C1", "C", 'A', ' ', "ATOM", " H1", "H", 'A', ' ', 1.09f, true},
        {"H-H 0.74", "ATOM", " H1", "H", 'A', ' ', "ATOM", " H2", "H", 'A', ' ', 0.74f, false},
        {"O-C 1.80", "ATOM", " O1", "O", 'A', ' ', "ATOM", " C1", "C", 'A', ' ', 1.80f, false},
        {"C-O 1.80", "ATOM", " C1", "C", 'A', ' ', "ATOM", " O1", "O", 'A', ' ', 1.80f, false},
        {"C-O 1.70", "ATOM", " C1", "C", 'A', ' ', "ATOM", " O1", "O", 'A', ' ', 1.70f, true},
        {"S-S 2.05", "ATOM", " SG", "S", 'A', ' ', "ATOM", " SG", "S", 'A', ' ', 2.05f, true},
        {"two chains", "ATOM", " C1", "C", 'A', ' ', "ATOM", " C2", "C", 'B', ' ', 1.30f, false},
        {"protein and ligand", "ATOM", " C1", "C", 'A', ' ', "HETATM", " C2", "C", 'A', ' ', 1.30f, false},
        {"altloc A-B", "ATOM", " C1", "C", 'A', 'A', "ATOM", " C2", "C", 'A', 'B', 1.30f, false},
        {"altloc A-A", "ATOM", " C1", "C", 'A', 'A', "ATOM", " C2", "C", 'A', 'A', 1.30f, true},
        {"altloc A-none", "ATOM", " C1", "C", 'A', 'A', "ATOM", " C2", "C", 'A', ' ', 1.30f, true},
        {"coincident", "ATOM", " C1", "C", 'A', ' ', "ATOM", " O1", "O", 'A', ' ', 0.0f, true},
    };
    for (const CPairCase& c : cases) {
        // The pair lies across the grid's diagonal so that it spans cells in every direction.
        float d = c.distance / 1.7320508f;
        std::string text = AtomLine(c.rec1, 1, c.name1, "LIG", c.chain1, 1, 10, 10, 10, c.alt1, ' ', c.el1) + "\n" +
                           AtomLine(c.rec2, 2, c.name2, "LIG", c.chain2, 1, 10 + d, 10 + d, 10 + d, c.alt2, ' ', c.el2) + "\n";
        Molecules m = Load(text);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(CovalentBonds(*m[0]), c.bonded ? 1 : 0) << c.what;
        ExpectSymmetricBonds(*m[0]);
    }
    EXPECT_EQ(CovalentBonds(*Load(AtomLine("ATOM", 1, " C1", "LIG", 'A', 1, 0, 0, 0) + "\n")[0]), 0);
}

TEST(CovalentBonds, RadiusChangesApplyToLaterFilesAndRerunsAddNothing) {
    std::string text = ReadTestFile("1ubq.pdb");
    Molecules before = Load(text);
    int bonds = CovalentBonds(*before[0]);
    EXPECT_EQ(Load(text)[0]->CountBonds(), before[0]->CountBonds());  // same file, same bonds

    CElement* oxygen = CElementsManager::GetElement(7);
    float saved = oxygen->m_radius;
    oxygen->m_radius = 2 * saved;
    int widened = CovalentBonds(*Load(text)[0]);
    oxygen->m_radius = saved;
    EXPECT_GT(widened, bonds);

    // A second run over the same molecule finds only pairs that are bonded already.
    int total = before[0]->CountBonds();
    CRelationManager builder(before[0]->m_maxChainAtoms);
    builder.CreateRelations(before[0].get(), -1.0f);
    EXPECT_EQ(before[0]->CountBonds(), total);
    ExpectSymmetricBonds(*before[0]);
}

}  // namespace

TEST(CovalentBonds, LoadedListsGrowPastTheirSizeInOrderAndAreFreedOnce) {
    // Bonds built at load are held by the molecule with each list sized to them; bonds added later
    // go behind them, and deleting the molecule frees each bond once (the sanitizer build checks).
    Molecules m = Load(ReadTestFile("1ubq.pdb"));
    ASSERT_EQ(1u, m.size());
    CChain* chain = m[0]->GetChain(0);
    CResidue* residue = chain->GetResidue(2);
    CAtom* ca = residue->GetAtom("CA");
    std::vector<CBond*> expected;
    for (int i = 0; i < ca->CountBonds(); ++i) expected.push_back(ca->GetBond(i));
    ASSERT_EQ(3u, expected.size());
    for (int r = 10; r < 30; ++r) expected.push_back(new CBond(ca, chain->GetResidue(r)->GetAtom(0)));
    ASSERT_EQ(23, ca->CountBonds());
    for (int i = 0; i < ca->CountBonds(); ++i) EXPECT_EQ(expected[static_cast<size_t>(i)], ca->GetBond(i)) << i;
    EXPECT_EQ(nullptr, ca->GetBond(23));
    EXPECT_EQ(0, ca->AddBond(expected[5]));
    ExpectSymmetricBonds(*m[0]);
    // A list emptied by hand leaves its bonds to the partner atoms.
    residue->GetAtom("N")->ClearBonds();
    EXPECT_EQ(0, residue->GetAtom("N")->CountBonds());
    m.clear();
}
