// The tree explorer on real 1ubq: how clicks mark nodes in each mode, the item colours, and Apply,
// OK and the unmark-all button carrying marks into the model's selection.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/document/DisplayPropertiesListener.h"
#include "app/document/SceneChangedListener.h"
#include "dialogs/FlatButton.h"
#include "dialogs/MoleculeTreeDialog.h"
#include "dialogs/TreeCtrlEx.h"
#include "dialogs/TreeMarks.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Residue.h"
#include "tests/EventBound.h"
#include "tests/model/test_pdb_files.h"

namespace {
struct CListener : CDisplayPropertiesListener, CSceneChangedListener {
    int displayCalls = 0;
    std::vector<const void*> senders;
    void OnDisplayPropertiesChanged() override { ++displayCalls; }
    void OnSceneChanged(const void* sender) override { senders.push_back(sender); }
};

struct Ubq {
    pdbtest::Molecules molecules = pdbtest::Load(pdbtest::ReadTestFile("1ubq.pdb"));
    CMolecule* m() { return molecules.at(0).get(); }
    CChain* chainA() { return m()->GetChain('A', 0); }
    CResidue* residue(int k) { return chainA()->GetResidue(k); }
};

int SubtreeSize(CNode* node) {
    int n = 1;
    for (int k = 0; k < CTreeMarks::CountChildren(node); ++k)
        n += SubtreeSize(CTreeMarks::GetChild(node, k));
    return n;
}
} // namespace

TEST(TreeMarks, SingleAddAndToggleMarkSubtreesAndParents) {
    Ubq u;
    ASSERT_TRUE(u.chainA());
    CTreeMarks marks;
    // Single: the chain with all its residues and atoms, nothing else; then a residue alone.
    marks.Mark(u.chainA());
    EXPECT_EQ(marks.Count(), SubtreeSize(u.chainA()));
    EXPECT_FALSE(marks.IsMarked(u.m()));
    marks.Mark(u.residue(3));
    EXPECT_EQ(marks.Count(), 1 + u.residue(3)->CountAtoms());

    // Toggle: a marked residue loses its mark with its atoms, its chain and its molecule.
    marks.SetMode(CTreeMarks::MODE_TOGGLE);
    marks.Clear();
    marks.MarkAll({u.m()});
    marks.Mark(u.residue(3));
    EXPECT_FALSE(marks.IsMarked(u.residue(3)));
    EXPECT_FALSE(marks.IsMarked(u.residue(3)->GetAtom(0)));
    EXPECT_FALSE(marks.IsMarked(u.chainA()));
    EXPECT_FALSE(marks.IsMarked(u.m()));
    EXPECT_TRUE(marks.IsMarked(u.residue(4)));
    // Toggling a residue with some atoms marked gives all of them the residue's new state.
    marks.Clear();
    marks.Mark(u.residue(5)->GetAtom(0), CTreeMarks::MODE_ADD, false);
    marks.Mark(u.residue(5));
    for (int a = 0; a < u.residue(5)->CountAtoms(); ++a)
        EXPECT_TRUE(marks.IsMarked(u.residue(5)->GetAtom(a))) << a;

    // Add: the last unmarked residue of the chain marks the chain too, not the molecule.
    marks.Clear();
    marks.SetMode(CTreeMarks::MODE_ADD);
    const int residues = CTreeMarks::CountChildren(u.chainA());
    for (int k = 0; k < residues; ++k)
        marks.Mark(CTreeMarks::GetChild(u.chainA(), k));
    EXPECT_TRUE(marks.IsMarked(u.chainA()));
    EXPECT_FALSE(marks.IsMarked(u.m()));
}

TEST(TreeMarks, ItemColoursFollowMarkAndSelection) {
    struct Row { bool marked, selected, partial; COLORREF background, text; } rows[] = {
        {false, false, false, 0xFFFFFF, 0x000000}, {false, true, false, 0x0000FF, 0xFFFFFF},
        {true, true, false, 0x00FFFF, 0xFFFFFF},   {true, false, false, 0xFF0000, 0xFFFFFF},
        {false, false, true, 0xFFAAFF, 0xFFFFFF},  {true, false, true, 0x0099EE, 0xFFFFFF},
        {true, true, true, 0xFFFF00, 0x000000},    {false, true, true, 0xFF00FF, 0xFFFFFF}};
    for (const Row& r : rows) {
        COLORREF background = 1, text = 1;
        CTreeMarks::ItemColors(r.marked, r.selected, r.partial, &background, &text);
        EXPECT_EQ(background, r.background);
        EXPECT_EQ(text, r.text);
    }
}

TEST(TreeExplorer, ApplyOkAndUnmarkAllSetTheSelection) {
    CListener listener;
    CMoleculeTreeDialog dialog(&listener, &listener);
    EXPECT_EQ(dialog.windowTitle(), "Tree explorer");
    // Nothing loaded: the tools are off.
    EXPECT_FALSE(dialog.GetToolButton(CMoleculeTreeDialog::MODE_ADD_ID)->isEnabled());
    EXPECT_FALSE(dialog.GetToolButton(CMoleculeTreeDialog::MARK_ALL_ID)->IsHoverEnabled());

    Ubq u;
    CVector_CNode scene;
    scene.Add(u.m());
    dialog.SetMolecules(&scene);
    EXPECT_EQ(dialog.GetTree()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.GetNodeCount(), SubtreeSize(u.m()));
    EXPECT_TRUE(dialog.GetToolButton(CMoleculeTreeDialog::MARK_ALL_ID)->IsHoverEnabled());
    EXPECT_FALSE(dialog.GetApplyButton()->isEnabled());

    // Mark residue 4 (made visible on demand) and apply: it becomes the selection, reported once.
    CTreeCtrlEx* tree = dialog.GetTree();
    QTreeWidgetItem* item = tree->ItemOf(u.residue(3));
    ASSERT_NE(item, nullptr);
    tree->MarkItem(item, -1, true);
    dialog.EnableApply(true);
    dialog.GetApplyButton()->click();
    EXPECT_TRUE(u.residue(3)->IsSelected());
    EXPECT_FALSE(u.residue(4)->IsSelected());
    EXPECT_EQ(listener.displayCalls, 1);
    ASSERT_EQ(listener.senders.size(), 1u);
    EXPECT_EQ(listener.senders[0], &dialog);
    EXPECT_EQ(tree->Marks().Count(), 0);
    EXPECT_FALSE(dialog.GetApplyButton()->isEnabled());

    // Mark all, then OK: everything selected, the window hides.
    dialog.show();
    dialog.OnToolButton(CMoleculeTreeDialog::MARK_ALL_ID);
    EXPECT_EQ(tree->Marks().Count(), dialog.GetNodeCount());
    EXPECT_FALSE(dialog.GetToolButton(CMoleculeTreeDialog::MARK_ALL_ID)->IsHoverEnabled());
    dialog.GetOKButton()->click();
    EXPECT_TRUE(u.m()->IsSelected());
    EXPECT_FALSE(dialog.isVisible());

    // Unmark all deselects the whole model at once, without Apply.
    dialog.OnToolButton(CMoleculeTreeDialog::MARK_ALL_ID);
    dialog.OnToolButton(CMoleculeTreeDialog::UNMARK_ALL_ID);
    EXPECT_FALSE(u.m()->IsPartialSelected());
    EXPECT_EQ(listener.senders.size(), 3u);
}

TEST(TreeExplorer, ToolButtonsOpenLevelsLazily) {
    CMoleculeTreeDialog dialog(nullptr, nullptr);
    Ubq u;
    CVector_CNode scene;
    scene.Add(u.m());
    dialog.SetMolecules(&scene);
    QTreeWidgetItem* root = dialog.GetTree()->topLevelItem(0);
    EXPECT_EQ(root->childCount(), 0);  // made when opened
    dialog.OnToolButton(CMoleculeTreeDialog::EXPAND_TWO_ID);
    EXPECT_TRUE(root->isExpanded());
    ASSERT_GT(root->childCount(), 0);
    EXPECT_TRUE(root->child(0)->isExpanded());
    EXPECT_GT(root->child(0)->childCount(), 0);
    EXPECT_FALSE(root->child(0)->child(0)->isExpanded());
    dialog.OnToolButton(CMoleculeTreeDialog::COLLAPSE_ID);
    EXPECT_FALSE(root->isExpanded());
    // The mode buttons: one pushed at a time, and the tree follows.
    dialog.OnToolButton(CMoleculeTreeDialog::MODE_TOGGLE_ID);
    EXPECT_EQ(dialog.GetTree()->GetMode(), CTreeMarks::MODE_TOGGLE);
    EXPECT_EQ(dialog.GetToolButton(CMoleculeTreeDialog::MODE_TOGGLE_ID)->GetState(), CFlatButton::STATE_PUSHED);
    EXPECT_EQ(dialog.GetToolButton(CMoleculeTreeDialog::MODE_SINGLE_ID)->GetState(), CFlatButton::STATE_FLAT);
}

TEST(TreeExplorer, ClicksOnItemsMarkThemAsTheModeSays) {
    // Clicks on residues 1..7 of chain A (shown with the residue level open): which residues each
    // sequence of clicks leaves marked. A second click on the item just clicked marks it again.
    struct Click {
        int residue;
        bool shift;
    };
    struct Case {
        const char* name;
        int mode;
        std::vector<Click> clicks;
        std::vector<int> marked;
    } cases[] = {
        {"single", CMoleculeTreeDialog::MODE_SINGLE_ID, {{3, false}}, {3}},
        {"single replaces", CMoleculeTreeDialog::MODE_SINGLE_ID, {{3, false}, {6, false}}, {6}},
        {"add keeps", CMoleculeTreeDialog::MODE_ADD_ID, {{3, false}, {6, false}}, {3, 6}},
        {"toggle twice", CMoleculeTreeDialog::MODE_TOGGLE_ID, {{3, false}, {3, false}}, {}},
        {"toggle", CMoleculeTreeDialog::MODE_TOGGLE_ID, {{3, false}, {6, false}, {3, false}}, {6}},
        {"shift marks the run", CMoleculeTreeDialog::MODE_SINGLE_ID, {{2, false}, {5, true}}, {2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ubq u;
        CVector_CNode scene;
        scene.Add(u.m());
        CMoleculeTreeDialog dialog(nullptr, nullptr);
        dialog.SetMolecules(&scene);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testwait::kEventBound));
        dialog.OnToolButton(c.mode);
        dialog.OnToolButton(CMoleculeTreeDialog::EXPAND_TWO_ID);
        CTreeCtrlEx* tree = dialog.GetTree();
        for (const Click& click : c.clicks) {
            QTreeWidgetItem* item = tree->ItemOf(u.residue(click.residue));
            ASSERT_NE(item, nullptr);
            tree->scrollToItem(item);
            const QRect label = tree->visualItemRect(item);
            ASSERT_TRUE(tree->viewport()->rect().contains(label.center()));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, click.shift ? Qt::ShiftModifier : Qt::NoModifier,
                              label.center());
        }
        std::vector<int> marked;
        for (int k = 0; k < 8; ++k)
            if (tree->Marks().IsMarked(u.residue(k))) {
                marked.push_back(k);
                // A marked residue brings its atoms along.
                EXPECT_TRUE(tree->Marks().IsMarked(u.residue(k)->GetAtom(0))) << k;
            }
        EXPECT_EQ(marked, c.marked);
        EXPECT_TRUE(dialog.GetApplyButton()->isEnabled());
    }
}
