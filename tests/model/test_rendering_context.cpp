// The display-style model: current and applied choices, extract mode, changed groups.
#include <gtest/gtest.h>

#include "model/PropertyManager.h"
#include "model/RenderingContext.h"

namespace {

// Shared caption buffer. Each check on GetCaption compares char pointers, so it passes only if an
// entity keeps this very address rather than a copy of the text.
char kCaption[] = "caption";

// The number given to the constructor selects the mode: 7 yields BOOL_MODE and 2 yields LIST_MODE.
TEST(EntitySet, ModesAndPositions) {
    EXPECT_EQ(CEntitySet::BOOL_MODE, CEntitySet(7).GetMode());
    EXPECT_EQ(CEntitySet::LIST_MODE, CEntitySet(2).GetMode());

    // A set with no entities: asking for entity 1 finds nothing, so the index stays 0, the current
    // entity is null and the extract mask is 0.
    CEntitySet empty(1);
    empty.SetCurrentEntity(1);
    EXPECT_EQ(0, empty.GetCurrentIndex());
    EXPECT_EQ(nullptr, empty.GetCurrentEntity());
    EXPECT_EQ(0, empty.GetExtractMask());

    CEntitySet set(2);
    set.AddEntity(1, kCaption);
    set.AddEntity(2, kCaption);
    // The first entity added becomes current, so the mask is its id, 1. Adding entities does not
    // count as a change.
    EXPECT_EQ(1, set.GetCurrentEntityMask());
    EXPECT_EQ(0, set.IsChanged());
    // GetEntity takes a position, not an id. Position 2 is past the two entities and gives null,
    // while position 1 is the entity with id 2.
    EXPECT_EQ(nullptr, set.GetEntity(2));
    EXPECT_EQ(kCaption, set.GetEntity(1)->GetCaption());

    // An id that matches no entity clears the current choice (null entity, mask 0) and still
    // counts as a change. CancelChanges then restores the applied mask 1.
    set.SetCurrentEntity(4);
    EXPECT_EQ(nullptr, set.GetCurrentEntity());
    EXPECT_EQ(0, set.GetCurrentEntityMask());
    EXPECT_EQ(1, set.IsChanged());
    set.CancelChanges();
    EXPECT_EQ(1, set.GetCurrentEntityMask());
}

TEST(EntitySet, ExtractModeCollects) {
    // In extract mode every id picked is ORed into the mask, and the index lands on the last pick.
    // Two different ids (1 then 2, mask 3) leave no single current entity, so the index is -1.
    // Picking 0 then 2 gives index 1 and mask 2.
    struct Case {
        int first, second, expectedIndex;
    } cases[] = {{2, 2, 1}, {1, 2, -1}, {1, 1, 0}, {0, 2, 1}};
    for (const Case& c : cases) {
        CEntitySet set(2);
        set.AddEntity(1, kCaption);
        set.AddEntity(2, kCaption);
        set.SetExtractMode(true);
        set.SetCurrentEntity(c.first);
        set.SetCurrentEntity(c.second);
        EXPECT_EQ(c.expectedIndex, set.GetCurrentIndex()) << c.first << " then " << c.second;
        EXPECT_EQ(c.first | c.second, set.GetExtractMask());
    }
}

TEST(RenderingContext, GroupsAndChangedMask) {
    CRenderingContext context;
    using PM = CPropertyManager;
    CRenderingContextEntity* backbone = context.CreateEntity(PM::PROTEIN_BACKBONE_GROUP, kCaption, 2, 2, 2);
    CRenderingContextEntity* both =
        context.CreateEntity(PM::PROTEIN_BACKBONE_GROUP | PM::SOLVENT_GROUP, kCaption, 1, 2, 2);
    for (CRenderingContextEntity* e : {backbone, both}) {
        e->AddShowMode(PM::OFF, kCaption);
        e->AddShowMode(PM::ON, kCaption);
        e->AddStyle(PM::ATOM_MODEL_WIRE, kCaption);
        e->AddStyle(PM::ATOM_MODEL_CPK, kCaption);
        e->AddScheme(1, kCaption);
    }
    EXPECT_EQ(2, context.CountEntities());
    EXPECT_EQ(nullptr, context.GetEntity(2));
    // The disable show mode reads -1 until SetGroup passes one; the call below sets it to 5.
    EXPECT_EQ(-1, backbone->GetDisableShowMode());
    // Lookup by mask returns an entity whose group mask overlaps the one given. SOLVENT_GROUP
    // reaches only the combined entity, and HETEROGENE_GROUP reaches neither.
    EXPECT_EQ(both, context.GetEntityByMask(PM::SOLVENT_GROUP));
    EXPECT_EQ(nullptr, context.GetEntityByMask(PM::HETEROGENE_GROUP));

    // A mask matching both groups reaches only the first.
    context.SetGroup(PM::PROTEIN_BACKBONE_GROUP, PM::ON, PM::ATOM_MODEL_CPK, 1, 5);
    EXPECT_EQ(PM::ON, backbone->GetCurrentShowModeMask());
    EXPECT_EQ(5, backbone->GetDisableShowMode());
    EXPECT_EQ(PM::OFF, both->GetCurrentShowModeMask());
    EXPECT_EQ(PM::PROTEIN_BACKBONE_GROUP, context.GetChangedGroupMask());
    // A mask that matches no entity changes nothing, so the changed mask keeps only the backbone
    // group.
    context.SetGroup(PM::HETEROGENE_GROUP, PM::ON, 0, 0, 0);  // no group: nothing
    EXPECT_EQ(PM::PROTEIN_BACKBONE_GROUP, context.GetChangedGroupMask());

    // CancelChanges drops the pending ON and returns backbone to its applied show mode, OFF, the
    // first one added.
    context.CancelChanges();
    EXPECT_EQ(0, context.GetChangedGroupMask());
    EXPECT_EQ(PM::OFF, backbone->GetCurrentShowModeMask());

    context.Flush();
    EXPECT_EQ(0, context.GetChangedGroupMask());
    // After Flush, changing the style of the entity with two groups marks both of its groups as
    // changed. Only the style flag is set, and ApplyChanges clears the mask again.
    both->GetStyles()->SetCurrentEntity(PM::ATOM_MODEL_WIRE);
    EXPECT_EQ(PM::PROTEIN_BACKBONE_GROUP | PM::SOLVENT_GROUP, context.GetChangedGroupMask());
    EXPECT_EQ(1, both->IsStyleChanged());
    EXPECT_EQ(0, both->IsSchemeChanged());
    context.ApplyChanges();
    EXPECT_EQ(0, context.GetChangedGroupMask());
}

} // namespace
