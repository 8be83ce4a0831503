// The schematic family: a chain drawn along the smoothed secondary-structure axis of its residues,
// so that helices become straight rods and strands straight bands. Two TCB spline paths run
// through key frames on the axis points (the axis path and an orientation path beside it); the
// axis path sampled as lines is the wire model, and closed elliptic pieces along it, thick round
// rods for helix residues, broad thin bands with an arrow head for strands and thin tubes
// elsewhere, are the solid model.
#pragma once
#include <memory>
#include <vector>

#include "basekit/TriangleStripArray.h"
#include "vectrix/Matrix3f.h"
#include "vectrix/SplinePathInterpolator.h"
#include "view/backbone/BackboneArrays.h"
#include "view/backbone/StripBatch.h"

class CSchematicModel {
public:
    // Floats of a chain of n residues at L steps per residue: n L segments of 6 floats; none below 4.
    static int CountFloats(int n, int L) { return n >= 4 && L >= 1 ? n * L * 6 : 0; }
    // The residue (backbone point) that owns step s of a chain.
    static int StepPoint(int s, int L) { return L > 0 ? s / L : 0; }

    // Sizes the arrays for a total of floats and the path tables for the number of schematic chains
    // (the paths of the chains that stay are reused by the rebuild).
    void Resize(int totalFloats, int chains, int samples);
    int Floats() const { return m_Lines.Floats(); }

    // The chain's two paths (replacing the keys of existing ones) and its sampled axis lines.
    void BuildPath(const CChainSlice& chain, const CViewSettings& settings, int& offset);
    // Frames, twists and extents of every step of a solid chain.
    void BuildFrames(const CChainSlice& chain, const CViewSettings& settings);
    void BuildSurfaces(const std::vector<const CChainSlice*>& solid, int sides);

    int DrawWire(int start, int count) const { return m_Lines.DrawLines(start, count); }
    void DrawSolid() { m_Solid.Draw(); }
    void ReleaseGL() { m_Solid.ReleaseGL(); }
    void ForgetGL() { m_Solid.ForgetGL(); }

    // Cross-section extents of step j of a residue (first: across the band, second: its height),
    // at the step's start and end.
    struct SExtents {
        float m_fFirstStart, m_fFirstEnd, m_fSecondStart, m_fSecondEnd;
    };
    static SExtents StepExtents(const CResidue* residue, bool arrowHead, int j, const CViewSettings& settings);
    // Whether point k is the last residue of a strand (the next one is in no strand or in another
    // strand, or the chain ends there): its piece is the strand's arrow head.
    static bool IsArrowHead(const CBackbonePoints& points, int k);

    CLineArrays m_Lines;
    std::vector<std::unique_ptr<CSplinePathInterpolator>> m_Paths, m_OrientationPaths;
    std::vector<CMatrix3f> m_Frames;  // columns: side, normal, tangent (unit length); a step and a chain each one
    std::vector<float> m_Twists;
    std::vector<float> m_FirstExtents, m_SecondExtents;  // 2q: a step's start, 2q + 1: its end
    CTriangleStripArray m_Tubes;
    CStripBatch m_Solid;

private:
    int m_nSamples = 1;
};
