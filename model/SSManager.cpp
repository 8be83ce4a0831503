// Secondary-structure axes. Until the axis computation is in place a residue keeps the axis
// points it was built with.
#include "model/SSManager.h"

void CSSManager::CalculateAxes(CMolecule*) {}
