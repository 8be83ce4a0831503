// The document: detail levels, the scene list, selection texts, saved selections and
// display-style application on real structures.
#include <gtest/gtest.h>

#include <cstring>

#include "app/document/ProteinDoc.h"
#include "model/Chain.h"
#include "model/PropertyManager.h"
#include "model/RenderingContext.h"
#include "model/Residue.h"
#include "model/SelectionList.h"
#include "tests/app/program_fixtures.h"

// A level below 1 is stored as 1 (0 and -5 both give 1), and sphere segments are always level + 3.
// Cylinder segments always come out odd: level + 2 for an odd level (15 gives 17) and level + 3
// for an even one (40 gives 43).
TEST(ProgramDocument, DetailLevelSetsSegmentCounts) {
    struct { int level, stored, sphere, cylinder; } cases[] = {
        {0, 1, 4, 3}, {-5, 1, 4, 3}, {2, 2, 5, 5}, {15, 15, 18, 17}, {40, 40, 43, 43}, {25, 25, 28, 27}};
    CProteinDoc doc;
    EXPECT_EQ(doc.m_nDetailLevel, 15);
    EXPECT_EQ(doc.m_nSphereSegments, 18);
    for (const auto& c : cases) {
        doc.SetDetailLevel(c.level);
        EXPECT_EQ(doc.m_nDetailLevel, c.stored) << c.level;
        EXPECT_EQ(doc.m_nSphereSegments, c.sphere) << c.level;
        EXPECT_EQ(doc.m_nCylinderSegments, c.cylinder) << c.level;
    }
}

TEST(ProgramDocument, SceneListKeepsPointersAndLastMolecule) {
    CLoadedMolecules mols("1ubq.pdb");
    mols.Add("133d.pdb");
    // Two structures are loaded so the last molecule can be told apart from the first.
    ASSERT_EQ(mols.vector.Size(), 2);
    CProteinDoc doc;
    doc.SetMolecules(&mols.vector);
    EXPECT_EQ(doc.GetMolecules()->Size(), 2);
    // The last molecule is the final entry of the list set, here mols.At(1).
    EXPECT_EQ(doc.GetLastMolecule(), mols.At(1));
    // Setting the scene list marks the document as changed.
    EXPECT_TRUE(doc.m_bChanged);
    CVector_CNode* list = doc.GetMolecules();
    doc.SetMolecules(&mols.vector);  // the list object stays, its contents are replaced
    EXPECT_EQ(doc.GetMolecules(), list);
    EXPECT_EQ(list->Size(), 2);
    doc.AddMolecule(mols.At(0));     // AddMolecule leaves the last molecule alone
    EXPECT_EQ(doc.GetLastMolecule(), mols.At(1));
    // Removing all molecules empties the same list object the document handed out and clears the
    // last molecule to null.
    doc.RemoveAllMolecules();
    EXPECT_EQ(list->Size(), 0);
    EXPECT_EQ(doc.GetLastMolecule(), nullptr);
}

// The text is a fixed phrase when nothing is selected, the selected molecule's own info when one
// is, and another fixed phrase when both are.
TEST(ProgramDocument, SelectionText) {
    CLoadedMolecules mols("1ubq.pdb");
    mols.Add("133d.pdb");
    CProteinDoc doc;
    doc.SetMolecules(&mols.vector);
    EXPECT_STREQ(doc.GetSelectionText(), "None selected object");
    EXPECT_FALSE(doc.IsAllSelected());
    EXPECT_FALSE(doc.IsPartiallySelected());

    mols.At(0)->Select();
    EXPECT_TRUE(doc.IsPartiallySelected());  // one of two molecules
    // substr cuts the info to SELECTION_TEXT_LENGTH and keeps it whole when it is shorter, which
    // is what the document is expected to show.
    std::string info = mols.At(0)->GetSelectionInfo().substr(0, CProteinDoc::SELECTION_TEXT_LENGTH);
    EXPECT_EQ(doc.GetSelectionText(), info);

    mols.At(1)->Select();
    EXPECT_TRUE(doc.IsAllSelected());
    EXPECT_STREQ(doc.GetSelectionText(), "Multiple selected objects");
    // Even the fixed phrase must fit the same length limit.
    EXPECT_LE(std::strlen(doc.GetSelectionText()), CProteinDoc::SELECTION_TEXT_LENGTH);
}

// Saving under an existing name replaces its nodes; restoring a name deselects first, so only the
// saved nodes end up selected.
TEST(ProgramDocument, SavedSelectionsReplaceAndRestore) {
    CLoadedMolecules mols("1ubq.pdb");
    CProteinDoc doc;
    doc.SetMolecules(&mols.vector);
    CMolecule* m = mols.At(0);
    CResidue* r1 = m->GetChain(0)->GetResidue(0);
    CResidue* r2 = m->GetChain(0)->GetResidue(5);

    r1->Select();
    doc.SaveSelection("a");
    m->Deselect();
    r2->Select();
    doc.SaveSelection("a");  // same name: the nodes are replaced, no second list
    ASSERT_EQ(doc.GetSelectionLists()->Size(), 1);

    // Only r2 comes back, since the second save under "a" replaced the list that held r1.
    doc.SetSelection("a");
    EXPECT_FALSE(r1->IsSelected());
    EXPECT_TRUE(r2->IsSelected());

    doc.SetSelection("unknown");  // deselects everything, selects nothing
    EXPECT_FALSE(m->IsPartialSelected());

    // A null name adds no list, so the count stays at 1.
    doc.SaveSelection(nullptr);
    EXPECT_EQ(doc.GetSelectionLists()->Size(), 1);
    doc.RemoveAllSelections();
    EXPECT_EQ(doc.GetSelectionLists()->Size(), 0);
}

TEST(ProgramDocument, RenderingContextReachesOnlyTheSelection) {
    CLoadedMolecules mols("1ubq.pdb");
    CProteinDoc doc;
    doc.SetMolecules(&mols.vector);
    CMolecule* m = mols.At(0);
    CResidue* picked = m->GetChain(0)->GetResidue(3);
    CResidue* other = m->GetChain(0)->GetResidue(10);

    // A small context with one backbone group of two show modes, two styles and one scheme; it is
    // applied once, set to wire, applied again, and the molecule takes those properties.
    CRenderingContext ctx;
    CRenderingContextEntity* g = ctx.CreateEntity(CPropertyManager::PROTEIN_BACKBONE_GROUP, "Protein backbone",
                                                  CEntitySet::LIST_MODE, CEntitySet::LIST_MODE, CEntitySet::LIST_MODE);
    g->AddShowMode(CPropertyManager::PROTEIN_BACKBONE_COMPLETE, "Complete");
    g->AddShowMode(CPropertyManager::OFF, "None");
    g->AddStyle(CPropertyManager::ATOM_MODEL_WIRE, "Wire");
    g->AddStyle(CPropertyManager::ATOM_MODEL_CPK, "CPK");
    g->AddScheme(1, "By Element");
    ctx.ApplyChanges();
    ctx.SetGroup(CPropertyManager::PROTEIN_BACKBONE_GROUP, CPropertyManager::PROTEIN_BACKBONE_COMPLETE,
                 CPropertyManager::ATOM_MODEL_WIRE, 1, CPropertyManager::OFF);
    ctx.ApplyChanges();
    m->SetProperties(&ctx);

    // Builds a fresh probe context with the same group, flushes it and switches it to extract
    // mode, then reads back the union of styles found under node.
    auto styleOf = [&](CNode* node) {
        CRenderingContext probe;
        CRenderingContextEntity* pg = probe.CreateEntity(
            CPropertyManager::PROTEIN_BACKBONE_GROUP, "Protein backbone", CEntitySet::LIST_MODE,
            CEntitySet::LIST_MODE, CEntitySet::LIST_MODE);
        pg->AddShowMode(CPropertyManager::PROTEIN_BACKBONE_COMPLETE, "Complete");
        pg->AddStyle(CPropertyManager::ATOM_MODEL_WIRE, "Wire");
        pg->AddStyle(CPropertyManager::ATOM_MODEL_CPK, "CPK");
        pg->AddScheme(1, "By Element");
        probe.Flush();
        probe.SetExtractMode(true);
        node->ExtractContext(&probe);
        return pg->GetExtractStyleMask();  // the union of the styles met under node
    };
    // Taken before the change so the later reading of the other residue has something to be
    // compared with.
    const int otherBefore = styleOf(other);
    picked->Select();
    ctx.SetGroup(CPropertyManager::PROTEIN_BACKBONE_GROUP, CPropertyManager::PROTEIN_BACKBONE_COMPLETE,
                 CPropertyManager::ATOM_MODEL_CPK, 1, CPropertyManager::OFF);
    // SetGroup to CPK must mark the group as changed; otherwise ApplyRenderingContext would find
    // nothing to apply.
    ASSERT_NE(ctx.GetChangedGroupMask(), 0);
    doc.ApplyRenderingContext(&ctx);
    picked->Deselect();  // extraction stops at selected nodes

    // The selected residue now carries CPK alone, so the change reached it.
    EXPECT_EQ(styleOf(picked), CPropertyManager::ATOM_MODEL_CPK);
    EXPECT_EQ(styleOf(other), otherBefore);
    // Guards the check above: if the other residue had already been CPK, an unchanged style would
    // prove nothing.
    EXPECT_NE(otherBefore, CPropertyManager::ATOM_MODEL_CPK);
}
