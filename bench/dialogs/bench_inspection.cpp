// How the inspection windows keep up with 4JSV (22,194 atoms, 2,758 residues with waters): the
// residue distance matrix built whole (every pair) and as a window shows it, a scroll by a line and a
// hover with their repaints, and the tree explorer taking the molecule and opening its chains.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <cstdlib>
#include <memory>

#include "dialogs/AtomProximityGridCtrl.h"
#include "dialogs/AtomProximityGridDialog.h"
#include "dialogs/MoleculeTreeDialog.h"
#include "dialogs/ProximityColorGenerator.h"
#include "dialogs/TreeCtrlEx.h"
#include "model/Chain.h"
#include "model/Residue.h"
#include "tests/model/test_pdb_files.h"

namespace {
pdbtest::Molecules& Entry() {
    static pdbtest::Molecules molecules = pdbtest::Load(pdbtest::ReadTestFile("4JSV.pdb.gz"));
    return molecules;
}

CVector_CNode* Scene() {
    static CVector_CNode scene;
    if (scene.Size() == 0)
        scene.Add(Entry().at(0).get());
    return &scene;
}

// Every pair of the residue matrix through the generator (what a window as large as the matrix draws).
void BM_ResidueMatrixAllPairs(benchmark::State& state) {
    CVector_CNode residues;
    auto* m = Entry().at(0).get();
    for (int c = 0; c < m->CountChains(); ++c)
        for (int r = 0; r < m->GetChain(c)->CountResidues(); ++r)
            residues.Add(m->GetChain(c)->GetResidue(r));
    CAtomProximityColorGeneratorResidues gen;
    gen.SetNodes(&residues);
    const int n = residues.Size();
    for (auto _ : state) {
        unsigned sum = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                sum += gen.GetPairColor(i, j);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = static_cast<double>(n) * n;
}

struct CMatrixWindow {
    CAtomProximityGridDialog dialog;
    CMatrixWindow(int kind, int width, int height) {
        dialog.resize(width, height);
        dialog.show();
        dialog.SetMolecules(Scene());
        dialog.SetType(kind);
        dialog.GetGrid()->Picture();
    }
};

// A 1280 x 1024 window redrawing every cell it shows.
void BM_MatrixWindowRefresh(benchmark::State& state) {
    CMatrixWindow window(static_cast<int>(state.range(0)), 1280, 1024);
    for (auto _ : state) {
        window.dialog.GetGrid()->Refresh();
        QApplication::processEvents();
    }
}

void BM_MatrixScrollLine(benchmark::State& state) {
    CMatrixWindow window(static_cast<int>(state.range(0)), 1280, 1024);
    QScrollBar* bar = window.dialog.GetGrid()->verticalScrollBar();
    int step = 1;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        window.dialog.GetGrid()->viewport()->repaint();
    }
}

void BM_MatrixHover(benchmark::State& state) {
    CMatrixWindow window(static_cast<int>(state.range(0)), 1280, 1024);
    CAtomProximityGridCtrl* grid = window.dialog.GetGrid();
    const CProximityGridGeometry& g = grid->Geometry();
    int k = 0;
    for (auto _ : state) {
        grid->HoverAt(g.OriginX() + 10 + (k % 500), g.OriginY() + 10 + (k % 400));
        QApplication::processEvents();  // the marker squares' repaint
        ++k;
    }
}

void BM_TreeExplorerOpen(benchmark::State& state) {
    CMoleculeTreeDialog dialog(nullptr, nullptr);
    dialog.show();
    for (auto _ : state) {
        dialog.SetMolecules(Scene());
        dialog.OnToolButton(CMoleculeTreeDialog::EXPAND_ONE_ID);
        QApplication::processEvents();
    }
    state.counters["nodes"] = dialog.GetNodeCount();
}
} // namespace

BENCHMARK(BM_ResidueMatrixAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixWindowRefresh)->Arg(CAtomProximityGridDialog::TYPE_RESIDUES)->Arg(CAtomProximityGridDialog::TYPE_ATOMS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixScrollLine)->Arg(CAtomProximityGridDialog::TYPE_RESIDUES)->Arg(CAtomProximityGridDialog::TYPE_ATOMS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixHover)->Arg(CAtomProximityGridDialog::TYPE_RESIDUES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeExplorerOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
