// The sequence editor's gestures and column remover at their target sizes. Gestures run on the
// two-row alignment of 4JSV's chains A and B (1058 columns) in the editor window at 1280 x 400 on the
// offscreen platform, each a real mouse event followed by the grid's repaint: one step of a gap-run
// drag, one step of a gap insertion (Ctrl-drag right, widening the alignment) and one step of a
// fragmentation closing a gap (Ctrl-drag left). Remove gapped columns runs on a two-row alignment of
// 10,000 columns (a tenth of them gaps in both rows) through the editor's command, relayout and
// repaint included; Biopython dropping the same columns is the peer, timed inside its interpreter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "bench/colour/PeerRun.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentFile.h"
#include "seqpanel/AlignmentListElementEditable.h"
#include "seqpanel/SeqEditorCtrl.h"
#include "seqpanel/SeqEditorDialog.h"

namespace {

constexpr int kLongColumns = 10000;

struct CEditorBench {
    std::unique_ptr<CAlignmentStore> store = std::make_unique<CAlignmentStore>();
    std::unique_ptr<CSeqEditorDialog> editor;
    std::string error;

    explicit CEditorBench(const std::string& path, const char* format = "clustal") {
        if (!CAlignmentFile::Read(format, path.c_str(), *store, &error))
            return;
        editor = std::make_unique<CSeqEditorDialog>(nullptr, nullptr);
        editor->SetAlignmentStore(store.get());
        editor->resize(1280, 400);
        editor->show();
        static_cast<void>(QTest::qWaitForWindowExposed(editor.get()));
        Grid()->InvalidateCells(true);
        Grid()->repaint();
    }
    CSeqEditorCtrl* Grid() const { return editor->GetGrid(); }
    QPoint Cell(int column, int line) const {
        const CListElementProperties* s = Grid()->GetSettings();
        auto* row = static_cast<CAlignmentListElementEditable*>(Grid()->GetRow(0));
        return QPoint(s->GetLabelWidth() + (column - Grid()->GetFirstColumn()) * s->GetCellWidth() + s->GetCellWidth() / 2,
                      row->GetTop() + line * s->GetCellHeight() + s->GetCellHeight() / 2);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), Grid()->mapToGlobal(QPointF(at)), button, buttons, keys);
        QApplication::sendEvent(Grid(), &event);
    }
    // One move of a drag and the repaint it causes.
    void Step(int column, int line, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Mouse(QEvent::MouseMove, Cell(column, line), keys);
        Grid()->repaint();
    }
};

const std::string kMtor = std::string(ZENTRIO_TESTDATA) + "/aln/4JSV_AB.aln";

void BM_GapRunDragStep(benchmark::State& state) {
    CEditorBench b(kMtor);
    if (!b.editor) { state.SkipWithError(b.error.c_str()); return; }
    // Three gaps opened in chain B at column 10, selected with Shift, then dragged back and forth.
    b.Mouse(QEvent::MouseButtonPress, b.Cell(10, 1), Qt::ControlModifier);
    b.Mouse(QEvent::MouseMove, b.Cell(13, 1), Qt::ControlModifier);
    b.Mouse(QEvent::MouseButtonRelease, b.Cell(13, 1), Qt::ControlModifier);
    b.Mouse(QEvent::MouseButtonPress, b.Cell(10, 1), Qt::ShiftModifier);
    b.Mouse(QEvent::MouseMove, b.Cell(12, 1), Qt::ShiftModifier);
    b.Mouse(QEvent::MouseButtonRelease, b.Cell(12, 1), Qt::ShiftModifier);
    b.Mouse(QEvent::MouseButtonPress, b.Cell(10, 1));
    int column = 10;
    for (auto _ : state) {
        column = column == 10 ? 11 : 10;
        b.Step(column, 1);
    }
    b.Mouse(QEvent::MouseButtonRelease, b.Cell(column, 1));
    state.counters["columns"] = b.Grid()->GetWorkingStore()->GetColsNum();
}
BENCHMARK(BM_GapRunDragStep)->Unit(benchmark::kMillisecond);

// Ctrl-drag one column right (a gap inserted, the alignment one column wider) or left (the gap taken
// out again, the alignment narrowed); the other direction runs untimed.
void FragmentationStep(benchmark::State& state, bool timeInsertion) {
    CEditorBench b(kMtor);
    if (!b.editor) { state.SkipWithError(b.error.c_str()); return; }
    b.Mouse(QEvent::MouseButtonPress, b.Cell(40, 1), Qt::ControlModifier);
    for (auto _ : state) {
        if (!timeInsertion)
            state.PauseTiming();
        b.Step(41, 1, Qt::ControlModifier);
        if (!timeInsertion)
            state.ResumeTiming();
        else
            state.PauseTiming();
        b.Step(40, 1, Qt::ControlModifier);
        if (timeInsertion)
            state.ResumeTiming();
    }
    b.Mouse(QEvent::MouseButtonRelease, b.Cell(40, 1), Qt::ControlModifier);
    state.counters["columns"] = b.Grid()->GetWorkingStore()->GetColsNum();
}

void BM_GapInsertionStep(benchmark::State& state) { FragmentationStep(state, true); }
BENCHMARK(BM_GapInsertionStep)->Unit(benchmark::kMillisecond);

void BM_FragmentationCloseStep(benchmark::State& state) { FragmentationStep(state, false); }
BENCHMARK(BM_FragmentationCloseStep)->Unit(benchmark::kMillisecond);

// Two rows of 10,000 columns: every tenth column a gap in both rows, other gaps scattered.
const std::string& LongAlignment() {
    static const std::string path = [] {
        const std::string dir = MakeScratchDir();
        const char residues[] = "ARNDCQEGHILKMFPSTWYV";
        std::mt19937 random(11);
        std::string rows[2] = {std::string(kLongColumns, '-'), std::string(kLongColumns, '-')};
        for (int c = 0; c < kLongColumns; ++c) {
            if (c % 10 == 5)
                continue;
            for (std::string& row : rows)
                row[static_cast<size_t>(c)] = random() % 100 < 8 ? '-' : residues[random() % 20];
        }
        std::ofstream out(dir + "/long.fa");
        out << ">first\n" << rows[0] << "\n>second\n" << rows[1] << "\n";
        return dir + "/long.fa";
    }();
    return path;
}

void BM_RemoveGappedColumns10k(benchmark::State& state) {
    CEditorBench b(LongAlignment(), "fasta");
    if (!b.editor) { state.SkipWithError(b.error.c_str()); return; }
    int columns = 0;
    for (auto _ : state) {
        b.Grid()->RemoveGappedColumns();
        b.Grid()->repaint();
        state.PauseTiming();
        columns = b.Grid()->GetWorkingStore()->GetColsNum();
        b.Grid()->Undo();
        state.ResumeTiming();
    }
    state.counters["columns_left"] = columns;
}
BENCHMARK(BM_RemoveGappedColumns10k)->Unit(benchmark::kMillisecond);

// Biopython reading the same file and keeping the columns that are not gaps in every row; only the
// column work is timed, inside the interpreter.
void BM_BiopythonRemoveGappedColumnsPeer(benchmark::State& state) {
    if (access("/usr/bin/python3", X_OK) != 0) { state.SkipWithError("python3 is not installed"); return; }
    const std::string dir = MakeScratchDir();
    const std::string script =
        "import sys, time\n"
        "from Bio import AlignIO\n"
        "a = AlignIO.read(sys.argv[1], 'fasta')\n"
        "t = time.perf_counter()\n"
        "rows = [str(r.seq) for r in a]\n"
        "keep = [c for c in range(len(rows[0])) if any(r[c] != '-' for r in rows)]\n"
        "out = [''.join(r[c] for c in keep) for r in rows]\n"
        "print(time.perf_counter() - t, len(keep))\n";
    std::ofstream(dir + "/peer.py") << script;
    for (auto _ : state) {
        CPeerRun run = RunPeer({"/usr/bin/python3", dir + "/peer.py", LongAlignment()}, dir, dir + "/peer.out");
        if (!run.ok) { state.SkipWithError("Biopython failed (python3-biopython installed?)"); return; }
        std::ifstream in(dir + "/peer.out");
        double seconds = 0;
        int kept = 0;
        in >> seconds >> kept;
        state.SetIterationTime(seconds);
        state.counters["columns_left"] = kept;
    }
}
BENCHMARK(BM_BiopythonRemoveGappedColumnsPeer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
