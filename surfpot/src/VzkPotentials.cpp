// Electrostatic and hydrophobic potentials at the surface dots, from each dot's run of the pair list,
// in 32-bit floats in the order of the terms; and the run order of the steps after the structure.
#include "VzkPotentials.h"

#include "VzkNameMap.h"
#include "VzkPairList.h"
#include "vectrix/SlabRunner.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const char* kStars16 = "* * * * * * * * * * * * * * * *";

void LogQStart(CVzkLog& log, float rcutQ)
{
    log.Line(kStars16);
    log.Line("Update sDotQpotential:cVar,rcutQ:", 2, rcutQ);
}

void LogQEnd(CVzkLog& log)
{
    log.Line("sDotQpotential: is done");
    log.Line(kStars16);
}

void LogHStart(CVzkLog& log, float rcutH)
{
    log.Line(kStars16);
    log.Line("Update sDotHpotential:rcutH:", rcutH);
}

void LogHEnd(CVzkLog& log)
{
    log.Line("sDotHpotential is done");
    log.Line(kStars16);
}

// Q of dots first..last from their runs of the pair list.
void QPotentials(CVzkState& state, float rcutQ, int first, int last, const std::function<void(int)>& progress)
{
    const float c = 1.0f / rcutQ;
    const float c2 = c * c;
    const std::vector<float>& q = state.mol.charge;
    for (int i = first; i <= last; ++i) {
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
        state.sDotQpotential[i] = sum * 332.0f;
        if (progress)
            progress(i);
    }
}

// H of dots first..last from their runs of the pair list.
void HPotentials(CVzkState& state, float rcutH, int first, int last, const std::function<void(int)>& progress)
{
    const float cut2 = rcutH * rcutH;
    for (int i = first; i <= last; ++i) {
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
        if (progress)
            progress(i);
    }
}

// The pair list, Q and H of a run, a range of dots at a time so that only one range's pairs are
// held, each range spread over the cores the process may use (every dot's values are computed as
// one thread computes them). The log and the status lines come out as the three steps one after
// another give them.
void PotentialsInRanges(CVzkState& state, float rcut, float rcutQ, float rcutH)
{
    const int n = state.nSdot;
    // a range of 8192 dots holds about 2.3 million pairs at the density of a protein surface, where
    // the whole list of 100,000 dots would take over 200 MB
    const int range = std::max(1, state.limits.nSdotPairL);
    const int threads = SlabRunner::ThreadCount(state.limits.nThreads);
    // the status steps of the three phases (see CVzkState::BeginPhase)
    auto stepOf = [n](int divisor) { return std::max(1, n / divisor); };
    auto phase = [&state](int step) {
        return [&state, step](int i) {
            if (i % step == 0) {
                ++state.statusNumber;
                state.WriteStatus();
            }
        };
    };
    const std::function<void(int)> pairTick = phase(stepOf(67)), qTick = phase(stepOf(15)), hTick = phase(stepOf(10));
    CVzkPairList list(state, rcut);
    list.Count(pairTick, threads);
    long long largest = 0;
    for (int first = 1; first <= n; first += range)
        largest = std::max(largest, list.Pairs(first, std::min(n, first + range - 1)));
    list.Reserve(largest);
    state.sDotQpotential.assign(n + 1, 0.0f);
    state.sDotHpotential.assign(n + 1, 0.0f);
    for (int first = 1; first <= n; first += range) {
        const int last = std::min(n, first + range - 1);
        list.Place(first, last);
        const SlabRunner::CSplit split = SlabRunner::Split(static_cast<size_t>(last - first + 1), threads);
        SlabRunner::Run(split.count, threads, [&](int slab, bool) {
            const int a = first + static_cast<int>(slab * split.per);
            const int b = std::min(last, a + static_cast<int>(split.per) - 1);
            CVzkPairList::CScratch scratch;
            list.FillRuns(a, b, scratch);
            QPotentials(state, rcutQ, a, b, nullptr);
            HPotentials(state, rcutH, a, b, nullptr);
        }, nullptr);
        for (int i = first; i <= last; ++i)
            qTick(i);
        for (int i = first; i <= last; ++i)
            hTick(i);
    }
    list.Finish();
    LogQStart(state.log, rcutQ);
    LogQEnd(state.log);
    ++state.statusNumber;
    state.WriteStatus();
    LogHStart(state.log, rcutH);
    LogHEnd(state.log);
}

}  // namespace

void getqpotonsdot(CVzkState& state, float rcutQ)
{
    LogQStart(state.log, rcutQ);
    state.sDotQpotential.assign(state.nSdot + 1, 0.0f);
    state.BeginPhase(15);
    QPotentials(state, rcutQ, 1, state.nSdot, [&state](int i) { state.Progress(i); });
    LogQEnd(state.log);
}

void gethpotonsdot(CVzkState& state, float rcutH)
{
    LogHStart(state.log, rcutH);
    state.sDotHpotential.assign(state.nSdot + 1, 0.0f);
    state.BeginPhase(10);
    HPotentials(state, rcutH, 1, state.nSdot, [&state](int i) { state.Progress(i); });
    LogHEnd(state.log);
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
    PotentialsInRanges(state, 12.0f, 12.0f, 12.0f * 0.75f);
    ++state.statusNumber;
    state.WriteStatus();
    writesas_vzk(state, state.potFile);
    state.statusNumber = 100;
    state.WriteStatus();
}
