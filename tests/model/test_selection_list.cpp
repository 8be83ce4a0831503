// Saved selections: names, stored nodes and replay.
#include <gtest/gtest.h>

#include "TreeFromPdb.h"
#include "model/SelectionList.h"

namespace {

// CheckID matches the exact, case-sensitive name. A null stored name or a null query never
// matches, and Clear keeps the name.
TEST(SelectionList, Names) {
    CSelectionList unnamed(nullptr);
    EXPECT_FALSE(unnamed.CheckID("x"));
    CSelectionList named("Helix");
    EXPECT_FALSE(named.CheckID(nullptr));
    EXPECT_FALSE(named.CheckID("helix"));
    EXPECT_TRUE(named.CheckID("Helix"));
    named.Clear();
    EXPECT_TRUE(named.CheckID("Helix"));
}

// SetNodes replaces the stored list rather than appending: 2 after the second list, then 3 again.
// The null entry counts toward the size.
TEST(SelectionList, StoresAndReplaysNodes) {
    auto m = testtree::Load(testtree::TestFile("1ubq.pdb"));
    CChain* chain = m->GetChain(0);
    CSelectionList saved("s");
    CVector_CNode empty;
    saved.SetNodes(&empty);
    EXPECT_EQ(0, saved.m_nodes->Size());

    CVector_CNode nodes;
    nodes.Add(chain->GetResidue(0));
    nodes.Add(nullptr);
    nodes.Add(chain->GetResidue(1));
    saved.SetNodes(&nodes);
    CVector_CNode second;
    second.Add(chain->GetResidue(2));
    second.Add(chain->GetResidue(3));
    saved.SetNodes(&second);
    ASSERT_EQ(2, saved.m_nodes->Size());
    saved.SetNodes(&nodes);
    ASSERT_EQ(3, saved.m_nodes->Size());

    // Replaying selects only residues 0 and 1 from the current list; residue 2 from the replaced
    // list stays unselected. Deselect then clears everything, and SetNodes(nullptr) empties the
    // list.
    saved.Select();
    EXPECT_NE(0, chain->GetResidue(0)->IsSelected());
    EXPECT_NE(0, chain->GetResidue(1)->IsSelected());
    EXPECT_EQ(0, chain->GetResidue(2)->IsSelected());
    EXPECT_EQ(2, chain->m_selectedChildren);
    saved.Deselect();
    EXPECT_EQ(0, m->IsPartialSelected());
    saved.SetNodes(nullptr);
    EXPECT_EQ(0, saved.m_nodes->Size());
}

} // namespace
