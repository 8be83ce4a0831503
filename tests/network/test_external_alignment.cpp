// The structure alignment by the external program, with its C++ stand-in: the argument array, the
// result files loaded as two structures and an alignment, and a missing, failing or slow program.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "peers.h"
#include "app/load/AlignByVantor.h"
#include "app/load/LoadLocalAlignment.h"
#include "app/load/LoadLocalData.h"
#include "app/load/LoadPDBData.h"
#include "app/load/VantorCommand.h"
#include "model/align/Alignment.h"
#include "tests/TestData.h"

namespace {
std::string Ubq() { return testdata::Pdb("1ubq.pdb"); }
std::string Al1() { return testdata::Pdb("3al1.pdb"); }

struct CAlignmentRun {
    QTemporaryDir dir;
    std::string stem = dir.filePath("result").toStdString();
    CVantorCommand command;
    CAlignByVantor task;

    CAlignmentRun(const std::string& program, const char* mode, const std::string& chain2 = "B") {
        setenv("PELAGOR_STANDIN_MODE", mode, 1);
        command.SetProgram(program.c_str());
        command.SetAlignment(Ubq(), "A", Al1(), chain2, stem);
        command.SetWorkingDir(dir.path().toStdString().c_str());
        task.SetCommand(&command);
    }
    ~CAlignmentRun() { unsetenv("PELAGOR_STANDIN_MODE"); }
    std::string Run() {
        task.Process();
        return task.GetProcessStatus() == CProcessControl::STATUS_FAILED ? task.GetErrorMessage() : "ok";
    }
};
}  // namespace

TEST(ExternalAlignment, PassesEachArgumentApartAndLoadsTheResults) {
    CAlignmentRun run(PELAGOR_STANDIN, "success");
    EXPECT_EQ(run.command.GetArguments(),
              (std::vector<std::string>{Ubq(), "A", Al1(), "B", ".", "-o", run.stem}));
    ASSERT_EQ(run.Run(), "ok");

    CLoadPDBData pdb;
    pdb.SetNMRMode(false, 1);
    CLoadLocalData data;
    data.SetPDBLoader(&pdb);
    data.AddStructure((run.stem + ".file1").c_str(), "A");
    data.AddOriginalFile(Ubq().c_str());
    data.AddStructure((run.stem + ".file2").c_str(), "B");
    data.AddOriginalFile(Al1().c_str());
    data.AddAlignmentFile((run.stem + ".align").c_str());
    CLoadLocalAlignment load;
    load.SetLoader(&data);
    load.Process();
    EXPECT_EQ(load.GetProcessStatus(), CProcessControl::STATUS_OK) << load.GetErrorMessage();
    ASSERT_EQ(data.GetMolecules()->Size(), 2);
    ASSERT_EQ(data.GetAlignments()->Size(), 1);
    EXPECT_EQ(data.GetAlignments()->Get(0)->m_caption, "1UBQ_A vs. 3AL1_B");
    delete data.GetAlignments()->Get(0);
    CLoadPDBData::DeleteMolecules(*data.GetMolecules());
}

TEST(ExternalAlignment, AMissingOrFailingProgramIsAClearFailure) {
    const struct {
        std::string program;
        const char* mode;
        const char* fragment;
    } cases[] = {{"/nonexistent/pelagor", "success", "Cannot start \"/nonexistent/pelagor\""},
                 {PELAGOR_STANDIN, "fail", "ended with exit status 3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CAlignmentRun run(c.program, c.mode);
        std::string outcome = run.Run();
        EXPECT_EQ(outcome.rfind("The structure alignment failed:", 0), 0u) << outcome;
        EXPECT_NE(outcome.find(c.fragment), std::string::npos) << outcome;
        EXPECT_FALSE(std::filesystem::exists(run.stem + ".align"));
    }
}

TEST(ExternalAlignment, CancelKillsTheProgram) {
    CAlignmentRun run(PELAGOR_STANDIN, "slow");
    // The cancel comes once the program runs (it has made its marker file).
    std::chrono::steady_clock::time_point cancelled;
    std::thread canceller([&run, &cancelled] {
        EXPECT_TRUE(WaitForFile(run.stem + ".running"));
        cancelled = std::chrono::steady_clock::now();
        run.task.Stop();
    });
    EXPECT_EQ(run.Run(), "Alignment cancelled");
    const auto ended = std::chrono::steady_clock::now();
    canceller.join();
    // The program sleeps a minute unless killed: ending within half of that after the cancel is the
    // kill, however busy the machine (the time before the cancel, the program's start, is not counted).
    EXPECT_LT(std::chrono::duration<double>(ended - cancelled).count(), 30.0);
}
