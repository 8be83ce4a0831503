// The surface road of the program on 4JSV (22,194 atoms) at the default voxel count, as Apply runs it:
// the surface task (field, marching cubes, tables) and the surface colours, without potentials and
// with the real vZKex run over every dot; the peak memory of the program and of vZKex; one frame of the
// opaque surface at 1024x768 on Mesa's software renderer. Peers in the same run, as child programs:
// EDTSurf (-s 3, molecular surface), pdb2pqr (AMBER) followed by APBS, and PyMOL's surface frame.
// Run under a display (xvfb-run) for the PyMOL frame; the last entry sets the figures side by side.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "PeerRun.h"
#include "app/tasks/CreateSurface.h"
#include "app/surface/SurfaceDotFrame.h"
#include "app/surface/SurfaceSet.h"
#include "app/surface/VZKCommand.h"
#include "model/colour/ColorManager.h"
#include "tests/view/OffscreenGL.h"
#include "tests/view/ViewTestScene.h"
#include "view/SceneRenderer.h"
#include "view/ViewSettings.h"
#include "view/surface/SurfaceColoring.h"

namespace {

constexpr int W = 1024, H = 768;

// The entry, read once, with its surface set and the document's surface parameters.
struct CRoad {
    viewtest::CTestScene scene;
    std::string dir, pdb;
    CSurfaceSet set;
    CCreateSurface task;
    CColorManager colors;
    CViewSettings settings;
    std::string error;
    CRoad() {
        dir = MakeScratchDir();
        scene.Load("4JSV.pdb.gz");
        if (dir.empty() || scene.List()->Size() != 1) {
            error = "cannot read 4JSV";
            return;
        }
        set.SetMolecules(scene.List());
        set.SetSolventRadius(0.5f);
        set.SetSmoothFactor(0.5f);
        set.SetVoxelCount(40);
        set.SetAlpha(0.6f);
        task.SetSurfaceSet(&set);
        settings.SetColorManager(&colors);
    }
    CMolecule* Molecule() { return static_cast<CMolecule*>(scene.List()->Get(0)); }
    void Show(int scheme) {
        CNodeProperty* p = Molecule()->m_property;
        p->m_flags = (p->m_flags & ~CPropertyManager::OFF) | CPropertyManager::ON;
        p->m_style = CPropertyManager::MOLECULE_SURFACE_SOLID;
        p->m_scheme = scheme;
    }
    // Apply: every surface built again, then coloured.
    void Apply() {
        task.SetRebuild(true);
        task.Process();
        SurfaceColoring::ColorSurfaces(set.GetTables(), scene.List(), settings, &colors, 0.6f);
    }
    ~CRoad() {
        if (!dir.empty() && !std::getenv("ZENTRIO_BENCH_KEEP"))
            std::system(("rm -rf '" + dir + "'").c_str());  // a scratch directory of our own making
    }
};

CRoad& Road() {
    static CRoad road;
    return road;
}

struct CFigures {
    double surface = 0, potentials = 0, edtsurf = 0, pdb2pqrApbs = 0, frame = 0, pymolShaders = 0, pymolFixed = 0;
    double programMB = 0, vzkMB = 0;
} g;

double PeakMB(int who) {
    struct rusage usage {};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_SurfaceRoad4JSV(benchmark::State& state) {
    CRoad& r = Road();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    r.Show(CColorManager::SCHEME_CUSTOM);
    r.task.SetCommand(nullptr);
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        r.Apply();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    g.surface = total / state.iterations();
    state.counters["triangles"] = r.set.GetVertexCount(0) / 9.0;
}
BENCHMARK(BM_SurfaceRoad4JSV)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SurfaceRoadWithPotentials4JSV(benchmark::State& state) {
    CRoad& r = Road();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    CVZKCommand command;
    const std::string home = std::string(ZENTRIO_BIN_DIR) + "/QV03";
    command.SetProgram((home + "/vZKex").c_str());
    command.SetHomeDirectory(home.c_str());
    command.SetWorkDirectory(r.dir.c_str());
    r.task.SetCommand(&command);
    r.Show(CColorManager::SCHEME_CHARGE);
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        r.Apply();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    r.task.SetCommand(nullptr);
    int values = 0;
    r.Molecule()->GetValuesByMask(CColorManager::SCHEME_CHARGE, values);
    if (values == 0) {
        state.SkipWithError("no potentials came back");
        return;
    }
    g.potentials = total / state.iterations();
    // Measured before any peer runs: the largest child so far is vZKex.
    g.programMB = PeakMB(RUSAGE_SELF);
    g.vzkMB = PeakMB(RUSAGE_CHILDREN);
    state.counters["dots"] = values;
    state.counters["program_MB"] = g.programMB;
    state.counters["vZKex_MB"] = g.vzkMB;
}
BENCHMARK(BM_SurfaceRoadWithPotentials4JSV)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_SurfaceFrame4JSV(benchmark::State& state) {
    CRoad& r = Road();
    COffscreenGL gl(W, H);
    if (!r.error.empty() || !gl.IsReady()) {
        state.SkipWithError(r.error.empty() ? "no offscreen OpenGL context" : r.error.c_str());
        return;
    }
    // The surface alone (coloured by charge from the run above), as PyMOL shows it.
    r.scene.ForEachAtom([](CAtom* atom) { atom->m_property->m_flags |= CPropertyManager::OFF; });
    CSceneRenderer renderer;
    renderer.InitializeGL();
    renderer.Resize(W, H);
    renderer.Settings().SetColorManager(&r.colors);
    renderer.SetMolecules(r.scene.List());
    renderer.ResetCamera(r.Molecule());
    renderer.RebuildLines();
    renderer.Surfaces().SetTables(r.set.GetTables());
    renderer.DrawFrame(false);
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        renderer.Camera().m_Modelview.Rotate(3, 0, 1, 0);
        renderer.DrawFrame(false);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    g.frame = total / state.iterations();
    state.counters["surfaces"] = renderer.m_Stats.m_nSurfaces;
}
BENCHMARK(BM_SurfaceFrame4JSV)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void ReportPeer(benchmark::State& state, const CPeerRun& run, double* figure) {
    if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    state.SetIterationTime(run.seconds);
    state.counters["peak_MB"] = run.peakKB / 1024.0;
    *figure = run.seconds;
}

void BM_PeerEDTSurf4JSV(benchmark::State& state) {
    CRoad& r = Road();
    const std::string raw = r.dir + "/4JSV.pdb";
    CCreateSurface::SavePDBData(raw.c_str(), r.Molecule());
    for (auto _ : state)
        ReportPeer(state, RunPeer({"EDTSurf", "-i", raw, "-s", "3", "-o", r.dir + "/edtsurf"}, r.dir), &g.edtsurf);
}
BENCHMARK(BM_PeerEDTSurf4JSV)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// pdb2pqr writes coordinates below -99.999 without a separating blank, which APBS cannot read: both get
// the structure in the frame the program gives vZKex (moved by whole ångströms into the columns).
void BM_PeerPdb2pqrApbs4JSV(benchmark::State& state) {
    CRoad& r = Road();
    std::vector<float> xyz;
    r.scene.ForEachAtom([&xyz](CAtom* a) { xyz.insert(xyz.end(), {a->m_x, a->m_y, a->m_z}); });
    CSurfaceDotFrame frame;
    frame.Fit(xyz.data(), static_cast<int>(xyz.size() / 3));
    CCreateSurface::SavePDBData((r.dir + "/moved.pdb").c_str(), r.Molecule(), &frame);
    for (auto _ : state) {
        CPeerRun a = RunPeer({"pdb2pqr", "--ff=AMBER", "--apbs-input", "moved.in", "moved.pdb", "moved.pqr"}, r.dir);
        if (!a.ok) {
            state.SkipWithError(("pdb2pqr: " + a.error).c_str());
            return;
        }
        CPeerRun b = RunPeer({"apbs", "moved.in"}, r.dir);
        if (!b.ok) {
            state.SkipWithError(("apbs: " + b.error).c_str());
            return;
        }
        state.SetIterationTime(a.seconds + b.seconds);
        g.pdb2pqrApbs = a.seconds + b.seconds;
        state.counters["pdb2pqr_s"] = a.seconds;
        state.counters["apbs_s"] = b.seconds;
        state.counters["peak_MB"] = std::max(a.peakKB, b.peakKB) / 1024.0;
    }
}
BENCHMARK(BM_PeerPdb2pqrApbs4JSV)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// PyMOL under the same display, drawing its surface of the same entry (peer_pymol_surface.py).
void BM_PeerPyMOLSurfaceFrame4JSV(benchmark::State& state) {
    CRoad& r = Road();
    const char* display = std::getenv("DISPLAY");
    if (!display) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const char* auth = std::getenv("XAUTHORITY");
    const std::string out = r.dir + "/pymol.txt";
    for (auto _ : state) {
        CPeerRun run = RunPeer({"env", std::string("DISPLAY=") + display, std::string("XAUTHORITY=") + (auth ? auth : ""),
                                "ZENTRIO_TESTDATA=" ZENTRIO_TESTDATA, "pymol", "-q", "-x", "-i", "-W", "1024", "-H", "768",
                                ZENTRIO_SOURCE_DIR "/bench/surfaces/peer_pymol_surface.py"},
                               r.dir, out);
        std::ifstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            double ms = 0;
            if (std::sscanf(line.c_str(), "pymol surface use_shaders=1: %lf", &ms) == 1)
                g.pymolShaders = ms / 1000;
            if (std::sscanf(line.c_str(), "pymol surface use_shaders=0: %lf", &ms) == 1)
                g.pymolFixed = ms / 1000;
        }
        if (g.pymolFixed <= 0) {
            state.SkipWithError(("pymol gave no frame time: " + run.error).c_str());
            return;
        }
        state.SetIterationTime(g.pymolFixed);
        state.counters["shaders_ms"] = g.pymolShaders * 1000;
        state.counters["fixed_function_ms"] = g.pymolFixed * 1000;
    }
}
BENCHMARK(BM_PeerPyMOLSurfaceFrame4JSV)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The figures side by side: our time over the peer's.
void BM_Summary(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(1e-9);
    auto ratio = [](double ours, double peer) { return peer > 0 ? ours / peer : -1.0; };
    state.counters["surface_x_EDTSurf"] = ratio(g.surface, g.edtsurf);
    state.counters["potentials_x_pdb2pqr_APBS"] = ratio(g.potentials, g.pdb2pqrApbs);
    state.counters["peak_MB_program_plus_vZKex"] = g.programMB + g.vzkMB;
    state.counters["frame_x_PyMOL_fixed"] = ratio(g.frame, g.pymolFixed);
    state.counters["frame_x_PyMOL_shaders"] = ratio(g.frame, g.pymolShaders);
}
BENCHMARK(BM_Summary)->UseManualTime()->Iterations(1);

}  // namespace
