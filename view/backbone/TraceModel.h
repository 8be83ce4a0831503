// The trace family: the CA atoms joined by straight pieces, drawn as lines (wire) or as a sphere on
// every CA and a cylinder to the next one, both of the trace radius, with fewer segments the
// farther they are from the eye (solid).
#pragma once
#include <functional>
#include <map>

#include "vectrix/Matrix3f.h"
#include "view/backbone/BackboneArrays.h"

class CPyramidOfView;
class CSphere;
class CCylinder;
struct GLUquadric;

// One piece of a solid trace as the frame draws it: the sphere on CA i and the cylinder from it to
// CA i + 1, both of the trace radius and of the detail of CA i, owned by residue i.
struct CTraceSolidPiece {
    CResidue* m_pResidue = nullptr;
    CPoint3f m_Centre;         // CA i
    float m_fRadius = 0.0f;
    int m_nSlices = 3;         // slices and stacks of the sphere
    int m_nSides = 3;          // sides of the cylinder (one stack)
    bool m_bCylinder = false;  // false when the next CA lies on this one
    CMatrix3f m_Turn;          // turns local z onto the direction to the next CA
    float m_fLength = 0.0f;    // CA i to CA i + 1
};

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
    // Piece i (0 .. points - 2) of a solid chain, with the detail DrawSolid gives it.
    static CTraceSolidPiece GetSolidPiece(const CChainSlice& chain, int i, const CViewSettings& settings,
                                          const DetailWeight& weight);
    // Rubber-band selection over the same tessellation the frame draws (sphere and cylinder of
    // every segment, each residue hit once). Returns the residues hit.
    int SelectInFrustum(const CChainSlice& chain, const CViewSettings& settings, const DetailWeight& weight,
                        const CPyramidOfView& frustum, const std::function<void(CResidue*)>& hit) const;

    CLineArrays m_Lines;
};
