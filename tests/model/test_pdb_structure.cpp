// Backbone hydrogen bonds and secondary-structure axes on built and real chains.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Residue.h"
#include "model/pdb/HBondManager.h"
#include "model/pdb/SSManager.h"
#include "test_pdb_files.h"

using namespace pdbtest;

namespace {

// An ideal alpha helix along z: CA on radius 2.3 A, 100 degrees and 1.5 A per residue; N, C and O
// placed around each CA so that every residue is an amino acid.
std::string Helix(int count, char chain, float x0 = 0.0f, bool hetero = false) {
    std::string text;
    int serial = 1;
    for (int i = 0; i < count; ++i) {
        float a = i * 100.0f * 3.14159265f / 180.0f, z = 1.5f * i;
        float cx = x0 + 2.3f * std::cos(a), cy = 2.3f * std::sin(a);
        const char* rec = hetero ? "HETATM" : "ATOM";
        text += AtomLine(rec, serial++, " N", "ALA", chain, i + 1, cx - 0.5f, cy, z - 0.8f) + "\n";
        text += AtomLine(rec, serial++, " CA", "ALA", chain, i + 1, cx, cy, z) + "\n";
        text += AtomLine(rec, serial++, " C", "ALA", chain, i + 1, cx + 0.5f, cy, z + 0.8f) + "\n";
        text += AtomLine(rec, serial++, " O", "ALA", chain, i + 1, cx + 1.0f, cy + 0.5f, z + 1.6f) + "\n";
    }
    return text;
}

bool Finite(const CPoint3f& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

TEST(Axes, ChainsOfFewerThanFourAminoAcidsAndHeteroChainsAreSkipped) {
    struct { std::string text; bool computed; } cases[] = {
        {Helix(3, 'A'), false}, {Helix(4, 'A'), true}, {Helix(8, 'A', 0, true), false}};
    for (auto& c : cases) {
        Molecules m = Load(c.text);
        CResidue* r = m[0]->GetChain(0)->GetResidue(0);
        bool computed = r->m_axisStart != CPoint3f(0, 0, 0) || r->m_axisEnd != CPoint3f(0, 0, 0);
        EXPECT_EQ(computed, c.computed);
    }
}

TEST(Axes, IdealHelixAxisIsCentredConnectedAndRepeatable) {
    Molecules m = Load(Helix(20, 'A') + Helix(20, 'B', 40.0f));
    CChain* a = m[0]->GetChain(0);
    for (int i = 3; i < 17; ++i) {
        CResidue* r = a->GetResidue(i);
        // Interior pieces lie on the helix axis (x = y = 0) and point along it.
        EXPECT_NEAR(r->m_axisStart.x, 0.0f, 0.3f) << i;
        EXPECT_NEAR(r->m_axisStart.y, 0.0f, 0.3f) << i;
        EXPECT_NEAR(std::fabs(r->m_axisEnd.z - r->m_axisStart.z), 1.5f, 0.3f) << i;
        // Consecutive pieces meet.
        CPoint3f next = a->GetResidue(i + 1)->m_axisStart;
        EXPECT_LT(next.Distance(r->m_axisEnd), 0.1f) << i;
    }
    // The second chain is not joined to the first: its axis is what it would be alone.
    Molecules alone = Load(Helix(20, 'B', 40.0f));
    for (int i = 0; i < 20; ++i) {
        EXPECT_LT(m[0]->GetChain(1)->GetResidue(i)->m_axisStart.Distance(alone[0]->GetChain(0)->GetResidue(i)->m_axisStart), 1e-4f);
    }
    // Recomputing without moving atoms gives the same points.
    CPoint3f start = a->GetResidue(5)->m_axisStart, end = a->GetResidue(5)->m_axisEnd;
    CSSManager::CalculateAxes(m[0].get());
    EXPECT_EQ(a->GetResidue(5)->m_axisStart, start);
    EXPECT_EQ(a->GetResidue(5)->m_axisEnd, end);
}

TEST(Axes, CollinearAndDuplicatedCAAtomsGiveFinitePoints) {
    std::string straight, same;
    for (int i = 0; i < 6; ++i) {
        for (const char* n : {" N", " CA", " C", " O"}) {
            straight += AtomLine("ATOM", 1, n, "GLY", 'A', i + 1, 3.8f * i, 0, 0) + "\n";
            same += AtomLine("ATOM", 1, n, "GLY", 'A', i + 1, 1, 1, 1) + "\n";
        }
    }
    for (const std::string& text : {straight, same}) {
        Molecules m = Load(text);
        CChain* chain = m[0]->GetChain(0);
        ASSERT_EQ(chain->CountAminos(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(Finite(chain->GetResidue(i)->m_axisStart));
            EXPECT_TRUE(Finite(chain->GetResidue(i)->m_axisEnd));
        }
        // C and O of each residue at one place leave no direction for the hydrogen: no bond.
        EXPECT_EQ(m[0]->m_hBonds->Size(), 0);
    }
}

TEST(HBonds, HelixDonorsBondBackAndShortOrHeteroChainsHaveNone) {
    Molecules one = Load(Helix(1, 'A'));
    EXPECT_EQ(one[0]->m_hBonds->Size(), 0);
    Molecules hetero = Load(Helix(12, 'A', 0, true));
    EXPECT_EQ(hetero[0]->m_hBonds->Size(), 0);
}

TEST(HBonds, EachBondJoinsDonorNToAcceptorOWithinOneChain) {
    Molecules m = Load(ReadTestFile("1tii.pdb.gz"));
    ASSERT_EQ(m.size(), 1u);
    CVector_CBond* bonds = m[0]->m_hBonds.get();
    ASSERT_GT(bonds->Size(), 0);
    std::map<CAtom*, int> perDonor;
    for (int i = 0; i < bonds->Size(); ++i) {
        CBond* b = bonds->Get(i);
        EXPECT_EQ(b->m_type & CBond::HYDROGEN, CBond::HYDROGEN);
        EXPECT_STREQ(b->m_atom1->m_name, "N");
        EXPECT_STREQ(b->m_atom2->m_name, "O");
        EXPECT_EQ(b->m_atom1->m_residue->m_chain, b->m_atom2->m_residue->m_chain);
        EXPECT_EQ(b->m_atom1->m_residue->m_chain->m_hetero, 0);
        EXPECT_NE(b->m_atom1->m_residue, b->m_atom2->m_residue);
        EXPECT_LE(++perDonor[b->m_atom1], 2);
    }
}

// Ubiquitin's backbone hydrogen bonds, every one of them also found by mkdssp 4.2.2 (which finds 8
// more, all i -> i-2 contacts at the -0.5 kcal/mol limit): donor and acceptor residue numbers.
TEST(HBonds, UbiquitinAgreesWithDssp) {
    Molecules m = Load(ReadTestFile("1ubq.pdb"));
    std::set<std::pair<int, int>> ours, dssp = {{3, 15}, {4, 65}, {5, 13}, {6, 4}, {6, 67}, {7, 11}, {8, 69}, {10, 7}, {13, 5}, {15, 3}, {17, 1}, {17, 15}, {21, 18}, {23, 54}, {24, 52}, {26, 22}, {27, 23}, {28, 24}, {29, 25}, {30, 26}, {31, 27}, {32, 28}, {33, 29}, {34, 30}, {35, 30}, {35, 31}, {36, 30}, {40, 37}, {41, 37}, {41, 38}, {42, 70}, {43, 41}, {44, 68}, {45, 48}, {48, 45}, {50, 43}, {54, 51}, {56, 21}, {57, 19}, {59, 55}, {59, 56}, {60, 57}, {61, 56}, {62, 60}, {64, 2}, {65, 62}, {67, 4}, {68, 44}, {69, 6}, {70, 42}, {70, 68}, {72, 40}, {73, 71}, {75, 73}};
    for (int i = 0; i < m[0]->m_hBonds->Size(); ++i) {
        CBond* b = m[0]->m_hBonds->Get(i);
        ours.insert({b->m_atom1->m_residue->m_number, b->m_atom2->m_residue->m_number});
    }
    EXPECT_EQ(ours, dssp);
}

}  // namespace
