// The electrostatic energy of a backbone hydrogen bond N-H ... O=C, in cal/mol, from positions in
// units of 1/250 Angstrom: the charge model of the DSSP method.
#pragma once

namespace hbond {

// Positions and distances are scaled by this factor (units of 1/250 Angstrom).
const float SCALE = 250.0f;
// Strongest energy kept; closer contacts are clamped to it.
const int MIN_ENERGY = -9900;
// Weakest energy that still counts as a bond.
const int MAX_BOND_ENERGY = -500;

// Energy of the donor's N and H with the acceptor's C and O (each three floats, scaled): -9900 when
// any of the four distances is below 0.5 Angstrom, the clamped energy when it is -500 or stronger,
// otherwise 0 (no bond).
int Energy(const float* n, const float* h, const float* c, const float* o);

}  // namespace hbond
