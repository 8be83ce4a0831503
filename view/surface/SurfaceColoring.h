// Fills the colour tables of the molecular surfaces: one colour for the whole surface under an
// ordinary colour scheme, or one colour per vertex from the molecule's surface potentials under a
// value-dependent scheme ("By charge", "By hydrophobicity"), on the scale between the potentials'
// minimum and maximum. The m-th value belongs to the m-th crossed edge of the grid in lattice order
// (the dot order of the potentials run); the grid's edge colours carry them to the triangle list.
#pragma once

#include "app/surface/SurfaceSet.h"
#include "model/Vector.h"

class CColorManager;
struct CViewSettings;

namespace SurfaceColoring {

// Colours every surface of the tables whose molecule is shown. Ordinary colours come from the
// settings' colour source (white when it has none for the molecule); value colours from the
// manager's value scale, whose borders become each molecule's own range. alpha goes into every entry.
void ColorSurfaces(const CSurfaceTables& tables, const CVector_CNode* molecules, const CViewSettings& settings,
                   CColorManager* values, float alpha);

} // namespace SurfaceColoring
