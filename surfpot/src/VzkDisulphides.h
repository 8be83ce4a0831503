// Disulphide bridges of a structure file: cysteines whose SG atoms are bonded take the cystine form.
#pragma once

#include "VzkState.h"

#include <array>
#include <vector>

// Two SG atoms at most this far apart (angstrom) are bonded: a disulphide bond is about 2.05 A, while
// SG atoms that only share a metal ion lie 3.5 A and more apart.
constexpr double kDisulphideMaxSG = 2.5;

// Renames every CYS residue whose SG lies within kDisulphideMaxSG of another cysteine's SG (CYS, CYX
// or CSS) to CYX: the libraries then give it no thiol hydrogen, the cystine charges and the sulphur
// solvation type. Residue names are changed in resNameOfRes and in resName of its atoms; atom names
// must already be the 4-character library form ("SG  "). Returns the bonded pairs of residue
// indices, each pair once, lower index first, in ascending order.
std::vector<std::array<int, 2>> MarkDisulphideCysteines(CVzkAtoms& atoms);
