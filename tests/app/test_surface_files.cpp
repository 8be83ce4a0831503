// The files of the potentials run: SDOT records of the dot file, the frame that keeps dots of real
// entries inside the dot file's columns, the potential file read back in dot order, and the command
// that runs the potential program (argument list, child-only environment, per-run directory, its
// " Status:" and " Error:" lines).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/surface/ChainEndRecords.h"
#include "app/surface/SurfaceDotFrame.h"
#include "app/surface/SurfaceDotWriter.h"
#include "app/surface/SurfacePotentialReader.h"
#include "app/surface/VZKCommand.h"
#include "model/pdb/MemoryDataSource.h"
#include "tests/app/surface_helpers.h"

namespace {

class CLines : public CDataDestination {
public:
    void WriteLine(const char* text) override { lines.emplace_back(text); }
    void Close() override {}
    std::vector<std::string> lines;
};

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(SurfaceDotWriter, WritesFixedColumnsInDotOrder) {
    const float dots[] = {1.5f, -2.25f, 10.0f, -99.999f, 999.999f, 0.0f};
    CLines out;
    CSurfaceDotWriter writer;
    writer.SetDestination(&out);
    writer.SetDots(dots, 2);
    writer.WriteAll();
    writer.WriteDot(2);  // out of range: nothing
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[0], "SDOT      1  DOT                 1.500  -2.250  10.000");
    EXPECT_EQ(out.lines[1], "SDOT      2  DOT               -99.999 999.999   0.000");
    // x, y and z in the eight-column fields 31-38, 39-46, 47-54 that the program reads.
    EXPECT_EQ(out.lines[0].substr(30, 8), "   1.500");
    EXPECT_EQ(out.lines[0].substr(38, 8), "  -2.250");
    EXPECT_EQ(out.lines[0].substr(46, 8), "  10.000");
    // The run's shift is added to every coordinate.
    const float shift[3] = {100.0f, 0.0f, -1.0f};
    out.lines.clear();
    writer.SetShift(shift);
    writer.WriteDot(0);
    EXPECT_EQ(out.lines[0], "SDOT      1  DOT               101.500  -2.250   9.000");
}

TEST(SurfaceDotFrame, ShiftsOnlyWhatLeavesTheColumns) {
    struct Case {
        std::vector<float> dots;
        bool fits;
        float shift[3];
    } cases[] = {
        {{-99.999f, 0, 999.999f, 5, 5, 5}, true, {0, 0, 0}},
        // Below -100 on z only: that axis is centred in the columns by whole ångströms.
        {{-30, -50, -104.6f, -20, -40, -80}, true, {0, 0, 542}},
        {{1200, 0, 0, 1210, 0, 0}, true, {-755, 0, 0}},
        // More than the columns span on one axis: nothing brings it in.
        {{-600, 0, 0, 600, 0, 0}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CSurfaceDotFrame frame;
        EXPECT_EQ(frame.Fit(c.dots.data(), static_cast<int>(c.dots.size() / 3)), c.fits);
        if (!c.fits)
            continue;
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(frame.GetShift()[k], c.shift[k]) << k;
        for (size_t i = 0; i < c.dots.size(); ++i) {
            float v = c.dots[i] + frame.GetShift()[i % 3];
            EXPECT_GE(v, CSurfaceDotFrame::DOT_MIN);
            EXPECT_LE(v, CSurfaceDotFrame::DOT_MAX);
        }
    }
}

TEST(SurfaceDotFrame, MovesStructureRecordsWithTheDots) {
    CSurfaceDotFrame frame;
    const float dots[] = {-32.9f, -49.7f, -104.563f};
    ASSERT_TRUE(frame.Fit(dots, 1));
    ASSERT_TRUE(frame.IsShifted());
    const std::string atom = "ATOM   5232  N   GLU B2080     -32.907 -49.717 -88.505  1.00106.65           N  ";
    std::string out;
    ASSERT_TRUE(frame.ShiftRecord(atom, out));
    EXPECT_EQ(out.substr(0, 30), atom.substr(0, 30));
    EXPECT_EQ(out.substr(30, 24), " -32.907 -49.717 466.495");
    EXPECT_EQ(out.substr(54), atom.substr(54));
    ASSERT_TRUE(frame.ShiftRecord("HEADER    TRANSFERASE", out));
    EXPECT_EQ(out, "HEADER    TRANSFERASE");
    // An atom that would leave the structure file's own columns is refused.
    EXPECT_FALSE(frame.ShiftRecord("HETATM    1  O   HOH W   1       0.000   0.000 9999.000", out));
}

TEST(ChainEndRecords, EveryChainEndsWithTerAndTheFileWithEnd) {
    // Records of 1a0q (chains L and H, zinc ions as HETATM) and of the end of 3al1.
    const std::string l213 = "ATOM   1643  OXT GLU L 213      12.832  28.627  -3.614  1.00 48.48           O  ";
    const std::string h2 = "ATOM   1645  N   VAL H   2       4.425  35.643  52.880  1.00 42.04           N  ";
    const std::string h211 = "ATOM   3184  OXT GLU H 211       6.274  35.341   9.142  1.00 24.00           O  ";
    const std::string zn = "HETATM 3186 ZN    ZN L 214      30.355  20.927   2.323  1.00 50.77          ZN  ";
    const std::string terL = "TER    1644      GLU L 213";
    const std::string terH = "TER    3185      GLU H 211";
    const std::string fileTer = "TER    1644      GLU L 213                                                      ";
    const std::string end = "END";
    const std::string g212 = "ATOM    590 2HA  GLY B 212       2.082   6.336  -4.044  1.00  8.31           H  ";
    struct Case {
        const char* name;
        std::vector<std::string> in, out;
    } cases[] = {
        {"TER and END as the entry has them", {l213, fileTer, h2, h211, terH, zn, "MASTER", end},
         {l213, fileTer, h2, h211, terH, zn, "MASTER", end}},
        {"no TER, no END", {l213, h2, h211, zn, "CONECT 3186"}, {l213, terL, h2, h211, zn, "CONECT 3186", terH, end}},
        {"no TER before END", {l213, h2, h211, zn, end}, {l213, terL, h2, h211, zn, terH, end}},
        {"a ligand between the chains", {l213, zn, h2, h211, terH}, {l213, zn, terL, h2, h211, terH, end}},
        {"one model of several", {"MODEL        2", l213, "ENDMDL", "MASTER"},
         {"MODEL        2", l213, terL, "ENDMDL", "MASTER", end}},
        {"a second TER stays as it is", {g212, "TER", "TER"}, {g212, "TER", "TER", end}},
        {"no serial to count on",
         {"ATOM  *****  CA  GLY B 212"},
         {"ATOM  *****  CA  GLY B 212", "TER              GLY B 212", end}},
        {"the last serial the column holds",
         {"ATOM  99999  CA  GLY B 212"},
         {"ATOM  99999  CA  GLY B 212", "TER              GLY B 212", end}},
        {"a short record", {"ATOM      7  CA"}, {"ATOM      7  CA", "TER       8", end}},
        {"nothing but a header", {"HEADER    X"}, {"HEADER    X", end}},
    };
    for (const Case& c : cases) {
        CChainEndRecords records;
        std::vector<std::string> out;
        for (const std::string& line : c.in)
            records.Add(line, out);
        records.Finish(out);
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(SurfacePotentialReader, ReadsValuesInDotOrder) {
    const std::string pad(27, ' ');
    auto record = [&pad](int n, const char* q, const char* h) {
        char head[64];
        std::snprintf(head, sizeof head, "SDOT  %5d  DOT SAS     1       1.000   2.000   3.000", n);
        return std::string(head) + pad + q + " " + h;
    };
    const std::string text = "REMARK: writeSAS_vZK: nSdot:     3\n" + record(1, " -3.951", "  -1.107") + "\n" +
                             "REMARK between\n" + record(2, "  4.900", "   0.520") + "\n" +
                             record(3, "  2.549", "").substr(0, 90) + "\nEND\n";
    CMemoryDataSource source(text);
    float q[3] = {9, 9, 9}, h[3] = {9, 9, 9};
    CSurfacePotentialReader reader;
    reader.SetSource(&source);
    reader.SetArrays(q, h, 3);
    ASSERT_EQ(reader.Read(), 1);
    EXPECT_FLOAT_EQ(q[0], -3.951f);
    EXPECT_FLOAT_EQ(h[0], -1.10f);  // columns 90-96: the last decimal is not read
    EXPECT_FLOAT_EQ(q[1], 4.9f);
    EXPECT_FLOAT_EQ(h[1], 0.52f);
    // A record of 90 characters has a charge but no hydrophobicity.
    EXPECT_FLOAT_EQ(q[2], 2.549f);
    EXPECT_FLOAT_EQ(h[2], 0.0f);
    float lo, hi;
    reader.GetChargeRange(&lo, &hi);
    EXPECT_FLOAT_EQ(lo, -3.951f);
    EXPECT_FLOAT_EQ(hi, 4.9f);
    reader.GetHydrophobicityRange(&lo, &hi);
    EXPECT_FLOAT_EQ(lo, -1.10f);
    EXPECT_FLOAT_EQ(hi, 0.52f);
}

TEST(SurfacePotentialReader, AShortFileFailsAndLeavesNoValueUnset) {
    const std::string line = "SDOT      1  DOT SAS     1       1.000   2.000   3.000" + std::string(27, ' ') + "  1.000    2.000";
    CMemoryDataSource source(line + "\nEND\n");
    std::vector<float> q(4, 7.0f), h(4, 7.0f);
    CSurfacePotentialReader reader;
    reader.SetSource(&source);
    reader.SetArrays(q.data(), h.data(), 4);
    EXPECT_EQ(reader.Read(), 0);
    EXPECT_EQ(reader.GetReadCount(), 1);
    EXPECT_EQ(q, (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(h, (std::vector<float>{2, 0, 0, 0}));
    // Nothing to read into: no reading at all.
    CSurfacePotentialReader none;
    none.SetSource(&source);
    EXPECT_EQ(none.Read(), 0);
}

namespace {

// A command over a fake program in a private work directory.
class VZKCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_work = m_dir.filePath("work").toStdString();
        ASSERT_EQ(mkdir(m_work.c_str(), 0700), 0);
        m_command.SetHomeDirectory("/opt/zentrio/QV03");
        m_command.SetWorkDirectory(m_work.c_str());
        m_command.SetProcessListener(&m_listener);
    }
    // Runs the fake program over a structure and dot file made in the run's directory.
    int Run(const std::string& body) {
        m_command.SetProgram(WriteFakeProgram(m_dir.path().toStdString(), body).c_str());
        EXPECT_TRUE(m_command.BeginRun());
        m_runDir = m_command.MakeTempFileName("");
        std::string dots = m_command.MakeTempFileName("dots.pdb");
        WriteFile(dots, "SDOT      1  DOT                 1.500  -2.250  10.000\n");
        m_command.SetSurfaceDotsFile(dots.c_str());
        m_command.SetPDBFile(PDB);
        return m_command.Execute();
    }

    const char* PDB = ZENTRIO_TESTDATA "/pdb/1ubq.pdb";
    QTemporaryDir m_dir;
    std::string m_work, m_runDir;
    CRecordingListener m_listener;
    CVZKCommand m_command;
};

} // namespace

TEST_F(VZKCommandTest, PassesArgumentsAsTheyAreAndHomeOnlyToTheChild) {
    // The program writes what it was given next to the work directory, and its output file.
    std::string record = m_dir.filePath("record").toStdString();
    ASSERT_EQ(Run("printf '%s\\n' \"$@\" > '" + record + "'; echo \"$vZKHOME\" >> '" + record + "'; pwd >> '" +
                  record + "'; echo ok > \"$8\""),
              1);
    std::string seen = ReadFile(record);
    const std::string potentials = m_command.GetPotentialsFile();
    const std::string expected = std::string("-c\n") + PDB + "\n-ap\n" + m_runDir + "atoms.pdb\n-sc\n" + m_runDir +
                                 "dots.pdb\n-sp\n" + potentials + "\n/opt/zentrio/QV03\n" +
                                 m_runDir.substr(0, m_runDir.size() - 1) + "\n";
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(potentials, m_runDir + "potentials.pdb");
    EXPECT_EQ(m_runDir.compare(0, m_work.size(), m_work), 0) << "the run's files lie in the work directory";
    // Only the child had it.
    EXPECT_EQ(std::getenv("vZKHOME"), nullptr);
    // The run's directory goes with everything in it.
    EXPECT_TRUE(Exists(potentials));
    m_command.EndRun();
    EXPECT_FALSE(Exists(m_runDir));
}

TEST_F(VZKCommandTest, StatusLinesBecomeProgress) {
    ASSERT_EQ(Run("printf ' Status: 42 vZK:surface\\r\\n Status:  x\\n Status: 100\\nother\\n'"), 1);
    EXPECT_EQ(m_listener.Texts(), (std::vector<std::string>{" vZK:surface", " x", ""}));
    EXPECT_EQ(m_listener.Percents(), (std::vector<int>{42, 0, 100}));
    EXPECT_EQ(m_command.GetErrorText(), nullptr);
}

TEST_F(VZKCommandTest, FailuresCarryTheirReason) {
    struct Case {
        const char* body;
        const char* errorLine;     // the program's own error line, or null
        const char* messagePart;   // in GetErrorMessage
    } cases[] = {
        {"echo ' Status: 1 start'; echo ' Error: No SDOT in (-sc file) '; echo ' Status: 2 never'",
         " Error: No SDOT in (-sc file) ", "No SDOT"},
        {"echo 'vZKex: cannot open' >&2; exit 1", nullptr, "exit status 1"},
        {"kill -9 $$", nullptr, "signal 9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.body), 0) << c.body;
        if (c.errorLine)
            EXPECT_STREQ(m_command.GetErrorText(), c.errorLine);
        else
            EXPECT_EQ(m_command.GetErrorText(), nullptr);
        EXPECT_NE(m_command.GetErrorMessage().find(c.messagePart), std::string::npos) << m_command.GetErrorMessage();
        m_command.EndRun();
    }
    // Reading stops at the error line: the later status never arrives.
    for (const std::string& text : m_listener.Texts())
        EXPECT_EQ(text.find("never"), std::string::npos);
}

TEST_F(VZKCommandTest, OutputOfAnEarlierRunIsNeverTakenForThisOne) {
    ASSERT_TRUE(m_command.BeginRun());
    std::string stale = m_command.MakeTempFileName("potentials.pdb");
    WriteFile(stale, "SDOT stale\n");
    m_command.SetSurfaceDotsFile(m_command.MakeTempFileName("dots.pdb"));
    m_command.SetPDBFile(PDB);
    m_command.SetProgram(WriteFakeProgram(m_dir.path().toStdString(), "exit 0").c_str());
    EXPECT_EQ(m_command.Execute(), 1);
    EXPECT_FALSE(Exists(stale));
    // A file left unset: nothing runs.
    m_command.SetPDBFile(nullptr);
    EXPECT_EQ(m_command.Execute(), 0);
}
