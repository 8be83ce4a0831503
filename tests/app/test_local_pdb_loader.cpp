// The local PDB loading task on real entries: identifiers, files that cannot be read, cancel; one load
// runs the real road under the wait dialog.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_helpers.h"
#include "loader_helpers.h"
#include "app/load/LoadLocalPDBData.h"
#include "app/io/StructureFileKind.h"
#include "app/load/LoadPDBData.h"
#include "app/tasks/WaitDialog.h"
#include "model/Molecule.h"
#include "tests/model/test_pdb_files.h"

namespace {

// A local PDB load of path with its PDB reading task.
struct CLocalPDBLoad {
    // Members are built in declaration order and destroyed in reverse, so the task, which points
    // at pdbLoader, goes before it.
    CLoadPDBData pdbLoader;
    CLoadLocalPDBData task;
    CLocalPDBLoad(const std::string& path, bool allModels) {
        // allModels true reads every model; false reads only the model number given, here 1.
        pdbLoader.SetNMRMode(allModels, 1);
        task.SetFileName(path.c_str());
        // Molecules read end up in pdbLoader's list, and the test must free them with
        // DeleteMolecules.
        task.SetPDBLoader(&pdbLoader);
    }
};

}  // namespace

TEST(LoadLocalPDBData, LoadsARealEntryUnderTheWaitDialog) {
    const std::string path = testdata::Pdb("1ubq.pdb");
    CLocalPDBLoad load(path, false);
    CWaitDialog dialog(nullptr);
    dialog.SetProcess(&load.task);
    dialog.DoModal();
    EXPECT_EQ(load.task.GetProcessStatus(), int(CProcessControl::STATUS_OK));
    EXPECT_STREQ(load.task.GetErrorMessage(), "");
    CVector_CNode* molecules = load.pdbLoader.GetMolecules();
    ASSERT_EQ(molecules->Size(), 1);
    EXPECT_STREQ(MoleculeAt(molecules, 0)->GetID(), "1UBQ");
    // The molecule keeps the path it was loaded from as its file name.
    EXPECT_EQ(MoleculeAt(molecules, 0)->GetFileName(), path);
    CLoadPDBData::DeleteMolecules(*molecules);
}

TEST(LoadLocalPDBData, MoleculesWithoutIdentifierAreNamedAfterThePath) {
    // 1tos without its HEADER record: three models that name themselves nothing.
    QTemporaryDir dir;
    std::string text = ReadFile(testdata::Pdb("1tos.pdb"));
    // Erases through the first newline, which removes only the HEADER line. If there were no
    // newline, npos + 1 wraps to 0 and nothing would be erased.
    text.erase(0, text.find('\n') + 1);
    const std::string path = dir.filePath("models.pdb").toStdString();
    WriteFile(path, text);

    CLocalPDBLoad load(path, true);
    load.task.Process();
    EXPECT_EQ(load.task.GetProcessStatus(), int(CProcessControl::STATUS_OK));
    CVector_CNode* molecules = load.pdbLoader.GetMolecules();
    ASSERT_EQ(molecules->Size(), 3);
    // The first model takes the bare path; later ones add "_1" and "_2", so the suffix counts from
    // the second model.
    EXPECT_EQ(std::string(MoleculeAt(molecules, 0)->GetID()), path);
    EXPECT_EQ(std::string(MoleculeAt(molecules, 1)->GetID()), path + "_1");
    EXPECT_EQ(std::string(MoleculeAt(molecules, 2)->GetID()), path + "_2");
    CLoadPDBData::DeleteMolecules(*molecules);
}

TEST(LoadLocalPDBData, FilesThatCannotBeReadFailWithTheirName) {
    QTemporaryDir dir;
    const std::string missing = dir.filePath("missing.pdb").toStdString();
    const std::string folder = dir.path().toStdString();
    struct Case {
        const char* path;
        std::string error;
    };
    const Case cases[] = {
        {missing.c_str(), "Cannot open file: " + missing + " (No such file or directory)"},
        {folder.c_str(), "Cannot open file: " + folder + " (Is a directory)"},
        // Opens, but its reading fails (the test's own memory at address 0: EIO).
        {"/proc/self/mem", "Cannot read file: /proc/self/mem (Input/output error)"},
        {nullptr, "Invalid file name"},
        {"", "Invalid file name"},
    };
    CLoadPDBData pdbLoader;
    CLoadLocalPDBData task;
    task.SetPDBLoader(&pdbLoader);
    // One task and PDB loader serve all cases; SetFileName replaces the name before each run, and
    // a null name and an empty one give the same error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        task.SetFileName(c.path);
        task.Process();
        EXPECT_EQ(task.GetProcessStatus(), int(CProcessControl::STATUS_FAILED));
        EXPECT_EQ(std::string(task.GetErrorMessage()), c.error);
        EXPECT_EQ(pdbLoader.GetMolecules()->Size(), 0);
    }
}

TEST(LoadLocalPDBData, CancelledLoadDeletesWhatItRead) {
    CLocalPDBLoad load(testdata::Pdb("1tos.pdb"), true);
    // The condition is always true, so the task stops at its first check, with 1tos loading all
    // its models.
    CStopper stopper(&load.task, [] { return true; });
    load.task.SetProcessListener(&stopper);
    load.task.Process();
    EXPECT_TRUE(load.task.IsStopped());
    EXPECT_EQ(load.pdbLoader.GetMolecules()->Size(), 0);
    // A failure, so that File > Open keeps the scene it would have replaced.
    EXPECT_EQ(load.task.GetProcessStatus(), int(CProcessControl::STATUS_FAILED));
    EXPECT_STREQ(load.task.GetErrorMessage(), "Loading cancelled");
}

// The stop belongs to the run from the moment the task is handed to the wait dialog: a Cancel that
// comes before the worker has started ends the load as one that comes while it reads, and a stop left
// from an earlier run is gone.
TEST(LoadLocalPDBData, ACancelBeforeTheWorkerStartsIsKeptAndAnEarlierRunsIsNot) {
    CLocalPDBLoad load(testdata::Pdb("1ubq.pdb"), false);
    CWaitDialog dialog(nullptr);
    // First pass: a stop made before SetProcess is cleared by the hand-over, so the load ends well
    // with one molecule. Second pass: a stop made after the hand-over is kept and cancels the run.
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled after the hand-over" : "stopped before it");
        if (!cancelled)
            load.task.Stop();
        dialog.SetProcess(&load.task);
        if (cancelled)
            load.task.Stop();
        dialog.DoModal();
        EXPECT_STREQ(load.task.GetErrorMessage(), cancelled ? "Loading cancelled" : "");
        EXPECT_EQ(load.pdbLoader.GetMolecules()->Size(), cancelled ? 0 : 1);
        // Freed after each pass so the second pass counts its own molecules from zero.
        CLoadPDBData::DeleteMolecules(*load.pdbLoader.GetMolecules());
    }
}

TEST(LoadLocalPDBData, FilesWithoutStructureFailWithTheirNameAndWhatTheyAre) {
    QTemporaryDir dir;
    const std::string empty = dir.filePath("empty.pdb").toStdString();
    WriteFile(empty, "");
    const std::string text = dir.filePath("notes.txt").toStdString();
    WriteFile(text, "HEADER    NOT A STRUCTURE\nREMARK   1 no atoms here\nEND\n");
    // The head of an mmCIF entry as the archive writes it.
    const std::string cif = dir.filePath("1ubq.cif").toStdString();
    // Starts with data_, which the kind check reads as mmCIF before any PDB parsing is tried.
    WriteFile(cif, "data_1UBQ\n#\n_entry.id 1UBQ\n#\nloop_\n_atom_site.group_PDB\n_atom_site.id\n"
                   "_atom_site.type_symbol\nATOM 1 N\nATOM 2 C\n");
    const std::string gz = testdata::Pdb("1tii.pdb.gz");
    struct Case { std::string path, message; };
    // The gzip and mmCIF cases name what the file is. The empty file and the HEADER-and-REMARK
    // text, which has no atoms, both give "No structure found".
    const Case cases[] = {
        {gz, "The file is gzip-compressed: unpack it first (for example with gunzip), then open the unpacked "
             "file: " + gz},
        {cif, "The file is not in PDB format (it is an mmCIF file): " + cif},
        {empty, "No structure found in file: " + empty},
        {text, "No structure found in file: " + text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CLocalPDBLoad load(c.path, false);
        load.task.Process();
        EXPECT_EQ(load.task.GetProcessStatus(), int(CProcessControl::STATUS_FAILED));
        EXPECT_EQ(std::string(load.task.GetErrorMessage()), c.message);
        EXPECT_EQ(load.pdbLoader.GetMolecules()->Size(), 0);
    }
}

// Open NMR with a model number the entry does not have names the number and the models there are;
// the entries are 1d3z (NMR, 10 models) and 1tos (3 models).
TEST(LoadLocalPDBData, AModelPastTheFilesLastNamesTheNumberAndTheModels) {
    QTemporaryDir dir;
    const std::string nmr = dir.filePath("1d3z.pdb").toStdString();
    // The entry's text is written out unpacked; a gzip file would be refused before its models
    // were counted.
    WriteFile(nmr, pdbtest::ReadTestFile("1d3z.pdb.gz"));
    const std::string three = testdata::Pdb("1tos.pdb");
    struct Case { std::string path; int model; std::string message; };
    // Models are numbered from 1: 0 and a number above the count are refused, while the last model
    // (10 of 10, 3 of 3) loads.
    const Case cases[] = {
        {nmr, 11, "No model 11 in file: " + nmr + " (it has 10 models)"},
        {nmr, 0, "No model 0 in file: " + nmr + " (it has 10 models)"},
        {three, 4, "No model 4 in file: " + three + " (it has 3 models)"},
        {nmr, 10, ""},
        {three, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " model " + std::to_string(c.model));
        CLocalPDBLoad load(c.path, false);
        // Replaces the model number set by the constructor; all models stay off, so a success
        // gives one molecule.
        load.pdbLoader.SetNMRMode(false, c.model);
        load.task.Process();
        EXPECT_EQ(std::string(load.task.GetErrorMessage()), c.message);
        EXPECT_EQ(load.pdbLoader.GetMolecules()->Size(), c.message.empty() ? 1 : 0);
        CLoadPDBData::DeleteMolecules(*load.pdbLoader.GetMolecules());
    }
}

TEST(StructureFileKind, FromTheFirstBytes) {
    struct Case { std::string bytes; EStructureFileKind kind; };
    // The length 4 is needed because the bytes hold a NUL; built from the literal alone, the
    // string would stop at 3 bytes. data_ counts after a comment line and indentation, loop_ on
    // any line and a line starting with _atom_site also count, but data_ inside a REMARK does not.
    // A lone first gzip byte and an empty text are OTHER.
    const Case cases[] = {
        {std::string("\x1f\x8b\x08\x00", 4), EStructureFileKind::GZIP},
        {"data_1ABC\n", EStructureFileKind::MMCIF},
        {"# written by a tool\n\n  data_x\n", EStructureFileKind::MMCIF},
        {"data_\r\nloop_\r\n", EStructureFileKind::MMCIF},
        {"HEADER    X\nloop_\n", EStructureFileKind::MMCIF},
        {"_atom_site.id 1\n", EStructureFileKind::MMCIF},
        {"HEADER    PROTEIN                                 01-JAN-00   1ABC\n", EStructureFileKind::OTHER},
        {"REMARK data_ in a remark\nATOM      1  N   MET A   1\n", EStructureFileKind::OTHER},
        {"\x1f", EStructureFileKind::OTHER},
        {"", EStructureFileKind::OTHER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStructureFileKind(c.bytes.data(), c.bytes.size()), c.kind) << c.bytes;
    // The path form reads the file's first bytes itself; a missing file gives OTHER rather than an
    // error.
    EXPECT_EQ(GetStructureFileKind(testdata::Pdb("1ubq.pdb")), EStructureFileKind::OTHER);
    EXPECT_EQ(GetStructureFileKind(testdata::Pdb("4JSV.pdb.gz")), EStructureFileKind::GZIP);
    EXPECT_EQ(GetStructureFileKind(std::string("/nonexistent/x.pdb")), EStructureFileKind::OTHER);
}
