// The display-update task: run under the wait dialog, the document applies the context and
// rebuilds on the user-interface thread while the dialog's loop runs.
#include <gtest/gtest.h>

#include "app/document/ProteinDoc.h"
#include "app/tasks/UpdateProperties.h"
#include "app/tasks/WaitDialog.h"
#include "app/controls/WindowDefs.h"
#include "model/Chain.h"
#include "model/PropertyManager.h"
#include "model/RenderingContext.h"
#include "program_fixtures.h"

namespace {
// The one backbone group with a wire and a CPK style, set to style.
void DefineBackbone(CRenderingContext& ctx, int style) {
    CRenderingContextEntity* g = ctx.CreateEntity(CPropertyManager::PROTEIN_BACKBONE_GROUP, "Protein backbone",
                                                  CEntitySet::LIST_MODE, CEntitySet::LIST_MODE, CEntitySet::LIST_MODE);
    g->AddShowMode(CPropertyManager::PROTEIN_BACKBONE_COMPLETE, "Complete");
    g->AddStyle(CPropertyManager::ATOM_MODEL_WIRE, "Wire");
    g->AddStyle(CPropertyManager::ATOM_MODEL_CPK, "CPK");
    g->AddScheme(1, "By Element");
    ctx.ApplyChanges();
    ctx.SetGroup(CPropertyManager::PROTEIN_BACKBONE_GROUP, CPropertyManager::PROTEIN_BACKBONE_COMPLETE, style, 1,
                 CPropertyManager::OFF);
}

int BackboneStyleOf(CNode* node) {
    CRenderingContext probe;
    DefineBackbone(probe, CPropertyManager::ATOM_MODEL_WIRE);
    probe.Flush();
    probe.SetExtractMode(true);
    node->ExtractContext(&probe);
    return probe.GetEntityByMask(CPropertyManager::PROTEIN_BACKBONE_GROUP)->GetExtractStyleMask();
}
}  // namespace

TEST(UpdateProperties, WithoutDocumentNothingHappens) {
    CUpdateProperties task;
    EXPECT_EQ(task.Process(), 1);
    EXPECT_EQ(task.GetProcessStatus(), CProcessControl::STATUS_OK);
}

TEST(UpdateProperties, RunUnderTheWaitDialogAppliesTheContextAndRebuilds) {
    CLoadedMolecules mols("1ubq.pdb");
    ASSERT_EQ(mols.vector.Size(), 1);
    CProteinDoc doc;
    doc.SetMolecules(&mols.vector);

    CRenderingContext wire;
    DefineBackbone(wire, CPropertyManager::ATOM_MODEL_WIRE);
    wire.ApplyChanges();
    mols.At(0)->SetProperties(&wire);
    ASSERT_EQ(BackboneStyleOf(mols.At(0)), CPropertyManager::ATOM_MODEL_WIRE);

    // Rebuild only: the scene is marked changed, the styles stay.
    doc.m_bChanged = false;
    CUpdateProperties task;
    task.Init(&doc, nullptr);
    CWaitDialog dialog(nullptr);
    dialog.SetProcess(&task);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(doc.m_bChanged);
    EXPECT_EQ(BackboneStyleOf(mols.At(0)), CPropertyManager::ATOM_MODEL_WIRE);

    // With a context: it reaches the molecule, from the worker through the dialog's loop.
    CRenderingContext cpk;
    DefineBackbone(cpk, CPropertyManager::ATOM_MODEL_CPK);
    ASSERT_NE(cpk.GetChangedGroupMask(), 0);
    doc.m_bChanged = false;
    task.Init(&doc, &cpk);
    dialog.SetProcess(&task);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(doc.m_bChanged);
    EXPECT_EQ(BackboneStyleOf(mols.At(0)), CPropertyManager::ATOM_MODEL_CPK);
    EXPECT_EQ(task.GetProcessStatus(), CProcessControl::STATUS_OK);
}
