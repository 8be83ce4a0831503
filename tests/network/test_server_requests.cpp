// The CE and Marlind requests against the local stand-in of the server: the results loaded and
// joined, every failure message, a server that accepts and never answers, a cancel of a stalled
// reply, the reply cap and a reply that never ends, a file cut short, a size line claiming far more
// than the reply holds, a field that would split the request, an upload the request cannot carry or
// cannot read, and names from the server that are refused before they reach a URL.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "peers.h"
#include "app/load/LoadPDBData.h"
#include "app/network/CERequest.h"
#include "app/network/HttpFile.h"
#include "app/network/LoadAlignment.h"
#include "app/network/LoadMarlindData.h"
#include "app/network/LoadNetworkData.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/align/Alignment.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"

namespace {
// One run of a request task with its network loader; results deleted with the run.
struct CRequestRun {
    CLoadPDBData pdb;
    CLoadNetworkData network;

    CRequestRun() {
        pdb.SetNMRMode(false, 1);
        network.SetPDBLoader(&pdb);
        network.SetCGI("/cgi-bin/getfile");
    }
    ~CRequestRun() {
        for (int i = 0; i < network.GetAlignments()->Size(); ++i) delete network.GetAlignments()->Get(i);
        CLoadPDBData::DeleteMolecules(*network.GetMolecules());
    }
    void Wire(CServerRequestTask& task, int port, const char* cgi) {
        task.SetServer("127.0.0.1");
        task.SetPort(port);
        task.SetCGI(cgi);
        task.SetNetworkLoader(&network);
        network.SetServer("127.0.0.1");
        network.SetPort(port);
        task.Clear();
    }
    // A CE request for the identifier of the first structure to the stand-in at port.
    std::string RunCE(const char* id, int port) {
        CCERequest request;
        request.SetPDBId(id, 0);
        CLoadAlignment task;
        task.SetRequest(&request);
        Wire(task, port, "/cgi-bin/programs/zentrio/cce.pl");
        task.Process();
        return Outcome(task);
    }
    // A Marlind request with the given alignment text to the stand-in at port.
    std::string RunMarlind(const char* id, const char* alignment, int port) {
        CMarlindRequest request;
        request.SetPDBId(id);
        request.SetAlignFormat("FASTA");
        request.SetAlignmentText(alignment);
        CLoadMarlindData task;
        task.SetRequest(&request);
        Wire(task, port, "/cgi-bin/programs/qarn/marlind.pl");
        task.Process();
        return Outcome(task);
    }
    static std::string Outcome(CProcessControl& task) {
        return task.GetProcessStatus() == CProcessControl::STATUS_FAILED ? task.GetErrorMessage() : "ok";
    }
};

const char* const CE = "/cgi-bin/programs/zentrio/cce.pl";
const char* const MARLIND = "/cgi-bin/programs/qarn/marlind.pl";
}  // namespace

TEST(ServerRequests, CEResultBringsBothStructuresAndTheAlignmentJoinedToTheirChains) {
    CPeerProcess server("http_standin.py");
    ASSERT_TRUE(server.IsRunning());
    CCERequest request;
    request.SetPDBId("1ubq", 0);
    request.SetChain("A", 0);
    request.SetPDBId("3al1", 1);
    request.SetChain("B", 1);
    CRequestRun run;
    CLoadAlignment task;
    task.SetRequest(&request);
    run.Wire(task, server.Port(), CE);
    task.Process();
    ASSERT_EQ(CRequestRun::Outcome(task), "ok");
    EXPECT_EQ(task.GetRemoteFile(), "ce_ok.list");  // the reply's CR is not part of the name
    ASSERT_EQ(run.network.GetMolecules()->Size(), 2);
    ASSERT_EQ(run.network.GetAlignments()->Size(), 1);
    CAlignment* alignment = run.network.GetAlignments()->Get(0);
    EXPECT_EQ(alignment->m_caption, "1UBQ_A vs. 3AL1_B");
    EXPECT_EQ(alignment->m_pChain1, static_cast<CMolecule*>(run.network.GetMolecules()->Get(0))->GetChain('A', 0));
    EXPECT_EQ(alignment->m_pChain2, static_cast<CMolecule*>(run.network.GetMolecules()->Get(1))->GetChain('B', 0));
    EXPECT_EQ(alignment->m_alignedLength, 16);
}

// The stand-in keeps the bodies it receives only where a test asks for a record, in the test's own
// folder: nothing lands in the system's temporary folder.
TEST(ServerRequests, TheStandInKeepsNoBodyUnlessATestAsks) {
    QTemporaryDir temporary;
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    CPeerProcess server("http_standin.py");
    qputenv("TMPDIR", saved);
    ASSERT_TRUE(server.IsRunning());
    CRequestRun ce, marlind;
    EXPECT_EQ(ce.RunCE("1ubq", server.Port()), "ok");
    EXPECT_EQ(marlind.RunMarlind("1ubq", ">a\nMQIF\n>b\nMKIF\n", server.Port()), "ok");
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(", ").toStdString(), "");
}

TEST(ServerRequests, MarlindResultNamingTwoStructuresBringsBoth) {
    CPeerProcess server("http_standin.py");
    ASSERT_TRUE(server.IsRunning());
    CMarlindRequest request;
    request.SetPDBId("1ubq");
    request.SetAlignFormat("FASTA");
    request.SetAlignmentText(">a\nMQIF\n>b\nMKIF\n");
    CRequestRun run;
    CLoadMarlindData task;
    task.SetRequest(&request);
    run.Wire(task, server.Port(), MARLIND);
    task.Process();
    ASSERT_EQ(CRequestRun::Outcome(task), "ok");
    ASSERT_EQ(run.network.GetMolecules()->Size(), 2);
    EXPECT_STREQ(static_cast<CMolecule*>(run.network.GetMolecules()->Get(1))->GetID(), "133D");
}

TEST(ServerRequests, EachFailureOfTheServerGivesItsMessageAndNoResults) {
    CPeerProcess server("http_standin.py");
    ASSERT_TRUE(server.IsRunning());
    const struct {
        const char* id;
        const char* message;
    } cases[] = {{"err1", " No such chain in 1XYZ"},
                 {"garb", "Wrong request parameters"},
                 {"e404", "Error process request"},
                 {"list", "Error obtaining the result list missing.list: HTTP status 404"},
                 {"s404", "Error obtaining structure data missing.pdb of the result list structure_404.list: "
                          "HTTP status 404"},
                 {"evil", "Invalid file name in the server's reply: ../x.list&print_size=0"},
                 {"zzzz", " Unknown PDB identifier zzzz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CRequestRun run;
        EXPECT_EQ(run.RunCE(c.id, server.Port()), c.message);
        EXPECT_EQ(run.network.GetMolecules()->Size(), 0);
        EXPECT_EQ(run.network.GetAlignments()->Size(), 0);
    }
    // A size line that is no number leaves the size unknown; the structure still loads.
    CRequestRun run;
    EXPECT_EQ(run.RunCE("bads", server.Port()), "ok");
    EXPECT_EQ(run.network.GetMolecules()->Size(), 1);
}

// A size line that claims far more than the reply holds drives the progress only: the reply's two
// atoms load with 24 MB of address space to spare, where reserving for the claim takes 3.7 GB for
// the molecule's blocks and 99 MB for its list of kept lines.
TEST(ServerRequests, ASizeLineClaimingAGigabyteReservesNothingForIt) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's shadow memory takes more address space than any limit leaves";
#else
    CPeerProcess server("http_standin.py");
    ASSERT_TRUE(server.IsRunning());
    const pid_t pid = fork();
    if (pid == 0) {
        // The run is in a child of its own, so that the limit stays with it. No thread that a
        // transfer starts makes a heap arena of its own, which would reserve 64 MB of address space:
        // how many threads a transfer starts differs between machines and libraries.
        if (mallopt(M_ARENA_MAX, 1) != 1) _exit(3);
        // A first request sets up all that every request needs (libraries, connection caches), so
        // that what is measured after it leaves the spare room to the claim alone.
        {
            CRequestRun warmUp;
            if (warmUp.RunCE("1ubq", server.Port()) != "ok") _exit(4);
        }
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &pages) != 1) _exit(3);
        std::fclose(statm);
        const rlim_t spare = rlim_t{24} << 20;
        const rlimit limit{static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + spare,
                           RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        CRequestRun run;
        const std::string outcome = run.RunCE("huge", server.Port());
        const int molecules = run.network.GetMolecules()->Size();
        const int atoms = molecules == 1 ? static_cast<CMolecule*>(run.network.GetMolecules()->Get(0))->CountAtoms() : 0;
        std::fprintf(stderr, "outcome %s, %d molecules, %d atoms\n", outcome.c_str(), molecules, atoms);
        _exit(outcome == "ok" && molecules == 1 && atoms == 2 ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(0, WEXITSTATUS(status))
        << "3: no limit could be set; 4: the first request failed; 1: the two atoms did not load";
#endif
}

// A reader that fails part-way (memory ran out): what it had read is given back, and the load
// names the structure instead of ending "ok" without it.
class CFailingPDBLoader : public CLoadPDBData {
public:
    int Process() override {
        CLoadPDBData::Process();
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg("Error loading data");
        return 0;
    }
};

TEST(ServerRequests, AStructureTheReaderCouldNotFinishFailsTheLoadByName) {
    CPeerProcess server("http_standin.py");
    ASSERT_TRUE(server.IsRunning());
    CRequestRun run;
    CFailingPDBLoader failing;
    failing.SetNMRMode(false, 1);
    run.network.SetPDBLoader(&failing);
    const std::string outcome = run.RunCE("1ubq", server.Port());
    EXPECT_EQ(outcome.rfind("Error loading data: ", 0), 0u) << outcome;
    EXPECT_NE(outcome.find(".pdb"), std::string::npos) << outcome;
    EXPECT_EQ(run.network.GetMolecules()->Size(), 0);
}

TEST(ServerRequests, UnreachableServerBadSettingsAndACancelledStall) {
    CRequestRun run;
    CCERequest request;
    request.SetPDBId("1ubq", 0);
    CLoadAlignment task;
    task.SetRequest(&request);
    run.Wire(task, FreePort(), CE);
    task.Process();
    EXPECT_EQ(task.GetProcessStatus(), CProcessControl::STATUS_FAILED);
    EXPECT_NE(std::string(task.GetErrorMessage()).find("onnect"), std::string::npos) << task.GetErrorMessage();

    task.SetPort(70000);
    task.Process();
    EXPECT_EQ(CRequestRun::Outcome(task), "Invalid server port: 70000");
    task.SetPort(80);
    task.SetServer("ftp://127.0.0.1");
    task.Process();
    EXPECT_EQ(CRequestRun::Outcome(task), "Unsupported protocol in the server name: ftp://127.0.0.1");

    QTemporaryDir record;
    CPeerProcess server("http_standin.py", {"--stall", "60", "--record", record.path().toStdString()});
    ASSERT_TRUE(server.IsRunning());
    request.SetPDBId("stal", 0);
    run.Wire(task, server.Port(), CE);
    // The cancel comes once the reply stalls (the stand-in has made its marker file).
    const std::string stalled = record.filePath("stalled").toStdString();
    std::chrono::steady_clock::time_point cancelled;
    std::thread canceller([&task, &cancelled, stalled] {
        EXPECT_TRUE(WaitForFile(stalled));
        cancelled = std::chrono::steady_clock::now();
        task.Stop();
    });
    task.Process();
    const auto ended = std::chrono::steady_clock::now();
    canceller.join();
    EXPECT_EQ(CRequestRun::Outcome(task), "Request cancelled");
    // The server stalls for a minute: ending within half of that after the cancel is the cancel,
    // however busy the machine.
    EXPECT_LT(std::chrono::duration<double>(ended - cancelled).count(), 30.0);
}

// A server that accepts the connection and then sends nothing: the request and a result fetch say
// that it did, not that no connection could be made. The timeouts are made short for the test.
TEST(ServerRequests, AServerThatAcceptsAndSendsNothingIsNamedSo) {
    CSilentPeer silent;
    ASSERT_GT(silent.Port(), 0);
    const CShortTimeouts timeouts(1, 1);
    const std::string silence = "The server accepted the connection, then sent nothing for ";
    CRequestRun run;
    const std::string request = run.RunCE("1ubq", silent.Port());
    EXPECT_EQ(request.substr(0, silence.size()), silence) << request;
    run.network.SetServer("127.0.0.1");
    run.network.SetPort(silent.Port());
    run.network.SetRemoteFile("r1.list");
    run.network.Process();
    const std::string fetch = CRequestRun::Outcome(run.network);
    const std::string expected = "Error obtaining the result list r1.list: " + silence;
    EXPECT_EQ(fetch.substr(0, expected.size()), expected) << fetch;
}

TEST(ServerRequests, NetworkLoaderRefusesMissingSettingsAndUnsafeNames) {
    CRequestRun run;
    run.network.SetServer("127.0.0.1");
    run.network.SetRemoteFile("");
    run.network.Process();
    EXPECT_EQ(CRequestRun::Outcome(run.network), "Remote file name not specified");
    std::string url, error;
    run.network.SetPort(8080);
    EXPECT_TRUE(run.network.BuildFileUrl(" r1.list\r\n", &url, &error));
    EXPECT_EQ(url, "http://127.0.0.1:8080/cgi-bin/getfile?r1.list&text/plain&print_size=1");
    EXPECT_FALSE(run.network.BuildFileUrl("r1.list&x", &url, &error));
    EXPECT_FALSE(run.network.BuildFileUrl("../r1", &url, &error));
}

TEST(ServerRequests, AFileCutShortNamesItselfAndItsResultListBeforeTheTransfersText) {
    CPeerProcess server("http_standin.py");
    ASSERT_TRUE(server.IsRunning());
    const struct {
        const char* id;
        const char* message;  // before the transfer library's own text
    } cases[] = {{"cutl", "Error obtaining the result list cut-ce_ok.list: "},
                 {"cuts", "Error obtaining structure data cut-1ubq.pdb of the result list cut_structure.list: "},
                 {"cuta", "Error obtaining alignment data cut-ce_1ubq_3al1.align of the result list "
                          "cut_alignment.list: "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CRequestRun run;
        const std::string message = run.RunCE(c.id, server.Port());
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << message;
        // The stand-in sends 1000 bytes fewer than it promised; the library's text says so.
        EXPECT_NE(message.find("1000 bytes"), std::string::npos) << message;
        EXPECT_EQ(run.network.GetMolecules()->Size(), 0);
        EXPECT_EQ(run.network.GetAlignments()->Size(), 0);
    }
}

// The program's reply cap is far above any real reply; a small one lets a test reach it at once.
struct CReplyCap {
    const std::int64_t saved = CHttpFile::GetSizeLimit();
    explicit CReplyCap(std::int64_t bytes) { CHttpFile::SetSizeLimit(bytes); }
    ~CReplyCap() { CHttpFile::SetSizeLimit(saved); }
};

TEST(ServerRequests, TheReplyCapTakesAReplyOfExactlyItsSizeAndRefusesOneByteMore) {
    CPeerProcess server("http_standin.py");
    ASSERT_TRUE(server.IsRunning());
    const struct {
        std::int64_t cap;
        int size;
        bool whole;
    } cases[] = {{1000, 999, true},  {1000, 1000, true},     {1000, 1001, false},
                 {1, 1, true},       {1, 2, false},          {200000, 200000, true},  // many pieces
                 {200000, 200001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cap) + " " + std::to_string(c.size));
        CReplyCap cap(c.cap);
        CHttpFile reply;
        const bool sent = reply.Send(server.HttpBase() + "/bytes/" + std::to_string(c.size), "GET", "", "");
        EXPECT_EQ(sent, c.whole) << reply.GetErrorText();
        std::string line;
        if (c.whole) {
            EXPECT_TRUE(reply.ReadString(line));
            EXPECT_EQ(line.size(), static_cast<size_t>(c.size));
            EXPECT_EQ(line.find_first_not_of('x'), std::string::npos);
        } else {
            EXPECT_EQ(reply.GetErrorText(), "The server's reply is larger than " + std::to_string(c.cap) + " bytes");
            EXPECT_FALSE(reply.ReadString(line));
        }
    }
}

// The stand-in's endless reply stops after 4 MiB of its own: without the cap the reply would end
// there, whole, and the test fail at once instead of filling the memory.
TEST(ServerRequests, AReplyThatNeverEndsStopsAtTheSizeLimitWithNothingKept) {
    CPeerProcess server("http_standin.py", {"--endless-bytes", "4194304"});
    ASSERT_TRUE(server.IsRunning());
    CReplyCap smallLimit(1 << 20);
    const struct {
        const char* id;
        const char* message;
    } cases[] = {{"endl", "The server's reply is larger than 1048576 bytes"},
                 {"endf", "Error obtaining structure data endless-1ubq.pdb of the result list "
                          "endless_structure.list: The server's reply is larger than 1048576 bytes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CRequestRun run;
        EXPECT_EQ(run.RunCE(c.id, server.Port()), c.message);
        EXPECT_EQ(run.network.GetMolecules()->Size(), 0);
    }
    // Replies below the limit still arrive whole.
    CRequestRun run;
    EXPECT_EQ(run.RunCE("1ubq", server.Port()), "ok");
}

TEST(ServerRequests, AFieldHoldingTheDelimiterLineFailsBothRequestsBeforeAnythingIsSent) {
    // No server listens at the port: a request that was sent would fail to connect instead.
    const int port = FreePort();
    const std::string injected = "x\r\n-----------------------------7d21a41a10238\r\n"
                                 "Content-Disposition: form-data; name=\"B1\"\r\n\r\nProcess";
    auto message = [](const char* field) {
        return std::string("The request was not sent: the value of ") + field +
               " contains the line \"-----------------------------7d21a41a10238\" that separates the fields "
               "of the request";
    };
    CRequestRun ce;
    EXPECT_EQ(ce.RunCE(injected.c_str(), port), message("chain 1's PDB identifier"));
    CRequestRun marlind;
    EXPECT_EQ(marlind.RunMarlind("1ubq", injected.c_str(), port), message("alignment from screen"));
    EXPECT_EQ(marlind.network.GetMolecules()->Size(), 0);
}

// The upload's name stands in quotes on its part's header line, and an unreadable upload would go
// out as an empty file: both requests refuse either, naming the file, and the stand-in that
// keeps every body it receives receives none.
TEST(ServerRequests, AnUploadNameTheHeaderCannotCarryOrAnUnreadableUploadFailsBeforeAnythingIsSent) {
    QTemporaryDir record, files;
    CPeerProcess server("http_standin.py", {"--record", record.path().toStdString()});
    ASSERT_TRUE(server.IsRunning());
    const std::string dir = files.path().toStdString() + "/";
    const std::string pdb = ReadFile(testdata::Pdb("1ubq.pdb"));
    for (const char* name : {"a\"b.pdb", "a\rb.pdb", "a\nb.pdb", "plain.pdb"}) WriteFile(dir + name, pdb);
    std::filesystem::create_directory(dir + "folder.aln");
    // A file whose reading fails (a link to the reading program's memory at address 0: EIO).
    std::filesystem::create_symlink("/proc/self/mem", dir + "mem.pdb");
    auto ce = [&](int index, const std::string& file) {
        return [&, index, file](CRequestRun& run) {
            CCERequest request;
            request.SetPDBId("zzzz", 0);
            request.SetPDBFile(file.c_str(), index);
            CLoadAlignment task;
            task.SetRequest(&request);
            run.Wire(task, server.Port(), CE);
            task.Process();
            return CRequestRun::Outcome(task);
        };
    };
    auto marlind = [&](const std::string& pdbFile, const std::string& alignFile) {
        return [&, pdbFile, alignFile](CRequestRun& run) {
            CMarlindRequest request;
            request.SetPDBId("zzzz");
            request.SetPDBFile(pdbFile.empty() ? nullptr : pdbFile.c_str());
            request.SetAlignmentFile(alignFile.empty() ? nullptr : alignFile.c_str());
            CLoadMarlindData task;
            task.SetRequest(&request);
            run.Wire(task, server.Port(), MARLIND);
            task.Process();
            return CRequestRun::Outcome(task);
        };
    };
    // The messages name the file (CR and LF shown as \r and \n) and its field as the form shows it.
    auto badName = [&](const std::string& shown, const char* field) {
        return "The request was not sent: the name of the file " + dir + shown + " (" + field +
               ") holds a double quote, a carriage return or a line feed, which the request cannot carry";
    };
    const char* const absent = "No such file or directory";
    auto unreadable = [&](const std::string& name, const char* field, const char* reason) {
        return "The request was not sent: the file " + dir + name + " (" + field + ") cannot be read: " + reason;
    };
    const struct {
        std::function<std::string(CRequestRun&)> run;
        std::string message;
    } cases[] = {
        {ce(0, dir + "a\"b.pdb"), badName("a\"b.pdb", "chain 1's user file")},
        {ce(1, dir + "a\rb.pdb"), badName("a\\rb.pdb", "chain 2's user file")},
        {marlind(dir + "a\nb.pdb", ""), badName("a\\nb.pdb", "file in PDB format")},
        {ce(0, dir + "missing.pdb"), unreadable("missing.pdb", "chain 1's user file", absent)},
        {marlind(dir + "plain.pdb", dir + "folder.aln"),
         unreadable("folder.aln", "alignment file", "it is no regular file")},
        {marlind(dir + "missing.pdb", dir + "plain.pdb"), unreadable("missing.pdb", "file in PDB format", absent)},
        {ce(1, dir + "mem.pdb"), unreadable("mem.pdb", "chain 2's user file", "Input/output error")},
        {marlind(dir + "mem.pdb", ""), unreadable("mem.pdb", "file in PDB format", "Input/output error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CRequestRun run;
        EXPECT_EQ(c.run(run), c.message);
        EXPECT_TRUE(QDir(record.path()).isEmpty()) << "a request reached the server";
        for (const QString& body : QDir(record.path()).entryList(QDir::Files)) QDir(record.path()).remove(body);
    }
    // A readable upload under a plain name does reach it (the server answers for the identifier).
    CRequestRun run;
    EXPECT_EQ(ce(1, dir + "plain.pdb")(run), " Unknown PDB identifier zzzz");
    EXPECT_TRUE(std::filesystem::exists(record.path().toStdString() + "/ce.body"));
}
