// Surface dots from the SDOT file and, per dot, the atoms within the cut-off from a cell grid, ordered
// by squared distance (ties keep the order of the cell walk).
#include "VzkPairList.h"
#include "VzkPotentials.h"

#include "VzkInputFile.h"
#include "VzkStop.h"
#include "VzkText.h"
#include "vectrix/SlabRunner.h"

#include <algorithm>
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

CVzkPairList::CVzkPairList(CVzkState& state, float rcut) : m_state(state), m_rcut(rcut), m_rc2(rcut * rcut)
{
    CVzkLog& log = state.log;
    const int natom = state.mol.natom;
    log.Line("neighAtListSDot:  rcut2:", m_rc2);
    log.Line("                natom:", natom);
    if (natom > state.limits.natomMAX) {
        log.Line("ERROR!:neighAtListSDot: natomMAX is low!!");
        throw CVzkStop::Condition({" natomMAX is low, increase param natomMAX"});
    }
    if (!m_cells.Build(state.mol, state.sdot, state.nSdot, state.limits.ncell3MAX)) {
        log.Line("ERROR!:nonbondList: ncell3MAX is low !!");
        throw CVzkStop::Condition({" surf. XYZ (-sc file) is large, increase param ncellMAX"});
    }
    state.startnbPairL.assign(state.nSdot + 1, 0);
    state.nnbPairL.assign(state.nSdot + 1, 0);
}

void CVzkPairList::Count(const std::function<void(int)>& progress, int threads)
{
    CVzkState& s = m_state;
    const SlabRunner::CSplit split = SlabRunner::Split(static_cast<size_t>(s.nSdot), threads);
    SlabRunner::Run(split.count, threads, [&](int slab, bool) {
        std::vector<float> gaps;
        const int first = 1 + static_cast<int>(slab * split.per);
        const int last = std::min(s.nSdot, first + static_cast<int>(split.per) - 1);
        for (int d = first; d <= last; ++d) {
            int n = 0;
            m_cells.ForEachNear(s.sdot[d], m_rc2, m_rcut, gaps, [&n](uint32_t, float) { ++n; });
            s.nnbPairL[d] = n;
        }
    }, nullptr);
    m_total = 0;
    for (int d = 1; d <= s.nSdot; ++d) {
        const int n = s.nnbPairL[d];
        if (m_total + n > s.limits.nnbpLMX) {
            s.log.Line("ERROR:neighAtListSDot: nnbpLMX is low!!");
            s.log.Line("increase param: nnbpLMX:", m_total + n);
            throw CVzkStop::Condition({" surf. XYZ (-sc file) is large, increase param ncellMAX"});
        }
        m_total += n;
        if (progress)
            progress(d);
    }
    s.nnbPs = m_total;
}

long long CVzkPairList::Pairs(int first, int last) const
{
    long long n = 0;
    for (int d = first; d <= last; ++d)
        n += m_state.nnbPairL[d];
    return n;
}

void CVzkPairList::Reserve(long long pairs)
{
    CVzkState& s = m_state;
    const size_t size = static_cast<size_t>(pairs) + 1;
    if (s.nbpairList.capacity() >= size && s.nbpairListD2.capacity() >= size)
        return;
    // the old list goes first, so that the two never take memory together
    std::vector<int>().swap(s.nbpairList);
    std::vector<float>().swap(s.nbpairListD2);
    s.nbpairList.reserve(size);
    s.nbpairListD2.reserve(size);
}

namespace {

// Sorts keys by their upper 32 bits, keeping the order of equal ones: least significant byte first,
// a pass skipped when every key has the same byte there. The result is in keys; tmp is scratch.
void SortByUpperHalf(std::vector<uint64_t>& keys, std::vector<uint64_t>& tmp)
{
    const size_t n = keys.size();
    if (n < 2)
        return;
    tmp.resize(n);
    for (int shift = 32; shift < 64; shift += 8) {
        size_t count[257] = {};
        for (uint64_t k : keys)
            ++count[(k >> shift & 0xff) + 1];
        if (count[(keys[0] >> shift & 0xff) + 1] == n)
            continue;
        for (int b = 1; b <= 256; ++b)
            count[b] += count[b - 1];
        for (uint64_t k : keys)
            tmp[count[k >> shift & 0xff]++] = k;
        keys.swap(tmp);
    }
}

}  // namespace

void CVzkPairList::Place(int first, int last)
{
    CVzkState& s = m_state;
    const long long pairs = Pairs(first, last);
    Reserve(pairs);
    // The list only grows: a range with fewer pairs than one before it leaves the rest unused, so
    // the zeroing of new elements is paid once for the largest range, not again for every range.
    const size_t size = static_cast<size_t>(pairs) + 1;
    if (s.nbpairList.size() < size)
        s.nbpairList.resize(size);
    if (s.nbpairListD2.size() < size)
        s.nbpairListD2.resize(size);
    s.nbpairList[0] = 0;
    s.nbpairListD2[0] = 0.0f;
    int start = 1;
    for (int d = first; d <= last; ++d) {
        s.startnbPairL[d] = start;
        start += s.nnbPairL[d];
    }
}

void CVzkPairList::FillRuns(int first, int last, CScratch& scratch) const
{
    CVzkState& s = m_state;
    std::vector<uint64_t>& keys = scratch.keys;
    // Each run is found in slot order, which is the order of the cell walk; a stable sort on the
    // squared distance's bits (not negative, so they order as the distances do) then keeps equal
    // distances in walk order.
    for (int d = first; d <= last; ++d) {
        keys.clear();
        m_cells.ForEachNear(s.sdot[d], m_rc2, m_rcut, scratch.gaps, [&keys](uint32_t slot, float d2) {
            uint32_t bits;
            std::memcpy(&bits, &d2, sizeof bits);
            keys.push_back(static_cast<uint64_t>(bits) << 32 | slot);
        });
        SortByUpperHalf(keys, scratch.sorted);
        int* atom = &s.nbpairList[s.startnbPairL[d]];
        float* d2 = &s.nbpairListD2[s.startnbPairL[d]];
        const size_t n = std::min(keys.size(), static_cast<size_t>(s.nnbPairL[d]));
        for (size_t k = 0; k < n; ++k) {
            const uint32_t bits = static_cast<uint32_t>(keys[k] >> 32);
            std::memcpy(&d2[k], &bits, sizeof bits);
            atom[k] = m_cells.AtomAt(static_cast<uint32_t>(keys[k]));
        }
    }
}

void CVzkPairList::Fill(int first, int last)
{
    Place(first, last);
    FillRuns(first, last, m_scratch);
}

void CVzkPairList::Finish()
{
    CVzkState& s = m_state;
    s.nnbPs = m_total;
    ++s.neighCalls;
    s.log.Line("neighAtListSDot: Finish!");
    s.log.Fixed(std::string("neighAtListSDot:  ncall:").substr(0, 22) + FormatInt(s.neighCalls, 8) +
                FormatText("numbPairTot: nnbPs:", 42) + FormatInt(m_total, 8));
}

void neighatlistsdot(CVzkState& state, float rcut)
{
    state.BeginPhase(67);
    CVzkPairList list(state, rcut);
    list.Count([&state](int d) { state.Progress(d); });
    list.Fill(1, state.nSdot);
    list.Finish();
}
