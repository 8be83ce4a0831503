// Surface dots from the SDOT file and, per dot, the atoms within the cut-off from a cell grid, ordered
// by squared distance (ties keep the order of the cell walk).
#include "VzkPotentials.h"

#include "VzkInputFile.h"
#include "VzkStop.h"
#include "VzkText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>

void readsurfdotxyz(CVzkState& state, const std::string& file)
{
    CVzkLog& log = state.log;
    log.Line("In surfDotRead sdotFile:", file);
    CVzkInputFile in(file);
    if (!in.IsOpen())
        throw CVzkStop::Failure("cannot open the surface-dot file " + file + ": " + in.Error());
    const std::string where = "the surface-dot file " + file;
    state.sdot.assign(1, {0.f, 0.f, 0.f});
    std::string rec;
    int count = 0;
    while (ReadRecord(in, rec)) {
        if (rec.compare(0, 4, "SDOT") != 0)
            continue;
        if (++count > state.limits.nSdotMAX) {
            log.Line("ERROR!:surfDotRead: Too much SDOTs in PDB file");
            log.Line("       Allowed nSDOTMAX = ", state.limits.nSdotMAX);
            log.Line("       increase parameter (nSdotMAX)..");
            throw CVzkStop::Condition({" Numb of SDOT in (-sc file) is large, increase param nSdotMAX "});
        }
        std::array<float, 3> p;
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<float>(ReadFixedReal(rec, 31 + 8 * k, 38 + 8 * k, 3, where));
        state.sdot.push_back(p);
    }
    if (count == 0) {
        log.Line("ERROR!! surfDotRead: sDotXYZ.pdb has not SDOT records");
        throw CVzkStop::Condition({" No SDOT in (-sc file) "});
    }
    state.nSdot = count;
    log.Line("surfDotRead: nSdot:", count);
}

void neighatlistsdot(CVzkState& state, float rcut)
{
    CVzkLog& log = state.log;
    const CVzkMolecule& m = state.mol;
    const int nSdot = state.nSdot, natom = m.natom;
    const float rc2 = rcut * rcut;
    const float edge = 2.5f;
    state.BeginPhase(67);
    log.Line("neighAtListSDot:  rcut2:", rc2);
    log.Line("                natom:", natom);
    if (natom > state.limits.natomMAX) {
        log.Line("ERROR!:neighAtListSDot: natomMAX is low!!");
        throw CVzkStop::Condition({" natomMAX is low, increase param natomMAX"});
    }
    std::vector<std::array<float, 3>> at(natom + 1);
    for (int i = 1; i <= natom; ++i)
        for (int k = 0; k < 3; ++k)
            at[i][k] = static_cast<float>(m.xyz[i][k]);
    float lo[3] = {1.0e11f, 1.0e11f, 1.0e11f}, hi[3] = {-1.0e11f, -1.0e11f, -1.0e11f};
    auto widen = [&](const std::array<float, 3>& p) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    };
    for (int i = 1; i <= natom; ++i)
        widen(at[i]);
    for (int d = 1; d <= nSdot; ++d)
        widen(state.sdot[d]);
    long long n[3];
    for (int k = 0; k < 3; ++k)
        n[k] = static_cast<long long>((hi[k] - lo[k]) / edge + 1.0f);
    auto cellOf = [&](const std::array<float, 3>& p, long long c[3]) {
        for (int k = 0; k < 3; ++k) {
            c[k] = static_cast<long long>((p[k] - lo[k]) / edge + 1.0f);
            if (c[k] < 1)
                c[k] = 1;
        }
    };
    // the table holds every cell an atom can be in: up to the largest atom cell layer
    long long maxc[3] = {1, 1, 1};
    std::vector<long long> cellOfAtom(natom + 1, 0);
    for (int i = 1; i <= natom; ++i) {
        long long c[3];
        cellOf(at[i], c);
        for (int k = 0; k < 3; ++k)
            maxc[k] = std::max(maxc[k], c[k]);
        cellOfAtom[i] = (c[2] - 1) * n[0] * n[1] + (c[1] - 1) * n[0] + c[0];
    }
    const long long ncell = (maxc[2] - 1) * n[0] * n[1] + (maxc[1] - 1) * n[0] + maxc[0];
    if (ncell > state.limits.ncell3MAX) {
        log.Line("ERROR!:nonbondList: ncell3MAX is low !!");
        throw CVzkStop::Condition({" surf. XYZ (-sc file) is large, increase param ncellMAX"});
    }
    // atoms of each cell stored together, highest atom number first (the order of a chain built by
    // putting each atom at the head of its cell), with their coordinates relative to the box minimum
    std::vector<int> cellStart(static_cast<size_t>(ncell) + 2, 0);
    for (int i = 1; i <= natom; ++i)
        ++cellStart[cellOfAtom[i] + 1];
    for (size_t c = 1; c < cellStart.size(); ++c)
        cellStart[c] += cellStart[c - 1];
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1), cellAtom(natom);
    std::vector<std::array<float, 3>> rel(natom);
    for (int i = natom; i >= 1; --i) {
        const int slot = fill[cellOfAtom[i]]++;
        cellAtom[slot] = i;
        for (int k = 0; k < 3; ++k)
            rel[slot][k] = at[i][k] - lo[k];
    }
    const long long reach = static_cast<long long>(rcut / edge) + 1;
    state.startnbPairL.assign(nSdot + 1, 0);
    state.nnbPairL.assign(nSdot + 1, 0);
    state.nbpairList.assign(1, 0);
    state.nbpairListD2.assign(1, 0.0f);
    std::vector<int> runAtom;
    std::vector<float> runD2;
    std::vector<uint64_t> keys;
    std::vector<float> gap2[3];
    long long count = 0;
    for (int d = 1; d <= nSdot; ++d) {
        state.startnbPairL[d] = static_cast<int>(count + 1);
        long long c[3];
        cellOf(state.sdot[d], c);
        long long from[3], to[3];
        for (int k = 0; k < 3; ++k) {
            from[k] = std::max(1LL, c[k] - reach);
            to[k] = std::min(c[k] + reach, maxc[k]);
        }
        float dr[3];
        for (int k = 0; k < 3; ++k)
            dr[k] = state.sdot[d][k] - lo[k];
        runAtom.clear();
        runD2.clear();
        // squared gap between the dot and each cell layer; cells wholly beyond the cut-off hold no pair
        for (int k = 0; k < 3; ++k) {
            gap2[k].clear();
            for (long long ic = from[k]; ic <= to[k]; ++ic) {
                const float cellLo = static_cast<float>(ic - 1) * edge, cellHi = static_cast<float>(ic) * edge;
                const float g = dr[k] < cellLo ? cellLo - dr[k] : dr[k] > cellHi ? dr[k] - cellHi : 0.0f;
                gap2[k].push_back(g * g);
            }
        }
        for (long long iz = from[2]; iz <= to[2]; ++iz) {
            const float gz = gap2[2][iz - from[2]];
            if (gz >= rc2)
                continue;
            for (long long iy = from[1]; iy <= to[1]; ++iy) {
                const float gyz = gz + gap2[1][iy - from[1]];
                if (gyz >= rc2)
                    continue;
                const long long row = (iz - 1) * n[0] * n[1] + (iy - 1) * n[0];
                for (long long ix = from[0]; ix <= to[0]; ++ix) {
                    if (gyz + gap2[0][ix - from[0]] >= rc2)
                        continue;
                    for (int slot = cellStart[row + ix], end = cellStart[row + ix + 1]; slot < end; ++slot) {
                        const float dx = dr[0] - rel[slot][0], dy = dr[1] - rel[slot][1], dz = dr[2] - rel[slot][2];
                        const float d2 = dx * dx + dy * dy + dz * dz;
                        if (d2 < rc2) {
                            runAtom.push_back(cellAtom[slot]);
                            runD2.push_back(d2);
                        }
                    }
                }
            }
        }
        if (count + static_cast<long long>(runAtom.size()) > state.limits.nnbpLMX) {
            log.Line("ERROR:neighAtListSDot: nnbpLMX is low!!");
            log.Line("increase param: nnbpLMX:", count + static_cast<long long>(runAtom.size()));
            throw CVzkStop::Condition({" surf. XYZ (-sc file) is large, increase param ncellMAX"});
        }
        // ascending squared distance; equal distances keep the order the cell walk found them in
        // (the key holds the distance's bits above the position, and non-negative floats order as their bits)
        keys.resize(runAtom.size());
        for (size_t k = 0; k < runAtom.size(); ++k) {
            uint32_t bits;
            std::memcpy(&bits, &runD2[k], sizeof bits);
            keys[k] = (static_cast<uint64_t>(bits) << 32) | k;
        }
        std::sort(keys.begin(), keys.end());
        if (state.nbpairList.capacity() < state.nbpairList.size() + runAtom.size() && d > 1) {
            // grow once to the expected total rather than doubling a list of many millions
            const long long need = count + static_cast<long long>(runAtom.size()) + 1;
            long long expect = std::min<long long>(state.limits.nnbpLMX + 1, need * nSdot / d * 11 / 10 + 1024);
            expect = std::max<long long>({expect, need, static_cast<long long>(state.nbpairList.capacity()) * 3 / 2});
            state.nbpairList.reserve(static_cast<size_t>(expect));
            state.nbpairListD2.reserve(static_cast<size_t>(expect));
        }
        for (uint64_t key : keys) {
            const size_t k = static_cast<size_t>(key & 0xffffffffu);
            state.nbpairList.push_back(runAtom[k]);
            state.nbpairListD2.push_back(runD2[k]);
        }
        state.nnbPairL[d] = static_cast<int>(runAtom.size());
        count += static_cast<long long>(runAtom.size());
        state.Progress(d);
    }
    state.nnbPs = count;
    ++state.neighCalls;
    log.Line("neighAtListSDot: Finish!");
    log.Fixed(std::string("neighAtListSDot:  ncall:").substr(0, 22) + FormatInt(state.neighCalls, 8) +
              FormatText("numbPairTot: nnbPs:", 42) + FormatInt(count, 8));
}
