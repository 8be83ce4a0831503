// Reading the structure file: ATOM records of the first model into a molecule (both passes).
#pragma once

#include "VzkState.h"

#include <string>

// An atom record is a hydrogen when columns 77-78 name H or D, or (no element given) when its name,
// leading digits skipped, begins with H.
bool IsHydrogenRecord(const std::string& record);

// First pass: atoms, residues, variants, chains and molecules into state.mol; writes the log dump.
// A chain ends at a TER record or where the next ATOM record has another chain identifier.
void readpdb05(CVzkState& state, const std::string& file);
// Second pass: atoms and residues into state.work (variants taken from the first pass).
// Both passes rename cysteines joined by a disulphide bridge to CYX.
void readpdb06(CVzkState& state, const std::string& file);
