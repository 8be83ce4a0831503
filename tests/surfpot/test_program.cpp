// The frame of a run: command line, home directory, run log header and how a run ends.
#include "VzkProgram.h"
#include "VzkTestUtil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/basekit/forked_child.h"

namespace {

struct CRun {
    int code;
    std::string out, err, log;
};

CRun RunJob(const vzktest::CTempDir& dir, std::vector<std::string> args, const std::string& home = vzktest::HomeDir())
{
    args.push_back("-o");
    args.push_back(dir.File("run.log"));
    std::ostringstream out, err;
    CRun r;
    r.code = RunVzk(args, home, out, err);
    r.out = out.str();
    r.err = err.str();
    r.log = vzktest::ReadText(dir.File("run.log"));
    return r;
}

// The first line in which two files differ, with its number; empty when they are the same (a whole
// diff of two atom files would run to thousands of lines).
std::string FirstDifference(const std::string& one, const std::string& two)
{
    std::istringstream a(vzktest::ReadText(one)), b(vzktest::ReadText(two));
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, la)), moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB)
            return std::string();
        if (moreA != moreB || la != lb)
            return "line " + std::to_string(n) + ":\n" + (moreA ? la : "(end)") + "\n" + (moreB ? lb : "(end)");
    }
}

}  // namespace

TEST(VzkProgram, CommandLine)
{
    CVzkState s;
    EXPECT_TRUE(getargline_vzk(s, {}).empty());
    EXPECT_EQ(s.pdbFile, "./molec.pdb");
    EXPECT_EQ(s.atomFile, "./molec_aQH.pdb");
    EXPECT_EQ(s.dotFile, "./sdotXYZ.pdb");
    EXPECT_EQ(s.potFile, "./vZKpotRes.pdb");
    EXPECT_EQ(s.logFile, "./vZK.out");
    EXPECT_EQ(s.parFile, "./vZKPar.inp");

    std::vector<std::string> unknown = getargline_vzk(s, {"-x", "a.pdb", "-c", "b.pdb", "-c", "c.pdb", "-sp"});
    EXPECT_EQ(unknown, (std::vector<std::string>{"-x", "a.pdb"}));
    EXPECT_EQ(s.pdbFile, "c.pdb");  // a repeated flag overrides
    EXPECT_EQ(s.potFile, "");       // a flag at the end gets an empty value

    const std::string longPath = "/" + std::string(150, 'p') + "/molecule.pdb";
    getargline_vzk(s, {"-c", longPath});
    EXPECT_EQ(s.pdbFile, longPath);  // not cut at 80 characters

    inputmdsapar_vzk(s, "");
    EXPECT_EQ(s.nameMapFile, "/dat/pdbAtName_ambZm.dat");
    inputmdsapar_vzk(s, "/opt/my home");
    EXPECT_EQ(s.hydrogenFile, "/opt/my home/dat/h_add.dat");  // used as given
    EXPECT_EQ(s.solvTypeFile, "/opt/my home/dat/solvGSPar_all_amb.dat");
    EXPECT_EQ(s.solvParFile, "/opt/my home/dat/solvGSPar.dat");
}

TEST(VzkProgram, RunLogHeader)
{
    vzktest::CTempDir dir;
    CRun r = RunJob(dir, {"-x", "-c", dir.File("none.pdb")});
    const std::string& log = r.log;
    // the 80-character name field does not fit beside its label: it starts the next line
    EXPECT_EQ(log.rfind(" \n      unknown flag: \n -x" + std::string(78, ' ') + "\n inPut file names", 0), 0u) << log;
    EXPECT_NE(log.find(" inPut file names are taken:\n \n       job file name are taken:\n"), std::string::npos);
    EXPECT_NE(log.find("      use: vZKex -c inPDB -ap aQHres -sc sDotXYZ -sp vZKpot -o vZKout\n"), std::string::npos);
    EXPECT_NE(log.find(" * * * * * * * * * * * * * * * * * * * * * * * * * \n vZK: surface atom Q/H Q.Z.X.): START: \n"),
              std::string::npos);
    EXPECT_NE(log.find(" dirHOME = " + vzktest::HomeDir() + " ndirlett= " + std::to_string(vzktest::HomeDir().size())),
              std::string::npos);
    EXPECT_NE(log.find(" vZKParFile              :\n ./vZKPar.inp" + std::string(68, ' ') + "\n"), std::string::npos);
}

TEST(VzkProgram, EveryEarlyEndIsNonZero)
{
    vzktest::CTempDir dir;
    // a structure file that does not exist: diagnostic on standard error, no error line
    CRun missing = RunJob(dir, {"-c", dir.File("none.pdb")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, " Status: 1 vZK:surface potential...\n");
    EXPECT_NE(missing.err.find(dir.File("none.pdb")), std::string::npos);

    // a data folder that does not exist
    std::string pdb = vzktest::PdbFile("1ubq.pdb");
    CRun noData = RunJob(dir, {"-c", pdb}, dir.File("nowhere"));
    EXPECT_EQ(noData.code, 1);
    EXPECT_NE(noData.err.find("/dat/"), std::string::npos);

    // a condition with an error line
    vzktest::WriteText(dir.File("noter.pdb"), vzktest::AtomRecord(1, " N  ", "ALA", 'A', 1, 0, 0, 0) + "\n" +
                                                  vzktest::AtomRecord(2, " N  ", "ALA", 'A', 2, 0, 0, 0) + "\n");
    CRun noTer = RunJob(dir, {"-c", dir.File("noter.pdb")});
    EXPECT_EQ(noTer.code, 2);
    EXPECT_NE(noTer.out.find("\n Error: no TER/END lines in the ( -c file)\n"), std::string::npos);
}

TEST(VzkProgram, InputsThatAreNotRegularFilesAreRefusedAtOnce)
{
    vzktest::CTempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    const std::string pdb = vzktest::PdbFile("1ubq.pdb");
    const std::string dots = vzktest::WriteShellDots(pdb, 20, dir, "dots.pdb");
    struct Case {
        std::string structure, dots, named;
    } cases[] = {{dir.File("fifo"), dots, dir.File("fifo")},
                 {dir.Path(), dots, dir.Path()},
                 {pdb, dir.File("fifo"), dir.File("fifo")},
                 {pdb, dir.Path(), dir.Path()}};
    for (const auto& c : cases) {
        // a FIFO without a writer would block an ordinary open for ever
        CRun r = RunJob(dir, {"-c", c.structure, "-sc", c.dots, "-ap", dir.File("a.pdb"), "-sp", dir.File("p.pdb")});
        EXPECT_EQ(r.code, 1) << c.structure << " " << c.dots;
        EXPECT_NE(r.err.find(c.named + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Error"), std::string::npos);
    }
}

TEST(VzkProgram, OldMacLineEndsReadLikeAnyOther)
{
    vzktest::CTempDir dir;
    const std::string pdb = vzktest::PdbFile("1ubq.pdb");
    const std::string dots = vzktest::WriteShellDots(pdb, 30, dir, "dots.pdb");
    // the same structure and dots with a lone CR ending every line
    auto toCr = [&](const std::string& from, const std::string& name) {
        std::string text = vzktest::ReadText(from), cr;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                if (cr.empty() || cr.back() != '\r')
                    cr += '\r';
            } else {
                cr += text[i];
            }
        vzktest::WriteText(dir.File(name), cr);
        return dir.File(name);
    };
    const std::string pdbCr = toCr(pdb, "cr.pdb"), dotsCr = toCr(dots, "crdots.pdb");
    ASSERT_EQ(vzktest::ReadText(pdbCr).find('\n'), std::string::npos);
    CRun lf = RunJob(dir, {"-c", pdb, "-sc", dots, "-ap", dir.File("a_lf.pdb"), "-sp", dir.File("p_lf.pdb")});
    CRun cr = RunJob(dir, {"-c", pdbCr, "-sc", dotsCr, "-ap", dir.File("a_cr.pdb"), "-sp", dir.File("p_cr.pdb")});
    ASSERT_EQ(lf.code, 0) << lf.out;
    ASSERT_EQ(cr.code, 0) << cr.out << cr.err;
    EXPECT_EQ(vzktest::ReadText(dir.File("a_cr.pdb")), vzktest::ReadText(dir.File("a_lf.pdb")));
    EXPECT_EQ(vzktest::ReadText(dir.File("p_cr.pdb")), vzktest::ReadText(dir.File("p_lf.pdb")));
    EXPECT_NE(vzktest::ReadText(dir.File("a_cr.pdb")).find("Natom:  1231"), std::string::npos);
}

TEST(VzkProgram, ChainsWithoutTerBetweenThemGetTheirOwnTermini)
{
    // Two-chain entries with every TER but the last taken out: the new chain identifier ends the chain
    // before it, so atoms, charges and potentials are those of the entry itself.
    for (const char* name : {"1a0q.pdb.gz", "3al1.pdb"}) {
        SCOPED_TRACE(name);
        vzktest::CTempDir dir;
        std::string pdb = vzktest::PdbFile(name);
        if (pdb.compare(pdb.size() - 3, 3, ".gz") == 0)
            pdb = vzktest::Gunzip(pdb, dir, "entry.pdb");
        ASSERT_FALSE(pdb.empty());
        const std::string text = vzktest::ReadText(pdb);
        const size_t lastTer = text.rfind("\nTER");
        ASSERT_NE(lastTer, std::string::npos);
        std::istringstream in(text.substr(0, lastTer + 1));
        std::string line, joined;
        int dropped = 0;
        while (std::getline(in, line)) {
            if (line.compare(0, 3, "TER") == 0)
                ++dropped;
            else
                joined += line + "\n";
        }
        ASSERT_EQ(dropped, 1);
        joined += text.substr(lastTer + 1);
        vzktest::WriteText(dir.File("joined.pdb"), joined);

        const std::string dots = vzktest::WriteShellDots(pdb, 40, dir, "dots.pdb");
        const std::string joinedPdb = dir.File("joined.pdb");
        CRun entry = RunJob(dir, {"-c", pdb, "-sc", dots, "-ap", dir.File("a1.pdb"), "-sp", dir.File("p1.pdb")});
        CRun noTer = RunJob(dir, {"-c", joinedPdb, "-sc", dots, "-ap", dir.File("a2.pdb"), "-sp", dir.File("p2.pdb")});
        ASSERT_EQ(entry.code, 0) << entry.out;
        ASSERT_EQ(noTer.code, 0) << noTer.out;
        EXPECT_EQ(FirstDifference(dir.File("a1.pdb"), dir.File("a2.pdb")), "");
        EXPECT_EQ(FirstDifference(dir.File("p1.pdb"), dir.File("p2.pdb")), "");
    }
}

// The program itself, started with the system's default for SIGXFSZ and no handling of the test's,
// under a file-size limit its atom file goes past: it reports the file it cannot write and ends
// with its failure status, instead of being ended by the signal.
TEST(VzkProgram, AFileSizeLimitEndsTheRunWithAMessage)
{
    vzktest::CTempDir dir;
    const std::string pdb = vzktest::PdbFile("1ubq.pdb");
    const std::string dots = vzktest::WriteShellDots(pdb, 20, dir, "dots.pdb");
    const std::string program = vzktest::HomeDir() + "/vZKex", atoms = dir.File("a.pdb");
    const std::string potentials = dir.File("p.pdb"), log = dir.File("run.log");
    const CChildResult run = RunInChild([&](int pipe) {
        ::dup2(pipe, 1);
        ::dup2(pipe, 2);
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::setenv("vZKHOME", vzktest::HomeDir().c_str(), 1);
        const char* args[] = {program.c_str(), "-c",   pdb.c_str(), "-sc", dots.c_str(), "-ap", atoms.c_str(),
                              "-sp", potentials.c_str(), "-o", log.c_str(), nullptr};
        ::execv(program.c_str(), const_cast<char* const*>(args));
        ::_exit(127);
    });
    ASSERT_TRUE(WIFEXITED(run.status)) << run.How();
    EXPECT_NE(WEXITSTATUS(run.status), 0);
    EXPECT_NE(run.text.find("cannot write " + atoms), std::string::npos) << run.text;
}
