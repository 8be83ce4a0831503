// Frame time of the 3D view on Mesa's software renderer at 1024x768: the dragging frame (line
// arrays only) and the full lit frame in CPK and ball-and-stick, for 4JSV (22,194 atoms) and five
// copies of it side by side (110,970 atoms); sphere and cylinder templates in display lists or
// tessellated per atom, or all of a molecule in one batch of shared vertices. Peer:
// peer_pymol_spheres.py draws the same spheres, and sticks, in PyMOL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/view/BenchScene.h"
#include "bench/view/ProcessCpu.h"
#include "model/colour/ColorManager.h"
#include "tests/view/OffscreenGL.h"
#include "view/SceneRenderer.h"

namespace {

constexpr int W = 1024, H = 768;

// args: copies of 4JSV, style, dragging (1) or full frame (0), templates (1) or not (0), dragging
// lines smoothed (1) or plain (0), spheres and bonds batched (1) or drawn per atom (0)
void BM_Frame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const int style = static_cast<int>(state.range(1));
    const bool dragging = state.range(2) != 0;
    COffscreenGL gl(W, H);
    if (!gl.IsReady()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    CBenchScene& bench = BenchScene(copies);
    bench.scene.SetStyle(style);
    bench.scene.SetScheme(CColorManager::SCHEME_ELEMENT);
    CColorManager colours;
    CSceneRenderer renderer;
    renderer.m_bUseTemplates = state.range(3) != 0;
    renderer.m_bSmoothDragLines = state.range(4) != 0;
    renderer.m_bBatchAtoms = state.range(5) != 0;
    renderer.Settings().SetColorManager(&colours);
    renderer.InitializeGL();
    renderer.Resize(W, H);
    renderer.SetMolecules(bench.scene.List());
    renderer.ResetCamera(bench.scene.List()->Get(bench.scene.List()->Size() - 1));
    renderer.FitToWindow();
    renderer.RebuildLines();
    // The first frame (templates compiled, caches filled), the one a user waits for after a change.
    const auto coldStart = std::chrono::steady_clock::now();
    renderer.DrawFrame(dragging);
    const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - coldStart;
    const double cpu = ProcessCpuMs();
    for (auto _ : state) {
        renderer.Camera().RotateY(3.0f);
        renderer.DrawFrame(dragging);
    }
    state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpu) / static_cast<double>(state.iterations());
    state.counters["cold_frame_ms"] = cold.count();
    state.counters["atoms"] = bench.atoms;
    state.counters["spheres"] = renderer.m_Stats.m_nSpheres;
    state.counters["cylinders"] = renderer.m_Stats.m_nCylinders;
    state.counters["vertices"] = renderer.m_Stats.m_nAtomVertices;
    state.counters["triangles"] = renderer.m_Stats.m_nAtomTriangles;
    if (!dragging) {
        // The same frame drawn this run's way and tessellated per atom: bytes of the two pictures
        // that differ by more than 8 levels.
        std::vector<unsigned char> drawn = gl.Picture();
        renderer.m_bUseTemplates = false;
        renderer.m_bBatchAtoms = false;
        renderer.DrawFrame(false);
        std::vector<unsigned char> tessellated = gl.Picture();
        int differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differing += std::abs(drawn[i] - tessellated[i]) > 8;
        state.counters["differing_bytes"] = differing;
    }
    renderer.ReleaseGL();
}

constexpr int CPK = CPropertyManager::ATOM_MODEL_CPK, BALL = CPropertyManager::ATOM_MODEL_BALL_STICK;

} // namespace

BENCHMARK(BM_Frame)
    ->ArgNames({"copies", "style", "drag", "templates", "smooth", "batch"})
    ->Args({1, CPK, 1, 0, 0, 1})
    ->Args({5, CPK, 1, 0, 0, 1})
    ->Args({5, CPK, 1, 0, 1, 1})
    ->Args({1, CPK, 0, 1, 1, 0})
    ->Args({1, CPK, 0, 0, 1, 0})
    ->Args({1, CPK, 0, 0, 1, 1})
    ->Args({1, BALL, 0, 1, 1, 0})
    ->Args({1, BALL, 0, 0, 1, 0})
    ->Args({1, BALL, 0, 0, 1, 1})
    ->Args({5, CPK, 0, 0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
