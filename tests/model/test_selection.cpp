// Selection with per-node counters over a real molecule tree, checked against the plain rule:
// a leaf is selected by itself, any other node exactly when all its children are.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "TreeFromPdb.h"

namespace {

// Pre-order walk: each node is listed before its children, so every chain, residue and atom ends
// up in all.
void Collect(CNode* node, std::vector<CNode*>& all) {
    all.push_back(node);
    for (int i = 0; i < node->CountChildren(); ++i)
        Collect(node->GetChild(i), all);
}

// The rule, computed from the leaves alone.
bool Expected(CNode* node, const std::map<CNode*, bool>& leaves) {
    // A node without children is a leaf. at() throws for a node not recorded in the map, which is
    // why SetUp records every leaf.
    if (node->CountChildren() < 1)
        return leaves.at(node);
    for (int i = 0; i < node->CountChildren(); ++i)
        if (!Expected(node->GetChild(i), leaves))
            return false;
    return true;
}

// The partial-selection rule: true when any leaf in the subtree is selected.
bool AnyBelow(CNode* node, const std::map<CNode*, bool>& leaves) {
    if (node->CountChildren() < 1)
        return leaves.at(node);
    for (int i = 0; i < node->CountChildren(); ++i)
        if (AnyBelow(node->GetChild(i), leaves))
            return true;
    return false;
}

// Mode 2 flips every leaf under the node, matching what InverseSelection is expected to do to the
// tree.
void SetLeaves(CNode* node, std::map<CNode*, bool>& leaves, int how) {  // 0 off, 1 on, 2 toggle
    if (node->CountChildren() < 1) {
        leaves[node] = how == 2 ? !leaves[node] : how == 1;
        return;
    }
    for (int i = 0; i < node->CountChildren(); ++i)
        SetLeaves(node->GetChild(i), leaves, how);
}

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first residues of ubiquitin and some waters: chains, residues and atoms of one tree.
        molecule = testtree::Load(testtree::TestFile("1ubq.pdb"));
        ASSERT_TRUE(molecule);
        // Loading the file is expected to give 660 atoms.
        ASSERT_EQ(660, molecule->CountAtoms());
        Collect(molecule.get(), all);
        for (CNode* node : all)
            if (node->CountChildren() < 1)
                leaves[node] = false;
    }

    // For every node three things are checked: IsSelected against the all-leaves rule,
    // IsPartialSelected against AnyBelow, and the stored count against a recount of the selected
    // direct children. ASSERT stops at the first mismatch and names the step.
    void CheckAll(const char* step) {
        for (CNode* node : all) {
            bool expected = Expected(node, leaves);
            ASSERT_EQ(expected ? CPropertyManager::SELECTED_NODE : 0, node->IsSelected())
                << step << ": " << node->GetSelectionInfo();
            ASSERT_EQ(AnyBelow(node, leaves) ? CPropertyManager::SELECTED_NODE : 0, node->IsPartialSelected())
                << step << ": " << node->GetSelectionInfo();
            int selectedChildren = 0;
            for (int i = 0; i < node->CountChildren(); ++i)
                selectedChildren += node->GetChild(i)->IsSelected() ? 1 : 0;
            ASSERT_EQ(selectedChildren, node->m_selectedChildren) << step << ": " << node->GetSelectionInfo();
        }
    }

    std::unique_ptr<CMolecule> molecule;
    std::vector<CNode*> all;
    std::map<CNode*, bool> leaves;
};

TEST_F(SelectionTest, RandomSequencesFollowTheRule) {
    // The fixed seed makes the 3000-step sequence repeat exactly. The full check walks every
    // subtree, so it runs only every 25 steps and once at the end.
    std::mt19937 random(20261214);
    // Pick nodes weighted towards residues and chains so that whole subtrees change often.
    std::vector<CNode*> upper;
    for (CNode* node : all)
        if (node->CountChildren() > 0)
            upper.push_back(node);
    for (int step = 0; step < 3000; ++step) {
        // One pick in three comes from all nodes, which are mostly atoms. The rest come from inner
        // nodes only.
        CNode* node = (random() % 3 == 0) ? all[random() % all.size()] : upper[random() % upper.size()];
        switch (random() % 3) {
        case 0:
            node->Select();
            SetLeaves(node, leaves, 1);
            break;
        case 1:
            node->Deselect();
            SetLeaves(node, leaves, 0);
            break;
        default:
            node->InverseSelection();
            SetLeaves(node, leaves, 2);
            break;
        }
        if (step % 25 == 0)
            CheckAll(("step " + std::to_string(step)).c_str());
    }
    CheckAll("end");
}

// Deselecting a partly selected residue must not lower the chain's count: afterwards selecting
// every residue selects the chain.
TEST_F(SelectionTest, PartlySelectedNodeDeselectedKeepsParentCount) {
    // One atom leaves the first residue partly selected, so it is not counted. Selecting the
    // remaining residues brings the chain's count to CountResidues() - 1.
    CChain* chain = molecule->GetChain(0);
    CResidue* first = chain->GetResidue(0);
    first->GetAtom(0)->Select();
    for (int i = 1; i < chain->CountResidues(); ++i)
        chain->GetResidue(i)->Select();
    EXPECT_EQ(chain->CountResidues() - 1, chain->m_selectedChildren);
    first->Deselect();
    EXPECT_EQ(chain->CountResidues() - 1, chain->m_selectedChildren);
    EXPECT_EQ(0, first->IsPartialSelected());
    first->Select();
    EXPECT_EQ(CPropertyManager::SELECTED_NODE, chain->IsSelected());
}

// The residue becomes selected only when its last atom is, and the chain then counts one selected
// child.
TEST_F(SelectionTest, AtomByAtomAndDeselectOne) {
    CChain* chain = molecule->GetChain(0);
    CResidue* residue = chain->GetResidue(1);
    int n = residue->CountAtoms();
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(0, residue->IsSelected());
        residue->GetAtom(i)->Select();
    }
    EXPECT_EQ(CPropertyManager::SELECTED_NODE, residue->IsSelected());
    EXPECT_EQ(1, chain->m_selectedChildren);

    // After selecting everything, deselecting one atom clears the residue, the chain and the
    // molecule. The other atoms stay selected, so the molecule is still partly selected.
    molecule->Select();
    residue->GetAtom(1)->Deselect();
    EXPECT_EQ(0, residue->IsSelected());
    EXPECT_EQ(0, chain->IsSelected());
    EXPECT_EQ(0, molecule->IsSelected());
    EXPECT_NE(0, residue->GetAtom(0)->IsSelected());
    EXPECT_NE(0, molecule->IsPartialSelected());
}

// GetSelectedParents reports only the topmost fully selected node. GetSelectedObjects lists that
// residue followed by its atoms in order. A null vector is accepted by both.
TEST_F(SelectionTest, SelectedObjectsAndParents) {
    CResidue* residue = molecule->GetChain(0)->GetResidue(2);
    residue->Select();
    CVector_CNode parents, objects;
    molecule->GetSelectedParents(&parents);
    ASSERT_EQ(1, parents.Size());
    EXPECT_EQ(residue, parents.Get(0));
    molecule->GetSelectedObjects(&objects);
    ASSERT_EQ(1 + residue->CountAtoms(), objects.Size());
    EXPECT_EQ(residue, objects.Get(0));
    EXPECT_EQ(residue->GetAtom(0), objects.Get(1));
    molecule->GetSelectedObjects(nullptr);  // ignored
    molecule->GetSelectedParents(nullptr);
}

} // namespace
