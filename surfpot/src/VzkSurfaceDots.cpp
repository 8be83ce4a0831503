// Surface dots from the SDOT file and, per dot, the atoms within the cut-off from a cell grid, ordered
// by squared distance (ties keep the order of the cell walk).
#include "VzkPotentials.h"

#include "VzkStop.h"
#include "VzkText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

void readsurfdotxyz(CVzkState& state, const std::string& file)
{
    CVzkLog& log = state.log;
    log.Line("In surfDotRead sdotFile:", file);
    std::ifstream in(file);
    if (!in)
        throw CVzkStop::Failure("cannot open the surface-dot file " + file);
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
    std::vector<int> headAt(static_cast<size_t>(ncell) + 1, 0), linkListAt(natom + 1, 0);
    for (int i = 1; i <= natom; ++i) {
        linkListAt[i] = headAt[cellOfAtom[i]];
        headAt[cellOfAtom[i]] = i;
    }
    // coordinates relative to the box minimum, as the distances are formed from them
    std::vector<std::array<float, 3>> rel(natom + 1);
    for (int i = 1; i <= natom; ++i)
        for (int k = 0; k < 3; ++k)
            rel[i][k] = at[i][k] - lo[k];
    const long long reach = static_cast<long long>(rcut / edge) + 1;
    state.startnbPairL.assign(nSdot + 1, 0);
    state.nnbPairL.assign(nSdot + 1, 0);
    state.nbpairList.assign(1, 0);
    state.nbpairListD2.assign(1, 0.0f);
    std::vector<int> runAtom, order;
    std::vector<float> runD2;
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
        for (long long iz = from[2]; iz <= to[2]; ++iz)
            for (long long iy = from[1]; iy <= to[1]; ++iy) {
                const long long row = (iz - 1) * n[0] * n[1] + (iy - 1) * n[0];
                for (long long ix = from[0]; ix <= to[0]; ++ix) {
                    for (int a = headAt[row + ix]; a != 0; a = linkListAt[a]) {
                        const float dx = dr[0] - rel[a][0], dy = dr[1] - rel[a][1], dz = dr[2] - rel[a][2];
                        const float d2 = dx * dx + dy * dy + dz * dz;
                        if (d2 < rc2) {
                            runAtom.push_back(a);
                            runD2.push_back(d2);
                        }
                    }
                }
            }
        if (count + static_cast<long long>(runAtom.size()) > state.limits.nnbpLMX) {
            log.Line("ERROR:neighAtListSDot: nnbpLMX is low!!");
            log.Line("increase param: nnbpLMX:", count + static_cast<long long>(runAtom.size()));
            throw CVzkStop::Condition({" surf. XYZ (-sc file) is large, increase param ncellMAX"});
        }
        // a stable sort keeps equal distances in the order the cell walk found them
        order.resize(runAtom.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return runD2[x] < runD2[y]; });
        for (int k : order) {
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
