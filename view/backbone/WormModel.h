// The worm family: a smooth curve of quadratic Bezier pieces through the CA midpoints, with an
// orientation point one unit across the chain beside every curve vertex; drawn as lines (wire) or
// as a lit tube of the worm radius that turns with the orientation points (solid).
#pragma once
#include <vector>

#include "basekit/TriangleStripArray.h"
#include "vectrix/Matrix3f.h"
#include "view/backbone/BackboneArrays.h"
#include "view/backbone/StripBatch.h"

class CWormModel {
public:
    // Floats of a chain of n points at L samples: (n - 2) (L - 1) segments of 6 floats.
    static int CountFloats(int n, int L);
    // The backbone point that owns segment j of a chain: the CA of the piece's middle.
    static int SegmentPoint(int j, int L) { return L > 1 ? j / (L - 1) + 1 : 1; }

    // Sizes the arrays for a total of floats over a number of chains (frames: one per segment plus
    // one per chain).
    void Resize(int totalFloats, int chains, int samples);
    int Floats() const { return m_Lines.Floats(); }

    void BuildCurve(const CChainSlice& chain, const CViewSettings& settings, int& offset);
    // Frames at both ends of every segment of the chain, and their twists; frames never look past
    // the chain's own segments.
    void BuildFrames(const CChainSlice& chain, float radius);
    void BuildSurfaces(const std::vector<const CChainSlice*>& solid, int sides);

    int DrawWire(int start, int count) const { return m_Lines.DrawLines(start, count); }
    void DrawSolid() { m_Solid.Draw(); }
    void ReleaseGL() { m_Solid.ReleaseGL(); }
    void ForgetGL() { m_Solid.ForgetGL(); }

    CLineArrays m_Lines;
    std::vector<float> m_Orientation;  // parallel to the vertices
    std::vector<CMatrix3f> m_Frames;   // one per segment plus one per chain
    std::vector<float> m_Twists;
    CTriangleStripArray m_Tubes;
    CStripBatch m_Solid;

private:
    int m_nSamples = 1;
};
