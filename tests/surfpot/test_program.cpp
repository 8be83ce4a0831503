// The frame of a run: command line, home directory, run log header and how a run ends.
#include "VzkProgram.h"
#include "VzkTestUtil.h"

#include <gtest/gtest.h>

#include <sstream>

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
