// The structure step: reading the file twice, the topology, completion and the coordinate transfer.
#pragma once

#include "VzkDataTables.h"
#include "VzkState.h"

void initmolectopseq01_vzk(CVzkState& state);
void readmolpdb_vzk(CVzkState& state);

// Completion steps on the working molecule (heavy atoms, then hydrogens into `completed`).
void addheavyatom(CVzkState& state);
void assign_htg(CVzkState& state, CVzkHydrogenTable& table, std::vector<int>& htgLink);
void add_hatom(CVzkState& state, const CVzkHydrogenTable& table, const std::vector<int>& htgLink,
               CVzkAtoms& completed);
// Hydrogen placement of one heavy atom I by rule `type` from J, K, L; returns the number placed.
int hatm_xyz(CVzkState& state, int type, const Vec3d& I, const Vec3d& J, const Vec3d& K, const Vec3d& L, Vec3d* H);
