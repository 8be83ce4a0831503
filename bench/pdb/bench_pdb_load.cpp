// Full load of real entries (records, bonds, features, hydrogen bonds, axes), its memory per atom,
// and in the same run the peers on the same files: PyMOL's load and load + dss inside PyMOL, gemmi's
// bare parse inside Python, and whole processes from start to exit (ours: load_entry; PyMOL: load
// and dss). 1d3z (ten NMR models) is read with all its models.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/Molecule.h"
#include "model/pdb/MemoryDataSource.h"
#include "model/pdb/PDBParser.h"

namespace {

std::string ReadEntry(const std::string& name) {
    std::string path = std::string(ZENTRIO_TESTDATA) + "/pdb/" + name;
    FILE* f = popen(("gzip -dc '" + path + "'").c_str(), "r");
    std::string text;
    if (!f) return text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    pclose(f);
    return text;
}

struct CEntry {
    const char* file;
    bool allModels;
    std::string text;
};

CEntry g_entries[] = {{"4JSV.pdb.gz", false, {}}, {"1d3z.pdb.gz", true, {}}};

// Loads the text (timed) and deletes the molecules (not timed, as PyMOL's timing leaves out
// its reinitialisation). Returns the seconds of the load; atoms, the heap bytes the molecules keep,
// and those bytes without the file's kept text (the tree and its bonds) are reported through the
// pointers.
double LoadOnce(const CEntry& entry, int* atoms = nullptr, size_t* bytes = nullptr, size_t* treeBytes = nullptr) {
    CMemoryDataSource source(entry.text);
    size_t before = mallinfo2().uordblks;
    auto start = std::chrono::steady_clock::now();
    CPDBParser parser;
    parser.SetSource(&source);
    parser.SetSize(static_cast<int>(entry.text.size()));
    parser.SetAllNMRMode(entry.allModels);
    parser.SetNMRModel(1);
    parser.Parse();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<std::unique_ptr<CMolecule>> molecules;
    int count = 0;
    for (int i = 0; i < parser.GetMolecules()->Size(); ++i) {
        molecules.emplace_back(static_cast<CMolecule*>(parser.GetMolecules()->Get(i)));
        count += molecules.back()->CountAtoms();
    }
    if (atoms) *atoms = count;
    if (bytes) *bytes = mallinfo2().uordblks - before;
    if (treeBytes) {
        for (auto& m : molecules) {
            std::unique_ptr<CVector_char> lines(m->GetData());
            m->SetData(nullptr);
            for (int i = 0; lines && i < lines->Size(); ++i) delete[] lines->Get(i);
        }
        *treeBytes = mallinfo2().uordblks - before;
    }
    return seconds;
}

void BM_FullLoad(benchmark::State& state) {
    CEntry& entry = g_entries[state.range(0)];
    state.SetLabel(entry.file);
    int atoms = 0;
    size_t bytes = 0, treeBytes = 0;
    for (auto _ : state) state.SetIterationTime(LoadOnce(entry, &atoms, &bytes, &treeBytes));
    state.counters["atoms"] = atoms;
    state.counters["kept_bytes_per_atom"] = atoms ? static_cast<double>(bytes) / atoms : 0;
    state.counters["tree_bytes_per_atom"] = atoms ? static_cast<double>(treeBytes) / atoms : 0;
}
BENCHMARK(BM_FullLoad)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A broken file whose atoms all sit at one point (50,000 and 200,000 atoms, one chain): the bond
// builder's work per atom is bounded, so its load time grows with the atoms, not with their pairs.
void BM_PiledAtomsLoad(benchmark::State& state) {
    const int atoms = static_cast<int>(state.range(0));
    std::string text;
    char line[96];
    for (int i = 0; i < atoms; ++i) {
        std::snprintf(line, sizeof line, "ATOM  %5d  CA  ALA A%4d    %8.3f%8.3f%8.3f  1.00 20.00           C\n",
                      i % 100000, (i / 10) % 10000, 1.0, 2.0, 3.0);
        text += line;
    }
    CEntry entry{"piled", false, text};
    for (auto _ : state) state.SetIterationTime(LoadOnce(entry));
    state.counters["atoms"] = atoms;
}
BENCHMARK(BM_PiledAtomsLoad)->Arg(50000)->Arg(200000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A temporary folder holding the entry's text as entry.pdb; removed by the destructor.
struct CEntryFile {
    std::string dir, pdb;
    explicit CEntryFile(const CEntry& entry) {
        char name[] = "/tmp/zentrio_pdb_benchXXXXXX";
        if (!mkdtemp(name)) return;
        dir = name;
        pdb = dir + "/entry.pdb";
        if (FILE* f = std::fopen(pdb.c_str(), "w")) {
            std::fwrite(entry.text.data(), 1, entry.text.size(), f);
            std::fclose(f);
        }
    }
    ~CEntryFile() {
        std::remove(pdb.c_str());
        rmdir(dir.c_str());
    }
    std::string Path(const char* file) const { return dir + "/" + file; }
};

// Runs a Python script that writes numbers to out; the numbers, or none when it failed.
std::vector<double> RunScript(const std::string& interpreter, const std::string& script, const std::string& out) {
    std::vector<double> values;
    std::string command = "PATH=/usr/bin:$PATH " + interpreter + " '" + script + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) == 0)
        if (FILE* f = std::fopen(out.c_str(), "r")) {
            double v;
            while (std::fscanf(f, "%lf", &v) == 1) values.push_back(v);
            std::fclose(f);
        }
    std::remove(script.c_str());
    std::remove(out.c_str());
    return values;
}

// Seconds PyMOL needs for cmd.load of the file (all states) and for cmd.load then cmd.dss, each
// best of five, measured inside PyMOL.
std::vector<double> PymolLoadSeconds(const CEntryFile& file) {
    std::string script = file.Path("time.py"), out = file.Path("seconds");
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fprintf(f,
                     "import time\nfrom pymol import cmd\nload = dss = 1e9\n"
                     "for i in range(5):\n    cmd.reinitialize()\n    t = time.perf_counter()\n"
                     "    cmd.load('%s', 'm')\n    t1 = time.perf_counter()\n    cmd.dss('m')\n"
                     "    t2 = time.perf_counter()\n    load = min(load, t1 - t)\n    dss = min(dss, t2 - t)\n"
                     "open('%s', 'w').write('%%r %%r' %% (load, dss))\n",
                     file.pdb.c_str(), out.c_str());
        std::fclose(f);
    }
    // PyMOL's Debian package runs on the system interpreter.
    std::vector<double> v = RunScript("pymol -cq", script, out);
    return v.size() == 2 ? v : std::vector<double>();
}

// Seconds gemmi's read_structure takes for the file, best of five, inside Python.
double GemmiParseSeconds(const CEntryFile& file) {
    // The script must not be named gemmi.py: Python would import it in place of the module.
    std::string script = file.Path("parse_time.py"), out = file.Path("parse_seconds");
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fprintf(f,
                     "import time\nimport gemmi\nbest = 1e9\nfor i in range(5):\n    t = time.perf_counter()\n"
                     "    s = gemmi.read_structure('%s')\n    best = min(best, time.perf_counter() - t)\n"
                     "open('%s', 'w').write(repr(best))\n",
                     file.pdb.c_str(), out.c_str());
        std::fclose(f);
    }
    std::vector<double> v = RunScript("/usr/bin/python3", script, out);
    return v.size() == 1 ? v[0] : -1;
}

// Best wall time of a command run start to exit through the shell, or -1 when it fails.
double ProcessSeconds(const std::string& command, int runs) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) return -1;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    for (CEntry& e : g_entries) e.text = ReadEntry(e.file);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nSame files, same run (best of five, load only; molecules deleted outside the timing):\n");
    for (CEntry& e : g_entries) {
        double ours = 1e9;
        for (int i = 0; i < 5; ++i) ours = std::min(ours, LoadOnce(e));
        CEntryFile file(e);
        std::vector<double> pymol = PymolLoadSeconds(file);
        double gemmi = GemmiParseSeconds(file);
        std::printf("%-12s ours %7.2f ms", e.file, ours * 1e3);
        if (!pymol.empty())
            std::printf(" | pymol load %7.2f ms (ratio %.2f), load + dss %7.2f ms (ratio %.2f)", pymol[0] * 1e3,
                        ours / pymol[0], pymol[1] * 1e3, ours / pymol[1]);
        if (gemmi > 0) std::printf(" | gemmi parse %6.2f ms (ratio %.2f)", gemmi * 1e3, ours / gemmi);
        std::printf("\n");
        // Whole processes: ours loads as the application does; PyMOL loads, runs dss and quits.
        std::string loader = std::string(ZENTRIO_BIN_DIR) + "/../benchmarks/load_entry";
        double process = ProcessSeconds("'" + loader + "' '" + file.pdb + "'" + (e.allModels ? " all" : "") +
                                            " > /dev/null 2>&1",
                                        5);
        double pymolProcess =
            ProcessSeconds("PATH=/usr/bin:$PATH pymol -cq '" + file.pdb + "' -d 'dss' > /dev/null 2>&1", 3);
        if (process > 0 && pymolProcess > 0)
            std::printf("%-12s whole process: ours %7.2f ms, pymol %7.2f ms, ratio %.3f\n", e.file, process * 1e3,
                        pymolProcess * 1e3, process / pymolProcess);
    }
    benchmark::Shutdown();
    return 0;
}
