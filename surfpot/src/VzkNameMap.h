// Renaming residues and atoms between the PDB file's names and the residue libraries' names.
#pragma once

#include "VzkState.h"

#include <string>

// Direction 0: PDB names to library names (residues and atoms); direction 1: residue names back.
// Works on `atoms` (names, extended names, per-residue names). Stops the run when the map holds
// more rows than the capacity or cannot be opened.
void getambzmatomname01(CVzkState& state, const std::string& mapFile, int direction, CVzkAtoms& atoms);
