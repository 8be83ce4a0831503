// The ribbon family: three strands along a cubic B-spline through CA-based control points, drawn as
// three lines (wire), a lit band spanning the strands (flat) or a lit elliptic tube around the
// centre strand, as wide as the band and a quarter as thick (solid).
#pragma once
#include <vector>

#include "basekit/TriangleStripArray.h"
#include "vectrix/Matrix3f.h"
#include "view/backbone/BackboneArrays.h"
#include "view/backbone/StripBatch.h"

class CRibbonModel {
public:
    // Floats of a chain of n backbone points at L samples per residue: one 18-float group per sample
    // step, ((n - 2) L - 1) * 18, none below 3 points.
    static int CountFloats(int n, int L);
    // The backbone point that owns group g of a chain (its index within the chain): the residue
    // whose first sample the group reaches. Drawing, selection and picking all use this.
    static int GroupPoint(int g, int L) { return (g + 1) / L; }

    // Sizes every array for a total of floats (frames: one per group plus one) and L samples per
    // residue.
    void Resize(int totalFloats, int samples);
    int Floats() const { return m_Lines.Floats(); }

    // Writes the chain's strands at offset (exactly CountFloats) and advances it.
    void BuildStrands(const CChainSlice& chain, const CViewSettings& settings, int& offset);
    // The two frames of every group but the chain's first, and their twists (solid chains).
    void BuildFrames(const CChainSlice& chain);

    // After all chains are built: the lit strips of the flat and solid chains, built once.
    void BuildSurfaces(const std::vector<const CChainSlice*>& flat, const std::vector<const CChainSlice*>& solid,
                       int sides);

    // Lines of a range of groups (wire style and the dragging frame).
    int DrawWire(int start, int count) const { return m_Lines.DrawLines(start, count); }
    void DrawFlat() { m_Flat.Draw(); }
    void DrawSolid() { m_Solid.Draw(); }
    void ReleaseGL();
    void ForgetGL();

    // Per vertex, parallel to the line arrays: strand vertices and colours, interpolated peptide-plane
    // normals and interpolated CA directions.
    CLineArrays m_Lines;
    std::vector<float> m_Normals, m_Tangents;
    std::vector<CMatrix3f> m_Frames;
    std::vector<float> m_Twists;
    CTriangleStripArray m_Tubes;
    CStripBatch m_Flat, m_Solid;

private:
    // Per-chain working arrays, reused: control points of the three strands, sides and directions.
    std::vector<CPoint3f> m_Controls[3];
    std::vector<CVector3f> m_Sides, m_Directions;
    std::vector<float> m_Knots;
    int m_nSamples = 1;
};
