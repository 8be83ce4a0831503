// Two-phase hide/show, display properties applied from and extracted into a context, bounds and
// value arrays of nodes.
#include <gtest/gtest.h>

#include "TreeFromPdb.h"
#include "model/RenderingContext.h"

namespace {

using PM = CPropertyManager;
// Short names for the three state bits: settled hidden, pending hide and pending restore.
constexpr int kH = PM::HIDDEN, kTH = PM::TEMP_HIDDEN, kTR = PM::TEMP_RESTORED;
constexpr int kStateBits = kH | kTH | kTR;

// A free atom outside any residue, with element 5 at the x given; the name array is static so that
// it outlives the atom.
std::unique_ptr<CAtom> LooseAtom(float x = 0.0f) {
    static char name[] = "CA";
    return std::make_unique<CAtom>(1, name, 5, x, 0.0f, 0.0f, 0.0f, 0);
}

// Each row sets one combination of state bits and gives the bits expected after Hide, Show,
// ApplyChanges and CancelChanges, each run from a fresh reset.
TEST(HideShow, StateTable) {
    struct Row {
        // isHidden is 1 under a settled or a pending hide; a pending restore does not count until
        // applied, so H|TR still reads hidden and only then applies to 0.
        int bits, isHidden, afterHide, afterShow, afterApply, afterCancel;
    } rows[] = {
        {0, 0, kTH, kTR, 0, 0},
        {kTH, 1, kTH, kTR, kH, 0},
        {kTR, 0, kTH, kTR, 0, 0},
        {kH, 1, kH | kTH, kH | kTR, kH, kH},
        {kH | kTH, 1, kH | kTH, kH | kTR, kH, kH},
        {kH | kTR, 1, kH | kTH, kH | kTR, 0, kH},
    };
    for (const Row& row : rows) {
        auto atom = LooseAtom();
        int& flags = atom->m_property->m_flags;
        // reset replaces only the state bits and keeps every other flag, so each operation starts
        // from the row's bits rather than from the previous result.
        auto reset = [&] { flags = (flags & ~kStateBits) | row.bits; };
        reset();
        EXPECT_EQ(row.isHidden, atom->IsHidden()) << row.bits;
        atom->Hide();
        EXPECT_EQ(row.afterHide, flags & kStateBits) << "Hide from " << row.bits;
        reset();
        atom->Show();
        EXPECT_EQ(row.afterShow, flags & kStateBits) << "Show from " << row.bits;
        reset();
        atom->ApplyChanges();
        EXPECT_EQ(row.afterApply, flags & kStateBits) << "Apply from " << row.bits;
        reset();
        atom->CancelChanges();
        EXPECT_EQ(row.afterCancel, flags & kStateBits) << "Cancel from " << row.bits;
    }
}

// Marks set on a residue are not pushed down to its atoms, but a molecule-wide cancel or apply
// settles every node below it.
TEST(HideShow, SettlingCoversTheSubtreeMarkingDoesNot) {
    auto molecule = testtree::Load(testtree::TestFile("1ubq.pdb"));
    CResidue* residue = molecule->GetChain(0)->GetResidue(0);
    residue->Hide();
    residue->GetAtom(0)->Hide();
    // Hiding the residue leaves its second atom's own state untouched.
    EXPECT_EQ(0, residue->GetAtom(1)->IsHidden());
    molecule->CancelChanges();
    EXPECT_EQ(0, residue->IsHidden());
    EXPECT_EQ(0, residue->GetAtom(0)->IsHidden());
    residue->Hide();
    residue->GetAtom(0)->Hide();
    molecule->ApplyChanges();
    // Apply turns both pending hides into the settled HIDDEN bit alone.
    EXPECT_EQ(kH, residue->m_property->m_flags & kStateBits);
    EXPECT_EQ(kH, residue->GetAtom(0)->m_property->m_flags & kStateBits);

    // Visibility is a flag apart from hiding: after the apply the residue reads 0, SetVisible
    // gives the VISIBLE bit, and SetUnvisible clears it.
    EXPECT_EQ(0, residue->IsVisible());
    residue->SetVisible();
    EXPECT_EQ(PM::VISIBLE, residue->IsVisible());
    residue->SetUnvisible();
    EXPECT_EQ(0, residue->IsVisible());
}

// A context like the application's: atom groups with on/off and styles, the backbone group with
// its levels, colour schemes 1 and 8.
std::unique_ptr<CRenderingContext> MakeContext() {
    // The backbone entity uses list modes for all three choices, while the other three groups pick
    // their show mode as a boolean.
    auto context = std::make_unique<CRenderingContext>();
    static char caption[] = "x";
    CRenderingContextEntity* backbone = context->CreateEntity(PM::PROTEIN_BACKBONE_GROUP, caption,
                                                              CEntitySet::LIST_MODE, CEntitySet::LIST_MODE,
                                                              CEntitySet::LIST_MODE);
    // The backbone show modes run off, on, then the three levels trace, partial and complete.
    for (int mode : {PM::OFF, PM::ON, PM::PROTEIN_BACKBONE_TRACE, PM::PROTEIN_BACKBONE_PARTIAL,
                     PM::PROTEIN_BACKBONE_COMPLETE})
        backbone->AddShowMode(mode, caption);
    for (int group : {PM::PROTEIN_SIDECHAIN_GROUP, PM::SOLVENT_GROUP, PM::MOLECULE_SURFACE_GROUP}) {
        CRenderingContextEntity* e = context->CreateEntity(group, caption, CEntitySet::BOOL_MODE,
                                                           CEntitySet::LIST_MODE, CEntitySet::LIST_MODE);
        e->AddShowMode(PM::OFF, caption);
        e->AddShowMode(PM::ON, caption);
    }
    // Every entity gets the same three styles in the order wire, stick, CPK, so stick sits at
    // index 1.
    for (int i = 0; i < context->CountEntities(); ++i) {
        CRenderingContextEntity* e = context->GetEntity(i);
        e->AddStyle(PM::ATOM_MODEL_WIRE, caption);
        e->AddStyle(PM::ATOM_MODEL_STICK, caption);
        e->AddStyle(PM::ATOM_MODEL_CPK, caption);
        e->AddScheme(0x1, caption);
        e->AddScheme(0x8, caption);
    }
    return context;
}

TEST(DisplayProperties, ApplyAndBackboneLevels) {
    auto molecule = testtree::Load(testtree::TestFile("1ubq.pdb"));
    auto context = MakeContext();
    CRenderingContextEntity* backbone = context->GetEntityByMask(PM::PROTEIN_BACKBONE_GROUP);
    CResidue* residue = molecule->GetChain(0)->GetResidue(0);
    CAtom* n = residue->GetAtom("N");
    CAtom* ca = residue->GetAtom("CA");
    CAtom* cb = residue->GetAtom("CB");

    // Choosing trace, stick and scheme 8 marks only the backbone group as changed.
    // UpdateProperties pushes that into the tree, and the context's apply then clears the changed
    // mask.
    backbone->GetShowModes()->SetCurrentEntity(PM::PROTEIN_BACKBONE_TRACE);
    backbone->GetStyles()->SetCurrentEntity(PM::ATOM_MODEL_STICK);
    backbone->GetSchemes()->SetCurrentEntity(0x8);
    int changed = context->GetChangedGroupMask();
    EXPECT_EQ(PM::PROTEIN_BACKBONE_GROUP, changed);
    molecule->UpdateProperties(context.get(), changed);
    context->ApplyChanges();
    EXPECT_EQ(0, context->GetChangedGroupMask());

    // At trace level CA, a trace member, is switched on, while N, which is not one, is switched
    // off; both still take the style and the scheme.
    EXPECT_EQ(PM::ON, ca->m_property->m_flags & (PM::ON | PM::OFF));
    EXPECT_EQ(PM::OFF, n->m_property->m_flags & (PM::ON | PM::OFF));
    EXPECT_EQ(0, n->m_property->m_flags & PM::PROTEIN_BACKBONE_TRACE & ~n->m_property->m_group);
    EXPECT_EQ(PM::ATOM_MODEL_STICK, n->m_property->m_style);
    EXPECT_EQ(0x8, n->m_property->m_scheme);
    EXPECT_EQ(0, cb->m_property->m_style);  // side chain untouched

    // A level that includes N switches it on; a group without a current style keeps the style.
    backbone->GetShowModes()->SetCurrentEntity(PM::PROTEIN_BACKBONE_PARTIAL);
    backbone->GetStyles()->SetCurrentEntity(0x4000);  // no such choice: no current style
    backbone->GetSchemes()->SetCurrentEntity(0x1);
    // N belongs to the partial level and so turns on, keeping stick while the scheme follows the
    // new choice of 1.
    molecule->UpdateProperties(context.get(), context->GetChangedGroupMask());
    EXPECT_EQ(PM::ON, n->m_property->m_flags & (PM::ON | PM::OFF));
    EXPECT_EQ(PM::ATOM_MODEL_STICK, n->m_property->m_style);
    EXPECT_EQ(0x1, n->m_property->m_scheme);
}

TEST(DisplayProperties, SelectionStopsTheDescentAndSelectedMoleculeTakesItOnce) {
    auto molecule = testtree::Load(testtree::TestFile("1ubq.pdb"));
    auto context = MakeContext();
    CRenderingContextEntity* side = context->GetEntityByMask(PM::PROTEIN_SIDECHAIN_GROUP);
    side->GetStyles()->SetCurrentEntity(PM::ATOM_MODEL_CPK);
    // Only the side-chain style has changed, so groups holds just that group's mask; both updates
    // below reuse it.
    int groups = context->GetChangedGroupMask();
    CResidue* chosen = molecule->GetChain(0)->GetResidue(3);
    CResidue* other = molecule->GetChain(0)->GetResidue(4);
    // Only the residue at index 3 is selected, and the one at index 4 serves as the unselected
    // control.
    chosen->Select();
    molecule->UpdateProperties(context.get(), groups);  // no selection bit: the descent stops
    EXPECT_EQ(0, other->GetAtom("CB")->m_property->m_style);
    EXPECT_EQ(0, chosen->GetAtom("CB")->m_property->m_style);
    // With SELECTED_NODE in the mask, the update reaches only the selected residue's atoms.
    molecule->UpdateProperties(context.get(), groups | PM::SELECTED_NODE);
    EXPECT_EQ(PM::ATOM_MODEL_CPK, chosen->GetAtom("CB")->m_property->m_style);
    EXPECT_EQ(0, other->GetAtom("CB")->m_property->m_style);

    // A wholly selected molecule is the first node of its own selection: it must not recurse.
    CRenderingContextEntity* surface = context->GetEntityByMask(PM::MOLECULE_SURFACE_GROUP);
    surface->GetShowModes()->SetCurrentEntity(PM::ON);
    // Selecting the whole molecule gives the molecule node its surface show mode and every residue
    // the side-chain style, including the one skipped before.
    molecule->Select();
    molecule->UpdateProperties(context.get(), context->GetChangedGroupMask() | PM::SELECTED_NODE);
    EXPECT_EQ(PM::ON, molecule->m_property->m_showMode);
    EXPECT_EQ(PM::ATOM_MODEL_CPK, other->GetAtom("CB")->m_property->m_style);

    // SetProperties reaches every node whatever the selection.
    side->GetStyles()->SetCurrentEntity(PM::ATOM_MODEL_WIRE);
    molecule->SetProperties(context.get());
    EXPECT_EQ(PM::ATOM_MODEL_WIRE, other->GetAtom("CB")->m_property->m_style);
}

TEST(DisplayProperties, ExtractAgreeingAndDisagreeingNodes) {
    auto molecule = testtree::Load(testtree::TestFile("1ubq.pdb"));
    auto context = MakeContext();
    CRenderingContextEntity* side = context->GetEntityByMask(PM::PROTEIN_SIDECHAIN_GROUP);
    side->GetStyles()->SetCurrentEntity(PM::ATOM_MODEL_STICK);
    side->GetSchemes()->SetCurrentEntity(0x8);
    side->GetShowModes()->SetCurrentEntity(PM::ON);
    // SetProperties first writes stick, scheme 8 and on into the whole tree, so every node agrees.
    molecule->SetProperties(context.get());

    // Each extraction starts with Flush, reads the subtree's properties in extract mode, and then
    // applies them to the context.
    auto extract = [&](CNode* node) {
        context->Flush();
        context->SetExtractMode(true);
        node->ExtractContext(context.get());
        context->SetExtractMode(false);
        context->ApplyChanges();
    };
    extract(molecule.get());
    EXPECT_EQ(PM::ATOM_MODEL_STICK, side->GetCurrentStyleMask());
    // Stick is the second style added, so its index is 1.
    EXPECT_EQ(1, side->GetStyles()->GetCurrentIndex());
    EXPECT_EQ(0x8, side->GetCurrentSchemeMask());

    // One residue drawn differently: the side-chain group has no common style any more, while
    // the scheme, on which all nodes agree, stays.
    side->GetStyles()->SetCurrentEntity(PM::ATOM_MODEL_CPK);
    molecule->GetChain(0)->GetResidue(5)->SetProperties(context.get());
    extract(molecule.get());
    // Disagreement shows up as index -1 and a null current style.
    EXPECT_EQ(-1, side->GetStyles()->GetCurrentIndex());
    EXPECT_EQ(nullptr, side->GetCurrentStyle());
    EXPECT_EQ(0x8, side->GetCurrentSchemeMask());

    // Extracting the residue alone agrees again.
    extract(molecule->GetChain(0)->GetResidue(5));
    EXPECT_EQ(PM::ATOM_MODEL_CPK, side->GetCurrentStyleMask());
}

TEST(NodeGeometry, BoundsAndGroups) {
    static char resName[] = "ALA";
    auto molecule = std::make_unique<CMolecule>();
    auto* chain = new CChain('A', 0);
    molecule->AddChain(chain);
    chain->SetMolecule(molecule.get());
    auto* residue = new CResidue(1, resName);
    chain->AddResidue(residue);
    residue->SetChain(chain);
    for (float x : {1.0f, 3.0f}) {
        auto* atom = new CAtom(1, molecule->AddAtomName("X"), 5, x, 0.0f, 0.0f, 0.0f, 0);
        atom->SetResidue(residue);
        residue->AddAtomA(atom);
    }
    // Element radii sit in a shared table, so the radius is put back right after the bounds are
    // computed, before any later test reads it.
    CElementsManager::GetElement(5)->m_radius = 0.5f;
    residue->CalculateBounds();
    CElementsManager::GetElement(5)->m_radius = CElementsManager::GetElement(5)->m_defaultRadius;
    EXPECT_FLOAT_EQ(0.5f, residue->m_minX);
    EXPECT_FLOAT_EQ(3.5f, residue->m_maxX);
    EXPECT_FLOAT_EQ(2.0f, residue->m_center.x);
    // The size is the box diagonal: extents of 3, 1 and 1 (x from 0.5 to 3.5, y and z ±0.5) give
    // sqrt(9 + 1 + 1).
    EXPECT_FLOAT_EQ(std::sqrt(9.0f + 1.0f + 1.0f), residue->m_size);
    EXPECT_FLOAT_EQ(-1.0f, residue->m_auxValue);

    // Mask 0 matches no group, while mask 1 is found in this tree.
    EXPECT_EQ(1, molecule->HasGroup(1));
    EXPECT_EQ(0, molecule->HasGroup(0));
    EXPECT_EQ(1, residue->HasGroup(0x10));  // through its atoms
}

// With no record yet, creating one with zero values returns null and leaves no list; lookups then
// report count 0, found 0 and value 0.
TEST(NodeGeometry, MaskedValues) {
    auto atom = LooseAtom();
    int count = -1, found = -1;
    EXPECT_EQ(nullptr, atom->CreateMaskedValues(0x80, 0));
    EXPECT_EQ(nullptr, atom->GetMaskedValuesList());
    EXPECT_EQ(nullptr, atom->GetValuesByMask(0x80, count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0.0f, atom->GetMinValueByMask(0x80, found));
    EXPECT_EQ(0, found);

    // A record of three values is created and filled by hand, and a second mask is added so that
    // lookups must choose by mask.
    CMaskedValues* values = atom->CreateMaskedValues(0x80, 3);
    ASSERT_NE(nullptr, values);
    values->m_values[2] = 7.0f;
    values->m_min = -1.0f;
    values->m_max = 7.0f;
    atom->CreateMaskedValues(0x4000, 1);
    EXPECT_EQ(values->m_values.get(), atom->GetValuesByMask(0x80, count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(7.0f, atom->GetMaxValueByMask(0x80, found));
    EXPECT_EQ(1, found);
    EXPECT_EQ(-1.0f, atom->GetMinValueByMask(0x80, found));

    // Asking for the same mask again reuses the record with a new array of five and resets min and
    // max to 0; the list still holds two records.
    EXPECT_EQ(values, atom->CreateMaskedValues(0x80, 5));  // same record, fresh array
    EXPECT_EQ(5, values->m_count);
    EXPECT_EQ(0.0f, values->m_min);
    EXPECT_EQ(0.0f, values->m_max);
    EXPECT_EQ(2, atom->GetMaskedValuesList()->Size());
}

} // namespace
