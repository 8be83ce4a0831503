// Hover picking and scene export of the 3D view at 1024x768 on Mesa's software renderer: one pick
// (the ray through a pixel against everything the last frame drew) on 4JSV (22,194 atoms) in CPK,
// on 4JSV as a wire ribbon (atoms off), and on five copies of 4JSV side by side (110,970 atoms) in
// CPK, averaged over a grid of pixels across the view, hits and misses alike; and the picture of
// a 1024x768 frame read back from the colour buffer, then encoded and written as PNG and as JPEG.
// Peer: peer_pymol_png.py times PyMOL's own PNG export of the same frame.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "bench/view/BenchRenderer.h"
#include "tests/view/OffscreenGL.h"
#include "view/SceneImage.h"
#include "view/SceneRenderer.h"
#include "view/picking/ScenePicker.h"

namespace {

constexpr int W = CBenchRenderer::W, H = CBenchRenderer::H;
using PM = CPropertyManager;

// args: copies of 4JSV, 0 CPK atoms / 1 wire ribbon with the atoms off
void BM_HoverPick(benchmark::State& state) {
    CBenchScene& bench = BenchScene(static_cast<int>(state.range(0)));
    const bool ribbon = state.range(1) != 0;
    bench.SetAtoms(PM::ATOM_MODEL_CPK, !ribbon);
    bench.SetChainStyle(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE, ribbon);
    CBenchRenderer view;
    if (!view.Start(bench)) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    view.renderer.DrawFrame(false);  // the frame picks are made in
    CScenePicker picker;
    picker.PickNode(view.renderer, W / 2.0f, H / 2.0f);  // the scene measured once, as after a rebuild
    // A 16 x 12 grid of pixels over the view.
    int hits = 0, picks = 0, i = 0;
    for (auto _ : state) {
        const int gx = i % 16, gy = (i / 16) % 12;
        ++i;
        CNode* node = picker.PickNode(view.renderer, (gx + 0.5f) * W / 16, (gy + 0.5f) * H / 12);
        benchmark::DoNotOptimize(node);
        hits += node != nullptr;
        ++picks;
    }
    state.counters["atoms"] = bench.atoms;
    state.counters["hit %"] = picks ? 100.0 * hits / picks : 0.0;
}

// The frame's picture read back, upright (the part of the export before encoding).
void BM_ReadFrame(benchmark::State& state) {
    CBenchScene& bench = BenchScene(1);
    bench.SetAtoms(PM::ATOM_MODEL_CPK, true);
    bench.SetChainStyle(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE, false);
    CBenchRenderer view;
    if (!view.Start(bench)) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    view.renderer.DrawFrame(false);  // the frame picks are made in
    for (auto _ : state) {
        QImage image = SceneImage::ReadFrame(W, H);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// args: 0 PNG, 1 JPEG. The whole export: read back, encode, write the file.
void BM_SaveFrame(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    CBenchScene& bench = BenchScene(1);
    bench.SetAtoms(PM::ATOM_MODEL_CPK, true);
    bench.SetChainStyle(PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE, false);
    CBenchRenderer view;
    if (!view.Start(bench)) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    view.renderer.DrawFrame(false);  // the frame picks are made in
    const QString path = QDir::temp().filePath(state.range(0) ? "zentrio_bench_scene.jpg" : "zentrio_bench_scene.png");
    for (auto _ : state) {
        QString error;
        if (!SceneImage::Save(SceneImage::ReadFrame(W, H), path, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    QFile::remove(path);
}

} // namespace

BENCHMARK(BM_HoverPick)
    ->ArgNames({"copies", "ribbon"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
BENCHMARK(BM_ReadFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveFrame)->ArgNames({"jpeg"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
