// The trace family: the CA atoms joined by straight pieces, drawn as lines (wire) or as a sphere on
// every CA and a cylinder to the next one, both of the trace radius, with fewer segments the
// farther they are from the eye (solid).
#pragma once
#include <functional>
#include <map>

#include "view/backbone/BackboneArrays.h"

class CPyramidOfView;
class CSphere;
class CCylinder;
struct GLUquadric;

class CTraceModel {
public:
    // The detail weight of a model point (1 near the eye, 0 far away).
    using DetailWeight = std::function<float(const CTuple3f&)>;

    // Floats of a chain of n points: n - 1 segments of 6 floats.
    static int CountFloats(int n) { return n >= 2 ? (2 * n - 2) * 3 : 0; }

    void Resize(int totalFloats) { m_Lines.Resize(totalFloats); }
    int Floats() const { return m_Lines.Floats(); }
    // Segment i joins CA i to CA i + 1 in the colour of residue i.
    void BuildLines(const CChainSlice& chain, const CViewSettings& settings, int& offset);
    // Grows every residue's bounds over its sphere and cylinder (solid chains).
    static void RefitResidueBounds(const CChainSlice& chain, float radius);

    int DrawWire(int start, int count) const { return m_Lines.DrawLines(start, count); }
    // With the frame transform current: the chain's spheres and cylinders. Returns the number of
    // spheres drawn (one per segment); each is counted by segments into the maps when given.
    int DrawSolid(const CChainSlice& chain, const CViewSettings& settings, const DetailWeight& weight,
                  GLUquadric* quadric, std::map<int, int>* sphereSegments = nullptr) const;
    // Rubber-band selection over the same tessellation the frame draws (sphere and cylinder of
    // every segment, each residue hit once). Returns the residues hit.
    int SelectInFrustum(const CChainSlice& chain, const CViewSettings& settings, const DetailWeight& weight,
                        const CPyramidOfView& frustum, const std::function<void(CResidue*)>& hit) const;

    CLineArrays m_Lines;
};
