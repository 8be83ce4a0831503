// The secondary-structure axis: for every amino-acid residue of a protein chain, a short straight
// piece of a smooth curve along the local backbone axis (through the middle of helices, along
// strands and coil), from four-CA bisector estimates joined and smoothed over six iterations.
#pragma once

#include <vector>

class CMolecule;
class CResidue;

// One residue's piece of the axis while it is being computed.
class CSegment {
public:
    float m_point[3] = {0, 0, 0};      // centre P
    float m_direction[3] = {0, 0, 0};  // direction D, unit length after each joining step
    float m_length = 0.0f;             // L, Angstrom
    CResidue* m_residue = nullptr;
    int m_chainStart = 0;              // 1 for the chain's first amino-acid residue
    int m_chainEnd = 0;                // 1 for the chain's last amino-acid residue
    float m_start[3] = {0, 0, 0};      // S, working value
    float m_end[3] = {0, 0, 0};        // E, working value
};

class CSSManager {
public:
    // Writes m_axisStart and m_axisEnd of every amino-acid residue of the molecule's protein chains
    // with at least four amino-acid residues; other residues keep their values.
    static void CalculateAxes(CMolecule* molecule);

private:
    static void ProcessFeatures(CMolecule* molecule);
    static void ProcessSegments(std::vector<CSegment>& segments);
};
