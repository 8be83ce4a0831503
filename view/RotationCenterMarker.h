// The rotation-centre marker: a translucent green sphere a little larger than the centre atom as
// drawn (or of radius 0.6 without a centre atom), shown while the rotation centre is being chosen.
#pragma once
#include "vectrix/Tuple3f.h"
#include "view/ViewSettings.h"

class CAtom;

// 0.1 more than the centre atom's radius in its style (CPK, ball-and-stick, stick), else than 0.5.
float GetRotationCenterMarkerRadius(const CAtom* centerAtom, const CViewSettings& settings);
// With the frame transform current and lighting on: the sphere at the centre in (0, 1, 0, 0.7).
void DrawRotationCenterMarker(const CTuple3f& centre, float radius, int slices);
