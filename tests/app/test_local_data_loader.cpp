// The two-structure loading task: identifiers of structure files, two real entries joined by their
// alignment under the wait dialog, cancel, and requests it refuses.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_helpers.h"
#include "loader_helpers.h"
#include "app/load/LoadLocalAlignment.h"
#include "app/load/LoadLocalData.h"
#include "app/load/LoadPDBData.h"
#include "app/tasks/WaitDialog.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/align/Alignment.h"

namespace {

// An alignment of a chain of the first structure with a chain of the second, in the format the
// structure-alignment program writes.
std::string AlignmentText(const char* chain1, const char* chain2) {
    // The two chain letters are spliced into the CHAIN1 and CHAIN2 lines, so a test can name a
    // chain the structure lacks (Q) and get an alignment that cannot be joined.
    return std::string("HEADER__\n SOURCES__\n  FILE1: a.pdb\n  CHAIN1: ") + chain1 +
           "\n  FILE2: b.pdb\n  CHAIN2: " + chain2 +
           "\n __SOURCES\n__HEADER\nALIGNMENT__\n1 MQIFVKTLTG\n3 MKIYVKDLSG\n__ALIGNMENT\n";
}

}  // namespace

TEST(LoadLocalData, ReadsTheIdentifierAStructureFileGivesItself) {
    QTemporaryDir dir;
    struct Case {
        const char* content;
        const char* id;  // null: the path
    };
    // Only a HEADER record that reaches its identifier columns names the file. Blank lines before
    // it are passed over. The short HEADER, the ATOM-only file and the empty file fall back to the
    // path.
    const Case cases[] = {
        {"HEADER    HYDROLASE                               01-JAN-99   1ABC              \n", "1ABC"},
        {"\n\nHEADER    DNA-BINDING PROTEIN                     13-FEB-02   1KX5\n", "1KX5"},
        {"HEADER    HYDROLASE 1ABC\n", nullptr},
        {"ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N\n", nullptr},
        {"HEADER    MADE-UP\n", nullptr},
        {"", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Each case gets its own file (s0.pdb, s1.pdb, ...), so the path a fallback returns
        // differs from case to case and cannot pass by accident.
        const std::string path = dir.filePath(QString("s%1.pdb").arg(n++)).toStdString();
        WriteFile(path, c.content);
        EXPECT_EQ(CLoadLocalData::ReadStructureID(path.c_str()), c.id ? std::string(c.id) : path);
    }
    const std::string real = testdata::Pdb("1ubq.pdb");
    EXPECT_EQ(CLoadLocalData::ReadStructureID(real.c_str()), "1UBQ");
    // Three bytes hold two characters and the terminating NUL, so "1UBQ" comes back cut to "1U".
    char id[3] = "xy";
    CLoadLocalData::ReadStructureID(id, sizeof id, real.c_str());
    EXPECT_STREQ(id, "1U");
    // With a null path the buffer is left as it was, still "1U" from the call before.
    CLoadLocalData::ReadStructureID(id, sizeof id, nullptr);
    EXPECT_STREQ(id, "1U");
    EXPECT_EQ(CLoadLocalData::ReadStructureID("/nonexistent/x.pdb"), "/nonexistent/x.pdb");
}

TEST(LoadLocalData, JoinsTheAlignmentToTheChainsOfBothStructures) {
    // The alignment program's result files: copies of the two structures and the alignment.
    QTemporaryDir dir;
    const std::string original1 = testdata::Pdb("1ubq.pdb");
    const std::string original2 = testdata::Pdb("3al1.pdb");
    // One stem gives the alignment program's sibling result files: .file1, .file2 and .align.
    const std::string stem = dir.filePath("result").toStdString();
    WriteFile(stem + ".file1", ReadFile(original1));
    WriteFile(stem + ".file2", ReadFile(original2));
    WriteFile(stem + ".align", AlignmentText("A", "B"));
    // Names chain Q, which 3al1 lacks, so this alignment is the one that must be dropped.
    WriteFile(stem + ".bad.align", AlignmentText("A", "Q"));

    CLoadPDBData pdbLoader;
    // All models off and model 1: each structure file yields one molecule, so the molecules list
    // holds the two files in the order they were added.
    pdbLoader.SetNMRMode(false, 1);
    CLoadLocalData loader;
    CLoadLocalAlignment task;
    task.SetLoader(&loader);
    loader.SetPDBLoader(&pdbLoader);
    task.Clear();
    loader.AddStructure((stem + ".file1").c_str(), "A");
    // Each original path is added right after its copy, keeping the two lists in step.
    loader.AddOriginalFile(original1.c_str());
    loader.AddStructure((stem + ".file2").c_str(), "B");
    loader.AddOriginalFile(original2.c_str());
    loader.AddAlignmentFile((stem + ".align").c_str());
    loader.AddAlignmentFile((stem + ".bad.align").c_str());
    CWaitDialog dialog(nullptr);
    dialog.SetProcess(&task);
    // DoModal returns once the task has ended, so every check below sees the finished load.
    dialog.DoModal();

    // The dropped alignment does not fail the load; the status stays OK.
    EXPECT_EQ(task.GetProcessStatus(), int(CProcessControl::STATUS_OK)) << task.GetErrorMessage();
    CVector_CNode* molecules = loader.GetMolecules();
    ASSERT_EQ(molecules->Size(), 2);
    CMolecule* first = MoleculeAt(molecules, 0);
    CMolecule* second = MoleculeAt(molecules, 1);
    EXPECT_STREQ(first->GetID(), "1UBQ");
    EXPECT_STREQ(second->GetID(), "3AL1");
    // The alignment naming a chain Q that does not exist is dropped; the structures stay.
    CVector_CAlignment* alignments = loader.GetAlignments();
    ASSERT_EQ(alignments->Size(), 1);
    CAlignment* alignment = alignments->Get(0);
    // The alignment points at chains inside the loaded molecules, and its caption is built from
    // their identifiers and chain letters.
    EXPECT_EQ(alignment->m_pChain1, first->GetChain('A', 0));
    EXPECT_EQ(alignment->m_pChain2, second->GetChain('B', 0));
    EXPECT_EQ(alignment->m_caption, "1UBQ_A vs. 3AL1_B");

    // The test owns the alignment and the molecules. The vector is emptied after the delete so it
    // holds no pointer to freed memory.
    delete alignment;
    alignments->SetSize(0);
    CLoadPDBData::DeleteMolecules(*molecules);
}

TEST(LoadLocalData, CancelDuringTheSecondStructureDeletesTheFirst) {
    QTemporaryDir dir;
    const std::string alignment = dir.filePath("result.align").toStdString();
    WriteFile(alignment, AlignmentText("A", "A"));
    const std::string structure = testdata::Pdb("1ubq.pdb");
    CLoadPDBData pdbLoader;
    CLoadLocalData loader;
    loader.SetPDBLoader(&pdbLoader);
    loader.AddStructure(structure.c_str(), "A");
    loader.AddStructure(structure.c_str(), "A");
    loader.AddAlignmentFile(alignment.c_str());
    // The condition turns true once the first structure is in the list, so the stop comes while
    // the second is being read.
    CStopper stopper(&loader, [&loader] { return loader.GetMolecules()->Size() == 1; });
    loader.SetProcessListener(&stopper);
    loader.Process();
    EXPECT_TRUE(loader.IsStopped());
    // A cancel is a failure, never a load that ended well with nothing in it.
    EXPECT_EQ(loader.GetProcessStatus(), int(CProcessControl::STATUS_FAILED));
    EXPECT_STREQ(loader.GetErrorMessage(), "Loading cancelled");
    // The first structure is gone from both the loader's list and the PDB loader's list, not
    // merely left out of one of them.
    EXPECT_EQ(loader.GetMolecules()->Size(), 0);
    EXPECT_EQ(loader.GetAlignments()->Size(), 0);
    EXPECT_EQ(pdbLoader.GetMolecules()->Size(), 0);
}

TEST(LoadLocalData, RefusesIncompleteRequestsAndNamesAMissingResultFile) {
    QTemporaryDir dir;
    const std::string structure = testdata::Pdb("1ubq.pdb");
    const std::string missing = dir.filePath("result.file2").toStdString();
    const std::string alignment = dir.filePath("result.align").toStdString();  // never written
    CLoadPDBData pdbLoader;
    CLoadLocalData loader;
    loader.SetPDBLoader(&pdbLoader);
    struct Case {
        int structures;
        bool alignment;
        bool secondMissing;
        std::string error;
    };
    // Order of the checks the loader makes: alignment name, then any structures, then exactly two,
    // then each structure file, then the alignment file. In the fourth case the first structure
    // loads before the second is found missing.
    const Case cases[] = {
        {2, false, false, "Alignment file name is not specified"},
        {0, true, false, "Structures file names is not specified"},
        {3, true, false, "Unsupported number of structures. Number must be equal 2."},
        {2, true, true, "Cannot open file: " + missing + " (No such file or directory)"},
        {2, true, false, "Cannot open file: " + alignment + " (No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The same loader runs every case, so Clear must drop the previous case's files before new
        // ones are added.
        loader.Clear();
        for (int i = 0; i < c.structures; ++i)
            loader.AddStructure(i == 1 && c.secondMissing ? missing.c_str() : structure.c_str(), "A");
        if (c.alignment) loader.AddAlignmentFile(alignment.c_str());
        loader.Process();
        EXPECT_EQ(loader.GetProcessStatus(), int(CProcessControl::STATUS_FAILED));
        EXPECT_EQ(std::string(loader.GetErrorMessage()), c.error);
        // Nothing stays loaded: the first structure of the last case was deleted again.
        EXPECT_EQ(loader.GetMolecules()->Size(), 0);
        EXPECT_EQ(loader.GetAlignments()->Size(), 0);
    }
}

// A structure or alignment file whose reading fails (the test's own memory at address 0, which the
// system refuses with EIO) fails the load with the file's name and the system's reason, instead of
// a load of what could be read.
TEST(LoadLocalData, AFileWhoseReadingFailsFailsTheLoadWithTheReason) {
    QTemporaryDir dir;
    const std::string alignment = dir.filePath("result.align").toStdString();
    WriteFile(alignment, AlignmentText("A", "A"));
    const std::string structure = testdata::Pdb("1ubq.pdb");
    const std::string unreadable = "/proc/self/mem";
    const struct {
        const char* what;
        std::string second, alignment;
    } cases[] = {
        {"second structure", unreadable, alignment},
        {"alignment", structure, unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New loaders per case, so no molecule or state carries over from the case before.
        CLoadPDBData pdbLoader;
        CLoadLocalData loader;
        loader.SetPDBLoader(&pdbLoader);
        loader.AddStructure(structure.c_str(), "A");
        loader.AddStructure(c.second.c_str(), "A");
        loader.AddAlignmentFile(c.alignment.c_str());
        loader.Process();
        EXPECT_EQ(loader.GetProcessStatus(), int(CProcessControl::STATUS_FAILED));
        // "Cannot read" rather than "Cannot open": the file opens, and it is its reading that
        // fails.
        EXPECT_EQ(std::string(loader.GetErrorMessage()), "Cannot read file: " + unreadable + " (Input/output error)");
        EXPECT_EQ(loader.GetMolecules()->Size(), 0);
        EXPECT_EQ(loader.GetAlignments()->Size(), 0);
    }
}

// A reader that fails part-way (memory ran out) on the second structure: the load names that file
// instead of ending well with one structure left out.
TEST(LoadLocalData, AStructureTheReaderCouldNotFinishFailsTheLoadByName) {
    class CFailingSecond : public CLoadPDBData {
    public:
        // Runs the real load, then marks only the second run as failed. The return value stays 0,
        // so the failure reaches the loader through the status and message alone.
        int Process() override {
            CLoadPDBData::Process();
            if (++m_runs == 2) {
                SetProcessStatus(STATUS_FAILED);
                SetErrorMsg("Error loading data");
            }
            return 0;
        }
        int m_runs = 0;
    };
    QTemporaryDir dir;
    const std::string alignment = dir.filePath("result.align").toStdString();
    WriteFile(alignment, AlignmentText("A", "A"));
    const std::string structure = testdata::Pdb("1ubq.pdb");
    CFailingSecond pdbLoader;
    CLoadLocalData loader;
    loader.SetPDBLoader(&pdbLoader);
    loader.AddStructure(structure.c_str(), "A");
    loader.AddStructure(structure.c_str(), "A");
    loader.AddAlignmentFile(alignment.c_str());
    loader.Process();
    EXPECT_EQ(loader.GetProcessStatus(), int(CProcessControl::STATUS_FAILED));
    // The loader appends the file's path to the reader's own message.
    EXPECT_EQ(std::string(loader.GetErrorMessage()), "Error loading data: " + structure);
    EXPECT_EQ(loader.GetMolecules()->Size(), 0);
    EXPECT_EQ(loader.GetAlignments()->Size(), 0);
}
