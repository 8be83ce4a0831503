// The electrostatic energy of a backbone hydrogen bond.
#include "model/pdb/HBondEnergy.h"

#include <cmath>

namespace hbond {

namespace {

// 0.084 e x 0.42 e x 332 x 1000 x 250: the charge product in cal/mol for distances in 1/250 A.
const double CHARGE_FACTOR = 6972000.0;
// (0.5 A x 250)^2: closer pairs are treated as a clash of maximal energy.
const double MIN_DISTANCE2 = 15625.0;

double Distance2(const float* a, const float* b) {
    double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

int Energy(const float* n, const float* h, const float* c, const float* o) {
    double oh = Distance2(o, h), ch = Distance2(c, h), cn = Distance2(c, n), on = Distance2(o, n);
    if (oh < MIN_DISTANCE2 || ch < MIN_DISTANCE2 || cn < MIN_DISTANCE2 || on < MIN_DISTANCE2) return MIN_ENERGY;
    // Non-finite positions fall through the tests above; they give no bond.
    double e = -CHARGE_FACTOR * (1.0 / std::sqrt(oh) - 1.0 / std::sqrt(ch) + 1.0 / std::sqrt(cn) - 1.0 / std::sqrt(on));
    if (!std::isfinite(e) || e > 0.0) return 0;
    if (e < MIN_ENERGY) return MIN_ENERGY;
    int energy = static_cast<int>(e);  // toward zero
    return energy <= MAX_BOND_ENERGY ? energy : 0;
}

}  // namespace hbond
