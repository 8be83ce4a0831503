// Frame time of the 3D view on Mesa's software renderer at 1024x768: the dragging frame (line
// arrays only) and the full lit frame in CPK and ball-and-stick, for 4JSV (22,194 atoms) and five
// copies of it side by side (110,970 atoms); sphere and cylinder templates in display lists or
// tessellated per atom. Peer: peer_pymol_spheres.py draws the same spheres in PyMOL.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/view/BenchScene.h"
#include "model/colour/ColorManager.h"
#include "tests/view/OffscreenGL.h"
#include "view/SceneRenderer.h"

namespace {

constexpr int W = 1024, H = 768;

// args: copies of 4JSV, style, dragging (1) or full frame (0), templates (1) or not (0), dragging
// lines smoothed (1) or plain (0)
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
    renderer.Settings().SetColorManager(&colours);
    renderer.InitializeGL();
    renderer.Resize(W, H);
    renderer.SetMolecules(bench.scene.List());
    renderer.ResetCamera(bench.scene.List()->Get(bench.scene.List()->Size() - 1));
    renderer.FitToWindow();
    renderer.RebuildLines();
    renderer.DrawFrame(dragging);  // warm-up: templates compiled, caches filled
    for (auto _ : state) {
        renderer.Camera().RotateY(3.0f);
        renderer.DrawFrame(dragging);
    }
    state.counters["atoms"] = bench.atoms;
    state.counters["spheres"] = renderer.m_Stats.m_nSpheres;
    state.counters["cylinders"] = renderer.m_Stats.m_nCylinders;
    if (!dragging) {
        // The same frame drawn both ways: bytes of the two pictures that differ.
        const bool used = renderer.m_bUseTemplates;
        renderer.m_bUseTemplates = false;
        renderer.DrawFrame(false);
        std::vector<unsigned char> tessellated = gl.Picture();
        renderer.m_bUseTemplates = true;
        renderer.DrawFrame(false);
        std::vector<unsigned char> listed = gl.Picture();
        renderer.m_bUseTemplates = used;
        int differing = 0;
        for (size_t i = 0; i < listed.size(); ++i) differing += listed[i] != tessellated[i];
        state.counters["differing_bytes"] = differing;
    }
    renderer.ReleaseGL();
}

constexpr int CPK = CPropertyManager::ATOM_MODEL_CPK, BALL = CPropertyManager::ATOM_MODEL_BALL_STICK;

} // namespace

BENCHMARK(BM_Frame)
    ->ArgNames({"copies", "style", "drag", "templates", "smooth"})
    ->Args({1, CPK, 1, 0, 0})
    ->Args({5, CPK, 1, 0, 0})
    ->Args({5, CPK, 1, 0, 1})
    ->Args({1, CPK, 0, 1, 1})
    ->Args({1, CPK, 0, 0, 1})
    ->Args({1, BALL, 0, 1, 1})
    ->Args({1, BALL, 0, 0, 1})
    ->Args({5, CPK, 0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
