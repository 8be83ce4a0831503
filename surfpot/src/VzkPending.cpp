// Completion and potential steps not yet built: the working molecule passes through unchanged.
#include "VzkPotentials.h"
#include "VzkStructure.h"

void addheavyatom(CVzkState&) {}
void assign_htg(CVzkState& state, std::vector<int>& link) { link.assign(state.work.natom + 1, 0); }
void add_hatom(CVzkState& state, const std::vector<int>&, CVzkAtoms& completed) { completed = state.work; }
void RunPotentialSteps(CVzkState&) {}
