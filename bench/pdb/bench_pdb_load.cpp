// Full load of real entries (records, bonds, features, hydrogen bonds, axes), its memory per atom,
// and in the same run the peers on the same files: PyMOL's load and load + dss inside PyMOL, gemmi's
// bare parse inside Python, and whole processes from start to exit (ours: load_entry; PyMOL: load
// and dss). 1d3z (ten NMR models) is read with all its models. Each load is measured warm (repeated
// in one process, whose freed heap pages are reused) and cold (the first load of a fresh process,
// which pays for every page it touches first: what a user waits for), ours and the peers' alike.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/BlockArena.h"
#include "model/Molecule.h"
#include "model/pdb/MemoryDataSource.h"
#include "model/pdb/PDBParser.h"
#include "KeptText.h"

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

// Bytes in use: the heap arena's, those of heap blocks mapped on their own, and the molecules'
// blocks mapped outside the heap.
size_t HeapBytes() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + CBlockArena::GetMappedBytes();
}

struct CEntry {
    const char* file;
    bool allModels;
    std::string text;
};

CEntry g_entries[] = {{"4JSV.pdb.gz", false, {}}, {"1d3z.pdb.gz", true, {}}};

// Loads the text (timed) and deletes the molecules (not timed, as PyMOL's timing leaves out
// its reinitialisation). Returns the seconds of the load; atoms, the bytes the molecules keep, and
// those bytes without the file's kept text (the tree and its bonds: the kept lines, their ends and
// the list's pointers taken off) are reported through the pointers.
double LoadOnce(const CEntry& entry, int* atoms = nullptr, size_t* bytes = nullptr, size_t* treeBytes = nullptr) {
    CMemoryDataSource source(entry.text);
    size_t before = HeapBytes();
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
    const size_t kept = HeapBytes() - before;
    if (bytes) *bytes = kept;
    if (treeBytes) *treeBytes = kept - KeptTextBytes(molecules);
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

// load_entry beside this program: the one built with the library this program loads, so that a
// copy of an earlier build measures that build's cold load.
std::string LoaderPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(ZENTRIO_BIN_DIR) + "/../benchmarks/load_entry"
                                      : path.substr(0, slash) + "/load_entry";
}

// What the first load of a fresh process cost, as load_entry reports it from inside.
struct CColdLoad {
    double seconds = -1;
    int atoms = 0;
    size_t bytes = 0;
    size_t textBytes = 0;
    long faults = 0;
};

// Runs load_entry once on the file: a fresh process whose only load is the one it times.
CColdLoad RunLoadEntry(const CEntry& entry, const std::string& path) {
    CColdLoad load;
    std::string command = "'" + LoaderPath() + "' '" + path + "'" + (entry.allModels ? " all" : "") + " 2>/dev/null";
    FILE* f = popen(command.c_str(), "r");
    if (!f) return load;
    char line[256];
    std::string last;
    while (std::fgets(line, sizeof line, f))
        if (line[0] != '\n') last = line;
    if (pclose(f) != 0) return load;
    if (std::sscanf(last.c_str(), "%lf %d %zu %ld %zu", &load.seconds, &load.atoms, &load.bytes, &load.faults,
                    &load.textBytes) != 5)
        load.seconds = -1;
    return load;
}

// The cold load: each iteration a fresh load_entry process, timed by its own clock around the load.
void BM_ColdLoad(benchmark::State& state) {
    CEntry& entry = g_entries[state.range(0)];
    state.SetLabel(entry.file);
    CEntryFile file(entry);
    CColdLoad load;
    for (auto _ : state) {
        load = RunLoadEntry(entry, file.pdb);
        if (load.seconds < 0) {
            state.SkipWithError("load_entry failed");
            break;
        }
        state.SetIterationTime(load.seconds);
    }
    state.counters["atoms"] = load.atoms;
    state.counters["kept_bytes_per_atom"] = load.atoms ? static_cast<double>(load.bytes) / load.atoms : 0;
    state.counters["tree_bytes_per_atom"] =
        load.atoms ? static_cast<double>(load.bytes - load.textBytes) / load.atoms : 0;
    state.counters["page_faults"] = static_cast<double>(load.faults);
}
BENCHMARK(BM_ColdLoad)->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The best of runs cold loads, or one with seconds -1 when load_entry failed.
CColdLoad BestColdLoad(const CEntry& entry, const std::string& path, int runs) {
    CColdLoad best;
    for (int i = 0; i < runs; ++i) {
        CColdLoad load = RunLoadEntry(entry, path);
        if (load.seconds < 0) return load;
        if (best.seconds < 0 || load.seconds < best.seconds) best = load;
    }
    return best;
}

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
// best of five, measured inside PyMOL; then the same two for the first load of the process (cold).
std::vector<double> PymolLoadSeconds(const CEntryFile& file) {
    std::string script = file.Path("time.py"), out = file.Path("seconds");
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fprintf(f,
                     "import time\nfrom pymol import cmd\nload = dss = 1e9\nfirst = None\n"
                     "for i in range(5):\n    cmd.reinitialize()\n    t = time.perf_counter()\n"
                     "    cmd.load('%s', 'm')\n    t1 = time.perf_counter()\n    cmd.dss('m')\n"
                     "    t2 = time.perf_counter()\n    load = min(load, t1 - t)\n    dss = min(dss, t2 - t)\n"
                     "    first = first or (t1 - t, t2 - t)\n"
                     "open('%s', 'w').write('%%r %%r %%r %%r' %% (load, dss, first[0], first[1]))\n",
                     file.pdb.c_str(), out.c_str());
        std::fclose(f);
    }
    // PyMOL's Debian package runs on the system interpreter.
    std::vector<double> v = RunScript("pymol -cq", script, out);
    return v.size() == 4 ? v : std::vector<double>();
}

// Seconds gemmi's read_structure takes for the file, best of five, inside Python, and the first
// parse of the process (cold; the module is imported before the clock starts).
std::vector<double> GemmiParseSeconds(const CEntryFile& file) {
    // The script must not be named gemmi.py: Python would import it in place of the module.
    std::string script = file.Path("parse_time.py"), out = file.Path("parse_seconds");
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fprintf(f,
                     "import time\nimport gemmi\nbest = 1e9\nfirst = None\nfor i in range(5):\n"
                     "    t = time.perf_counter()\n    s = gemmi.read_structure('%s')\n"
                     "    best = min(best, time.perf_counter() - t)\n    first = first or best\n"
                     "open('%s', 'w').write('%%r %%r' %% (best, first))\n",
                     file.pdb.c_str(), out.c_str());
        std::fclose(f);
    }
    std::vector<double> v = RunScript("/usr/bin/python3", script, out);
    return v.size() == 2 ? v : std::vector<double>();
}

// Each figure of a peer script run in runs fresh processes: the best of the warm figures and of the
// cold ones alike. Empty when a run failed.
std::vector<double> BestOfRuns(std::vector<double> (*measure)(const CEntryFile&), const CEntryFile& file, int runs) {
    std::vector<double> best;
    for (int i = 0; i < runs; ++i) {
        std::vector<double> v = measure(file);
        if (v.empty()) return v;
        if (best.empty()) best = v;
        for (size_t k = 0; k < v.size() && k < best.size(); ++k) best[k] = std::min(best[k], v[k]);
    }
    return best;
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
    std::printf("\nSame files, same run. Warm: best of five loads in one process (molecules deleted outside the\n"
                "timing). Cold: best of the first loads of five fresh processes (three for the peers).\n");
    for (CEntry& e : g_entries) {
        double warm = 1e9;
        for (int i = 0; i < 5; ++i) warm = std::min(warm, LoadOnce(e));
        CEntryFile file(e);
        CColdLoad cold = BestColdLoad(e, file.pdb, 5);
        std::vector<double> pymol = BestOfRuns(PymolLoadSeconds, file, 3);
        std::vector<double> gemmi = BestOfRuns(GemmiParseSeconds, file, 3);
        std::printf("%-12s ours warm %7.2f ms, cold %7.2f ms (%ld page faults, %.0f heap bytes per atom, %.0f "
                    "without the file's text)\n",
                    e.file, warm * 1e3, cold.seconds * 1e3, cold.faults,
                    cold.atoms ? static_cast<double>(cold.bytes) / cold.atoms : 0.0,
                    cold.atoms ? static_cast<double>(cold.bytes - cold.textBytes) / cold.atoms : 0.0);
        if (!pymol.empty())
            std::printf("%-12s pymol load warm %7.2f ms, load + dss warm %7.2f ms, cold %7.2f ms | ratio warm %.2f, "
                        "cold %.2f, ours cold to pymol warm %.2f\n",
                        e.file, pymol[0] * 1e3, pymol[1] * 1e3, pymol[3] * 1e3, warm / pymol[1],
                        cold.seconds / pymol[3], cold.seconds / pymol[1]);
        if (!gemmi.empty())
            std::printf("%-12s gemmi parse warm %7.2f ms, cold %7.2f ms | ratio warm %.2f, cold %.2f, ours cold to "
                        "gemmi warm %.2f\n",
                        e.file, gemmi[0] * 1e3, gemmi[1] * 1e3, warm / gemmi[0], cold.seconds / gemmi[1],
                        cold.seconds / gemmi[0]);
        // Whole processes: ours loads as the application does; PyMOL loads, runs dss and quits.
        double process = ProcessSeconds("'" + LoaderPath() + "' '" + file.pdb + "'" + (e.allModels ? " all" : "") +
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
