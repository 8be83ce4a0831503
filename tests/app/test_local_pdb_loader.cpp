// The local PDB loading task on real entries: identifiers, files that cannot be read, cancel; one load
// runs the real road under the wait dialog.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_helpers.h"
#include "loader_helpers.h"
#include "app/LoadLocalPDBData.h"
#include "app/LoadPDBData.h"
#include "app/WaitDialog.h"
#include "model/Molecule.h"

namespace {

// A local PDB load of path with its PDB reading task.
struct CLocalPDBLoad {
    CLoadPDBData pdbLoader;
    CLoadLocalPDBData task;
    CLocalPDBLoad(const std::string& path, bool allModels) {
        pdbLoader.SetNMRMode(allModels, 1);
        task.SetFileName(path.c_str());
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
    EXPECT_EQ(MoleculeAt(molecules, 0)->GetFileName(), path);
    CLoadPDBData::DeleteMolecules(*molecules);
}

TEST(LoadLocalPDBData, MoleculesWithoutIdentifierAreNamedAfterThePath) {
    // 1tos without its HEADER record: three models that name themselves nothing.
    QTemporaryDir dir;
    std::string text = ReadFile(testdata::Pdb("1tos.pdb"));
    text.erase(0, text.find('\n') + 1);
    const std::string path = dir.filePath("models.pdb").toStdString();
    WriteFile(path, text);

    CLocalPDBLoad load(path, true);
    load.task.Process();
    EXPECT_EQ(load.task.GetProcessStatus(), int(CProcessControl::STATUS_OK));
    CVector_CNode* molecules = load.pdbLoader.GetMolecules();
    ASSERT_EQ(molecules->Size(), 3);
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
        {missing.c_str(), "Cannot open file: " + missing},
        {folder.c_str(), "Cannot open file: " + folder},
        {nullptr, "Invalid file name"},
        {"", "Invalid file name"},
    };
    CLoadPDBData pdbLoader;
    CLoadLocalPDBData task;
    task.SetPDBLoader(&pdbLoader);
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
    CStopper stopper(&load.task, [] { return true; });
    load.task.SetProcessListener(&stopper);
    load.task.Process();
    EXPECT_TRUE(load.task.IsStopped());
    EXPECT_EQ(load.pdbLoader.GetMolecules()->Size(), 0);
}

TEST(LoadLocalPDBData, FilesWithoutStructureFailWithTheirName) {
    QTemporaryDir dir;
    const std::string empty = dir.filePath("empty.pdb").toStdString();
    WriteFile(empty, "");
    const std::string text = dir.filePath("notes.txt").toStdString();
    WriteFile(text, "HEADER    NOT A STRUCTURE\nREMARK   1 no atoms here\nEND\n");
    for (const std::string& path : {testdata::Pdb("1tii.pdb.gz"), empty, text}) {
        SCOPED_TRACE(path);
        CLocalPDBLoad load(path, false);
        load.task.Process();
        EXPECT_EQ(load.task.GetProcessStatus(), int(CProcessControl::STATUS_FAILED));
        EXPECT_EQ(std::string(load.task.GetErrorMessage()), "No structure found in file: " + path);
        EXPECT_EQ(load.pdbLoader.GetMolecules()->Size(), 0);
    }
}
