// Loading entries of the PDB archive from its local stand-ins (the HTTPS tree served over http, and
// the FTP service), the unpacking step, and the failures: bad identifiers, missing and damaged
// entries, an unreachable archive, one that does not answer, a stalled transfer cancelled, and files
// of earlier runs.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <zlib.h>

#include "peers.h"
#include "app/network/CurlTransfer.h"
#include "app/network/FileTransfer.h"
#include "app/load/LoadFromPDB.h"
#include "app/load/LoadLocalPDBData.h"
#include "app/load/LoadPDBData.h"
#include "app/load/UnzipCommand.h"
#include "model/Molecule.h"
#include "tests/app/file_helpers.h"
#include "tests/app/full_disk.h"
#include "tests/TestData.h"

namespace {
struct CArchiveRun {
    CLoadPDBData pdb;
    CLoadLocalPDBData local;
    CLoadFromPDB task;
    QTemporaryDir work;

    explicit CArchiveRun(const std::string& location) {
        pdb.SetNMRMode(false, 1);
        local.SetPDBLoader(&pdb);
        task.SetLocalLoader(&local);
        task.SetServer(location.c_str());
        task.SetWorkingDir((work.path().toStdString() + "/").c_str());
    }
    ~CArchiveRun() { CLoadPDBData::DeleteMolecules(*pdb.GetMolecules()); }

    // A run as the wait dialog makes it: the stop of an earlier run cleared, then Process.
    std::string Run(const char* id) {
        task.SetPDBId(id);
        task.ResetStop();
        task.Process();
        return task.GetProcessStatus() == CProcessControl::STATUS_FAILED ? task.GetErrorMessage() : "ok";
    }
    int Molecules() { return pdb.GetMolecules()->Size(); }
    std::string FirstId() { return static_cast<CMolecule*>(pdb.GetMolecules()->Get(0))->GetID(); }
    // What is left in the work directory.
    int Entries() { return static_cast<int>(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class CProgressLog : public CProcessListener {
public:
    int OnProgress(const char* text, int percent) override {
        if (std::string(text) == "Download data from PDB") maxPercent = std::max(maxPercent, percent);
        return 0;
    }
    int maxPercent = -1;
};
}  // namespace

TEST(ArchiveDownload, LoadsEntriesFromTheHttpsTreeAndTheFtpDirectory) {
    CPeerProcess http("http_standin.py");
    CPeerProcess ftp("ftp_standin.py");
    ASSERT_TRUE(http.IsRunning() && ftp.IsRunning());
    const struct {
        std::string location;
        const char* id;
        const char* molecule;
    } cases[] = {{http.HttpBase() + "/pdb/", "1UBQ", "1UBQ"},
                 {http.HttpBase() + "/pdb", "1tii", "1TII"},
                 {"ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/pub/pdb/data/structures/divided/pdb/", "4JSV", "4JSV"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location + " " + c.id);
        CArchiveRun run(c.location);
        CProgressLog progress;
        run.task.SetProcessListener(&progress);
        EXPECT_EQ(run.Run(c.id), "ok");
        ASSERT_EQ(run.Molecules(), 1);
        EXPECT_EQ(run.FirstId(), c.molecule);
        EXPECT_EQ(progress.maxPercent, 100);
        // The unpacked file lies in this run's own directory; the download itself is gone.
        const std::string loaded = run.task.GetLoadedFile();
        EXPECT_EQ(loaded.rfind(run.task.GetRunDirectory(), 0), 0u);
        EXPECT_TRUE(std::filesystem::exists(loaded));
        EXPECT_FALSE(std::filesystem::exists(loaded + ".gz"));
    }
    CArchiveRun ftpRun("ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/pub/pdb/data/structures/divided/pdb/");
    ftpRun.Run("1ubq");
    EXPECT_EQ(ftpRun.task.GetSearchMask(),
              "ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/pub/pdb/data/structures/divided/pdb/ub/*pdb1ubq*");
}

TEST(ArchiveDownload, FailuresGiveTheirMessageLeaveNothingBehindAndLoadNoStaleFile) {
    CPeerProcess http("http_standin.py");
    CPeerProcess ftp("ftp_standin.py");
    ASSERT_TRUE(http.IsRunning() && ftp.IsRunning());
    const std::string tree = http.HttpBase() + "/pdb/";
    const std::string ftpTree = "ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/pub/pdb/data/structures/divided/pdb/";
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(FreePort()) + "/pdb/";
    const struct {
        std::string location;
        const char* id;
        const char* message;  // first line
    } cases[] = {{nowhere, "1ab", "Invalid PDB identifier"},   // refused before any connection
                 {nowhere, "1a*c", "Invalid PDB identifier"},
                 {nowhere, "../x", "Invalid PDB identifier"},
                 {nowhere, "1ubq", "Cannot connect to PDB server"},
                 {tree, "9zzz", "Cannot found data on PDB server"},
                 {ftpTree, "9zzz", "Cannot found data on PDB server"},
                 {tree, "0bad", "Cannot unpack data from PDB server"},
                 {ftpTree, "0bad", "Cannot unpack data from PDB server"},
                 {"file:///etc/", "1ubq", "Cannot connect to PDB server"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location + " " + c.id);
        CArchiveRun run(c.location);
        // A file an earlier run could have left under the entry's name is never what gets loaded.
        WriteFile(run.work.filePath("pdb1ubq.ent").toStdString(), "HEADER    STALE  01-JAN-00   9XXX\n");
        EXPECT_EQ(FirstLine(run.Run(c.id)), c.message);
        EXPECT_EQ(run.Molecules(), 0);
        EXPECT_EQ(run.Entries(), 1);  // only the planted file
        EXPECT_TRUE(run.task.GetRunDirectory().empty());
    }
    CArchiveRun run(tree);
    WriteFile(run.work.filePath("pdb1ubq.ent").toStdString(), "HEADER    STALE  01-JAN-00   9XXX\n");
    EXPECT_EQ(run.Run("1ubq"), "ok");
    EXPECT_EQ(run.FirstId(), "1UBQ");
}

// The unpacked file of a failed run is removed with its directory: the message names the entry and
// the archive's file it came from, never the file that is gone.
TEST(ArchiveDownload, AnEntryThatIsNoPDBTextNamesTheEntryAndItsArchiveFile) {
    CPeerProcess http("http_standin.py");
    CPeerProcess ftp("ftp_standin.py");
    ASSERT_TRUE(http.IsRunning() && ftp.IsRunning());
    for (const std::string& tree : {http.HttpBase() + "/pdb/",
                                    "ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/pub/pdb/data/structures/divided/pdb/"}) {
        SCOPED_TRACE(tree);
        CArchiveRun run(tree);
        EXPECT_EQ(run.Run("0TXT"), "No structure found in file: " + tree + "tx/pdb0txt.ent.gz (PDB entry 0txt)");
        EXPECT_EQ(run.Molecules(), 0);
        EXPECT_EQ(run.Entries(), 0);
    }
}

// A directory listing is held in memory: one longer than the transfer's bound is cut off with a
// message instead of growing without end.
TEST(ArchiveDownload, AnFtpListingIsBoundedAsADownloadIs) {
    CPeerProcess ftp("ftp_standin.py");
    ASSERT_TRUE(ftp.IsRunning());
    const std::string directory = "ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/pub/pdb/data/structures/divided/pdb/ub/";
    CFileTransfer transfer;
    std::vector<std::string> names;
    ASSERT_EQ(transfer.ListNames(directory, &names), CFileTransfer::DONE) << transfer.GetErrorText();
    EXPECT_EQ(names, std::vector<std::string>{"pdb1ubq.ent.gz"});
    transfer.SetSizeLimit(8);
    names.clear();
    EXPECT_EQ(transfer.ListNames(directory, &names), CFileTransfer::FAILED);
    EXPECT_EQ(transfer.GetErrorText(), "The directory listing is larger than 8 bytes");
    EXPECT_TRUE(names.empty());
}

TEST(ArchiveDownload, CancelDuringAStalledTransferEndsItBeforeTheStallDoes) {
    QTemporaryDir record;
    CPeerProcess http("http_standin.py", {"--stall", "60", "--record", record.path().toStdString()});
    ASSERT_TRUE(http.IsRunning());
    CArchiveRun run(http.HttpBase() + "/pdb/");
    // The cancel comes once the transfer is in the stall (the stand-in has made its marker file).
    const std::string stalled = record.filePath("stalled").toStdString();
    std::chrono::steady_clock::time_point cancelled;
    std::thread canceller([&run, &cancelled, stalled] {
        EXPECT_TRUE(WaitForFile(stalled));
        cancelled = std::chrono::steady_clock::now();
        run.task.Stop();
    });
    EXPECT_EQ(run.Run("0stl"), "Loading cancelled");
    const auto ended = std::chrono::steady_clock::now();
    canceller.join();
    // The server stalls for a minute: ending within half of that after the cancel is the cancel,
    // however busy the machine.
    EXPECT_LT(std::chrono::duration<double>(ended - cancelled).count(), 30.0);
    EXPECT_EQ(run.Entries(), 0);

    // Without a cancel, a stall ends at the stall timeout.
    CurlTransfer::SetTimeouts(5, 1);
    EXPECT_EQ(FirstLine(run.Run("0stl")), "Cannot download data from PDB server");
    CurlTransfer::SetTimeouts(30, 60);
}

// A server that accepts the connection and then sends nothing, over http or as an FTP service
// that sends no greeting, did not answer: it was connected to. A port where nothing listens cannot
// be connected to. The timeouts are made short for the test.
TEST(ArchiveDownload, AServerThatAcceptsAndSendsNothingDidNotAnswer) {
    CSilentPeer silent;
    ASSERT_GT(silent.Port(), 0);
    const CShortTimeouts timeouts(1, 1);
    const std::string port = std::to_string(silent.Port());
    const struct {
        std::string location;
        std::string message;  // first line
        std::string reason;   // the second line's start
    } cases[] = {
        {"http://127.0.0.1:" + port + "/pdb/", "The PDB server did not answer",
         "The server accepted the connection, then sent nothing for "},
        {"ftp://127.0.0.1:" + port + "/pub/pdb/data/structures/divided/pdb/", "The PDB server did not answer",
         "The server accepted the connection, then sent nothing for "},
        {"http://127.0.0.1:" + std::to_string(FreePort()) + "/pdb/", "Cannot connect to PDB server", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        CArchiveRun run(c.location);
        const std::string outcome = run.Run("1ubq");
        EXPECT_EQ(FirstLine(outcome), c.message);
        const std::string reason = outcome.substr(std::min(outcome.size(), FirstLine(outcome).size() + 1));
        EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << outcome;
        EXPECT_EQ(run.Molecules(), 0);
        EXPECT_EQ(run.Entries(), 0);
    }
}

TEST(UnzipCommand, UnpacksWholeStreamsOnlyAndLeavesNoFileOtherwise) {
    QTemporaryDir dir;
    const std::string original = ReadFile(testdata::Pdb("1ubq.pdb"));
    auto pack = [&](const std::string& name, const std::string& data) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        gzFile out = gzopen(path.c_str(), "wb");
        gzwrite(out, data.data(), static_cast<unsigned>(data.size()));
        gzclose(out);
        return path;
    };
    auto at = [&dir](const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); };
    const std::string good = pack("good.ent.gz", original);
    const std::string packed = ReadFile(good);
    WriteFile(dir.filePath("cut.ent.gz").toStdString(), packed.substr(0, packed.size() / 2));
    WriteFile(dir.filePath("plain.ent.gz").toStdString(), original);
    WriteFile(dir.filePath("empty.ent.gz").toStdString(), "");
    pack("big.ent.gz", std::string(4096, 'A'));
    // Unpacked text that the writer's buffer holds whole: the disk refuses it only when the file is
    // closed, and a close that fails must fail the unpack, or a cut file takes the entry's name.
    pack("small.ent.gz", original.substr(0, 1000));
    // Files the system cannot read: a link to the reading program's memory at address 0 (EIO), a folder.
    ASSERT_EQ(::symlink("/proc/self/mem", at("mem.ent.gz").c_str()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ent.gz"));
    // The longest name a folder takes, whose unpacked file's temporary name ("<name>.XXXXXX") is too long.
    const std::string longName = std::string(252, 'l') + ".gz";
    std::filesystem::copy_file(good, at(longName));
    const std::int64_t any = CUnzipCommand::DEFAULT_SIZE_LIMIT;
    const struct {
        std::string file;
        std::int64_t limit;
        bool ok;
        std::string message;  // the whole message where it names the system's reason
        rlim_t fileSizeLimit = 0;  // writes beyond it fail as on a full disk; 0: none
    } cases[] = {{"good.ent.gz", any, true, ""},
                 {"cut.ent.gz", any, false, ""},
                 {"plain.ent.gz", any, false, ""},
                 {"empty.ent.gz", any, false, ""},
                 {"big.ent.gz", 1000, false, ""},
                 {"missing.ent.gz", any, false, "Cannot open file: " + at("missing.ent.gz") + " (No such file or directory)"},
                 {"mem.ent.gz", any, false, "Cannot read file: " + at("mem.ent.gz") + " (Input/output error)"},
                 {"folder.ent.gz", any, false, "Cannot read file: " + at("folder.ent.gz") + " (Is a directory)"},
                 {longName, any, false, "Cannot create file: " + at(longName.substr(0, 252)) + " (File name too long)"},
                 {"good.ent.gz", any, false, "Cannot write file: " + at("good.ent") + " (File too large)", 4096},
                 {"small.ent.gz", any, false, "Cannot write file: " + at("small.ent") + " (File too large)", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 20) + (c.fileSizeLimit ? " on a full disk" : ""));
        CUnzipCommand unzip;
        unzip.SetFile(at(c.file).c_str());
        unzip.SetSizeLimit(c.limit);
        {
            std::optional<CFileSizeLimit> full;
            if (c.fileSizeLimit) full.emplace(c.fileSizeLimit);
            EXPECT_EQ(unzip.Execute(), c.ok ? 1 : 0);
        }
        EXPECT_EQ(std::filesystem::exists(unzip.GetOutputFile()), c.ok);
        if (c.ok) {
            EXPECT_EQ(ReadFile(unzip.GetOutputFile()), original);
            std::filesystem::remove(unzip.GetOutputFile());
        } else if (c.message.empty()) {
            EXPECT_FALSE(unzip.GetErrorText().empty());
        } else {
            EXPECT_EQ(unzip.GetErrorText(), c.message);
        }
    }
    // Nothing but the packed files is left (no temporary files).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 8);
}
