// Frame time of the backbone models on Mesa's software renderer at 1024x768, atoms off: the full
// frame of 4JSV in each lit style, with the tube strips built once per scene rebuild (display
// lists) against building and sending them every frame, and with the tube pieces shorter than a
// pixel merged against all drawn; and the dragging frame of five copies of
// 4JSV (110,970 atoms, all atoms in wire) with and without wire backbones. Peer:
// peer_pymol_cartoon.py draws 4JSV as a cartoon in PyMOL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/view/BenchRenderer.h"
#include "bench/view/ProcessCpu.h"

namespace {

using PM = CPropertyManager;

// args: style, strips prebuilt once (1) or built and sent every frame (0), detail level, tube
// pieces shorter than a pixel merged (1) or all drawn (0)
void BM_SolidBackboneFrame(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    const bool prebuilt = state.range(1) != 0;
    const int level = static_cast<int>(state.range(2));
    CBenchScene& bench = BenchScene(1);
    bench.SetAtoms(PM::ATOM_MODEL_WIRE, false);
    bench.SetChainStyle(style, true);
    CBenchRenderer r;
    r.renderer.Settings().m_nDetailLevel = level;
    if (!r.Start(bench)) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    r.renderer.m_bMergeSubpixelPieces = state.range(3) != 0;
    CBackboneModels& backbone = r.renderer.Backbone();
    backbone.m_bUseDisplayLists = prebuilt;
    // The first frame (the lists compiled), the one a user waits for after a change of style.
    const auto coldStart = std::chrono::steady_clock::now();
    r.renderer.DrawFrame(false);
    const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - coldStart;
    const double cpu = ProcessCpuMs();
    for (auto _ : state) {
        r.renderer.Camera().RotateY(3.0f);
        if (!prebuilt)
            backbone.BuildStrips(r.renderer.Settings());
        r.renderer.DrawFrame(false);
    }
    state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpu) / static_cast<double>(state.iterations());
    state.counters["cold_frame_ms"] = cold.count();
    state.counters["residues"] = bench.residues;
    state.counters["strip_vertices"] = backbone.m_Stats.m_nStripVertices;
    state.counters["triangles"] = backbone.m_Ribbon.m_Flat.CountTriangles() + backbone.m_Ribbon.m_Solid.CountTriangles() +
                                  backbone.m_Schematic.m_Solid.CountTriangles() + backbone.m_Worm.m_Solid.CountTriangles();
    state.counters["lit_vertices"] = backbone.m_Ribbon.m_Flat.CountSharedVertices() +
                                     backbone.m_Ribbon.m_Solid.CountSharedVertices() +
                                     backbone.m_Schematic.m_Solid.CountSharedVertices() +
                                     backbone.m_Worm.m_Solid.CountSharedVertices();
    state.counters["trace_spheres"] = backbone.m_Stats.m_nTraceSpheres;
    state.counters["drawn_triangles"] = backbone.m_Stats.m_nDrawnTriangles;
    state.counters["drawn_vertices"] = backbone.m_Stats.m_nDrawnVertices;
}

// The scene rebuild itself (curves, frames, strips) for a style.
void BM_BackboneRebuild(benchmark::State& state) {
    CBenchScene& bench = BenchScene(1);
    bench.SetChainStyle(static_cast<int>(state.range(0)), true);
    CViewSettings settings;
    CBackboneModels models;
    for (auto _ : state)
        models.Build(bench.scene.List(), settings);
}

// args: wire backbone style (0: none)
void BM_DraggingFrame(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    CBenchScene& bench = BenchScene(5);
    bench.SetAtoms(PM::ATOM_MODEL_WIRE, true);
    bench.SetChainStyle(style, style != 0);
    CBenchRenderer r;
    if (!r.Start(bench)) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    r.renderer.DrawFrame(true);
    const double cpu = ProcessCpuMs();
    for (auto _ : state) {
        r.renderer.Camera().RotateY(3.0f);
        r.renderer.DrawFrame(true);
    }
    state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpu) / static_cast<double>(state.iterations());
    state.counters["atoms"] = bench.atoms;
    state.counters["backbone_line_vertices"] = r.renderer.Backbone().m_Stats.m_nLineVertices;
}

} // namespace

BENCHMARK(BM_SolidBackboneFrame)
    ->ArgNames({"style", "prebuilt", "level", "merge"})
    ->Args({PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, 1, 15, 1})
    ->Args({PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, 1, 15, 0})
    ->Args({PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, 0, 15, 1})
    ->Args({PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, 1, 15, 1})
    ->Args({PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, 0, 15, 1})
    ->Args({PM::PROTEIN_STRUCTURE_WORM_SOLID, 1, 15, 1})
    ->Args({PM::PROTEIN_STRUCTURE_WORM_SOLID, 0, 15, 1})
    ->Args({PM::PROTEIN_STRUCTURE_TRACE_SOLID, 1, 15, 1})
    ->Args({PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT, 1, 15, 1})
    ->Args({PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, 1, 5, 1})
    ->Args({PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, 1, 5, 0})
    ->Args({PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, 1, 5, 1})
    ->Args({PM::PROTEIN_STRUCTURE_WORM_SOLID, 1, 5, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK(BM_BackboneRebuild)
    ->ArgName("style")
    ->Arg(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID)
    ->Arg(PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID)
    ->Arg(PM::PROTEIN_STRUCTURE_WORM_SOLID)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DraggingFrame)
    ->ArgName("wire_style")
    ->Arg(0)
    ->Arg(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE)
    ->Arg(PM::PROTEIN_STRUCTURE_SCHEMATIC_WIRE)
    ->Arg(PM::PROTEIN_STRUCTURE_TRACE_WIRE)
    ->Arg(PM::PROTEIN_STRUCTURE_WORM_WIRE)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
