// Surfaces set to be coloured by potentials they do not have. The view draws such a surface in no
// colouring of its own (it keeps whatever colours the arrays held), so the application turns it to
// its custom colour, which is what the display options can then show truthfully.
#pragma once

class CSurfaceSet;

namespace MissingPotentials {

// Whether the molecule of entry i is shown with a surface coloured by charge or hydrophobicity that
// lacks the values of that colouring (the run that made it could not compute them).
bool IsShownWithout(const CSurfaceSet& set, int i);

// Every such molecule's surface takes the custom colouring; the number of molecules changed.
int UseCustomColour(const CSurfaceSet& set);

} // namespace MissingPotentials
