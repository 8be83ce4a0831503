// The shared pieces of the backbone model families: one family's line arrays (three floats per
// vertex and per colour, two vertices per line, counts in floats), a chain's slice of them, and the
// colour and width rules every family applies to a residue.
#pragma once
#include <vector>

#include "basekit/TriangleStripArray.h"
#include "vectrix/Matrix3f.h"
#include "view/ViewSettings.h"
#include "view/backbone/BackbonePoints.h"

class CChain;
class CMolecule;
class CResidue;
class CStripBatch;

// Line vertices and their colours, one array per family shared by all chains of the family in
// chain order; every chain owns one contiguous slice.
struct CLineArrays {
    std::vector<float> m_Vertices, m_Colors;

    int Floats() const { return static_cast<int>(m_Vertices.size()); }
    void Resize(int floats);
    // Writes the line a-b in colour rgb at float offset and advances it by 6.
    void PutLine(int& offset, const CTuple3f& a, const CTuple3f& b, const float* rgb);
    // Draws count floats from float start as separate lines, unlit is up to the caller. Nothing
    // when the range does not lie inside the arrays.
    int DrawLines(int start, int count) const;
};

// One chain drawn in a backbone style, with its slice of the family arrays.
struct CChainSlice {
    CMolecule* m_pMolecule = nullptr;
    int m_nMoleculeIndex = 0;  // index in the scene's molecule list
    CChain* m_pChain = nullptr;
    int m_nStyle = 0;
    int m_nStart = 0;           // float offset in the family's line arrays
    int m_nCount = 0;           // floats of the chain, 0 when it is too short for the family
    int m_nSchematicIndex = -1; // schematic chains: their running index
    // Worm and schematic chains: the index of their first frame. Each chain has one frame more than
    // segments, of its own, so that no chain's end frame is another chain's start frame.
    int m_nFrameStart = 0;
    CBackbonePoints m_Points;
};

namespace BackboneRules {

// Sizes v to n copies of value; the memory of an earlier, larger size is given back, so that a
// family keeps no more than its chains of now need.
template <class T> void Refill(std::vector<T>& v, size_t n, const T& value) {
    if (v.capacity() > n)
        std::vector<T>(n, value).swap(v);
    else
        v.assign(n, value);
}
// Sizes a family's tube arrays for vertices, giving back the memory of another size, and hands
// them to the family's batch as closed tubes.
void SizeTubes(CTriangleStripArray& tubes, int vertices, CStripBatch& batch);

// The colour of residue r in the chain's scheme, with r's flags (so a selected residue gets the
// selection colour); white when the scheme has none.
void ResidueColor(const CViewSettings& settings, const CChain* chain, CResidue* residue, float* rgb);
// Half the ribbon's width at a residue: 1.52 ribbon widths in helices and sheets, else 0.4.
float GetRibbonHalfWidth(const CViewSettings& settings, const CResidue* residue);
// Height factor of the schematic cross-section: 1.52 in helices, else 0.4.
float GetSchematicHeightFactor(const CResidue* residue);
// The signed angle that turns a onto b about the axis (radians, -pi .. pi); its size is the
// angle between a and b, its sign says which way round the axis the turn goes.
float SignedAngle(const CVector3f& a, const CVector3f& b, const CVector3f& axis);
// The twist of a tube piece between two frames (columns: the ring's two axes, then the tube's
// direction): the end ring's points are taken that much further round, so that every vertex runs
// straight along the tube whichever way the frames turn. The turn is measured about the rings' own
// normal (first axis x second axis), so frames of either handedness twist the right way.
float TwistBetween(const CMatrix3f& start, const CMatrix3f& end);

} // namespace BackboneRules
