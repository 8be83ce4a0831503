// The structure step: reading the file twice, the topology, completion and the coordinate transfer.
#pragma once

#include "VzkState.h"

void initmolectopseq01_vzk(CVzkState& state);
void readmolpdb_vzk(CVzkState& state);

// Completion steps on the working molecule (heavy atoms, then hydrogens into `completed`).
void addheavyatom(CVzkState& state);
void assign_htg(CVzkState& state, std::vector<int>& htgLink);
void add_hatom(CVzkState& state, const std::vector<int>& htgLink, CVzkAtoms& completed);
