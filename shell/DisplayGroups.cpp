// The display-group table (groups, their choices and captions) and the three display presets.
#include "shell/ProteinApp.h"

#include "dialogs/DisplayOptionsDialog.h"
#include "model/PropertyManager.h"
#include "model/RenderingContext.h"

#if __has_include("model/colour/ColorManager.h")
#include "model/colour/ColorManager.h"
// All display groups and presets exist only when this header is present. Without it,
// BuildRenderingContext creates no group and a preset only runs ApplyChanges.
#define ZENTRIO_HAS_COLOR_MANAGER 1
#endif

using PM = CPropertyManager;

namespace {

#ifdef ZENTRIO_HAS_COLOR_MANAGER
using CM = CColorManager;

void AddAtomStyles(CRenderingContextEntity* g) {
    g->AddStyle(PM::ATOM_MODEL_WIRE, "Wire");
    g->AddStyle(PM::ATOM_MODEL_BALL_STICK, "Ball and stick");
    g->AddStyle(PM::ATOM_MODEL_STICK, "Stick");
    g->AddStyle(PM::ATOM_MODEL_CPK, "CPK");
}

// This is the full scheme list, used only by the protein backbone and sidechain. The other four
// atom groups get AddShortSchemes, which keeps element, residue, chain, molecule and custom.
void AddAtomSchemes(CRenderingContextEntity* g) {
    g->AddScheme(CM::SCHEME_ELEMENT, "By Element");
    g->AddScheme(CM::SCHEME_RESIDUE, "By residue");
    g->AddScheme(CM::SCHEME_CHAIN, "By chain");
    g->AddScheme(CM::SCHEME_MOLECULE, "By molecule");
    g->AddScheme(CM::SCHEME_ATOM_CHARGE, "By atom charge");
    g->AddScheme(CM::SCHEME_ATOM_HIDROPHOBICITY, "By atom hydrophobicity");
    g->AddScheme(CM::SCHEME_HIDROPHOBICITY, "By residue hydrophobicity");
    g->AddScheme(CM::SCHEME_PKA, "By pKa");
    g->AddScheme(CM::SCHEME_SECONDARY_TYPE, "By secondary structure");
    g->AddScheme(CM::SCHEME_ALIGNMENT, "By alignment");
    g->AddScheme(CM::SCHEME_ALIGNMENT_EDIT, "By alignment editor");
    g->AddScheme(CM::SCHEME_CUSTOM, "Custom");
}

void AddShortSchemes(CRenderingContextEntity* g) {
    g->AddScheme(CM::SCHEME_ELEMENT, "By Element");
    g->AddScheme(CM::SCHEME_RESIDUE, "By residue");
    g->AddScheme(CM::SCHEME_CHAIN, "By chain");
    g->AddScheme(CM::SCHEME_MOLECULE, "By molecule");
    g->AddScheme(CM::SCHEME_CUSTOM, "Custom");
}

// This gives the on/off show modes of every group except the protein backbone, which has its own
// four modes.
void AddOnOff(CRenderingContextEntity* g) {
    g->AddShowMode(PM::OFF, "Off");
    g->AddShowMode(PM::ON, "On");
}

// The six atom groups; the backbone's show mode differs between presets.
const int ATOM_GROUPS[] = {PM::PROTEIN_BACKBONE_GROUP, PM::PROTEIN_SIDECHAIN_GROUP, PM::NUCLEOTIDE_BACKBONE_GROUP,
                           PM::NUCLEOTIDE_BASE_GROUP, PM::HETEROGENE_GROUP, PM::SOLVENT_GROUP};

// DEFAULT shows the atom groups. Both alignment presets hide them and show the protein structure
// as a solid trace, and they differ only in its colour scheme.
enum class Preset { DEFAULT, ALIGNMENT_EDITOR, ALIGNMENT };

// Calls set(group, show mode, style, scheme) for every group the preset sets; the molecule surface
// group is left as it is.
template <class F>
void ForEachPresetGroup(Preset preset, F set) {
    // Every atom group gets the wire style and element colouring in all presets. Only the show
    // mode varies: under DEFAULT the backbone is complete and the other five are on, and under
    // either alignment preset all six are off.
    for (int group : ATOM_GROUPS) {
        int show = PM::OFF;
        if (preset == Preset::DEFAULT)
            show = group == PM::PROTEIN_BACKBONE_GROUP ? PM::PROTEIN_BACKBONE_COMPLETE : PM::ON;
        set(group, show, PM::ATOM_MODEL_WIRE, CM::SCHEME_ELEMENT);
    }
    // DEFAULT leaves the structure group off, with a wire ribbon coloured by secondary structure
    // ready for when it is turned on. ALIGNMENT colours the solid trace by molecule, and
    // ALIGNMENT_EDITOR colours it by alignment editor.
    if (preset == Preset::DEFAULT)
        set(PM::PROTEIN_STRUCTURE_GROUP, PM::OFF, PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE, CM::SCHEME_SECONDARY_TYPE);
    else
        set(PM::PROTEIN_STRUCTURE_GROUP, PM::ON, PM::PROTEIN_STRUCTURE_TRACE_SOLID,
            preset == Preset::ALIGNMENT ? CM::SCHEME_MOLECULE : CM::SCHEME_ALIGNMENT_EDIT);
}

// The last argument of SetGroup is always OFF here. Each caller runs ApplyChanges afterwards,
// because the preset is not taken as applied until then.
void SetPreset(CRenderingContext* context, Preset preset) {
    ForEachPresetGroup(preset, [context](int group, int show, int style, int scheme) {
        context->SetGroup(group, show, style, scheme, PM::OFF);
    });
}
#endif

} // namespace

// This registers each group with its caption, show modes, styles and schemes. It then sets the
// default preset and applies it, so a new context starts with the default look.
std::unique_ptr<CRenderingContext> CProteinApp::BuildRenderingContext() {
    auto context = std::make_unique<CRenderingContext>();
#ifdef ZENTRIO_HAS_COLOR_MANAGER
    // The first mode matches the group's show modes. It is a list for the backbone's four choices
    // and bool for every on/off group; style and scheme are lists everywhere.
    const int L = CEntitySet::LIST_MODE, B = CEntitySet::BOOL_MODE;
    CRenderingContextEntity* g = context->CreateEntity(PM::PROTEIN_BACKBONE_GROUP, "Protein backbone", L, L, L);
    g->AddShowMode(PM::PROTEIN_BACKBONE_COMPLETE, "Complete");
    g->AddShowMode(PM::PROTEIN_BACKBONE_PARTIAL, "Partial");
    g->AddShowMode(PM::PROTEIN_BACKBONE_TRACE, "Trace");
    // On the backbone, "None" is the OFF value that the alignment presets select.
    g->AddShowMode(PM::OFF, "None");
    AddAtomStyles(g);
    AddAtomSchemes(g);

    g = context->CreateEntity(PM::PROTEIN_SIDECHAIN_GROUP, "Protein sidechain", B, L, L);
    AddOnOff(g);
    AddAtomStyles(g);
    AddAtomSchemes(g);

    // These four groups share the on/off modes, the four atom styles and the short scheme list.
    const std::pair<int, const char*> shortGroups[] = {{PM::NUCLEOTIDE_BACKBONE_GROUP, "Nucleotide backbone"},
                                                       {PM::NUCLEOTIDE_BASE_GROUP, "Nucleotide base"},
                                                       {PM::SOLVENT_GROUP, "Solvent"},
                                                       {PM::HETEROGENE_GROUP, "Heterogene"}};
    for (const auto& [mask, caption] : shortGroups) {
        g = context->CreateEntity(mask, caption, B, L, L);
        AddOnOff(g);
        AddAtomStyles(g);
        AddShortSchemes(g);
    }

    // The structure group has its own nine styles and its own schemes. Unlike the atom groups it
    // has no element scheme.
    g = context->CreateEntity(PM::PROTEIN_STRUCTURE_GROUP, "Protein structure", B, L, L);
    AddOnOff(g);
    g->AddStyle(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE, "Wire ribbon");
    g->AddStyle(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT, "Flat ribbon");
    g->AddStyle(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, "Solid ribbon");
    g->AddStyle(PM::PROTEIN_STRUCTURE_SCHEMATIC_WIRE, "Wire schematic");
    g->AddStyle(PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, "Solid schematic");
    g->AddStyle(PM::PROTEIN_STRUCTURE_TRACE_WIRE, "Wire trace");
    g->AddStyle(PM::PROTEIN_STRUCTURE_TRACE_SOLID, "Solid trace");
    g->AddStyle(PM::PROTEIN_STRUCTURE_WORM_WIRE, "Wire worm");
    g->AddStyle(PM::PROTEIN_STRUCTURE_WORM_SOLID, "Solid worm");
    g->AddScheme(CM::SCHEME_RESIDUE, "By residue");
    g->AddScheme(CM::SCHEME_CHAIN, "By chain");
    g->AddScheme(CM::SCHEME_MOLECULE, "By molecule");
    g->AddScheme(CM::SCHEME_HIDROPHOBICITY, "By hydrophobicity");
    g->AddScheme(CM::SCHEME_PKA, "By pKa");
    g->AddScheme(CM::SCHEME_SECONDARY_TYPE, "By secondary structure");
    g->AddScheme(CM::SCHEME_ALIGNMENT, "By alignment");
    g->AddScheme(CM::SCHEME_ALIGNMENT_EDIT, "By alignment editor");
    g->AddScheme(CM::SCHEME_CUSTOM, "Custom");

    // No preset sets the surface group, so changing presets never alters the surface choice. Its
    // schemes include charge, which no other group offers.
    g = context->CreateEntity(PM::MOLECULE_SURFACE_GROUP, "Molecule surface", B, L, L);
    AddOnOff(g);
    g->AddStyle(PM::MOLECULE_SURFACE_VERTEX, "Vertex surface");
    g->AddStyle(PM::MOLECULE_SURFACE_WIRE, "Wire surface");
    g->AddStyle(PM::MOLECULE_SURFACE_SOLID, "Solid surface");
    g->AddStyle(PM::MOLECULE_SURFACE_TRANSPARENT_SOLID, "Transparent solid surface");
    g->AddScheme(CM::SCHEME_CUSTOM, "Custom");
    g->AddScheme(CM::SCHEME_HIDROPHOBICITY, "By hydrophobicity");
    g->AddScheme(CM::SCHEME_CHARGE, "By charge");

    // This is the same preset that SetDefaultRenderingContext applies, so a freshly built context
    // matches a later reset to the default.
    SetPreset(context.get(), Preset::DEFAULT);
    context->ApplyChanges();
#endif
    return context;
}

// This tells callers whether the group table exists. When it returns false, BuildRenderingContext
// created no group.
bool CProteinApp::HasDisplayGroups() {
#ifdef ZENTRIO_HAS_COLOR_MANAGER
    return true;
#else
    return false;
#endif
}

// The default preset is mirrored into the display options dialog only, when one exists; no
// rendering context changes here. Without the colour manager this does nothing.
void CProteinApp::SetDefaultDisplayPreset() {
#ifdef ZENTRIO_HAS_COLOR_MANAGER
    if (CDisplayOptionsDialog* panel = m_pDisplayOptionsDialog.get())
        ForEachPresetGroup(Preset::DEFAULT, [panel](int group, int show, int style, int scheme) {
            panel->SetGroupStyle(group, show, style, scheme);
        });
#endif
}

namespace {
// A preset on a context, then its choices applied.
#ifdef ZENTRIO_HAS_COLOR_MANAGER
void ApplyPreset(CRenderingContext* context, Preset preset) {
    // A null context is ignored, so callers may pass one before any is made.
    if (!context)
        return;
    SetPreset(context, preset);
    context->ApplyChanges();
}
#else
// Without the colour manager the preset is ignored and only ApplyChanges runs. The enum lets the
// callers below compile unchanged.
enum class Preset { DEFAULT, ALIGNMENT_EDITOR, ALIGNMENT };
void ApplyPreset(CRenderingContext* context, Preset) {
    if (context)
        context->ApplyChanges();
}
#endif
} // namespace

void CProteinApp::SetDefaultRenderingContext(CRenderingContext* context) { ApplyPreset(context, Preset::DEFAULT); }

// Unlike the other two presets, this one also mirrors its choices into the display options dialog.
// The dialog is updated first, and only when a context is given.
void CProteinApp::SetAlignmentEditorDisplayPreset(CRenderingContext* context) {
    if (!context)
        return;
#ifdef ZENTRIO_HAS_COLOR_MANAGER
    if (CDisplayOptionsDialog* panel = m_pDisplayOptionsDialog.get())
        ForEachPresetGroup(Preset::ALIGNMENT_EDITOR, [panel](int group, int show, int style, int scheme) {
            panel->SetGroupStyle(group, show, style, scheme);
        });
#endif
    ApplyPreset(context, Preset::ALIGNMENT_EDITOR);
}

// The alignment preset reaches only the context. The display options dialog keeps showing whatever
// it showed before.
void CProteinApp::SetAlignmentDisplayPreset(CRenderingContext* context) { ApplyPreset(context, Preset::ALIGNMENT); }
