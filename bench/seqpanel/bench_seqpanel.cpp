// The sequence viewer at the scale of the alignment benchmarks: the 10,000 x 2,000 alignment of the
// same generator, shown as 5,000 pairwise alignments (row pairs 0-1, 2-3, ...) over two chains of
// 2,000 residues, with the four chains of 4JSV, at 1280 x 1024 on the offscreen platform.
// Figures: opening the viewer (rows built, window shown, first paint), a page scroll with its repaint,
// a repaint after a selection drag, the rows' memory per cell; and Jalview opening the same alignment
// as a FASTA file headless, measured in the same run when it is installed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "bench/colour/PeerRun.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/align/Alignment.h"
#include "model/pdb/MemoryDataSource.h"
#include "model/pdb/PDBParser.h"
#include "seqpanel/AminoAcidListCtrl.h"
#include "seqpanel/AminoAcidListDlg.h"
#include "tests/seqpanel/seq_fixtures.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 2000;

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The rows of the alignment benchmarks' generator: mostly one residue per column, substitutions, gaps.
std::vector<std::string> MakeRows() {
    const char residues[] = "ARNDCQEGHILKMFPSTWYV";
    std::mt19937 random(7);
    std::vector<char> columnResidue(kCols);
    for (char& c : columnResidue) c = residues[random() % 20];
    std::vector<std::string> rows(kRows, std::string(kCols, '-'));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const unsigned roll = random() % 100;
            if (roll < 10)
                rows[r][c] = '-';
            else if (roll < 30)
                rows[r][c] = residues[random() % 20];
            else
                rows[r][c] = columnResidue[static_cast<size_t>(c)];
        }
    }
    return rows;
}

struct CScene {
    std::string dir;
    std::string fasta;  // the same alignment for the peer
    std::unique_ptr<CMolecule> entry;     // 4JSV
    std::unique_ptr<CMolecule> chains;    // the two chains the pairs align
    std::vector<std::unique_ptr<CAlignment>> owned;
    CVector_CNode molecules;
    CVector_CAlignment alignments;
    std::string error;
};

CScene& Scene() {
    static CScene* scene = [] {
        auto* made = new CScene;  // lives until the process ends
        CScene& s = *made;
        s.dir = MakeScratchDir();
        CPeerRun unzip = RunPeer({"gzip", "-dc", std::string(ZENTRIO_TESTDATA) + "/pdb/4JSV.pdb.gz"}, s.dir,
                                 s.dir + "/4JSV.pdb");
        if (!unzip.ok) { s.error = "cannot unpack 4JSV"; return made; }
        std::ifstream in(s.dir + "/4JSV.pdb");
        std::stringstream text;
        text << in.rdbuf();
        CMemoryDataSource source(text.str());
        CPDBParser parser;
        parser.SetSource(&source);
        parser.Parse();
        CVector_CNode* list = parser.GetMolecules();
        if (!list || list->Size() < 1) { s.error = "4JSV gave no molecule"; return made; }
        s.entry.reset(static_cast<CMolecule*>(list->Get(0)));
        for (int i = 1; i < list->Size(); ++i) delete list->Get(i);
        list->RemoveAllElements();
        s.molecules.Add(s.entry.get());

        s.chains = MakeMolecule({{'P', std::string(kCols, 'A')}, {'Q', std::string(kCols, 'A')}});
        const std::vector<std::string> rows = MakeRows();
        s.fasta = s.dir + "/alignment.fa";
        std::ofstream out(s.fasta);
        for (int r = 0; r < kRows; ++r)
            out << ">seq" << r << "\n" << rows[static_cast<size_t>(r)] << "\n";
        for (int r = 0; r + 1 < kRows; r += 2) {
            s.owned.push_back(MakePairAlignment(rows[static_cast<size_t>(r)], rows[static_cast<size_t>(r) + 1],
                                            s.chains->GetChain(0), s.chains->GetChain(1)));
            s.alignments.Add(s.owned.back().get());
        }
        return made;
    }();
    return *scene;
}

// A viewer opened on the scene: the rows built, the window shown at 1280 x 1024 and painted once.
std::unique_ptr<CAminoAcidListDlg> OpenViewer(CScene& s) {
    auto viewer = std::make_unique<CAminoAcidListDlg>(nullptr, nullptr);
    CISeqPanel& panel = *viewer;
    panel.SetMolecules(&s.molecules);
    panel.AddAlignments(&s.alignments);
    viewer->resize(1280, 1024);
    viewer->show();
    static_cast<void>(QTest::qWaitForWindowExposed(viewer.get()));  // painted below all the same
    viewer->GetGrid()->repaint();
    return viewer;
}

void BM_OpenViewer(benchmark::State& state) {
    CScene& s = Scene();
    if (!s.error.empty()) { state.SkipWithError(s.error.c_str()); return; }
    double bytesPerCell = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto viewer = OpenViewer(s);
        const double cells = double(kRows) * kCols;
        bytesPerCell = double(HeapInUse() - before) / cells;
        state.PauseTiming();
        viewer.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["window_bytes_per_cell"] = bytesPerCell;
}
BENCHMARK(BM_OpenViewer)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rows alone, without the window: their own bytes per alignment cell.
void BM_RowMemory(benchmark::State& state) {
    CScene& s = Scene();
    if (!s.error.empty()) { state.SkipWithError(s.error.c_str()); return; }
    double bytesPerCell = 0;
    for (auto _ : state) {
        CAminoAcidListCtrl grid;
        const size_t before = HeapInUse();
        grid.AddAlignments(&s.alignments);
        bytesPerCell = double(HeapInUse() - before) / (double(kRows) * kCols);
    }
    state.counters["row_bytes_per_cell"] = bytesPerCell;
}
BENCHMARK(BM_RowMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollPage(benchmark::State& state) {
    CScene& s = Scene();
    if (!s.error.empty()) { state.SkipWithError(s.error.c_str()); return; }
    auto viewer = OpenViewer(s);
    CAminoAcidListCtrl* grid = viewer->GetGrid();
    QScrollBar* bar = grid->GetVerticalBar();
    for (auto _ : state) {
        if (bar->value() == bar->maximum())
            bar->setValue(0);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        grid->repaint();
    }
    state.counters["rows_in_view"] = grid->height() / (2 * grid->GetSettings()->GetCellHeight());
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterDrag(benchmark::State& state) {
    CScene& s = Scene();
    if (!s.error.empty()) { state.SkipWithError(s.error.c_str()); return; }
    auto viewer = OpenViewer(s);
    CAminoAcidListCtrl* grid = viewer->GetGrid();
    grid->SetRowOffset(-30);
    const QPoint from(grid->GetSettings()->GetLabelWidth() + 5, 40);
    const QPoint to(grid->width() - 40, grid->height() - 60);
    for (auto _ : state) {
        QTest::mousePress(grid, Qt::LeftButton, {}, from);
        QTest::mouseMove(grid, to);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, to);
        grid->repaint();
    }
}
BENCHMARK(BM_RepaintAfterDrag)->Unit(benchmark::kMillisecond);

// Jalview opening the same alignment headless (its peak memory counts its Java heap).
void BM_JalviewOpenPeer(benchmark::State& state) {
    CScene& s = Scene();
    if (!s.error.empty()) { state.SkipWithError(s.error.c_str()); return; }
    if (access("/usr/bin/jalview", X_OK) != 0) { state.SkipWithError("jalview is not installed"); return; }
    for (auto _ : state) {
        CPeerRun run = RunPeer({"jalview", "-nodisplay", "-open", s.fasta}, s.dir);
        if (!run.ok) { state.SkipWithError(("jalview failed: " + run.error).c_str()); return; }
        state.SetIterationTime(run.seconds);
        state.counters["peak_MB"] = run.peakKB / 1024.0;
    }
}
BENCHMARK(BM_JalviewOpenPeer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace
