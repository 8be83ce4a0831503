// Full load of real entries (records, bonds, features, hydrogen bonds, axes), its memory per atom,
// and the time PyMOL takes to load the same files on this machine in the same run.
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
// its reinitialisation). Returns the seconds of the load; atoms and the heap bytes the molecules
// keep are reported through the pointers.
double LoadOnce(const CEntry& entry, int* atoms = nullptr, size_t* bytes = nullptr) {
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
    return seconds;
}

void BM_FullLoad(benchmark::State& state) {
    CEntry& entry = g_entries[state.range(0)];
    state.SetLabel(entry.file);
    int atoms = 0;
    size_t bytes = 0;
    for (auto _ : state) state.SetIterationTime(LoadOnce(entry, &atoms, &bytes));
    state.counters["atoms"] = atoms;
    state.counters["kept_bytes_per_atom"] = atoms ? static_cast<double>(bytes) / atoms : 0;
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

// Seconds PyMOL needs for cmd.load of the file (all states), best of five, measured inside PyMOL.
double PymolLoadSeconds(const CEntry& entry) {
    char dir[] = "/tmp/zentrio_pdb_benchXXXXXX";
    if (!mkdtemp(dir)) return -1;
    std::string pdb = std::string(dir) + "/entry.pdb", script = std::string(dir) + "/time.py",
                out = std::string(dir) + "/seconds";
    if (FILE* f = std::fopen(pdb.c_str(), "w")) {
        std::fwrite(entry.text.data(), 1, entry.text.size(), f);
        std::fclose(f);
    }
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fprintf(f,
                     "import time\nfrom pymol import cmd\nbest = 1e9\n"
                     "for i in range(5):\n    cmd.reinitialize()\n    t = time.perf_counter()\n"
                     "    cmd.load('%s', 'm')\n    best = min(best, time.perf_counter() - t)\n"
                     "open('%s', 'w').write(str(best))\n",
                     pdb.c_str(), out.c_str());
        std::fclose(f);
    }
    // PyMOL's Debian package runs on the system interpreter.
    std::string command = "PATH=/usr/bin:$PATH pymol -cq '" + script + "' > /dev/null 2>&1";
    double seconds = -1;
    if (std::system(command.c_str()) == 0)
        if (FILE* f = std::fopen(out.c_str(), "r")) {
            if (std::fscanf(f, "%lf", &seconds) != 1) seconds = -1;
            std::fclose(f);
        }
    std::remove(pdb.c_str());
    std::remove(script.c_str());
    std::remove(out.c_str());
    rmdir(dir);
    return seconds;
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
        double pymol = PymolLoadSeconds(e);
        if (pymol > 0)
            std::printf("%-12s ours %8.2f ms   pymol %8.2f ms   ratio %.2f\n", e.file, ours * 1e3, pymol * 1e3,
                        ours / pymol);
        else
            std::printf("%-12s ours %8.2f ms   pymol not available\n", e.file, ours * 1e3);
    }
    benchmark::Shutdown();
    return 0;
}
