// Time and memory of a molecular surface (field + marching cubes) for the large entry 4JSV at 40
// and 200 cells per axis, beside EDTSurf and PyMOL computing a surface of the same file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "PeerRun.h"
#include "model/Molecule.h"
#include "model/colour/MarchingCubesFunc.h"
#include "model/pdb/MemoryDataSource.h"
#include "model/pdb/PDBParser.h"
#include "vectrix/MarchingCubes.h"

namespace {

// The unpacked entry in a private scratch directory, made once per run.
struct Entry {
    std::string dir, path;
    std::unique_ptr<CMolecule> molecule;
    std::string error;
};

Entry& Entry4JSV() {
    static Entry entry = [] {
        Entry e;
        e.dir = MakeScratchDir();
        if (e.dir.empty()) { e.error = "no scratch directory"; return e; }
        e.path = e.dir + "/4JSV.pdb";
        CPeerRun unzip = RunPeer({"gzip", "-dc", std::string(ZENTRIO_TESTDATA) + "/pdb/4JSV.pdb.gz"}, e.dir, e.path);
        if (!unzip.ok) { e.error = "cannot unpack 4JSV: " + unzip.error; return e; }
        std::ifstream in(e.path);
        std::stringstream text;
        text << in.rdbuf();
        CMemoryDataSource source(text.str());
        CPDBParser parser;
        parser.SetSource(&source);
        parser.Parse();
        CVector_CNode* list = parser.GetMolecules();
        if (!list || list->Size() < 1) { e.error = "4JSV gave no molecule"; return e; }
        e.molecule.reset(static_cast<CMolecule*>(list->Get(0)));
        for (int i = 1; i < list->Size(); ++i) delete list->Get(i);
        list->RemoveAllElements();
        return e;
    }();
    return entry;
}

double PeakMB() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Field and marching cubes as the surface task runs them: box = molecule box widened by the margin.
void BM_Surface4JSV(benchmark::State& state) {
    Entry& e = Entry4JSV();
    if (!e.error.empty()) { state.SkipWithError(e.error.c_str()); return; }
    const int cells = static_cast<int>(state.range(0));
    const float solvent = 0.5f, smooth = 0.2f;
    CMarchingCubesFunc field;
    field.SetData(e.molecule.get());
    field.SetSolvent(solvent);
    field.SetSmooth(smooth);
    field.SetThreadCount(static_cast<int>(state.range(1)));
    const float m = CMarchingCubesFunc::GetMargin(solvent, smooth);
    CMolecule* mol = e.molecule.get();
    CPoint3f corners[2];
    corners[0] = CPoint3f(mol->m_minX - m, mol->m_minY - m, mol->m_minZ - m);
    corners[1] = CPoint3f(mol->m_maxX + m, mol->m_maxY + m, mol->m_maxZ + m);
    int floats = 0;
    for (auto _ : state) {
        CMarchingCubes grid;
        grid.SetFunctional(&field);
        grid.SetWidth(cells);
        grid.SetHeight(cells);
        grid.SetDepth(cells);
        grid.SetBounds(corners);
        floats = grid.Compute();
        benchmark::DoNotOptimize(floats);
    }
    state.counters["triangles"] = floats / 9.0;
    state.counters["peak_MB"] = PeakMB();
}
BENCHMARK(BM_Surface4JSV)->ArgNames({"cells", "threads"})
    ->Args({40, 1})->Args({40, 0})->Args({200, 1})->Args({200, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void ReportPeer(benchmark::State& state, const CPeerRun& run) {
    if (!run.ok) { state.SkipWithError(run.error.c_str()); return; }
    state.SetIterationTime(run.seconds);
    state.counters["peak_MB"] = run.peakKB / 1024.0;
}

// EDTSurf with its defaults (molecular surface, its own grid scale) on the same file.
void BM_PeerEDTSurf4JSV(benchmark::State& state) {
    Entry& e = Entry4JSV();
    if (!e.error.empty()) { state.SkipWithError(e.error.c_str()); return; }
    for (auto _ : state)
        ReportPeer(state, RunPeer({"EDTSurf", "-i", e.path, "-o", e.dir + "/edtsurf"}, e.dir));
}
BENCHMARK(BM_PeerEDTSurf4JSV)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// PyMOL without a window: surface_quality 1, show surface, forced to compute by a refresh.
// The time is that of the whole program (start-up and loading included, about 1 s of it).
void BM_PeerPyMOL4JSV(benchmark::State& state) {
    Entry& e = Entry4JSV();
    if (!e.error.empty()) { state.SkipWithError(e.error.c_str()); return; }
    const std::string script = e.dir + "/surface.pml";
    std::ofstream(script) << "load " << e.path << "\nset surface_quality, 1\nshow surface\nrefresh\n";
    for (auto _ : state) ReportPeer(state, RunPeer({"pymol", "-cq", script}, e.dir));
}
BENCHMARK(BM_PeerPyMOL4JSV)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
