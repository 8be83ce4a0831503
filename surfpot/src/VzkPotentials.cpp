// Electrostatic and hydrophobic potentials at the surface dots, from each dot's run of the pair list,
// in 32-bit floats in the order of the terms; and the run order of the steps after the structure.
#include "VzkPotentials.h"

#include "VzkNameMap.h"

#include <cmath>

namespace {

const char* kStars16 = "* * * * * * * * * * * * * * * *";

}  // namespace

void getqpotonsdot(CVzkState& state, float rcutQ)
{
    CVzkLog& log = state.log;
    log.Line(kStars16);
    log.Line("Update sDotQpotential:cVar,rcutQ:", 2, rcutQ);
    const float c = 1.0f / rcutQ;
    const float c2 = c * c;
    const std::vector<float>& q = state.mol.charge;
    state.sDotQpotential.assign(state.nSdot + 1, 0.0f);
    state.BeginPhase(15);
    for (int i = 1; i <= state.nSdot; ++i) {
        float sum = 0.0f;
        const int k0 = state.startnbPairL[i], k1 = k0 + state.nnbPairL[i];
        for (int k = k0; k < k1; ++k) {
            const float qj = q[state.nbpairList[k]];
            const float d2 = state.nbpairListD2[k];
            float r = std::sqrt(d2);
            if (r < 1.5f)
                r = 1.5f;
            if (r < rcutQ && qj != 0.0f) {
                const float inv = 1.0f / r;
                const float shift = (d2 * c2 - 3.0f) * c * 0.5f;
                const float S = inv + shift;
                const float eps = 3.3f * r + 12.0f;
                const float term = qj * S / eps;
                sum += term;
            }
        }
        state.sDotQpotential[i] = sum;
        state.Progress(i);
    }
    for (int i = 1; i <= state.nSdot; ++i)
        state.sDotQpotential[i] *= 332.0f;
    log.Line("sDotQpotential: is done");
    log.Line(kStars16);
}

void gethpotonsdot(CVzkState& state, float rcutH)
{
    CVzkLog& log = state.log;
    log.Line(kStars16);
    log.Line("Update sDotHpotential:rcutH:", rcutH);
    const float cut2 = rcutH * rcutH;
    state.sDotHpotential.assign(state.nSdot + 1, 0.0f);
    state.BeginPhase(10);
    for (int i = 1; i <= state.nSdot; ++i) {
        float sum = 0.0f;
        const int k0 = state.startnbPairL[i], k1 = k0 + state.nnbPairL[i];
        for (int k = k0; k < k1; ++k) {
            const float d2 = state.nbpairListD2[k];
            const std::array<float, 6>& s = state.solv[state.nbpairList[k]];
            const float lamb = s[2], alfa = s[3], Ra = s[4];
            if (!(d2 < cut2) || alfa == 0.0f)
                continue;
            const float den = d2 < 2.0f ? 0.75f * d2 + 0.5f : d2;
            const float r = std::sqrt(d2);
            float x = (r - Ra) / lamb;
            if (x < 0.0f)
                x = 0.0f;
            const float g = static_cast<float>(std::exp(-static_cast<double>(x * x)));
            float e = g * alfa / den;
            e = e > 0.0f ? e * 62.5f : e * 12.5f;
            sum += e;
        }
        state.sDotHpotential[i] = sum;
        state.Progress(i);
    }
    log.Line("sDotHpotential is done");
    log.Line(kStars16);
}

void RunPotentialSteps(CVzkState& state)
{
    solvatmpardef(state);
    state.atomgsol.assign(state.mol.natom + 1, 0.0f);
    for (int i = 1; i <= state.mol.natom; ++i)
        state.atomgsol[i] = state.solv[i][1];
    getambzmatomname01(state, state.nameMapFile, 1, state.mol);
    writepdb_aqh(state, state.atomFile);
    state.statusNumber = 3;
    state.WriteStatus();
    readsurfdotxyz(state, state.dotFile);
    ++state.statusNumber;
    state.WriteStatus();
    neighatlistsdot(state, 12.0f);
    getqpotonsdot(state, 12.0f);
    ++state.statusNumber;
    state.WriteStatus();
    gethpotonsdot(state, 12.0f * 0.75f);
    ++state.statusNumber;
    state.WriteStatus();
    writesas_vzk(state, state.potFile);
    state.statusNumber = 100;
    state.WriteStatus();
}
