// The display-group table with its captions and the display presets.
#include <gtest/gtest.h>

#include <string>

#include "shell/ProteinApp.h"
#include "model/PropertyManager.h"
#include "model/RenderingContext.h"
#include "model/colour/ColorManager.h"

using PM = CPropertyManager;
using CM = CColorManager;

namespace {
// The show-mode, style and scheme masks a group currently holds, read together so each check can
// compare one field at a time.
struct Current { int show, style, scheme; };
// Looks the entity up by its group mask and reads it without a null check, so the group passed in
// must be one the context holds; every caller here passes a group from the built table.
Current CurrentOf(CRenderingContext& ctx, int group) {
    CRenderingContextEntity* g = ctx.GetEntityByMask(group);
    return {g->GetCurrentShowModeMask(), g->GetCurrentStyleMask(), g->GetCurrentSchemeMask()};
}
// The five atom groups whose default show mode is expected to be PM::ON; the backbone and
// structure groups have other defaults and are checked apart.
const int ATOM_GROUPS[] = {PM::PROTEIN_SIDECHAIN_GROUP, PM::NUCLEOTIDE_BACKBONE_GROUP, PM::NUCLEOTIDE_BASE_GROUP,
                           PM::HETEROGENE_GROUP, PM::SOLVENT_GROUP};
} // namespace

// The built context must hold eight groups in exactly the order of rows, each with its caption and
// its count of show modes, styles and schemes, e.g. the backbone has 4 show modes where most
// groups have 2.
TEST(ProgramDisplayGroups, TableOrderCaptionsAndChoices) {
    ASSERT_TRUE(CProteinApp::HasDisplayGroups());
    std::unique_ptr<CRenderingContext> ctx = CProteinApp::BuildRenderingContext();
    struct Row { int mask; const char* caption; int shows, styles, schemes; };
    const Row rows[] = {
        {PM::PROTEIN_BACKBONE_GROUP, "Protein backbone", 4, 4, 12},
        {PM::PROTEIN_SIDECHAIN_GROUP, "Protein sidechain", 2, 4, 12},
        {PM::NUCLEOTIDE_BACKBONE_GROUP, "Nucleotide backbone", 2, 4, 5},
        {PM::NUCLEOTIDE_BASE_GROUP, "Nucleotide base", 2, 4, 5},
        {PM::SOLVENT_GROUP, "Solvent", 2, 4, 5},
        {PM::HETEROGENE_GROUP, "Heterogene", 2, 4, 5},
        {PM::PROTEIN_STRUCTURE_GROUP, "Protein structure", 2, 9, 9},
        {PM::MOLECULE_SURFACE_GROUP, "Molecule surface", 2, 4, 3},
    };
    // The count is asserted first so the loop below, which indexes rows and entities 0 to 7, never
    // reads past either.
    ASSERT_EQ(ctx->CountEntities(), 8);
    for (int i = 0; i < 8; ++i) {
        CRenderingContextEntity* g = ctx->GetEntity(i);
        EXPECT_EQ(g->m_group->GetMask(), rows[i].mask) << i;
        EXPECT_STREQ(g->m_group->GetCaption(), rows[i].caption);
        EXPECT_EQ(g->GetShowModes()->CountEntities(), rows[i].shows) << rows[i].caption;
        EXPECT_EQ(g->GetStyles()->CountEntities(), rows[i].styles) << rows[i].caption;
        EXPECT_EQ(g->GetSchemes()->CountEntities(), rows[i].schemes) << rows[i].caption;
    }
    // Entity 0 is the backbone row; its fourth show mode (index 3) is the one that switches it
    // off, captioned "None" with mask PM::OFF.
    CRenderingContextEntity* backbone = ctx->GetEntity(0);
    EXPECT_STREQ(backbone->GetShowModes()->GetEntity(3)->GetCaption(), "None");
    EXPECT_EQ(backbone->GetShowModes()->GetEntity(3)->GetMask(), PM::OFF);
    EXPECT_STREQ(backbone->GetSchemes()->GetEntity(6)->GetCaption(), "By residue hydrophobicity");
    // Entity 7 is the surface group, whose third scheme (index 2) is colouring by charge.
    EXPECT_STREQ(ctx->GetEntity(7)->GetSchemes()->GetEntity(2)->GetCaption(), "By charge");

    // Built with the default preset, applied.
    EXPECT_EQ(ctx->GetChangedGroupMask(), 0);
    // The default preset shows the complete backbone as wire coloured by element, and leaves the
    // secondary-structure group off.
    Current b = CurrentOf(*ctx, PM::PROTEIN_BACKBONE_GROUP);
    EXPECT_EQ(b.show, PM::PROTEIN_BACKBONE_COMPLETE);
    EXPECT_EQ(b.style, PM::ATOM_MODEL_WIRE);
    EXPECT_EQ(b.scheme, int(CM::SCHEME_ELEMENT));
    for (int group : ATOM_GROUPS)
        EXPECT_EQ(CurrentOf(*ctx, group).show, PM::ON) << group;
    Current p = CurrentOf(*ctx, PM::PROTEIN_STRUCTURE_GROUP);
    EXPECT_EQ(p.show, PM::OFF);
    EXPECT_EQ(p.style, PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE);
    EXPECT_EQ(p.scheme, int(CM::SCHEME_SECONDARY_TYPE));
}

// Both alignment presets switch the structure group to a solid trace and the backbone off, but a
// surface already shown solid by charge must come through each preset unchanged.
TEST(ProgramDisplayGroups, PresetsLeaveTheSurfaceGroupAlone) {
    CProteinApp app;
    std::unique_ptr<CRenderingContext> ctx = CProteinApp::BuildRenderingContext();
    // ApplyChanges follows SetGroup so the surface setting is already in force and the changed
    // mask is clear before any preset runs.
    ctx->SetGroup(PM::MOLECULE_SURFACE_GROUP, PM::ON, PM::MOLECULE_SURFACE_SOLID, CM::SCHEME_CHARGE, PM::OFF);
    ctx->ApplyChanges();

    // Pairs a preset, called through a member-function pointer, with the scheme it gives the
    // structure group: by molecule for the alignment preset, alignment-edit colours for the editor
    // preset.
    struct Case { void (CProteinApp::*preset)(CRenderingContext*); int scheme; };
    const Case cases[] = {{&CProteinApp::SetAlignmentDisplayPreset, int(CM::SCHEME_MOLECULE)},
                          {&CProteinApp::SetAlignmentEditorDisplayPreset, int(CM::SCHEME_ALIGNMENT_EDIT)}};
    for (const Case& c : cases) {
        (app.*c.preset)(ctx.get());
        // A zero changed mask shows that each preset applies what it sets rather than leaving
        // changes pending.
        EXPECT_EQ(ctx->GetChangedGroupMask(), 0);
        Current p = CurrentOf(*ctx, PM::PROTEIN_STRUCTURE_GROUP);
        EXPECT_EQ(p.show, PM::ON);
        EXPECT_EQ(p.style, PM::PROTEIN_STRUCTURE_TRACE_SOLID);
        EXPECT_EQ(p.scheme, c.scheme);
        EXPECT_EQ(CurrentOf(*ctx, PM::PROTEIN_BACKBONE_GROUP).show, PM::OFF);
        Current s = CurrentOf(*ctx, PM::MOLECULE_SURFACE_GROUP);
        EXPECT_EQ(s.show, PM::ON);
        EXPECT_EQ(s.style, PM::MOLECULE_SURFACE_SOLID);
        EXPECT_EQ(s.scheme, int(CM::SCHEME_CHARGE));
    }
    // The default preset brings back the complete backbone and turns the structure group off again
    // after the alignment presets.
    app.SetDefaultRenderingContext(ctx.get());
    EXPECT_EQ(CurrentOf(*ctx, PM::PROTEIN_BACKBONE_GROUP).show, PM::PROTEIN_BACKBONE_COMPLETE);
    EXPECT_EQ(CurrentOf(*ctx, PM::PROTEIN_STRUCTURE_GROUP).show, PM::OFF);
}
