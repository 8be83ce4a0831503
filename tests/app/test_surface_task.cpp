// The surface task on small real entries: which molecules get a surface (rebuild, adding, hidden and
// switched-off molecules), Cancel at every stage leaving the previous surfaces and potentials as they
// were, the road to the real potential program and back in dot order, the failures of the program
// (with a fake one), a surface with more dots than the program takes (refused before it starts, counted
// as the dot file gets them), and a real entry whose dots lie beyond the dot file's columns.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/tasks/CreateSurface.h"
#include "app/surface/PotentialDots.h"
#include "app/surface/SurfaceSet.h"
#include "app/surface/VZKCommand.h"
#include "app/tasks/WaitDialog.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Residue.h"
#include "tests/app/program_fixtures.h"
#include "tests/app/recorded_messages.h"
#include "tests/app/surface_helpers.h"
#include "vectrix/Functional.h"
#include "vectrix/MarchingCubes.h"

namespace {

// Potentials a fake program writes: charge = dot number / 1000, hydrophobicity its negative.
const std::string WRITE_POTENTIALS =
    "awk '/^SDOT/{n++; printf \"SDOT  %5d  DOT SAS     1    %24s%27s%7.3f %8.3f\\n\", n, \"\", \"\", n/1000, -n/1000}'"
    " \"$6\" > \"$8\"";

// A plane across a grid one cell deep along x: the field rises along x and crosses its level between
// the first two lattice planes, so each lattice line along x carries one surface vertex and no other
// edge does. A grid of height x depth cells across has (height + 1) x (depth + 1) surface points.
class CPlaneField : public CFunctional {
public:
    void GetValues(int W, int H, int D, float*** values) override {
        for (int x = 0; x <= W; ++x)
            for (int y = 0; y <= H; ++y)
                for (int z = 0; z <= D; ++z)
                    values[x][y][z] = static_cast<float>(x) - 0.5f;
    }
    float GetLevelValue() override { return 0.0f; }
    void SetProcessListener(CProcessListener*) override {}
    void Stop() override {}
};

std::unique_ptr<CMarchingCubes> PlaneGrid(CPlaneField& field, int height, int depth) {
    auto grid = std::make_unique<CMarchingCubes>();
    const CPoint3f corners[2] = {CPoint3f(0, 0, 0), CPoint3f(1, static_cast<float>(height), static_cast<float>(depth))};
    grid->SetFunctional(&field);
    grid->SetWidth(1);
    grid->SetHeight(height);
    grid->SetDepth(depth);
    grid->SetBounds(corners);
    grid->Compute();
    return grid;
}

// What a molecule's surface is, to tell whether a run changed it.
struct CSnapshot {
    const float* vertices;
    int count;
    const CMarchingCubes* grid;
    const float* charge;
    int charges;
    bool operator==(const CSnapshot& o) const {
        return vertices == o.vertices && count == o.count && grid == o.grid && charge == o.charge &&
               charges == o.charges;
    }
};

class SurfaceTask : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_work = m_dir.filePath("work").toStdString();
        ASSERT_EQ(mkdir(m_work.c_str(), 0700), 0);
        m_set.SetMolecules(&m_molecules.vector);
        m_set.SetSolventRadius(1.4f);
        m_set.SetSmoothFactor(0.5f);
        m_set.SetVoxelCount(24);
        m_task.SetSurfaceSet(&m_set);
        RecordedMessages().clear();
    }
    // A potentials command over program (the real one when empty).
    void UseProgram(const std::string& body = std::string()) {
        m_command = std::make_unique<CVZKCommand>();
        std::string program = body.empty() ? VZK_PROGRAM : WriteFakeProgram(m_dir.path().toStdString(), body);
        m_command->SetProgram(program.c_str());
        m_command->SetHomeDirectory(VZK_HOME.c_str());
        m_command->SetWorkDirectory(m_work.c_str());
        m_task.SetCommand(m_command.get());
    }
    // A run as the wait dialog makes it: the task's stop cleared as it is handed over, then Process.
    void Run(bool rebuild, CProcessListener* listener = nullptr) {
        m_task.SetRebuild(rebuild);
        m_task.SetProcessListener(listener);
        m_task.ResetStop();
        m_task.Process();
    }
    CSnapshot Snapshot(int i) {
        CTables t = Tables();
        int n = 0;
        const float* charge = m_molecules.At(i)->GetValuesByMask(CColorManager::SCHEME_CHARGE, n);
        return {i < t.m_nEntries ? t.m_ppVertices[i] : nullptr, i < t.m_nEntries ? t.m_pVertexCounts[i] : 0,
                m_set.GetGrid(i), charge, n};
    }
    using CTables = CSurfaceTables;
    CTables Tables() { return m_set.GetTables(); }
    // Whether the work directory is empty again (every run removed its directory).
    bool WorkIsEmpty() const { return QDir(QString::fromStdString(m_work)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty(); }

    QTemporaryDir m_dir;
    std::string m_work;
    CLoadedMolecules m_molecules{"1ubq.pdb"};
    CSurfaceSet m_set;
    CCreateSurface m_task;
    std::unique_ptr<CVZKCommand> m_command;
};

} // namespace

TEST_F(SurfaceTask, BuildsWhatTheSceneNeedsAndKeepsTheRest) {
    m_molecules.Add("3al1.pdb");
    ASSERT_EQ(m_molecules.vector.Size(), 2);
    ShowSurface(m_molecules.At(0));
    ShowSurface(m_molecules.At(1));
    Run(true);
    EXPECT_TRUE(m_task.IsBuilt());
    ASSERT_EQ(m_set.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(Tables().m_pVertexCounts[i], 0);
        EXPECT_EQ(Tables().m_pNewFlags[i], 1);
        // Three floats a vertex, three vertices a triangle; the dots are the grid's crossed edges.
        EXPECT_EQ(Tables().m_pVertexCounts[i] % 9, 0);
        int dots = 0;
        ASSERT_TRUE(m_set.GetSurfaceDots(&dots, i));
        EXPECT_EQ(dots, m_set.GetGrid(i)->GetEdgeVertexCount());
    }
    EXPECT_FALSE(m_task.IsRebuild());

    // Nothing changed: nothing is built again.
    CSnapshot first = Snapshot(0), second = Snapshot(1);
    Run(false);
    EXPECT_FALSE(m_task.IsBuilt());
    EXPECT_TRUE(Snapshot(0) == first);
    EXPECT_TRUE(Snapshot(1) == second);
    EXPECT_EQ(Tables().m_pNewFlags[0], 0);

    // A hidden molecule keeps its surface in a build of what is missing, and loses it in a rebuild.
    m_molecules.At(1)->m_property->m_flags |= CPropertyManager::HIDDEN;
    Run(false);
    EXPECT_TRUE(Snapshot(1) == second);
    Run(true);
    EXPECT_EQ(Tables().m_pVertexCounts[1], 0);
    EXPECT_EQ(Tables().m_ppVertices[1], nullptr);
    EXPECT_GT(Tables().m_pVertexCounts[0], 0);
    m_molecules.At(1)->m_property->m_flags &= ~CPropertyManager::HIDDEN;

    // An added molecule gets an entry (its surface is off: none yet); molecule 1, shown again, gets
    // its surface back.
    first = Snapshot(0);
    m_molecules.Add("1tos.pdb");
    ShowSurface(m_molecules.At(2), false);
    m_task.SetResize(true);
    Run(false);
    ASSERT_EQ(m_set.GetSize(), 3);
    EXPECT_TRUE(Snapshot(0) == first);
    EXPECT_GT(Tables().m_pVertexCounts[1], 0);
    EXPECT_EQ(Tables().m_pVertexCounts[2], 0);
    ShowSurface(m_molecules.At(2));
    first = Snapshot(0);
    Run(false);
    EXPECT_TRUE(Snapshot(0) == first);
    EXPECT_GT(Tables().m_pVertexCounts[2], 0);

    // A surface made with other parameters (a rebuild was cancelled) is made again.
    m_set.SetVoxelCount(30);
    Run(false);
    EXPECT_FALSE(Snapshot(0) == first);
    // A molecule whose surface is off is never built.
    ShowSurface(m_molecules.At(0), false);
    m_set.SetVoxelCount(32);
    Run(true);
    EXPECT_EQ(Tables().m_pVertexCounts[0], 0);
}

TEST_F(SurfaceTask, CancelAtEveryStageLeavesThePreviousSurfaces) {
    m_molecules.Add("3al1.pdb");
    ShowSurface(m_molecules.At(0));
    ShowSurface(m_molecules.At(1));
    // The fake program reports, writes the potentials, reports again, then waits to be killed when
    // asked for it (a minute, which a run that waits for it instead shows).
    UseProgram("echo ' Status: 10 running'; " + WRITE_POTENTIALS + "; echo ' Status: 100 written'; "
               "[ -f '" + m_dir.filePath("hang").toStdString() + "' ] && sleep 60; exit 0");
    Run(true);
    ASSERT_TRUE(m_task.IsBuilt());
    ASSERT_TRUE(RecordedMessages().empty());
    const CSnapshot before[2] = {Snapshot(0), Snapshot(1)};
    ASSERT_GT(before[0].charges, 0);

    struct Stage {
        const char* name;
        std::function<bool(const std::string&)> when;
        bool hang;
    } stages[] = {
        {"grid", [](const std::string& t) { return t == "Calculating the surfaces points..."; }, false},
        {"dot file", [](const std::string& t) { return t == CCreateSurface::POTENTIALS_PROGRESS; }, false},
        {"program run", [](const std::string& t) { return t == " running"; }, true},
        {"reading back", [](const std::string& t) { return t == " written"; }, false},
    };
    for (const Stage& stage : stages) {
        if (stage.hang)
            WriteFile(m_dir.filePath("hang").toStdString(), "");
        CRecordingListener stopper(&m_task, stage.when);
        Run(true, &stopper);
        const auto ended = std::chrono::steady_clock::now();
        EXPECT_TRUE(stopper.Stopped()) << stage.name;
        // Within half of the program's minute after the stop, however busy the machine (the work
        // before the stop is not counted).
        EXPECT_LT(std::chrono::duration<double>(ended - stopper.StoppedAt()).count(), 30.0)
            << stage.name << ": a hanging program is killed";
        EXPECT_FALSE(m_task.IsBuilt()) << stage.name;
        EXPECT_TRUE(Snapshot(0) == before[0]) << stage.name;
        EXPECT_TRUE(Snapshot(1) == before[1]) << stage.name;
        EXPECT_TRUE(RecordedMessages().empty()) << stage.name;
        EXPECT_TRUE(WorkIsEmpty()) << stage.name;
        remove(m_dir.filePath("hang").toStdString().c_str());
    }

    // A Cancel that comes after the task was handed to the wait dialog, before its worker started.
    {
        CWaitDialog wait(nullptr);
        m_task.SetRebuild(true);
        wait.SetProcess(&m_task);
        m_task.Stop();
        wait.DoModal();
        EXPECT_FALSE(m_task.IsBuilt());
        EXPECT_TRUE(Snapshot(0) == before[0]);
        EXPECT_TRUE(Snapshot(1) == before[1]);
        EXPECT_TRUE(WorkIsEmpty());
    }

    // Cancel during the second molecule's potentials: the first one's new surface stays.
    int potentials = 0;
    CRecordingListener second(&m_task, [&potentials](const std::string& t) {
        return t == CCreateSurface::POTENTIALS_PROGRESS && ++potentials == 2;
    });
    Run(true, &second);
    EXPECT_FALSE(Snapshot(0) == before[0]);
    EXPECT_GT(Snapshot(0).charges, 0);
    EXPECT_TRUE(Snapshot(1) == before[1]);
}

TEST_F(SurfaceTask, PotentialsOfTheRealProgramComeBackInDotOrder) {
    ShowSurface(m_molecules.At(0));
    UseProgram();
    CRecordingListener progress;
    Run(true, &progress);
    ASSERT_TRUE(RecordedMessages().empty()) << RecordedMessages().front().text.toStdString();
    CMolecule* ubq = m_molecules.At(0);
    int dots = 0;
    std::unique_ptr<float[]> xyz = m_set.GetSurfaceDots(&dots, 0);
    int charges = 0, hydro = 0;
    const float* q = ubq->GetValuesByMask(CColorManager::SCHEME_CHARGE, charges);
    ubq->GetValuesByMask(CColorManager::SCHEME_HIDROPHOBICITY, hydro);
    ASSERT_GT(dots, 1000);
    ASSERT_EQ(charges, dots);
    ASSERT_EQ(hydro, dots);
    int found = 0;
    EXPECT_LT(ubq->GetMinValueByMask(CColorManager::SCHEME_CHARGE, found), 0.0f);
    EXPECT_GT(ubq->GetMaxValueByMask(CColorManager::SCHEME_CHARGE, found), 0.0f);
    EXPECT_NE(ubq->GetMinValueByMask(CColorManager::SCHEME_HIDROPHOBICITY, found), 0.0f);
    // The program reported its progress through the task.
    bool status = false;
    for (const std::string& t : progress.Texts())
        status = status || t.find("vZK") != std::string::npos;
    EXPECT_TRUE(status);

    // The dots next to lysine amino groups carry a positive potential, those next to the carboxylates
    // of aspartate and glutamate a negative one: values and dots are in the same order.
    double positive = 0, negative = 0;
    int nearPositive = 0, nearNegative = 0;
    for (int c = 0; c < ubq->CountChains(); ++c)
        for (int r = 0; r < ubq->GetChain(c)->CountResidues(); ++r) {
            CResidue* residue = ubq->GetChain(c)->GetResidue(r);
            for (int a = 0; a < residue->CountAtoms(); ++a) {
                CAtom* atom = residue->GetAtom(a);
                const std::string name = atom->m_name, res = residue->m_name;
                const bool lys = res == "LYS" && name == "NZ";
                const bool acid = (res == "GLU" && (name == "OE1" || name == "OE2")) ||
                                  (res == "ASP" && (name == "OD1" || name == "OD2"));
                if (!lys && !acid)
                    continue;
                for (int d = 0; d < dots; ++d) {
                    const float* p = xyz.get() + 3 * d;
                    float dx = p[0] - atom->m_x, dy = p[1] - atom->m_y, dz = p[2] - atom->m_z;
                    if (dx * dx + dy * dy + dz * dz > 4.0f * 4.0f)
                        continue;
                    (lys ? positive : negative) += q[d];
                    ++(lys ? nearPositive : nearNegative);
                }
            }
        }
    ASSERT_GT(nearPositive, 20);
    ASSERT_GT(nearNegative, 20);
    EXPECT_GT(positive / nearPositive, 0.5);
    EXPECT_LT(negative / nearNegative, -0.5);
    EXPECT_TRUE(WorkIsEmpty());
}

TEST_F(SurfaceTask, FailuresOfTheProgramAreReportedAndLeaveNoStaleValues) {
    ShowSurface(m_molecules.At(0));
    UseProgram(WRITE_POTENTIALS);
    Run(true);
    ASSERT_GT(Snapshot(0).charges, 0);
    struct Case {
        const char* name;
        std::string body;
        std::string message;  // what the box says (a part of it)
    } cases[] = {
        {"error line", "echo ' Status: 3 read'; echo ' Error: No SDOT in (-sc file) '; exit 0",
         " Error: No SDOT in (-sc file) "},
        {"short file", WRITE_POTENTIALS + "; sed -i '5,$d' \"$8\"", "the potential file holds 4 of"},
        // A file whose reading fails (a link to the reading program's memory at address 0: EIO).
        {"unreadable file", "ln -s /proc/self/mem \"$8\"", "potentials.pdb (Input/output error)"},
        {"no file", "exit 0", "no potential file was written"},
        // Something under the name that does not open is not a missing file: the system's reason (a
        // folder through a link, which the run's directory removes as it removes a file).
        {"a folder", "ln -s / \"$8\"", "potentials.pdb (Is a directory)"},
        {"a FIFO", "mkfifo \"$8\"", "potentials.pdb (not a regular file)"},
        {"exit status", WRITE_POTENTIALS + "; exit 3", "exit status 3"},
    };
    for (const Case& c : cases) {
        UseProgram(c.body);
        RecordedMessages().clear();
        Run(true);
        ASSERT_EQ(RecordedMessages().size(), 1u) << c.name;
        EXPECT_NE(RecordedMessages()[0].text.toStdString().find(c.message), std::string::npos)
            << c.name << ": " << RecordedMessages()[0].text.toStdString();
        // The new surface is there, and the potentials of the old one no longer are.
        EXPECT_TRUE(m_task.IsBuilt()) << c.name;
        EXPECT_GT(Snapshot(0).count, 0) << c.name;
        EXPECT_EQ(Snapshot(0).charges, 0) << c.name;
        EXPECT_TRUE(WorkIsEmpty()) << c.name;
    }
}

TEST_F(SurfaceTask, MessagesOfTheWorkerAreShownOnTheInterfaceThread) {
    ShowSurface(m_molecules.At(0));
    UseProgram("echo ' Error: Natoms is large in (-c file), increase param natomMAX'");
    QThread* shownOn = nullptr;
    CMessageSink previous = SetMessageSink([&shownOn](const CMessage& m) {
        shownOn = QThread::currentThread();
        RecordedMessages().push_back(m);
        return DefaultAnswer(m);
    });
    CWaitDialog wait(nullptr);
    m_task.SetRebuild(true);
    wait.SetProcess(&m_task);
    wait.DoModal();
    SetMessageSink(previous);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, " Error: Natoms is large in (-c file), increase param natomMAX");
    EXPECT_EQ(shownOn, QThread::currentThread());
}

TEST_F(SurfaceTask, DotsBeyondTheColumnsRunInAMovedFrame) {
    CLoadedMolecules fragment("4JSV_B2080-2105.pdb");
    ASSERT_EQ(fragment.vector.Size(), 1);
    m_set.SetMolecules(&fragment.vector);
    ShowSurface(fragment.At(0));
    // The fake program keeps copies of the dot and structure files it was given.
    const std::string dotCopy = m_dir.filePath("dots.copy").toStdString();
    const std::string pdbCopy = m_dir.filePath("structure.copy").toStdString();
    UseProgram("cp \"$6\" '" + dotCopy + "'; cp \"$2\" '" + pdbCopy + "'; " + WRITE_POTENTIALS);
    Run(true);
    ASSERT_TRUE(RecordedMessages().empty());
    int dots = 0;
    std::unique_ptr<float[]> xyz = m_set.GetSurfaceDots(&dots, 0);
    float lowest = 0;
    for (int d = 0; d < dots; ++d)
        lowest = std::min(lowest, xyz[3 * d + 2]);
    ASSERT_LT(lowest, -100.0f) << "the fixture reaches below the columns";

    // Every dot record keeps its columns and its dot, moved by one shift for all.
    std::istringstream lines(ReadFile(dotCopy));
    std::string line;
    int n = 0;
    float shift[3] = {0, 0, 0};
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.size(), 54u);
        ASSERT_EQ(line[30], ' ');
        ASSERT_EQ(line[38], ' ');
        ASSERT_EQ(line[46], ' ');
        for (int k = 0; k < 3; ++k) {
            float v = std::stof(line.substr(30 + 8 * k, 8));
            if (n == 0)
                shift[k] = v - xyz[k];
            EXPECT_NEAR(v - xyz[3 * n + k], shift[k], 0.0015f);
        }
        ++n;
    }
    EXPECT_EQ(n, dots);
    EXPECT_NE(shift[2], 0.0f);
    // The structure moved with the dots: the first atom, by the same shift.
    CAtom* first = fragment.At(0)->GetChain(0)->GetResidue(0)->GetAtom(0);
    std::istringstream structure(ReadFile(pdbCopy));
    while (std::getline(structure, line) && line.compare(0, 4, "ATOM") != 0) {
    }
    EXPECT_NEAR(std::stof(line.substr(46, 8)), first->m_z + shift[2], 0.0015f);

    // The real program computes the potentials of the moved run.
    UseProgram();
    Run(true);
    EXPECT_TRUE(RecordedMessages().empty());
    int charges = 0;
    fragment.At(0)->GetValuesByMask(CColorManager::SCHEME_CHARGE, charges);
    EXPECT_EQ(charges, dots);
    m_set.Free();
}

TEST_F(SurfaceTask, AnEntryWithoutTerAndEndGetsThePotentialsOfTheEntry) {
    // Two chains with their TER and END records taken out, as extraction tools write such files: the
    // copy the program reads ends each chain and the file again.
    std::istringstream entry(ReadFile(testdata::Pdb("3al1.pdb")));
    std::string line, stripped;
    int dropped = 0;
    while (std::getline(entry, line)) {
        if (line.compare(0, 3, "TER") == 0 || line.compare(0, 3, "END") == 0)
            ++dropped;
        else
            stripped += line + "\n";
    }
    ASSERT_EQ(dropped, 3);
    const std::string path = m_dir.filePath("3al1-cut.pdb").toStdString();
    WriteFile(path, stripped);
    CLoadedMolecules both("3al1.pdb");
    both.AddPath(path);
    ASSERT_EQ(both.vector.Size(), 2);
    m_set.SetMolecules(&both.vector);
    ShowSurface(both.At(0));
    ShowSurface(both.At(1));
    UseProgram();
    Run(true);
    EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages().front().text.toStdString();
    for (int scheme : {CColorManager::SCHEME_CHARGE, CColorManager::SCHEME_HIDROPHOBICITY}) {
        int n0 = 0, n1 = 0;
        const float* v0 = both.At(0)->GetValuesByMask(scheme, n0);
        const float* v1 = both.At(1)->GetValuesByMask(scheme, n1);
        ASSERT_GT(n0, 100) << scheme;
        ASSERT_EQ(n1, n0) << scheme;
        EXPECT_EQ(std::vector<float>(v1, v1 + n1), std::vector<float>(v0, v0 + n0)) << scheme;
    }
    m_set.Free();
}

// A DNA has no amino-acid residue, of which alone the surface is made: its surface is empty, and the
// run says why instead of showing nothing without a word. Built again with the same parameters it
// stays empty and is not announced twice.
TEST_F(SurfaceTask, AMoleculeWithoutAminoAcidsIsToldItsSurfaceHoldsNoPoints) {
    CLoadedMolecules dna("133d.pdb");
    ASSERT_EQ(dna.vector.Size(), 1);
    m_set.SetMolecules(&dna.vector);
    ShowSurface(dna.At(0));
    UseProgram(WRITE_POTENTIALS);
    Run(true);
    EXPECT_FALSE(m_task.IsBuilt());
    EXPECT_EQ(Snapshot(0).count, 0);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text.toStdString(),
              "The surface of 133D holds no points: a surface is made of amino-acid residues alone, and 133D "
              "has none.");
    RecordedMessages().clear();
    Run(false);
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_TRUE(WorkIsEmpty());
    m_set.Free();
}

TEST_F(SurfaceTask, AMoleculeWithoutTextOrFileCannotBeSaved) {
    ShowSurface(m_molecules.At(0));
    CMolecule* ubq = m_molecules.At(0);
    std::unique_ptr<CVector_char> text(ubq->GetData());
    ubq->SetData(nullptr);
    UseProgram(WRITE_POTENTIALS);
    Run(true);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, "Cannot save PDB data");
    // With a file of its own, that file goes to the program.
    RecordedMessages().clear();
    ubq->SetFileName(testdata::Pdb("1ubq.pdb").c_str());
    Run(true);
    EXPECT_TRUE(RecordedMessages().empty());
    ubq->SetData(text.release());
}

TEST_F(SurfaceTask, ASurfaceBeyondTheProgramsDotLimitIsRefusedBeforeAnyRun) {
    ShowSurface(m_molecules.At(0));
    UseProgram(WRITE_POTENTIALS);
    Run(true);
    ASSERT_GT(Snapshot(0).charges, 0);
    // The fake program leaves a mark when it is started.
    const std::string started = m_dir.filePath("started").toStdString();
    UseProgram("touch '" + started + "'; " + WRITE_POTENTIALS);
    // 1ubq at 180 cells an axis: more than the 100,000 dots the program takes.
    m_set.SetVoxelCount(180);
    Run(true);
    int dots = 0;
    ASSERT_TRUE(m_set.GetSurfaceDots(&dots, 0));
    ASSERT_GT(dots, 100000);
    char count[32];
    snprintf(count, sizeof count, "%d,%03d", dots / 1000, dots % 1000);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text.toStdString(),
              std::string("Cannot compute the surface potentials: the surface has ") + count +
                  " points, and the potential calculation takes at most 100,000.\n"
                  "A lower voxel count in Display options > Sizes gives fewer points.");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(started))) << "the program was started";
    EXPECT_TRUE(WorkIsEmpty());
    // The new surface is there, without the potentials of the old one.
    EXPECT_TRUE(m_task.IsBuilt());
    EXPECT_GT(Snapshot(0).count, 0);
    EXPECT_EQ(Snapshot(0).charges, 0);

    // Still coloured by charge, the surface gets another try, which says so again; coloured otherwise,
    // it is left alone.
    RecordedMessages().clear();
    Run(false);
    EXPECT_TRUE(m_task.IsBuilt());
    EXPECT_EQ(RecordedMessages().size(), 1u);
    ShowSurface(m_molecules.At(0), true, CPropertyManager::MOLECULE_SURFACE_SOLID, CColorManager::SCHEME_CUSTOM);
    RecordedMessages().clear();
    Run(false);
    EXPECT_FALSE(m_task.IsBuilt());
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(started)));
    m_set.Free();
}

// One run of the program takes 100,000 dots; the count is that of the dots the dot file would get,
// so a crossed edge without a normal, which the dot file skips, is not counted either.
TEST(PotentialDots, ASurfaceOfMoreThan100000DotsIsRefusedAsTheDotFileWouldHoldThem) {
    const std::string refused = "Cannot compute the surface potentials: the surface has 100,001 points, and the "
                                "potential calculation takes at most 100,000.\n"
                                "A lower voxel count in Display options > Sizes gives fewer points.";
    struct Case {
        int height, depth;  // cells across the plane grid
        int noNormal;       // crossed edges whose normal is taken away
        size_t dots;        // what the dot file would get
        std::string refusal;
    } cases[] = {
        {270, 368, 0, 99999, ""},  // 271 x 369 points
        {249, 399, 0, 100000, ""},  // 250 x 400
        {10, 9090, 0, 100001, refused},  // 11 x 9091
        {10, 9090, 1, 100000, ""},  // 11 x 9091 crossed edges, one of them without a normal
    };
    CPlaneField field;
    for (const Case& c : cases) {
        std::unique_ptr<CMarchingCubes> grid = PlaneGrid(field, c.height, c.depth);
        ASSERT_EQ(static_cast<size_t>(grid->GetEdgeVertexCount()), c.dots + c.noNormal) << c.dots;
        // The edge tables are read-only views of the grid's own arrays, which are not const.
        for (int k = 0; k < c.noNormal; ++k)
            const_cast<CVector3f&>(grid->m_NormalsX[0][5][7 + k]) = CVector3f(0.0f, 0.0f, 0.0f);
        std::vector<float> dots;
        EXPECT_EQ(PotentialDots::FromGrid(*grid, dots), c.refusal) << c.dots;
        if (!c.refusal.empty()) {
            EXPECT_TRUE(dots.empty());
            continue;
        }
        ASSERT_EQ(dots.size(), 3 * c.dots);
        // The dots are those the dot file gets: the edge without a normal (its point at x 0.5,
        // y 5, z 7) is not among them.
        bool skipped = true;
        for (size_t d = 0; d < c.dots && c.noNormal > 0; ++d)
            skipped = skipped && !(dots[3 * d + 1] == 5.0f && dots[3 * d + 2] == 7.0f);
        EXPECT_TRUE(skipped) << c.dots;
    }
}
