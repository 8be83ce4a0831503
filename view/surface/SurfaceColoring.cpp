// Surface colours: one colour per molecule, or per-vertex value colours walked through the grid.
#include "view/surface/SurfaceColoring.h"

#include "model/Node.h"
#include "model/colour/ColorManager.h"
#include "vectrix/MarchingCubes.h"
#include "view/NodeRules.h"
#include "view/ViewSettings.h"

namespace {

// Writes one RGBA entry of four floats per vertex, the same colour and alpha in each; e.g. 3
// vertices fill colors[0..11].
void FillColor(float* colors, int vertexCount, const float* rgb, float alpha) {
    for (int v = 0; v < vertexCount; ++v) {
        float* c = colors + 4 * v;
        c[0] = rgb[0];
        c[1] = rgb[1];
        c[2] = rgb[2];
        c[3] = alpha;
    }
}

// Changes only the fourth float of each entry, so the colours already in the table stay.
void FillAlpha(float* colors, int vertexCount, float alpha) {
    for (int v = 0; v < vertexCount; ++v)
        colors[4 * v + 3] = alpha;
}

// The value colours on the grid's crossed edges, in lattice order: the m-th edge takes values[m].
// Edges past the last value are white; a flat range (every value the same) takes the middle colour.
void ColorEdges(CMarchingCubes& grid, const float* values, int count, int scheme, CColorManager* manager, float min,
                float max) {
    // Written as !(max > min) so that a NaN border also counts as flat and the values are never
    // scaled.
    const bool flat = !(max > min);
    const float white[3] = {1.0f, 1.0f, 1.0f};
    int m = 0;
    // Called once for each edge of the lattice; m advances only on edges with a non-zero normal,
    // so values are matched to crossed edges alone.
    auto colorEdge = [&](const CVector3f& normal, CTuple3f& color) {
        // A zero-length normal marks an edge the surface does not cross: it takes no colour and
        // uses up no value.
        if (!(normal.Length() > 0.0f))
            return;
        float rgb[3] = {white[0], white[1], white[2]};
        if (m < count && !flat)
            manager->GetColorByValue(scheme, values[m], rgb);
        color.Set(rgb);
        ++m;
    };
    // The loops run to W, H and D inclusive, and each point has an X, Y and Z edge, so the order
    // matches the lattice order the values were produced in.
    const int W = grid.GetWidth(), H = grid.GetHeight(), D = grid.GetDepth();
    for (int x = 0; x <= W; ++x)
        for (int y = 0; y <= H; ++y)
            for (int z = 0; z <= D; ++z) {
                colorEdge(grid.m_NormalsX[x][y][z], grid.m_ColorsX[x][y][z]);
                colorEdge(grid.m_NormalsY[x][y][z], grid.m_ColorsY[x][y][z]);
                colorEdge(grid.m_NormalsZ[x][y][z], grid.m_ColorsZ[x][y][z]);
            }
}

} // namespace

void SurfaceColoring::ColorSurfaces(const CSurfaceTables& t, const CVector_CNode* molecules,
                                    const CViewSettings& settings, CColorManager* manager, float alpha) {
    if (!molecules || molecules->Size() == 0 || !t.m_ppColors)
        return;
    for (int i = 0; i < t.m_nEntries; ++i) {
        CNode* molecule = molecules->Get(i);
        if (!molecule || ViewRules::IsHiddenOrOff(molecule) || !t.m_ppColors[i])
            continue;
        float* colors = t.m_ppColors[i];
        // The counts hold floats, three per vertex; e.g. 9 floats give 3 vertices and 12 colour
        // floats. A missing count table gives 0, and nothing is written.
        const int vertexCount = (t.m_pVertexCounts ? t.m_pVertexCounts[i] : 0) / 3;
        const int scheme = ViewRules::Scheme(molecule);
        if (!(scheme & CColorManager::SCHEME_VALUE_DEPENDENT)) {
            float rgb[3] = {1.0f, 1.0f, 1.0f};
            // The molecule falls back to white when the settings give no colour for it.
            if (!settings.GetColor(ViewRules::Flags(molecule), scheme, molecule, rgb))
                rgb[0] = rgb[1] = rgb[2] = 1.0f;
            FillColor(colors, vertexCount, rgb, alpha);
            continue;
        }
        int count = 0;
        const float* values = molecule->GetValuesByMask(scheme, count);
        CMarchingCubes* grid = t.m_ppGrids && i < t.m_nGrids ? t.m_ppGrids[i] : nullptr;
        // Without values, a grid or a manager, the colours already in the table are kept and only
        // alpha is refreshed.
        if (!values || count <= 0 || !grid || !manager) {
            FillAlpha(colors, vertexCount, alpha);
            continue;
        }
        int found = 0;
        const float min = molecule->GetMinValueByMask(scheme, found);
        const float max = molecule->GetMaxValueByMask(scheme, found);
        // The manager's scale must take this molecule's range before ColorEdges asks it for
        // colours.
        manager->SetValueBorders(min, max);
        ColorEdges(*grid, values, count, scheme, manager, min, max);
        // alpha is written after GetColors so the caller's alpha replaces whatever the grid copy
        // leaves in the fourth slot.
        grid->GetColors(colors);
        FillAlpha(colors, vertexCount, alpha);
    }
}
