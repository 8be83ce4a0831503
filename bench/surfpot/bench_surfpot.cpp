// Time and peak memory of a whole vZKex run on 4JSV with about 100,000 surface dots, next to
// pdb2pqr (--ff=AMBER) followed by APBS on the same structure, each run as a child process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct CChildResult {
    int status = -1;
    double seconds = 0;
    long peakKb = 0;
};

// Runs a program (searched on PATH) with its output sent to a file; waits and measures it.
CChildResult RunChild(const std::vector<std::string>& argv, const std::string& workDir, const std::string& outFile,
                      const std::vector<std::string>& extraEnv = {})
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The environment strings are all copied into envStore before any pointer is taken from them,
    // because pushing into a vector after taking c_str pointers could move the strings and leave
    // those pointers dangling.
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        envStore.push_back(*e);
    for (const auto& e : extraEnv)
        envStore.push_back(e);
    std::vector<char*> env;
    for (auto& e : envStore)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's standard output is opened on outFile, truncating it, and standard error is then
    // duplicated onto it, so both streams end up in one log. Relative arguments resolve against
    // workDir because of the chdir action that follows.
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawn_file_actions_addchdir_np(&fa, workDir.c_str());
    CChildResult r;
    pid_t pid;
    const auto t0 = std::chrono::steady_clock::now();
    // If the spawn fails (for example, the program is not found on PATH), the result keeps status
    // -1, which every caller treats as a failure.
    if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), env.data()) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return r;
    }
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    struct rusage ru {};
    // wait4 waits for this one child and fills in its own resource usage, so ru_maxrss is that
    // process's peak resident size, in kilobytes on Linux. The measured seconds include spawning
    // as well as waiting.
    wait4(pid, &status, 0, &ru);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A child killed by a signal also reports -1, so only a normal exit with code 0 counts as
    // success.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakKb = ru.ru_maxrss;
    return r;
}

struct CAtom {
    double x, y, z;
};

// Solvent-accessible dots (probe 1.4 A on 1.8 A atoms, 120 directions per atom) of the ATOM records,
// thinned evenly to at most `maxDots`, written as the application writes its dot file.
int WriteSasDots(const std::string& pdb, const std::string& out, int maxDots)
{
    std::ifstream in(pdb);
    std::string line;
    std::vector<CAtom> atoms;
    while (std::getline(in, line))
        if (line.compare(0, 4, "ATOM") == 0 && line.size() >= 54)
            atoms.push_back({std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)), std::stod(line.substr(46, 8))});
    // With R = 3.2 and the cell edge also R, any atom that can bury a dot lies in the dot's cell
    // or in one of its 26 neighbours.
    const double R = 1.8 + 1.4, cell = R;
    double lo[3] = {1e30, 1e30, 1e30};
    for (const auto& a : atoms) {
        lo[0] = std::min(lo[0], a.x);
        lo[1] = std::min(lo[1], a.y);
        lo[2] = std::min(lo[2], a.z);
    }
    // Packs the three cell indices into one key, with z slowest and x fastest. For example, ix=3,
    // iy=2, iz=1 gives (1*4096+2)*4096+3. The cells along x for a fixed y and z therefore have
    // consecutive keys, so one key range covers them.
    auto key = [&](double x, double y, double z) {
        long ix = static_cast<long>((x - lo[0]) / cell) + 1, iy = static_cast<long>((y - lo[1]) / cell) + 1,
             iz = static_cast<long>((z - lo[2]) / cell) + 1;
        return (iz * 4096 + iy) * 4096 + ix;
    };
    std::vector<std::pair<long, int>> cells;
    for (int i = 0; i < static_cast<int>(atoms.size()); ++i)
        cells.push_back({key(atoms[i].x, atoms[i].y, atoms[i].z), i});
    // Sorting by (key, atom index) groups the atoms of each cell together, so a cell row can be
    // scanned as one contiguous stretch.
    std::sort(cells.begin(), cells.end());
    const int N = 120;
    std::vector<std::array<double, 3>> dirs;
    for (int i = 0; i < N; ++i) {
        // Spreads the 120 directions with the golden-angle spiral: z is evenly spaced from 1-1/N
        // down to -1+1/N, and the angle advances by pi(3 - sqrt 5) at each step.
        const double z = 1 - 2 * (i + 0.5) / N, r = std::sqrt(1 - z * z), ph = i * M_PI * (3 - std::sqrt(5.0));
        dirs.push_back({r * std::cos(ph), r * std::sin(ph), z});
    }
    std::vector<std::array<double, 3>> dots;
    for (const auto& a : atoms) {
        for (const auto& d : dirs) {
            const double p[3] = {a.x + R * d[0], a.y + R * d[1], a.z + R * d[2]};
            bool buried = false;
            for (int dz = -1; dz <= 1 && !buried; ++dz)
                for (int dy = -1; dy <= 1 && !buried; ++dy) {
                    // k0 and k1 bound the cell row from one x cell below to one above, at this dy
                    // and dz. Together the nine rows cover all 27 neighbouring cells.
                    long k0 = key(p[0] - cell, p[1] + dy * cell, p[2] + dz * cell);
                    long k1 = key(p[0] + cell, p[1] + dy * cell, p[2] + dz * cell);
                    // Searching for the pair (k0, -1) lands on the first atom of cell k0, since
                    // atom indices are never negative.
                    for (auto it = std::lower_bound(cells.begin(), cells.end(), std::make_pair(k0, -1));
                         it != cells.end() && it->first <= k1 && !buried; ++it) {
                        const CAtom& b = atoms[it->second];
                        const double dx = p[0] - b.x, dy2 = p[1] - b.y, dz2 = p[2] - b.z;
                        // The dot's own atom is skipped, because the dot sits exactly R from it.
                        // The 1e-6 margin keeps a neighbour at exactly distance R from burying the
                        // dot.
                        if (&b != &a && dx * dx + dy2 * dy2 + dz2 * dz2 < R * R - 1e-6)
                            buried = true;
                    }
                }
            if (!buried)
                dots.push_back({p[0], p[1], p[2]});
        }
    }
    std::ofstream o(out);
    // Thins the dots by a fractional stride. For example, 250,000 dots with maxDots 100,000 give a
    // step of 2.5, which picks indices 0, 2, 5, 7, 10 and so on.
    const double step = dots.size() > static_cast<size_t>(maxDots) ? static_cast<double>(dots.size()) / maxDots : 1.0;
    int n = 0;
    for (double f = 0; f < dots.size() && n < maxDots; f += step) {
        const auto& p = dots[static_cast<size_t>(f)];
        char buf[100];
        std::snprintf(buf, sizeof buf, "SDOT %6d  DOT               %7.3f %7.3f %7.3f\r\n", ++n, p[0], p[1], p[2]);
        o << buf;
    }
    return n;
}

// pdb2pqr writes coordinates below -99.999 without a separating blank, which APBS cannot read; both
// programs therefore get the structure moved so that every coordinate is at least 10 A.
void ShiftIntoPositiveOctant(const std::string& in, const std::string& out)
{
    std::vector<std::string> lines;
    std::ifstream f(in);
    std::string line;
    double lo[3] = {1e30, 1e30, 1e30};
    auto isAtom = [](const std::string& l) { return l.compare(0, 4, "ATOM") == 0 || l.compare(0, 6, "HETATM") == 0; };
    while (std::getline(f, line)) {
        lines.push_back(line);
        if (isAtom(line))
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], std::stod(line.substr(30 + 8 * k, 8)));
    }
    std::ofstream o(out);
    for (std::string& l : lines) {
        if (isAtom(l)) {
            char buf[32];
            std::string xyz;
            for (int k = 0; k < 3; ++k) {
                // Each coordinate is moved by 10 - lo[k], so the smallest becomes exactly 10.000.
                // For example, with lo = -120.5, a value of -120.5 becomes 10.0. The value is
                // rewritten into its 8-column field between columns 30 and 54.
                std::snprintf(buf, sizeof buf, "%8.3f", std::stod(l.substr(30 + 8 * k, 8)) + 10.0 - lo[k]);
                xyz += buf;
            }
            l = l.substr(0, 30) + xyz + l.substr(54);
        }
        o << l << '\n';
    }
}

struct CWorkDir {
    std::string dir, pdb, dots;
    int ndots = 0;
    CWorkDir()
    {
        char tmpl[] = "/tmp/vzkbench.XXXXXX";
        // mkdtemp replaces the XXXXXX in place and returns the directory it created.
        dir = mkdtemp(tmpl);
        const std::string raw = dir + "/raw.pdb";
        std::system(("gzip -dc '" ZENTRIO_TESTDATA "/pdb/4JSV.pdb.gz' > '" + raw + "'").c_str());
        pdb = dir + "/4JSV.pdb";
        // The dots are computed from the shifted file, so they share the frame of the structure
        // that vZKex and both peers receive.
        ShiftIntoPositiveOctant(raw, pdb);
        dots = dir + "/dots.pdb";
        ndots = WriteSasDots(pdb, dots, 100000);
    }
    ~CWorkDir() { if (!std::getenv("VZKBENCH_KEEP")) std::system(("rm -rf '" + dir + "'").c_str()); }
};

CWorkDir& Work()
{
    // Built on the first call and shared by both benchmarks. Its destructor removes the directory
    // at exit unless VZKBENCH_KEEP is set.
    static CWorkDir w;
    return w;
}

// Set by the pdb2pqr and APBS run. While it stays 0, vZKex reports no ratio to the peer.
double g_peerSeconds = 0;

void BM_Pdb2pqrApbs_4JSV(benchmark::State& state)
{
    CWorkDir& w = Work();
    for (auto _ : state) {
        // All names are relative, so pdb2pqr reads and writes inside the work directory.
        CChildResult a = RunChild({"pdb2pqr", "--ff=AMBER", "--apbs-input", "4JSV.in", "4JSV.pdb", "4JSV.pqr"}, w.dir,
                                  w.dir + "/pdb2pqr.log");
        if (a.status != 0) {
            state.SkipWithError("pdb2pqr is not installed or failed");
            return;
        }
        CChildResult b = RunChild({"apbs", "4JSV.in"}, w.dir, w.dir + "/apbs.log");
        if (b.status != 0) {
            state.SkipWithError("apbs is not installed or failed");
            return;
        }
        const double s = a.seconds + b.seconds;
        state.SetIterationTime(s);
        g_peerSeconds = s;
        state.counters["pdb2pqr_s"] = a.seconds;
        state.counters["apbs_s"] = b.seconds;
        state.counters["peak_MB"] = std::max(a.peakKb, b.peakKb) / 1024.0;
    }
}

void BM_vZKex_4JSV(benchmark::State& state)
{
    CWorkDir& w = Work();
    const std::string program = std::string(ZENTRIO_BIN_DIR) + "/QV03/vZKex";
    double total = 0;
    for (auto _ : state) {
        // The structure and dot file are the shifted ones made by CWorkDir. vZKHOME is appended
        // after the inherited environment.
        CChildResult r = RunChild({program, "-c", w.pdb, "-ap", w.dir + "/aqh.pdb", "-sc", w.dots, "-sp",
                                   w.dir + "/pot.pdb", "-o", w.dir + "/vzk.out"},
                                  w.dir, w.dir + "/vzk.status", {"vZKHOME=" + std::string(ZENTRIO_BIN_DIR) + "/QV03"});
        if (r.status != 0) {
            state.SkipWithError("vZKex failed (see vzk.status)");
            return;
        }
        state.SetIterationTime(r.seconds);
        total += r.seconds;
        state.counters["peak_MB"] = r.peakKb / 1024.0;
    }
    state.counters["dots"] = w.ndots;
    if (g_peerSeconds > 0 && state.iterations() > 0)
        state.counters["x_of_peer"] = total / state.iterations() / g_peerSeconds;
}

}  // namespace

// Registered first, so the peer normally runs before vZKex and its time is ready for x_of_peer.
BENCHMARK(BM_Pdb2pqrApbs_4JSV)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_vZKex_4JSV)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
