// Marching cubes over a many-sphere smooth-minimum field at 50^3, 100^3 and 200^3 cells: time per
// lattice point (linear growth) and heap bytes per lattice point at the peak of Compute and kept
// afterwards. Set VECTRIX_FIELD_DUMP=<file> to write the 200^3 lattice as raw float32 (x slowest)
// for the peer script beside this file.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "vectrix/MarchingCubes.h"

// Heap accounting for the whole program: malloc and its relatives are wrapped here, so that
// operator new and calloc are both counted.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<size_t> g_nHeap{0}, g_nPeak{0};
void* Counted(void* p) {
    if (!p) return p;
    size_t now = g_nHeap += malloc_usable_size(p);
    size_t peak = g_nPeak.load();
    while (now > peak && !g_nPeak.compare_exchange_weak(peak, now)) {}
    return p;
}
void Uncount(void* p) {
    if (p) g_nHeap -= malloc_usable_size(p);
}
}  // namespace

extern "C" {
void* malloc(size_t n) { return Counted(__libc_malloc(n)); }
void* calloc(size_t n, size_t size) { return Counted(__libc_calloc(n, size)); }
void* realloc(void* p, size_t n) {
    Uncount(p);
    return Counted(__libc_realloc(p, n));
}
void free(void* p) {
    Uncount(p);
    __libc_free(p);
}
void* memalign(size_t alignment, size_t n) { return Counted(__libc_memalign(alignment, n)); }
void* aligned_alloc(size_t alignment, size_t n) { return Counted(__libc_memalign(alignment, n)); }
int posix_memalign(void** out, size_t alignment, size_t n) {
    void* p = Counted(__libc_memalign(alignment, n));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {

const float BOX_MIN = -25.0f, BOX_MAX = 25.0f;  // angstroms
const int SPHERES = 300;
const float SMOOTH = 0.5f;

struct SSphere {
    float x, y, z, r;
};

std::vector<SSphere> Spheres() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-18.0f, 18.0f), rad(3.0f, 3.8f);
    std::vector<SSphere> s(SPHERES);
    for (SSphere& q : s) q = {pos(rng), pos(rng), pos(rng), rad(rng)};
    return s;
}

// A cubic lattice of n cells a side in the values[x][y][z] form that GetValues fills.
struct SLattice {
    explicit SLattice(int n) : side(size_t(n) + 1), values(side * side * side), rows(side * side), planes(side) {
        for (size_t x = 0; x < side; ++x) {
            planes[x] = &rows[x * side];
            for (size_t y = 0; y < side; ++y) rows[x * side + y] = &values[(x * side + y) * side];
        }
    }
    size_t side;
    std::vector<float> values;
    std::vector<float*> rows;
    std::vector<float**> planes;
};

// Smooth minimum of the distances to the spheres: -s ln(sum exp((r - d) / s)), each sphere
// summed only over the lattice points within r + 4 A of its centre (the rest adds < e^-8).
void ManySphereField(int n, float*** v) {
    const float step = (BOX_MAX - BOX_MIN) / n;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n; ++k) v[i][j][k] = 0.0f;
    for (const SSphere& s : Spheres()) {
        float reach = s.r + 4.0f;
        auto range = [&](float c, int& lo, int& hi) {
            lo = std::max(0, int(std::floor((c - reach - BOX_MIN) / step)));
            hi = std::min(n, int(std::ceil((c + reach - BOX_MIN) / step)));
        };
        int i0, i1, j0, j1, k0, k1;
        range(s.x, i0, i1);
        range(s.y, j0, j1);
        range(s.z, k0, k1);
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j)
                for (int k = k0; k <= k1; ++k) {
                    float dx = BOX_MIN + i * step - s.x, dy = BOX_MIN + j * step - s.y, dz = BOX_MIN + k * step - s.z;
                    float d = std::sqrt(dx * dx + dy * dy + dz * dz);
                    if (d < reach) v[i][j][k] += std::exp((s.r - d) / SMOOTH);
                }
    }
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n; ++k) v[i][j][k] = -SMOOTH * std::log(std::max(v[i][j][k], 1e-31f));
}

// Hands out a lattice computed once per size, so that the timing is that of the extraction.
class CStoredField : public CFunctional {
public:
    explicit CStoredField(int n) : m_Lattice(n) { ManySphereField(n, m_Lattice.planes.data()); }
    void GetValues(int, int, int, float*** v) override {
        const size_t side = m_Lattice.side;
        for (size_t x = 0; x < side; ++x)
            for (size_t y = 0; y < side; ++y) std::copy_n(m_Lattice.planes[x][y], side, v[x][y]);
    }
    float GetLevelValue() override { return 0.0f; }
    void SetProcessListener(CProcessListener*) override {}
    void Stop() override {}
    const std::vector<float>& Values() const { return m_Lattice.values; }

private:
    SLattice m_Lattice;
};

CStoredField& Field(int n) {
    static std::map<int, std::unique_ptr<CStoredField>> fields;
    auto& f = fields[n];
    if (!f) f = std::make_unique<CStoredField>(n);
    return *f;
}

void Prepare(CMarchingCubes& mc, CFunctional& f, int n) {
    const CPoint3f corners[2] = {CPoint3f(BOX_MIN, BOX_MIN, BOX_MIN), CPoint3f(BOX_MAX, BOX_MAX, BOX_MAX)};
    mc.SetFunctional(&f);
    mc.SetWidth(n);
    mc.SetHeight(n);
    mc.SetDepth(n);
    mc.SetBounds(corners);
}

void BM_MarchingCubesCompute(benchmark::State& state) {
    const int n = int(state.range(0));
    CStoredField& field = Field(n);
    if (const char* dump = std::getenv("VECTRIX_FIELD_DUMP"); dump && n == 200) {
        if (FILE* out = std::fopen(dump, "wb")) {
            std::fwrite(field.Values().data(), sizeof(float), field.Values().size(), out);
            std::fclose(out);
        }
    }
    const double points = std::pow(n + 1.0, 3);
    int floats = 0;
    size_t peak = 0, kept = 0;
    double seconds = 0;
    for (auto _ : state) {
        CMarchingCubes mc;
        Prepare(mc, field, n);
        size_t before = g_nHeap;
        g_nPeak = before;
        auto start = std::chrono::steady_clock::now();
        floats = mc.Compute();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(floats);
        peak = g_nPeak - before;
        kept = g_nHeap - before;
    }
    state.counters["triangles"] = floats / 9.0;
    state.counters["ns_per_point"] = seconds * 1e9 / (points * state.iterations());
    state.counters["peak_B_per_point"] = peak / points;
    state.counters["kept_B_per_point"] = kept / points;
}
BENCHMARK(BM_MarchingCubesCompute)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// A rebuild: the same grid computes again, as when the surfaces of a scene are recomputed.
void BM_MarchingCubesRecompute(benchmark::State& state) {
    const int n = int(state.range(0));
    CStoredField& field = Field(n);
    CMarchingCubes mc;
    Prepare(mc, field, n);
    mc.Compute();
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int floats = mc.Compute();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(floats);
    }
    state.counters["ns_per_point"] = seconds * 1e9 / (std::pow(n + 1.0, 3) * state.iterations());
}
BENCHMARK(BM_MarchingCubesRecompute)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// What a recompute spends before it triangulates with this field: zeroing the kept lattice and
// filling it by GetValues (here a copy). Recompute minus this is the extraction itself.
void BM_LatticeFill(benchmark::State& state) {
    const int n = int(state.range(0));
    CStoredField& field = Field(n);
    SLattice lattice(n);
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::fill(lattice.values.begin(), lattice.values.end(), 0.0f);
        field.GetValues(n, n, n, lattice.planes.data());
        benchmark::DoNotOptimize(lattice.values.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ns_per_point"] = seconds * 1e9 / (std::pow(n + 1.0, 3) * state.iterations());
}
BENCHMARK(BM_LatticeFill)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The field itself, for comparison: what a GetValues of this kind costs at the same sizes.
void BM_ManySphereField(benchmark::State& state) {
    const int n = int(state.range(0));
    SLattice lattice(n);
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ManySphereField(n, lattice.planes.data());
        benchmark::DoNotOptimize(lattice.values.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ns_per_point"] = seconds * 1e9 / (std::pow(n + 1.0, 3) * state.iterations());
}
BENCHMARK(BM_ManySphereField)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
