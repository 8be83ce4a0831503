// The backbone models of the scene: which chains are drawn in which of the nine backbone styles,
// their slices of the four families' arrays (ribbon, schematic, trace, worm), built once per scene
// rebuild, and the per-frame dispatch of every chain to its family's drawing. Lines, strips and
// frames are all prebuilt; a frame only draws them (the solid trace alone tessellates per frame,
// because its detail follows the distance from the eye).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/Vector.h"
#include "view/ViewSettings.h"
#include "view/backbone/BackboneArrays.h"
#include "view/backbone/RibbonModel.h"
#include "view/backbone/SchematicModel.h"
#include "view/backbone/TraceModel.h"
#include "view/backbone/WormModel.h"

class CPyramidOfView;

// What the last Draw or DrawWire drew, for tests and benchmarks.
struct CBackboneStats {
    int m_nLineVertices = 0;   // vertices of the wire forms drawn
    int m_nStrips = 0;         // lit strips drawn (flat bands, tube pieces, caps)
    int m_nStripVertices = 0;
    int m_nDrawnTriangles = 0;  // lit triangles the display lists sent, and their vertices
    int m_nDrawnVertices = 0;
    int m_nTraceSpheres = 0;   // solid trace: spheres (and as many cylinders)
    std::map<int, int> m_TraceSphereSegments;
    void Clear() { *this = CBackboneStats(); }
};

class CBackboneModels {
public:
    enum Family { RIBBON, SCHEMATIC, TRACE, WORM, NONE };
    // The family of a style word, NONE unless it equals one of the nine backbone styles.
    static Family FamilyOf(int style);
    static bool IsWireStyle(int style);

    CBackboneModels() = default;
    CBackboneModels(const CBackboneModels&) = delete;
    CBackboneModels& operator=(const CBackboneModels&) = delete;

    // Rebuilds every chain's geometry, frames and strips from the tree (styles, visibility,
    // selection, colours, detail level, widths and radii).
    void Build(const CVector_CNode* molecules, const CViewSettings& settings);
    // The lit strips of the flat and solid chains from the built frames (part of Build).
    void BuildStrips(const CViewSettings& settings);
    // Builds so far (Build and BuildStrips): what is measured from the built lines and strips is
    // measured again when this changed. Array addresses and sizes cannot tell, since a rebuild of
    // the same chains refills arrays of the same sizes in place.
    unsigned CountBuilds() const { return m_nBuilds; }
    // With the frame transform current and lighting on: every chain in its style. weight gives the
    // detail weight of a point for the solid trace; unseen (one byte per molecule, may be null) is
    // cleared for every molecule of which a backbone model is drawn.
    // pixel gives the model length of a pixel near a sphere: the closed tubes' pieces shorter than
    // a pixel are drawn merged (see CStripBatch::Draw); null draws every piece.
    void Draw(const CViewSettings& settings, const CTraceModel::DetailWeight& weight, unsigned char* unseen = nullptr,
              int entries = 0, const CStripBatch::PixelSize& pixel = nullptr);
    // The dragging frame, lighting off: the four families' whole wire arrays, whatever the styles,
    // so every flat or solid model shows as its wire form.
    void DrawWire();
    // With the context current: deletes the display lists. ForgetGL: the context is gone with them.
    void ReleaseGL();
    void ForgetGL();

    // The line arrays of a family (RIBBON .. WORM) and the lit strip batches (flat ribbon, solid
    // ribbon, solid schematic, solid worm), as picking and selection read them.
    const CLineArrays& LinesOf(Family family) const;
    std::vector<const CStripBatch*> GetBatches() const {
        return {&m_Ribbon.m_Flat, &m_Ribbon.m_Solid, &m_Schematic.m_Solid, &m_Worm.m_Solid};
    }
    // The chains drawn, in scene order, with their slices (for picking and rubber-band selection).
    const std::vector<std::unique_ptr<CChainSlice>>& Chains() const { return m_Chains; }
    // The residue that owns line segment s (0 = the slice's first line) of a chain's wire form: one
    // rule per family, the same one drawing and selection use.
    static CResidue* ResidueOfSegment(const CChainSlice& chain, int segment, int samples);
    // Rubber-band selection by what is drawn: calls hit once for every residue of a lit model with
    // a triangle not wholly outside the frustum (flat ribbon bands, the solid tubes, the solid
    // trace's spheres and cylinders). Returns the number of calls.
    int SelectInFrustum(const CPyramidOfView& frustum, const CViewSettings& settings,
                        const CTraceModel::DetailWeight& weight, const std::function<void(CResidue*)>& hit) const;

    CRibbonModel m_Ribbon;
    CSchematicModel m_Schematic;
    CTraceModel m_Trace;
    CWormModel m_Worm;
    CBackboneStats m_Stats;
    // The lit strips replay a display list compiled once per rebuild; off, they are sent from their
    // arrays every frame (for comparison in benchmarks).
    bool m_bUseDisplayLists = true;

private:
    std::vector<std::unique_ptr<CChainSlice>> m_Chains;
    int m_nSamples = 1;
    unsigned m_nBuilds = 0;
};
