// Memory the 3D view's renderer holds on Mesa's software renderer at 1024x768, driven as the view
// drives it (style set, scene rebuilt, frames drawn): 4JSV in each of five styles alone (solid
// worm, solid schematic, flat ribbon, CPK, solid ribbon), then 100 changes of style over the five
// and the delete of the molecule. Heap in use (mallinfo2, the blocks mapped on their own included),
// resident pages (/proc/self/statm) and the display lists alive are reported after each, beside
// the empty scene's figures. The software renderer rasterises in the calling thread (unless
// LP_NUM_THREADS is set): with its own threads, a second frame in flight holds about 36 MB more of
// its own at times, which came and went from one change of style to the next and hid the view's
// figures.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/colour/ColorManager.h"
#include "tests/view/OffscreenGL.h"
#include "tests/view/ViewTestScene.h"
#include "view/SceneRenderer.h"

namespace {

using PM = CPropertyManager;
constexpr int W = 1024, H = 768;

double HeapMB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double RssMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Display lists alive in the current context (the names handed out so far lie far below the bound).
int LiveLists() {
    int live = 0;
    for (unsigned name = 1; name < (1u << 20); ++name)
        if (glIsList(name))
            ++live;
    return live;
}

struct SStyle {
    const char* name;
    int chainStyle;  // 0: no backbone model
    int atomStyle;   // 0: atoms off
};
const SStyle kStyles[] = {{"worm", PM::PROTEIN_STRUCTURE_WORM_SOLID, 0},
                          {"schematic", PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, 0},
                          {"flat_ribbon", PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT, 0},
                          {"cpk", 0, PM::ATOM_MODEL_CPK},
                          {"solid_ribbon", PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, 0}};

void ApplyStyle(viewtest::CTestScene& scene, const SStyle& style) {
    for (int i = 0; i < scene.List()->Size(); ++i) {
        auto* m = static_cast<CMolecule*>(scene.List()->Get(i));
        for (int c = 0; c < m->CountChains(); ++c) {
            CNodeProperty* p = m->GetChain(c)->m_property;
            p->m_style = style.chainStyle;
            p->m_scheme = CColorManager::SCHEME_SECONDARY_TYPE;
        }
    }
    scene.ForEachAtom([&style](CAtom* a) {
        a->m_property->m_style = style.atomStyle ? style.atomStyle : PM::ATOM_MODEL_WIRE;
        a->m_property->m_scheme = CColorManager::SCHEME_ELEMENT;
        a->m_property->m_flags = style.atomStyle ? (a->m_property->m_flags & ~PM::OFF) : (a->m_property->m_flags | PM::OFF);
    });
}

// A renderer of the view over a scene in the shared context, camera fitted.
std::unique_ptr<CSceneRenderer> StartRenderer(CColorManager& colours, viewtest::CTestScene& scene) {
    auto renderer = std::make_unique<CSceneRenderer>();
    renderer->Settings().SetColorManager(&colours);
    renderer->InitializeGL();
    renderer->Resize(W, H);
    renderer->SetMolecules(scene.List());
    if (scene.List()->Size() > 0) {
        renderer->ResetCamera(scene.List()->Get(scene.List()->Size() - 1));
        renderer->FitToWindow();
    }
    return renderer;
}

// The document's rebuild after a change, then frames turned and at three camera distances, so
// that the backbone tubes are drawn at both levels of detail.
void Show(CSceneRenderer& renderer) {
    bool changed = true;
    renderer.RebuildScene(changed);
    const float fitted = renderer.Camera().GetCameraDistance();
    for (float scale : {1.0f, 4.0f, 0.5f, 1.0f}) {
        renderer.Camera().SetCameraDistance(fitted * scale);
        renderer.DrawFrame(false);
        renderer.Camera().RotateY(40.0f);
    }
    renderer.Camera().SetCameraDistance(fitted);
}

void Report(benchmark::State& state, const std::string& name, int lists = -1) {
    state.counters[name + "_heap_MB"] = HeapMB();
    state.counters[name + "_rss_MB"] = RssMB();
    if (lists >= 0)
        state.counters[name + "_lists"] = lists;
}

void BM_StyleCycleMemory(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "0", 0);
    COffscreenGL gl(W, H);
    if (!gl.IsReady()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    CColorManager colours;
    for (auto _ : state) {
        // Each style alone, in a renderer of its own (its lists deleted with it).
        double heaviest = 0.0;
        {
            viewtest::CTestScene scene;
            scene.Load("4JSV.pdb.gz");
            for (const SStyle& style : kStyles) {
                auto renderer = StartRenderer(colours, scene);
                ApplyStyle(scene, style);
                Show(*renderer);
                Report(state, std::string("single_") + style.name, LiveLists());
                heaviest = std::max(heaviest, HeapMB());
                renderer->ReleaseGL();
            }
        }
        // The empty scene, after the software renderer's own caches were filled by the frames above.
        viewtest::CTestScene scene;
        auto renderer = StartRenderer(colours, scene);
        Show(*renderer);
        const double empty = HeapMB();
        Report(state, "empty", LiveLists());
        scene.Load("4JSV.pdb.gz");
        renderer->ResetCamera(scene.List()->Get(0));
        renderer->FitToWindow();
        for (int change = 0; change < 100; ++change) {
            ApplyStyle(scene, kStyles[change % 5]);
            Show(*renderer);
        }
        const double cycle = HeapMB();
        Report(state, "cycle", LiveLists());
        scene.DeleteAll();
        Show(*renderer);
        const double deleted = HeapMB();
        Report(state, "deleted", LiveLists());
        state.counters["heaviest_single_heap_MB"] = heaviest;
        state.counters["cycle_per_heaviest"] = cycle / heaviest;
        state.counters["deleted_minus_empty_heap_MB"] = deleted - empty;
        renderer->ReleaseGL();
    }
}

} // namespace

BENCHMARK(BM_StyleCycleMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
