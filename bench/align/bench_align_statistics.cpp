// Column statistics and consensus of a large alignment store (10,000 rows x 2,000 columns), against a
// plain count with one map per column over the same cells.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <random>

#include "model/align/AlignmentStore.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 2000;

// Heap in use, blocks the allocator maps on its own included.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A protein-like alignment: mostly one residue per column, with substitutions and gaps.
std::unique_ptr<CAlignmentStore> MakeStore(size_t& bytes) {
    const char residues[] = "ARNDCQEGHILKMFPSTWYV";
    std::mt19937 random(7);
    std::vector<char> columnResidue(kCols);
    for (char& c : columnResidue) c = residues[random() % 20];
    const size_t before = HeapInUse();
    auto store = std::make_unique<CAlignmentStore>();
    for (int r = 0; r < kRows; ++r) {
        store->BeginNewSymbolLine();
        for (int c = 0; c < kCols; ++c) {
            const unsigned roll = random() % 100;
            if (roll < 10)
                store->AddCharacter('-', CAlignmentStore::KIND_GAP);
            else if (roll < 30)
                store->AddCharacter(residues[random() % 20], CAlignmentStore::KIND_ALIGNED);
            else
                store->AddCharacter(columnResidue[static_cast<size_t>(c)], CAlignmentStore::KIND_ALIGNED);
        }
    }
    store->Update();
    bytes = HeapInUse() - before;
    return store;
}

CAlignmentStore& Store(size_t* bytesOut = nullptr) {
    static size_t bytes = 0;
    static std::unique_ptr<CAlignmentStore> store = MakeStore(bytes);
    if (bytesOut) *bytesOut = bytes;
    return *store;
}

void BM_StoreUpdate(benchmark::State& state) {
    size_t bytes = 0;
    CAlignmentStore& store = Store(&bytes);
    for (auto _ : state) {
        store.Update();
        benchmark::DoNotOptimize(store.GetClustal(0));
    }
    const double cells = double(kRows) * kCols;
    state.counters["ns_per_cell"] =
        benchmark::Counter(cells * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["store_bytes_per_cell"] = double(bytes) / cells;
}
BENCHMARK(BM_StoreUpdate)->Unit(benchmark::kMillisecond);

// The peer: one std::map per column, filled through the cell accessor.
void BM_MapPerColumnPeer(benchmark::State& state) {
    CAlignmentStore& store = Store();
    for (auto _ : state) {
        std::vector<std::map<char, float>> columns(kCols);
        for (int c = 0; c < kCols; ++c) {
            std::map<char, float>& counts = columns[static_cast<size_t>(c)];
            for (int r = 0; r < kRows; ++r) counts[store.GetCharacter(c, r)] += 1.0f;
            for (auto& entry : counts) entry.second /= kRows;
        }
        benchmark::DoNotOptimize(columns.data());
    }
    const double cells = double(kRows) * kCols;
    state.counters["ns_per_cell"] =
        benchmark::Counter(cells * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapPerColumnPeer)->Unit(benchmark::kMillisecond);

// Linearity: the same update over a quarter and a half of the rows.
void BM_StoreUpdateRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    CAlignmentStore store;
    std::mt19937 random(11);
    const char residues[] = "ARNDCQEGHILKMFPSTWYV-";
    for (int r = 0; r < rows; ++r) {
        store.BeginNewSymbolLine();
        for (int c = 0; c < kCols; ++c) store.AddCharacter(residues[random() % 21], CAlignmentStore::KIND_ALIGNED);
    }
    for (auto _ : state) store.Update();
    state.counters["ns_per_cell"] = benchmark::Counter(double(rows) * kCols * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreUpdateRows)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
