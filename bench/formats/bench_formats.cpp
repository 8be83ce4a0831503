// Reading and writing a 10,000-row x 2,000-column alignment (about 20 MB) in every format, each next to
// the peer measured in the same run on the same file: Biopython's Bio.AlignIO.read for reading, and
// clustalw -CONVERT (which reads FASTA and writes the format) for writing. Formats a peer lacks are
// set against the peer's FASTA figure. Counters: peer_s (the peer's wall time), ratio (ours / peer),
// MB (file size), peak_rss_MB (this process); for reading also read_peak_MB (the peak resident memory
// of a fresh run of this program that only reads the file) beside peer_peak_MB (Biopython's, its
// interpreter included). ReadCold reads a file that was first put out of the page cache, as the
// peer's is then too.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractWriter.h"
#include "model/formats/AlignmentFile.h"
#include "ProteinLikeAlignment.h"

namespace {

int Rows() { return std::getenv("ZENTRIO_BENCH_ROWS") ? std::atoi(std::getenv("ZENTRIO_BENCH_ROWS")) : 10000; }
constexpr int kCols = 2000;

// The benchmark's files (about 230 MB) live in a private folder removed when the program ends.
std::string Dir() {
    struct CTempDir {
        std::string path;
        CTempDir() {
            char pattern[] = "/tmp/zentrio_bench_formats_XXXXXX";
            const char* made = mkdtemp(pattern);
            path = made ? made : "/tmp";
        }
        ~CTempDir() {
            if (path != "/tmp") {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        }
    };
    static CTempDir dir;
    return dir.path;
}

std::string PathOf(const std::string& format) { return Dir() + "/big." + format; }

double FileMB(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_size / 1e6 : 0.0;
}

double PeakRssMB() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Puts the file's pages out of the page cache, so that the next read of it comes from the disk.
void Evict(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

CAlignmentStore& BigStore() {
    static std::unique_ptr<CAlignmentStore> store = MakeProteinLikeAlignment(Rows(), kCols, 7);
    return *store;
}

// The reading formats that no writer makes are written here as their readers take them.
void WritePairwiseFiles() {
    CAlignmentStore& store = BigStore();
    std::FILE* ce = std::fopen(PathOf("ce").c_str(), "w");
    for (int r = 0; r < store.GetRowsNum(); ++r) std::fprintf(ce, "Chain %d: %s\n", r + 1, store.GetSequenceIDPointer(r));
    std::fprintf(ce, "Alignment length = %d\n", store.GetColsNum());
    for (int a = 0; a < store.GetColsNum(); a += 70) {
        std::fprintf(ce, "\n");
        for (int r = 0; r < store.GetRowsNum(); ++r) {
            std::string symbols;
            for (int c = a; c < std::min(a + 70, store.GetColsNum()); ++c) symbols += store.GetCharacter(c, r);
            std::fprintf(ce, "Chain %d: %5d %s\n", r + 1, a + 1, symbols.c_str());
        }
    }
    std::fclose(ce);
    // Local alignments are pairwise: two rows as long as the whole alignment laid end to end.
    std::FILE* local = std::fopen(PathOf("local").c_str(), "w");
    std::fprintf(local, ">query\nsubject 1 aa\n");
    const int half = store.GetRowsNum() / 2;
    for (int r = 0; r < half; ++r)
        for (int a = 0; a < store.GetColsNum(); a += 60) {
            std::string q, s;
            for (int c = a; c < std::min(a + 60, store.GetColsNum()); ++c) {
                q += store.GetCharacter(c, r);
                s += store.GetCharacter(c, r + half);
            }
            std::fprintf(local, "\n\nq %s\ns %s\n\n", q.c_str(), s.c_str());
        }
    std::fprintf(local, "\n");
    std::fclose(local);
}

void EnsureFiles() {
    static bool done = [] {
        for (const std::string& format : CAlignmentAbstractWriter::GetFormatNames()) {
            std::string error;
            if (!CAlignmentFile::Write(format.c_str(), PathOf(format).c_str(), BigStore(), &error))
                std::fprintf(stderr, "cannot write %s: %s\n", format.c_str(), error.c_str());
        }
        WritePairwiseFiles();
        return true;
    }();
    (void)done;
}

double WallSeconds(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1.0;
}

struct SPeerRun {
    double seconds = -1.0;
    double peakMB = -1.0;
};

// Biopython's reading time of our file in that format (its own format name) and its peak resident
// memory, once per run; cold: with the file out of the page cache.
SPeerRun Biopython(const std::string& format, bool cold) {
    static std::map<std::pair<std::string, bool>, SPeerRun> runs;
    static const std::map<std::string, std::string> names = {
        {"fasta", "fasta"}, {"clustal", "clustal"}, {"msf", "msf"}, {"pir", "pir"}};
    auto name = names.find(format);
    const std::string peer = name == names.end() ? "fasta" : format;
    if (!runs.count({peer, cold})) {
        const std::string script = "import time,sys,resource; from Bio import AlignIO; t=time.time(); AlignIO.read(sys.argv[1], sys.argv[2]); "
                                   "open(sys.argv[3],'w').write('%f %d' % (time.time()-t, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss))";
        const std::string out = Dir() + "/peer_time";
        const std::string command = "/usr/bin/python3 -c \"" + script + "\" " + PathOf(peer) + " " +
                                    names.at(peer) + " " + out;
        SPeerRun run;
        if (cold) Evict(PathOf(peer));
        if (WallSeconds(command) >= 0) {
            std::FILE* f = std::fopen(out.c_str(), "r");
            double kb = 0;
            if (f && std::fscanf(f, "%lf %lf", &run.seconds, &kb) == 2)
                run.peakMB = kb / 1024.0;
            else
                run.seconds = -1.0;
            if (f) std::fclose(f);
        }
        runs[{peer, cold}] = run;
    }
    return runs[{peer, cold}];
}

// clustalw converting the FASTA file into the format, once per run.
double ClustalwSeconds(const std::string& format) {
    static std::map<std::string, double> seconds;
    static const std::map<std::string, std::string> outputs = {
        {"fasta", "FASTA"}, {"clustal", "CLUSTAL"}, {"msf", "GCG"}, {"pir", "PIR"}};
    auto output = outputs.find(format);
    const std::string peer = output == outputs.end() ? "fasta" : format;
    if (!seconds.count(peer))
        seconds[peer] = WallSeconds("clustalw -INFILE=" + PathOf("fasta") + " -CONVERT -OUTPUT=" + outputs.at(peer) +
                                    " -OUTFILE=" + Dir() + "/clustalw_out -QUIET");
    return seconds[peer];
}

// Set in the environment of a run of this program that only reads one file: the format, the file
// and where to write its peak resident memory in KB.
constexpr const char* kReadOnly = "ZENTRIO_BENCH_READ_ONLY";

// The peak resident memory of reading the format's file in a fresh process, in MB (-1 on failure).
double ReadPeakMB(const std::string& format) {
    const std::string out = Dir() + "/read_peak";
    const std::string command = std::string(kReadOnly) + "='" + format + " " + PathOf(format) + " " + out +
                                "' /proc/" + std::to_string(getpid()) + "/exe";
    double kb = -1;
    if (WallSeconds(command) >= 0)
        if (std::FILE* f = std::fopen(out.c_str(), "r")) {
            if (std::fscanf(f, "%lf", &kb) != 1) kb = -1;
            std::fclose(f);
        }
    return kb < 0 ? -1.0 : kb / 1024.0;
}

// In the read-only run: reads the file, writes the peak and ends before any benchmark is set up.
const bool readOnly = [] {
    const char* what = std::getenv(kReadOnly);
    if (!what) return false;
    char format[64], path[4096], out[4096];
    if (std::sscanf(what, "%63s %4095s %4095s", format, path, out) != 3) std::_Exit(2);
    CAlignmentStore store;
    std::string error;
    if (!CAlignmentFile::Read(format, path, store, &error)) std::_Exit(1);
    if (std::FILE* f = std::fopen(out, "w")) {
        std::fprintf(f, "%.0f\n", PeakRssMB() * 1024.0);
        std::fclose(f);
    }
    std::_Exit(0);
}();

void Report(benchmark::State& state, const std::string& path, double peer, double ours) {
    state.counters["MB"] = FileMB(path);
    state.counters["peer_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : -1.0;
    state.counters["peak_rss_MB"] = PeakRssMB();
}

void BM_Read(benchmark::State& state, std::string format, bool cold) {
    EnsureFiles();
    double total = 0;
    for (auto _ : state) {
        CAlignmentStore store;
        if (cold) Evict(PathOf(format));
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        if (!CAlignmentFile::Read(format.c_str(), PathOf(format).c_str(), store, &error)) state.SkipWithError(error.c_str());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(store.GetRowsNum());
    }
    const SPeerRun peer = Biopython(format, cold);
    Report(state, PathOf(format), peer.seconds, total / static_cast<double>(state.iterations()));
    state.counters["read_peak_MB"] = ReadPeakMB(format);
    state.counters["peer_peak_MB"] = peer.peakMB;
}

void BM_Write(benchmark::State& state, std::string format) {
    EnsureFiles();
    const std::string path = Dir() + "/written." + format;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        if (!CAlignmentFile::Write(format.c_str(), path.c_str(), BigStore(), &error)) state.SkipWithError(error.c_str());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, path, ClustalwSeconds(format), total / static_cast<double>(state.iterations()));
}

const int registered = [] {
    for (const char* format : {"fasta", "clustal", "msf", "pir", "pfam", "postal", "quorvane", "blc", "simple", "ce", "local"})
        benchmark::RegisterBenchmark((std::string("Read/") + format).c_str(), BM_Read, std::string(format), false)
            ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
    for (const char* format : {"fasta", "clustal", "msf", "pir"})
        benchmark::RegisterBenchmark((std::string("ReadCold/") + format).c_str(), BM_Read, std::string(format), true)
            ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
    for (const char* format : {"fasta", "clustal", "msf", "pir", "pfam", "postal", "quorvane", "blc", "simple"})
        benchmark::RegisterBenchmark((std::string("Write/") + format).c_str(), BM_Write, std::string(format))
            ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
    return 0;
}();

}  // namespace
