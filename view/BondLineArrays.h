// The prebuilt line arrays of the 3D view: half-bond lines and stars of every visible atom (the
// selected ones apart, without colours) and the half lines of the backbone hydrogen bonds. Three
// floats per vertex and per colour, two vertices per line; counts are numbers of floats.
#pragma once
#include <vector>

#include "model/Vector.h"
#include "view/ViewSettings.h"

class CAtom;
class CMolecule;

class CBondLineArrays {
public:
    // Half-bonds and stars of unselected atoms (with colours) or of selected atoms (vertices only).
    void BuildBondLines(const CVector_CNode* molecules, const CViewSettings& settings);
    void BuildSelectedBondLines(const CVector_CNode* molecules, const CViewSettings& settings);
    // Both hydrogen-bond arrays, molecule after molecule in scene order (hidden molecules left out).
    void BuildHBondLines(const CVector_CNode* molecules, const CViewSettings& settings);

    // Floats of one molecule's hydrogen-bond halves whose atom is unselected / selected: 6 per half,
    // halves of bonds with a hidden or off atom left out.
    static void CountHBondHalves(const CMolecule* molecule, int& unselected, int& selected);

    // Colour of a node for the line arrays: the scheme's colour, white when it has none.
    static void LineColor(const CViewSettings& settings, CNode* node, float* rgb);

    std::vector<float> m_BondLineVertices, m_BondLineColors;
    std::vector<float> m_SelectedLineVertices;
    std::vector<float> m_HBondVertices, m_HBondColors;
    std::vector<float> m_SelectedHBondVertices;

    // Star half-lengths along +x, +y, +z, -x, -y, -z (times the star size).
    static const float m_StarOffsets[6][3];

private:
    void BuildLines(const CVector_CNode* molecules, const CViewSettings& settings, bool selected);
};
