// Eligible chains, their family slices, the build passes and the per-style draw dispatch.
#include "view/backbone/BackboneModels.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "model/Chain.h"
#include "model/Molecule.h"
#include "view/NodeRules.h"

using PM = CPropertyManager;

CBackboneModels::Family CBackboneModels::FamilyOf(int style) {
    // The wire, flat and solid variants map onto the four families; any other style gives NONE,
    // which Build skips.
    switch (style) {
    case PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE:
    case PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT:
    case PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID: return RIBBON;
    case PM::PROTEIN_STRUCTURE_SCHEMATIC_WIRE:
    case PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID: return SCHEMATIC;
    case PM::PROTEIN_STRUCTURE_TRACE_WIRE:
    case PM::PROTEIN_STRUCTURE_TRACE_SOLID: return TRACE;
    case PM::PROTEIN_STRUCTURE_WORM_WIRE:
    case PM::PROTEIN_STRUCTURE_WORM_SOLID: return WORM;
    default: return NONE;
    }
}

bool CBackboneModels::IsWireStyle(int style) {
    return style == PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE || style == PM::PROTEIN_STRUCTURE_SCHEMATIC_WIRE ||
           style == PM::PROTEIN_STRUCTURE_TRACE_WIRE || style == PM::PROTEIN_STRUCTURE_WORM_WIRE;
}

void CBackboneModels::Build(const CVector_CNode* molecules, const CViewSettings& settings) {
    // The counter is raised here and again in BuildStrips, so one full Build adds two.
    ++m_nBuilds;
    m_Chains.clear();
    const int L = settings.GetCurveSamples();
    m_nSamples = L;
    // The totals are indexed by family, with NONE as their count; they hold running offsets in
    // floats.
    int totals[NONE] = {0, 0, 0, 0};
    int schematicChains = 0, wormChains = 0;
    // Count pass: the eligible chains in scene order, each with its slice of its family.
    for (int i = 0; molecules && i < molecules->Size(); ++i) {
        auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(i));
        if (ViewRules::IsHidden(molecule))
            continue;
        for (int c = 0; c < molecule->CountChains(); ++c) {
            CChain* chain = molecule->GetChain(c);
            // Chains that are hidden, off or without CA atoms get no slice.
            if (ViewRules::IsHiddenOrOff(chain) || chain->CountCAAtoms() <= 0)
                continue;
            const int style = ViewRules::Style(chain);
            const Family family = FamilyOf(style);
            if (family == NONE)
                continue;
            auto slice = std::make_unique<CChainSlice>();
            slice->m_pMolecule = molecule;
            slice->m_nMoleculeIndex = i;
            slice->m_pChain = chain;
            slice->m_nStyle = style;
            slice->m_Points.Read(chain);
            const int n = slice->m_Points.Count();
            switch (family) {
            case RIBBON: slice->m_nCount = CRibbonModel::CountFloats(n, L); break;
            case SCHEMATIC:
                // The index is taken for every schematic chain, even one whose count comes out as
                // 0.
                slice->m_nSchematicIndex = schematicChains++;  // also for chains too short to draw
                slice->m_nCount = CSchematicModel::CountFloats(n, L);
                break;
            case TRACE: slice->m_nCount = CTraceModel::CountFloats(n); break;
            case WORM:
                slice->m_nCount = CWormModel::CountFloats(n, L);
                // Every earlier worm chain adds one spare frame: a first chain of 60 floats has 10
                // segments and frames 0 to 10, so the second starts at 60 / 6 + 1 = 11.
                slice->m_nFrameStart = totals[WORM] / 6 + wormChains++;
                break;
            default: break;
            }
            if (family == SCHEMATIC)
                slice->m_nFrameStart = totals[SCHEMATIC] / 6 + slice->m_nSchematicIndex;
            // The slices lie end to end in scene order in their family's arrays.
            slice->m_nStart = totals[family];
            totals[family] += slice->m_nCount;
            m_Chains.push_back(std::move(slice));
        }
    }
    // All family arrays are sized once, after counting and before any builder writes.
    m_Ribbon.Resize(totals[RIBBON], L);
    m_Schematic.Resize(totals[SCHEMATIC], schematicChains, L);
    m_Trace.Resize(totals[TRACE]);
    m_Worm.Resize(totals[WORM], wormChains, L);

    // Fill pass: every builder writes its chain's slice.
    for (const auto& slice : m_Chains) {
        // The builders advance their own copy of the offset, so the slice keeps its start.
        int offset = slice->m_nStart;
        switch (FamilyOf(slice->m_nStyle)) {
        case RIBBON: m_Ribbon.BuildStrands(*slice, settings, offset); break;
        case SCHEMATIC: m_Schematic.BuildPath(*slice, settings, offset); break;
        case TRACE: m_Trace.BuildLines(*slice, settings, offset); break;
        case WORM: m_Worm.BuildCurve(*slice, settings, offset); break;
        default: break;
        }
    }
    // Frames of the solid styles, then their strips.
    for (const auto& slice : m_Chains) {
        if (slice->m_nCount <= 0)
            continue;
        switch (slice->m_nStyle) {
        case PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID: m_Ribbon.BuildFrames(*slice); break;
        case PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID: m_Schematic.BuildFrames(*slice, settings); break;
        case PM::PROTEIN_STRUCTURE_WORM_SOLID: m_Worm.BuildFrames(*slice, settings.m_fWormRadius); break;
        // Solid trace has no frames; it only refits its residue bounds to the trace radius.
        case PM::PROTEIN_STRUCTURE_TRACE_SOLID: CTraceModel::RefitResidueBounds(*slice, settings.m_fTraceRadius); break;
        default: break;
        }
    }
    BuildStrips(settings);
}

void CBackboneModels::BuildStrips(const CViewSettings& settings) {
    ++m_nBuilds;
    // Chains are sorted into strip batches by style; wire and trace styles have no strips.
    std::vector<const CChainSlice*> ribbonFlat, ribbonSolid, schematicSolid, wormSolid;
    for (const auto& slice : m_Chains) {
        if (slice->m_nCount <= 0)
            continue;
        switch (slice->m_nStyle) {
        case PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT: ribbonFlat.push_back(slice.get()); break;
        case PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID: ribbonSolid.push_back(slice.get()); break;
        case PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID: schematicSolid.push_back(slice.get()); break;
        case PM::PROTEIN_STRUCTURE_WORM_SOLID: wormSolid.push_back(slice.get()); break;
        default: break;
        }
    }
    const int sides = settings.GetTubeSides();
    // Every surface batch gets the tube side count of the full detail level.
    m_Ribbon.BuildSurfaces(ribbonFlat, ribbonSolid, sides);
    m_Schematic.BuildSurfaces(schematicSolid, sides);
    m_Worm.BuildSurfaces(wormSolid, sides);
}

void CBackboneModels::Draw(const CViewSettings& settings, const CTraceModel::DetailWeight& weight,
                           unsigned char* unseen, int entries, const CStripBatch::PixelSize& pixel) {
    m_Stats.Clear();
    // Unlit wire forms first, each chain from its own slice.
    glDisable(GL_LIGHTING);
    for (const auto& slice : m_Chains) {
        if (!IsWireStyle(slice->m_nStyle))
            continue;
        switch (FamilyOf(slice->m_nStyle)) {
        case RIBBON: m_Stats.m_nLineVertices += m_Ribbon.DrawWire(slice->m_nStart, slice->m_nCount); break;
        case SCHEMATIC: m_Stats.m_nLineVertices += m_Schematic.DrawWire(slice->m_nStart, slice->m_nCount); break;
        case TRACE: m_Stats.m_nLineVertices += m_Trace.DrawWire(slice->m_nStart, slice->m_nCount); break;
        case WORM: m_Stats.m_nLineVertices += m_Worm.DrawWire(slice->m_nStart, slice->m_nCount); break;
        default: break;
        }
    }
    glEnable(GL_LIGHTING);
    // Lit models: each family's strips in one prebuilt batch (drawn with no strips too, which
    // deletes the lists and arrays it kept for earlier ones).
    CStripBatch* batches[] = {&m_Ribbon.m_Flat, &m_Ribbon.m_Solid, &m_Schematic.m_Solid, &m_Worm.m_Solid};
    for (CStripBatch* batch : batches) {
        // Only the display-list path takes the pixel size and reports drawn triangles and
        // vertices; both paths report strip and vertex totals.
        if (m_bUseDisplayLists) {
            batch->Draw(pixel);
            m_Stats.m_nDrawnTriangles += batch->CountDrawnTriangles();
            m_Stats.m_nDrawnVertices += batch->CountDrawnVertices();
        } else {
            batch->DrawDirect();
        }
        m_Stats.m_nStrips += batch->CountStrips();
        m_Stats.m_nStripVertices += batch->CountVertices();
    }
    // One quadric is made on first need, shared by all solid trace chains and deleted afterwards,
    // so none is made when no such chain exists.
    GLUquadric* quadric = nullptr;
    for (const auto& slice : m_Chains) {
        if (slice->m_nStyle != PM::PROTEIN_STRUCTURE_TRACE_SOLID || slice->m_nCount <= 0)
            continue;
        if (!quadric)
            quadric = gluNewQuadric();
        m_Stats.m_nTraceSpheres +=
            m_Trace.DrawSolid(*slice, settings, weight, quadric, &m_Stats.m_TraceSphereSegments);
    }
    if (quadric)
        gluDeleteQuadric(quadric);
    // Chain models are never culled: something of every molecule with a model is in the frame.
    for (const auto& slice : m_Chains)
        if (unseen && slice->m_nCount > 0 && slice->m_nMoleculeIndex < entries)
            unseen[slice->m_nMoleculeIndex] = 0;
}

void CBackboneModels::DrawWire() {
    m_Stats.Clear();
    // Each family's whole line array is drawn whatever its chains' styles, and lighting is not
    // changed here.
    m_Stats.m_nLineVertices += m_Ribbon.DrawWire(0, m_Ribbon.Floats());
    m_Stats.m_nLineVertices += m_Schematic.DrawWire(0, m_Schematic.Floats());
    m_Stats.m_nLineVertices += m_Trace.DrawWire(0, m_Trace.Floats());
    m_Stats.m_nLineVertices += m_Worm.DrawWire(0, m_Worm.Floats());
}

void CBackboneModels::ReleaseGL() {
    // Only the ribbon, schematic and worm families are passed on here.
    m_Ribbon.ReleaseGL();
    m_Schematic.ReleaseGL();
    m_Worm.ReleaseGL();
}

void CBackboneModels::ForgetGL() {
    m_Ribbon.ForgetGL();
    m_Schematic.ForgetGL();
    m_Worm.ForgetGL();
}

const CLineArrays& CBackboneModels::LinesOf(Family family) const {
    switch (family) {
    case SCHEMATIC: return m_Schematic.m_Lines;
    case TRACE: return m_Trace.m_Lines;
    case WORM: return m_Worm.m_Lines;
    // RIBBON and any other value both give the ribbon lines.
    default: return m_Ribbon.m_Lines;
    }
}

CResidue* CBackboneModels::ResidueOfSegment(const CChainSlice& chain, int segment, int samples) {
    int point = -1;
    switch (FamilyOf(chain.m_nStyle)) {
    // Segments are lines of 6 floats; the ribbon writes three lines per group, so segment 7 lies
    // in group 2.
    case RIBBON: point = CRibbonModel::GroupPoint(segment / 3, samples); break;  // three lines a group
    case SCHEMATIC: point = CSchematicModel::StepPoint(segment, samples); break;
    case TRACE: point = segment; break;
    case WORM: point = CWormModel::SegmentPoint(segment, samples); break;
    default: break;
    }
    // The segment must lie among the slice's count / 6 lines and the mapped point among the
    // chain's read points; otherwise there is no residue.
    if (segment < 0 || segment >= chain.m_nCount / 6 || point < 0 || point >= chain.m_Points.Count())
        return nullptr;
    return chain.m_Points[point].m_pResidue;
}

int CBackboneModels::SelectInFrustum(const CPyramidOfView& frustum, const CViewSettings& settings,
                                     const CTraceModel::DetailWeight& weight,
                                     const std::function<void(CResidue*)>& hit) const {
    // The strip batches report their own hits; solid trace chains are tested one by one, since
    // they are drawn as spheres.
    int hits = m_Ribbon.m_Flat.SelectInFrustum(frustum, hit) + m_Ribbon.m_Solid.SelectInFrustum(frustum, hit) +
               m_Schematic.m_Solid.SelectInFrustum(frustum, hit) + m_Worm.m_Solid.SelectInFrustum(frustum, hit);
    for (const auto& slice : m_Chains)
        if (slice->m_nStyle == PM::PROTEIN_STRUCTURE_TRACE_SOLID && slice->m_nCount > 0)
            hits += m_Trace.SelectInFrustum(*slice, settings, weight, frustum, hit);
    return hits;
}
