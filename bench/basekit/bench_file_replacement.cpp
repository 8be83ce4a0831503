// Saving a 10 MB clustal alignment over an existing file: in place (the file has a second name, so
// its old contents are first copied aside and synced, then overwritten) and through a synced
// temporary file renamed over it, each save synced to the disk. Beside them, the peer in the same
// run: vim with 'backupcopy' set writes the same file in place after a copy of the old file (which it
// does not sync), removed after the write; its figure is vim's run with the write less its run
// without one. Then what the last two syncs of a save in place cost (the copy's folder once the copy
// is removed, the spare folder once its record is: so that a power cut after the save brings
// neither back), timed inside the same saves of the same text, and set beside vim's write in that
// run. Run pinned to the same cores as a whole (taskset -c 6,7 ...), so that vim, a child, runs on
// them too.
// Counters: MB (the file's size), peer_s (vim's write), ratio (ours / peer); for the last syncs
// save_ms (the whole save), syncs_ms (the two syncs, with the opening and closing of their folders),
// syncs_share (of the whole save), peer_ms (vim's write) and syncs_vs_peer (the syncs / vim's write).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "PeerRun.h"
#include "ProteinLikeAlignment.h"
#include "basekit/FileReplacement.h"
#include "basekit/FileSystemCalls.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentFile.h"

namespace {

constexpr int kRows = 4000;
constexpr int kCols = 2000;

std::string Dir() {
    struct CDir {
        std::string path = MakeScratchDir();
        ~CDir() {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    };
    static CDir dir;
    return dir.path;
}

CAlignmentStore& Store() {
    static std::unique_ptr<CAlignmentStore> store = MakeProteinLikeAlignment(kRows, kCols, 11);
    return *store;
}

double FileMB(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / 1e6 : 0.0;
}

// The file to save over, written once; with a second name when inPlace.
std::string Target(bool inPlace) {
    const std::string path = Dir() + (inPlace ? "/linked.aln" : "/single.aln");
    if (::access(path.c_str(), F_OK) != 0) {
        std::string error;
        CAlignmentFile::Write("clustal", path.c_str(), Store(), &error);
        if (inPlace)
            ::link(path.c_str(), (path + ".second").c_str());
    }
    return path;
}

// vim's write of the file in place with a copy of the old one first: the fastest of its runs with
// ":w" less the fastest of its runs without (reading the file and starting take most of a run).
// 'backupskip' is emptied: its default skips every file under /tmp, where the scratch folder lies,
// and vim would then write the file without any copy.
double VimWriteSeconds(const std::string& path) {
    const std::vector<std::string> common = {"vim", "-u", "NONE", "-i", "NONE", "-n", "-N", "-es",
                                             "-c", "set backupcopy=yes writebackup nobackup backupskip="};
    std::vector<std::string> write = common, read = common;
    write.insert(write.end(), {"-c", "w", "-c", "q", path});
    read.insert(read.end(), {"-c", "q", path});
    double withWrite = 1e9, without = 1e9;
    for (int i = 0; i < 7; ++i) {
        const CPeerRun written = RunPeer(write, Dir());
        const CPeerRun quit = RunPeer(read, Dir());
        if (!written.ok || !quit.ok)
            return 0.0;
        withWrite = std::min(withWrite, written.seconds);
        without = std::min(without, quit.seconds);
    }
    return withWrite - without;
}

void BM_Save(benchmark::State& state, bool inPlace) {
    const std::string path = Target(inPlace);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        if (!CAlignmentFile::Write("clustal", path.c_str(), Store(), &error))
            state.SkipWithError(error.c_str());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ours = total / static_cast<double>(state.iterations());
    state.counters["MB"] = FileMB(path);
    if (inPlace) {
        const double peer = VimWriteSeconds(path);
        state.counters["peer_s"] = peer;
        state.counters["ratio"] = peer > 0 ? ours / peer : 0.0;
    }
}

// The system's calls, timing what a save in place does to folders once it removes what it made (the
// copy's name, then its record's): each folder's open, sync and close.
class CTimedLastSyncs : public CFileSystemCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override {
        const bool folder = m_removing && (flags & O_DIRECTORY) && (flags & O_TMPFILE) != O_TMPFILE;
        const auto start = std::chrono::steady_clock::now();
        const int fd = CFileSystemCalls::Open(path, flags, mode);
        if (folder && fd >= 0) {
            m_folder = fd;
            Add(start);
        }
        return fd;
    }
    int Unlink(const char* path) override {
        m_removing = true;
        return CFileSystemCalls::Unlink(path);
    }
    int Sync(int fd) override {
        const auto start = std::chrono::steady_clock::now();
        const int result = CFileSystemCalls::Sync(fd);
        if (fd == m_folder)
            Add(start);
        return result;
    }
    int Close(int fd) override {
        const auto start = std::chrono::steady_clock::now();
        const int result = CFileSystemCalls::Close(fd);
        if (fd == m_folder) {
            m_folder = -1;
            Add(start);
        }
        return result;
    }
    double seconds = 0;

private:
    void Add(std::chrono::steady_clock::time_point start) {
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bool m_removing = false;
    int m_folder = -1;
};

// The save in place of the file's own text, through the timed calls.
void BM_LastSyncsInPlace(benchmark::State& state) {
    const std::string path = Target(true);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double total = 0, syncs = 0;
    for (auto _ : state) {
        CTimedLastSyncs calls;
        const auto start = std::chrono::steady_clock::now();
        CFileReplacement file(calls);
        if (!(file.Begin(path) && file.Write(bytes.data(), bytes.size()) && file.Commit()))
            state.SkipWithError(file.GetError().c_str());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        syncs += calls.seconds;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double peer = VimWriteSeconds(path);
    state.counters["MB"] = FileMB(path);
    state.counters["save_ms"] = total / iterations * 1e3;
    state.counters["syncs_ms"] = syncs / iterations * 1e3;
    state.counters["syncs_share"] = total > 0 ? syncs / total : 0.0;
    state.counters["peer_ms"] = peer * 1e3;
    state.counters["syncs_vs_peer"] = peer > 0 ? syncs / iterations / peer : 0.0;
}

BENCHMARK_CAPTURE(BM_Save, InPlace, true)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK_CAPTURE(BM_Save, ThroughARename, false)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_LastSyncsInPlace)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
