// Steps after the structure: solvation, atom file, surface dots, pair list, potentials, potential file.
#pragma once

#include "VzkState.h"

#include <string>

void solvatmpardef(CVzkState& state);
void readsurfdotxyz(CVzkState& state, const std::string& file);
void neighatlistsdot(CVzkState& state, float rcut);
void getqpotonsdot(CVzkState& state, float rcutQ);
void gethpotonsdot(CVzkState& state, float rcutH);
void writepdb_aqh(CVzkState& state, const std::string& file);
void writesas_vzk(CVzkState& state, const std::string& file);

// Steps 5 to 12 of a run, after the structure step.
void RunPotentialSteps(CVzkState& state);
