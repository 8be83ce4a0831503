// Loading 4JSV from the local stand-in of the archive (download unpacked as it arrives, then parse,
// bonds, secondary structure) against the local load of the same entry and the transfer alone; and, in the same run,
// the field's own tools fetching and unpacking the entry (curl piped into gzip -dc).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/network/FileTransfer.h"
#include "app/load/LoadFromPDB.h"
#include "app/load/LoadLocalPDBData.h"
#include "app/load/LoadPDBData.h"
#include "app/load/UnzipCommand.h"
#include "app/io/RunDirectory.h"
#include "app/io/WorkFiles.h"
#include "tests/network/peers.h"

namespace {
const char* const ENTRY = "4jsv";

CPeerProcess& Archive() {
    static CPeerProcess archive("http_standin.py", {"--lifetime", "600"});
    return archive;
}
std::string EntryUrl() { return Archive().HttpBase() + "/pdb/js/pdb4jsv.ent.gz"; }

// The benchmark's own files, in a private directory under the system's temporary directory.
const CRunDirectory& Work() {
    static CRunDirectory dir;
    if (!dir.IsCreated()) {
        const char* tmp = std::getenv("TMPDIR");
        dir.Create(tmp && *tmp ? tmp : "/tmp", "zentrio-bench-");
    }
    return dir;
}

// Mean seconds per iteration of each benchmark, for the closing comparison.
double g_local = 0, g_transfer = 0, g_archive = 0;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The unpacked entry as a local file, made once.
const std::string& LocalCopy() {
    static std::string path;
    if (path.empty()) {
        std::string packed = Work().File("local-pdb4jsv.ent.gz");
        std::string command = "cp '" ZENTRIO_TESTDATA "/pdb/4JSV.pdb.gz' '" + packed + "'";
        if (std::system(command.c_str()) != 0) return path;
        CUnzipCommand unzip;
        unzip.SetFile(packed.c_str());
        if (unzip.Execute()) path = unzip.GetOutputFile();
    }
    return path;
}

void BM_LocalFileLoad(benchmark::State& state) {
    CLoadPDBData pdb;
    pdb.SetNMRMode(false, 1);
    CLoadLocalPDBData local;
    local.SetPDBLoader(&pdb);
    local.SetFileName(LocalCopy().c_str());
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        local.Process();
        total += Seconds(start);
        state.PauseTiming();
        if (pdb.GetMolecules()->Size() != 1) state.SkipWithError("no molecule");
        CLoadPDBData::DeleteMolecules(*pdb.GetMolecules());
        state.ResumeTiming();
    }
    g_local = total / state.iterations();
}

void BM_TransferOnly(benchmark::State& state) {
    const std::string target = Work().File("transfer.gz");
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        CFileTransfer transfer;
        if (transfer.Download(EntryUrl(), target) != CFileTransfer::DONE) state.SkipWithError("transfer failed");
        total += Seconds(start);
    }
    g_transfer = total / state.iterations();
}

void BM_ArchiveLoad(benchmark::State& state) {
    CLoadPDBData pdb;
    pdb.SetNMRMode(false, 1);
    CLoadLocalPDBData local;
    local.SetPDBLoader(&pdb);
    CLoadFromPDB task;
    task.SetLocalLoader(&local);
    const std::string location = Archive().HttpBase() + "/pdb/";
    task.SetServer(location.c_str());
    const std::string work = Work().GetPath() + "/";
    task.SetWorkingDir(work.c_str());
    task.SetPDBId(ENTRY);
    double total = 0, download = 0, load = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        task.Process();
        total += Seconds(start);
        state.PauseTiming();
        if (task.GetProcessStatus() == CProcessControl::STATUS_FAILED) state.SkipWithError(task.GetErrorMessage());
        download += task.m_fDownloadSeconds;
        load += task.m_fLoadSeconds;
        CLoadPDBData::DeleteMolecules(*pdb.GetMolecules());
        // In-process removal: a child process here would leave the heap's pages copy-on-write and
        // charge the next load with page faults.
        CWorkFiles::RemoveDirectory(task.GetRunDirectory());
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    // The entry is unpacked while it arrives: the first figure holds both.
    state.counters["download_unpack_ms"] = download / n * 1000;
    state.counters["load_ms"] = load / n * 1000;
    g_archive = total / n;
}

// The peer: curl fetching the same entry, piped into gzip -dc.
void BM_PeerCurlGunzip(benchmark::State& state) {
    const std::string target = Work().File("peer.ent");
    const std::string command = "curl -s '" + EntryUrl() + "' | gzip -dc > '" + target + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl or gzip failed");
}

BENCHMARK(BM_LocalFileLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TransferOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PeerCurlGunzip)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!Archive().IsRunning() || LocalCopy().empty()) {
        std::fprintf(stderr, "the archive stand-in or the local copy of 4JSV is missing\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_local > 0 && g_transfer > 0 && g_archive > 0)
        std::printf("archive load / (local load + transfer) = %.2f  (target at most 1.2)\n",
                    g_archive / (g_local + g_transfer));
    return 0;
}
