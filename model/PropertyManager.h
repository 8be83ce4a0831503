// The display bit masks shared by the whole system: node flags, alignment marks, backbone show
// levels, display groups and drawing styles. Several families reuse the same bit values.
#pragma once

class CPropertyManager {
public:
    // Node flags (bits of a display record's flag word).
    static constexpr int OFF = 0x1;
    static constexpr int ON = 0x2;
    static constexpr int HIDDEN = 0x8;
    static constexpr int TEMP_HIDDEN = 0x10;
    static constexpr int TEMP_RESTORED = 0x20;
    static constexpr int VISIBLE = 0x40;  // what IsVisible gives: the culling mark, kept on the node
    static constexpr int SELECTED_NODE = 0x1000;

    // Alignment marks on residues and chains.
    // A bit of its own: 0x20 is the pending-show mark of the two-phase hiding.
    static constexpr int ALIGNMENT_INSERT = 0x8000;
    static constexpr int ALIGNMENT_BLOCK = 0x80;
    static constexpr int ALIGNMENT_GAP = 0x100;
    static constexpr int ALIGNMENT_DELETE = 0x400;
    static constexpr int ALIGNED = 0x2000;
    static constexpr int LOCAL_ALIGNED = 0x4000;

    // Backbone show levels: which backbone atoms are drawn.
    static constexpr int PROTEIN_BACKBONE_TRACE = 0x100;    // CA
    static constexpr int PROTEIN_BACKBONE_PARTIAL = 0x200;  // CA, N, C
    static constexpr int PROTEIN_BACKBONE_COMPLETE = 0x400; // CA, N, C, O

    // Display groups.
    static constexpr int PROTEIN_BACKBONE_GROUP = 0x10000;
    static constexpr int PROTEIN_SIDECHAIN_GROUP = 0x20000;
    static constexpr int SOLVENT_GROUP = 0x40000;
    static constexpr int HETEROGENE_GROUP = 0x80000;
    static constexpr int NUCLEOTIDE_BACKBONE_GROUP = 0x100000;
    static constexpr int NUCLEOTIDE_BASE_GROUP = 0x200000;
    static constexpr int PROTEIN_STRUCTURE_GROUP = 0x400000;
    static constexpr int MOLECULE_SURFACE_GROUP = 0x800000;

    // Atom styles.
    static constexpr int ATOM_MODEL_WIRE = 0x1;
    static constexpr int ATOM_MODEL_BALL_STICK = 0x2;
    static constexpr int ATOM_MODEL_STICK = 0x4;
    static constexpr int ATOM_MODEL_CPK = 0x8;

    // Secondary-structure and surface styles (one bit range).
    static constexpr int PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE = 0x1;
    static constexpr int PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT = 0x2;
    static constexpr int PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID = 0x4;
    static constexpr int PROTEIN_STRUCTURE_SCHEMATIC_WIRE = 0x8;
    static constexpr int PROTEIN_STRUCTURE_SCHEMATIC_SOLID = 0x10;
    static constexpr int PROTEIN_STRUCTURE_TRACE_WIRE = 0x20;
    static constexpr int PROTEIN_STRUCTURE_TRACE_SOLID = 0x40;
    static constexpr int PROTEIN_STRUCTURE_WORM_WIRE = 0x80;
    static constexpr int PROTEIN_STRUCTURE_WORM_SOLID = 0x100;
    static constexpr int MOLECULE_SURFACE_VERTEX = 0x200;
    static constexpr int MOLECULE_SURFACE_WIRE = 0x400;
    static constexpr int MOLECULE_SURFACE_SOLID = 0x800;
    static constexpr int MOLECULE_SURFACE_TRANSPARENT_SOLID = 0x1000;
};
