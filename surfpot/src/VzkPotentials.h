// Steps after the structure: solvation, atom file, surface dots, pair list, potentials, potential file.
#pragma once

#include "VzkState.h"

void RunPotentialSteps(CVzkState& state);
