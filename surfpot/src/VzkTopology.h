// The topology molecule: every library atom of every residue of the sequence, with names, types,
// charges and the bonded-neighbour list.
#pragma once

#include "VzkState.h"

// Builds the topology from the residue sequence of state.mol (names in resName6, variants, chain and
// molecule residue ranges) and replaces the per-atom part of state.mol with it.
void getzmatrixreseq(CVzkState& state);

// Paths of the three residue libraries under the home directory.
std::string LibraryPath(const CVzkState& state, const char* suffix);
