// Building a molecule tree of ten-atom residues, selecting and deselecting all of it, and the
// memory the tree takes per atom (heap bytes in use after building, measured by the allocator).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Molecule.h"
#include "model/Residue.h"

namespace {

constexpr int kAtomsPerResidue = 10;
constexpr int kResiduesPerChain = 1000;

// A tree linked the way the reader links it: interned names, display groups from the names,
// residue boxes grown atom by atom, then the molecule's totals.
std::unique_ptr<CMolecule> BuildTree(int atoms) {
    static const char* const kNames[kAtomsPerResidue] = {"N", "CA", "C", "O", "CB", "CG", "CD1", "CD2", "CE1", "CE2"};
    static const char* const kResidues[] = {"LEU", "PHE", "TYR", "ALA"};
    auto molecule = std::make_unique<CMolecule>();
    CChain* chain = nullptr;
    int residues = atoms / kAtomsPerResidue;
    int serial = 1;
    for (int r = 0; r < residues; ++r) {
        if (r % kResiduesPerChain == 0) {
            chain = new CChain(static_cast<char>('A' + (r / kResiduesPerChain) % 26), 0);
            molecule->AddChain(chain);
            chain->SetMolecule(molecule.get());
        }
        auto* residue = new CResidue(r % kResiduesPerChain + 1, molecule->AddResidueName(kResidues[r % 4]));
        residue->m_resNo = CElementsManager::GetResNo(residue->m_name);
        chain->AddResidue(residue);
        residue->SetChain(chain);
        for (int a = 0; a < kAtomsPerResidue; ++a) {
            int element = CElementsManager::GetAtomRefNo(kNames[a], 1);
            molecule->AddElementName(CElementsManager::GetElement(element)->m_symbol);
            float x = 3.8f * static_cast<float>(r % kResiduesPerChain) + 0.3f * static_cast<float>(a);
            auto* atom = new CAtom(serial++, molecule->AddAtomName(kNames[a]), element, x,
                                   static_cast<float>(r / kResiduesPerChain) * 20.0f, 0.1f * static_cast<float>(a),
                                   0.0f, 0);
            atom->SetResidue(residue);
            residue->AddAtomA(atom);
        }
    }
    molecule->init();
    return molecule;
}

void BM_BuildTree(benchmark::State& state) {
    int atoms = static_cast<int>(state.range(0));
    double bytesPerAtom = 0.0;
    for (auto _ : state) {
        std::size_t before = mallinfo2().uordblks;
        auto molecule = BuildTree(atoms);
        std::size_t after = mallinfo2().uordblks;
        bytesPerAtom = static_cast<double>(after - before) / atoms;
        benchmark::DoNotOptimize(molecule.get());
        state.PauseTiming();
        molecule.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_atom"] = bytesPerAtom;
    state.counters["ns_per_atom"] =
        benchmark::Counter(static_cast<double>(atoms), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.SetComplexityN(atoms);
}
BENCHMARK(BM_BuildTree)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Selecting the whole molecule and deselecting it again.
void BM_SelectDeselectAll(benchmark::State& state) {
    int atoms = static_cast<int>(state.range(0));
    auto molecule = BuildTree(atoms);
    for (auto _ : state) {
        molecule->Select();
        molecule->Deselect();
    }
    state.counters["ns_per_atom"] =
        benchmark::Counter(static_cast<double>(atoms), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.SetComplexityN(atoms);
}
BENCHMARK(BM_SelectDeselectAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Selecting every atom one by one (as a rubber band does), so that every residue and chain
// becomes selected through its counters, then deselecting the molecule.
void BM_SelectAtomsOneByOne(benchmark::State& state) {
    int atoms = static_cast<int>(state.range(0));
    auto molecule = BuildTree(atoms);
    for (auto _ : state) {
        for (int c = 0; c < molecule->CountChains(); ++c) {
            CChain* chain = molecule->GetChain(c);
            for (int r = 0; r < chain->CountResidues(); ++r) {
                CResidue* residue = chain->GetResidue(r);
                for (int a = 0; a < residue->CountAtoms(); ++a)
                    residue->GetAtom(a)->Select();
            }
        }
        if (!molecule->IsSelected())
            state.SkipWithError("molecule not selected through its counters");
        molecule->Deselect();
    }
    state.counters["ns_per_atom"] =
        benchmark::Counter(static_cast<double>(atoms), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.SetComplexityN(atoms);
}
BENCHMARK(BM_SelectAtomsOneByOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
