// Fills the marching-cubes lattice with the smooth surface field, residue by residue, each residue
// only over the lattice points of its near box, optionally in parallel slabs along x.
//
// No far-field term is added outside a residue's near box: there each atom's term is below
// (smooth + 3)^(-1/smooth) (about 0.003 against the level sum 1 with the defaults), and a
// per-residue far-field term (atom count x exp((solvent + 1.7 - |p - centre|) / smooth)) moved the
// surface vertices of ubiquitin by under 0.001 of a grid step at 40 to 100 cells, and changed no
// crossed edge.
#include "model/colour/SmoothSurfaceField.h"

#include "vectrix/SlabRunner.h"

#include <algorithm>
#include <cmath>

namespace {

// Largest exponent a single term may reach after the shift: e^70 is about 2.5e30, so even 1e8
// terms at that size cannot overflow the float sum.
const float TOP_EXPONENT = 70.0f;

bool Finite(float v) { return std::isfinite(v); }

// Near box of one residue in lattice indices along one axis, [lo, hi] within [0, cells].
// lo: the integer part of |grown minimum - origin| / step, raised by 1 unless it is 0;
// hi: the integer part of |grown maximum - origin| / step, raised by 1 unless it is the last point.
void NearRange(float grownMin, float grownMax, float origin, float step, int cells, int& lo, int& hi) {
    auto index = [&](float v) {
        float f = std::fabs(v - origin) / step;
        if (!(f < static_cast<float>(cells))) return cells;  // beyond the lattice (or NaN)
        return static_cast<int>(f);
    };
    lo = index(grownMin);
    if (lo != 0) lo = std::min(lo + 1, cells);
    hi = index(grownMax);
    if (hi != cells) hi += 1;
}

}  // namespace

struct CSmoothSurfaceField::Slab {
    int i0, i1;                 // lattice planes along x, inclusive
    float origin[3], step[3];
    int cells[3];
    float invSmooth, shift;     // 1 / smoothing width, exponent shift K
    const std::vector<int>* near;  // six indices per residue: a0 a1 b0 b1 c0 c1
};

float CSmoothSurfaceField::Margin(float solvent, float smooth) {
    return std::log(smooth + 3.0f) + solvent;
}

void CSmoothSurfaceField::Clear() {
    m_atoms.clear();
    m_residues.clear();
}

void CSmoothSurfaceField::AddResidue(const CFieldAtom* atoms, int count, const float min[3],
                                     const float max[3]) {
    if (count < 1 || !atoms) return;
    CFieldResidue r;
    r.first = static_cast<int>(m_atoms.size());
    r.count = count;
    for (int c = 0; c < 3; ++c) { r.min[c] = min[c]; r.max[c] = max[c]; }
    m_atoms.insert(m_atoms.end(), atoms, atoms + count);
    m_residues.push_back(r);
}

void CSmoothSurfaceField::SetBox(const float min[3], const float max[3]) {
    for (int c = 0; c < 3; ++c) { m_boxMin[c] = min[c]; m_boxMax[c] = max[c]; }
}

float CSmoothSurfaceField::EffectiveSmooth() const {
    float grown = 0.0f;
    for (const CFieldAtom& a : m_atoms) grown = std::max(grown, m_solvent + a.radius);
    float floor = std::max(MIN_SMOOTH, grown / MAX_EXPONENT_RANGE);
    return m_smooth > floor ? m_smooth : floor;  // also replaces a NaN
}

bool CSmoothSurfaceField::GetLattice(int W, int H, int D, float* origin, float* step) const {
    if (W < 1 || H < 1 || D < 1) return false;
    if (!Finite(m_solvent) || !Finite(m_smooth)) return false;
    float margin = Margin(m_solvent, m_smooth);
    if (!Finite(margin)) return false;
    const int cells[3] = {W, H, D};
    for (int c = 0; c < 3; ++c) {
        origin[c] = m_boxMin[c] - margin;
        step[c] = std::fabs(m_boxMax[c] + margin - origin[c]) / cells[c];
        if (!Finite(origin[c]) || !Finite(step[c]) || !(step[c] > 0.0f)) return false;
    }
    return true;
}

void CSmoothSurfaceField::FillSlab(const Slab& s, float*** values, const std::atomic<bool>& stop,
                                   std::atomic<long>& done, const std::function<void()>& tick) const {
    const std::vector<int>& near = *s.near;
    for (size_t r = 0; r < m_residues.size(); ++r) {
        if (stop.load(std::memory_order_relaxed)) return;
        const int* nb = &near[r * 6];
        int i0 = std::max(nb[0], s.i0), i1 = std::min(nb[1], s.i1);
        const CFieldResidue& res = m_residues[r];
        for (int a = 0; a < res.count && i0 <= i1; ++a) {
            const CFieldAtom& atom = m_atoms[res.first + a];
            const float grown = m_solvent + atom.radius;
            for (int i = i0; i <= i1; ++i) {
                if (stop.load(std::memory_order_relaxed)) return;
                float ddx = s.origin[0] + i * s.step[0] - atom.x;
                float dx2 = ddx * ddx;
                for (int j = nb[2]; j <= nb[3]; ++j) {
                    float ddy = s.origin[1] + j * s.step[1] - atom.y;
                    float dxy2 = dx2 + ddy * ddy;
                    float* row = values[i][j];
                    for (int k = nb[4]; k <= nb[5]; ++k) {
                        float ddz = s.origin[2] + k * s.step[2] - atom.z;
                        float d = std::sqrt(dxy2 + ddz * ddz);
                        row[k] += std::exp((grown - d) * s.invSmooth - s.shift);
                    }
                }
            }
        }
        done.fetch_add(1, std::memory_order_relaxed);
        if (tick) tick();
    }
}

void CSmoothSurfaceField::MarkOutside(int W, int H, int D, float*** values) {
    if (W < 1 || H < 1 || D < 1 || !values) return;
    for (int i = 0; i <= W; ++i)
        for (int j = 0; j <= H; ++j) std::fill(values[i][j], values[i][j] + D + 1, OUTSIDE_VALUE);
}

CSmoothSurfaceField::Result CSmoothSurfaceField::Fill(int W, int H, int D, float*** values,
                                                      const std::atomic<bool>& stop,
                                                      const std::function<void(int)>& progress) const {
    if (W < 1 || H < 1 || D < 1 || !values) return FIELD_REJECTED;
    float origin[3], step[3];
    if (!GetLattice(W, H, D, origin, step)) {
        MarkOutside(W, H, D, values);
        return FIELD_REJECTED;
    }
    for (int i = 0; i <= W; ++i)
        for (int j = 0; j <= H; ++j) std::fill(values[i][j], values[i][j] + D + 1, 0.0f);
    const long n = static_cast<long>(m_residues.size());
    if (n == 0) return FIELD_EMPTY;

    // Exponent shift K: each term is exp((grown - d) / smooth - K), and the value afterwards
    // -smooth * (ln S + K). K is 0 unless the terms on an atom's centre would pass e^TOP_EXPONENT
    // (a very small smoothing width); the smoothing floor keeps the level sum e^-K above the
    // smallest normal float.
    const float smooth = EffectiveSmooth();
    float topExponent = 0.0f;
    for (const CFieldAtom& a : m_atoms) topExponent = std::max(topExponent, (m_solvent + a.radius) / smooth);
    const float shift = std::max(0.0f, topExponent - TOP_EXPONENT);

    const float margin = Margin(m_solvent, m_smooth);
    std::vector<int> near(m_residues.size() * 6);
    const int cells[3] = {W, H, D};
    for (size_t r = 0; r < m_residues.size(); ++r)
        for (int c = 0; c < 3; ++c)
            NearRange(m_residues[r].min[c] - margin, m_residues[r].max[c] + margin, origin[c], step[c],
                      cells[c], near[r * 6 + 2 * c], near[r * 6 + 2 * c + 1]);

    const int threads = SlabRunner::ThreadCount(m_threads);
    // One slab when working alone (progress per residue, as a serial fill reports it); otherwise
    // about four slabs per thread so that uneven molecules still share the work.
    const SlabRunner::CSplit split = SlabRunner::Split(static_cast<size_t>(W) + 1, threads);
    const int slabs = split.count, planes = static_cast<int>(split.per);

    std::atomic<long> done{0};
    const long total = n * slabs;
    int reported = 0;
    auto report = [&] {
        int percent = static_cast<int>(done.load() * 100 / total);
        if (percent != reported && progress) {
            reported = percent;
            progress(percent);
        }
    };
    Slab base;
    for (int c = 0; c < 3; ++c) { base.origin[c] = origin[c]; base.step[c] = step[c]; base.cells[c] = cells[c]; }
    base.invSmooth = 1.0f / smooth;
    base.shift = shift;
    base.near = &near;
    std::function<void()> tick = report;
    SlabRunner::Run(slabs, threads, [&](int s, bool caller) {
        Slab slab = base;
        slab.i0 = s * planes;
        slab.i1 = std::min(W, slab.i0 + planes - 1);
        FillSlab(slab, values, stop, done, caller ? tick : std::function<void()>());
    }, report);
    report();  // the helpers' last residues; a stop asked for while hearing it still counts
    if (stop.load()) return FIELD_STOPPED;

    // Sums to values. An untouched point (sum exactly 0) counts as EMPTY_SUM, far outside.
    const float emptyValue = -smooth * std::log(EMPTY_SUM);
    SlabRunner::Run(slabs, threads, [&](int s, bool) {
        int i0 = s * planes, i1 = std::min(W, i0 + planes - 1);
        for (int i = i0; i <= i1; ++i)
            for (int j = 0; j <= H; ++j) {
                float* row = values[i][j];
                for (int k = 0; k <= D; ++k)
                    row[k] = row[k] == 0.0f ? emptyValue : -smooth * (std::log(row[k]) + shift);
            }
    }, nullptr);
    return FIELD_DONE;
}
