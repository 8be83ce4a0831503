// The frame's culling without a screen, on real 1ubq: it marks the nodes its frustum meets and those
// it does not, and writes nothing of their display records, which a surface task reads on its worker
// thread while the wait dialog's loop keeps drawing the view.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ViewTestScene.h"
#include "view/SceneRenderer.h"

namespace {

using viewtest::CTestScene;

constexpr int W = 320, H = 240;

using Record = std::array<int, 5>;

Record RecordOf(const CNode* node) {
    const CNodeProperty& p = *node->m_property;
    return {p.m_group, p.m_flags, p.m_showMode, p.m_style, p.m_scheme};
}

void Collect(CNode* node, std::vector<CNode*>& nodes) {
    nodes.push_back(node);
    for (int i = 0; i < node->CountChildren(); ++i)
        Collect(node->GetChild(i), nodes);
}

TEST(Culling, MarksWhatTheFrustumMeetsAndLeavesTheDisplayRecordsAsTheyWere) {
    CTestScene scene;
    scene.Load("1ubq.pdb");
    CSceneRenderer renderer;
    renderer.Camera().Resize(W, H);
    renderer.SetMolecules(scene.List());
    auto* molecule = static_cast<CMolecule*>(scene.List()->Get(0));
    renderer.ResetCamera(molecule);

    std::vector<CNode*> nodes;
    Collect(molecule, nodes);
    std::vector<Record> before;
    for (const CNode* node : nodes)
        before.push_back(RecordOf(node));

    // The fitted frame, then one moved sideways by half the molecule's size, which leaves part of it
    // outside the view: every node gets a mark each time, some of them both marks.
    CGLMatrix moved = renderer.Camera().GetFrameMatrix();
    moved.Translate(molecule->m_size / 2, 0, 0);
    renderer.UpdateVisibility();
    int seen = 0, unseen = 0;
    scene.ForEachAtom([&seen](const CAtom* atom) { seen += atom->IsVisible() != 0; });
    renderer.UpdateVisibility(moved);
    scene.ForEachAtom([&unseen](const CAtom* atom) { unseen += atom->IsVisible() == 0; });
    EXPECT_EQ(seen, molecule->CountAtoms());
    EXPECT_GT(unseen, 0);
    EXPECT_LT(unseen, molecule->CountAtoms());

    int changed = 0;
    for (size_t i = 0; i < nodes.size(); ++i)
        changed += RecordOf(nodes[i]) != before[i];
    EXPECT_EQ(changed, 0) << "of " << nodes.size() << " display records";
}

} // namespace
