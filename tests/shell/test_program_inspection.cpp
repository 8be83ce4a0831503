// The inspection windows in the program: the tree and the matrix follow every load, PDB text windows
// open per request and are freed when closed, Open NMR loads one or all models, and saved selections
// round-trip through the popup's commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPointer>

#include "app/document/ProteinDoc.h"
#include "shell/Commands.h"
#include "dialogs/AtomProximityGridDialog.h"
#include "dialogs/MoleculeTreeDialog.h"
#include "dialogs/PDBDialog.h"
#include "dialogs/ProximityColorGenerator.h"
#include "dialogs/SavedSelectionsDialog.h"
#include "dialogs/TreeCtrlEx.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "tests/app/program_fixtures.h"
#include "tests/shell/program_app_fixture.h"

using namespace ZentrioCommands;

using ProgramInspection = ProgramAppTest;

TEST_F(ProgramInspection, TreeMatrixAndTextWindowsFollowTheScene) {
    CProteinApp& app = Start({"protein", QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
    ASSERT_EQ(app.GetMolecules()->Size(), 1);
    CNode* ubq = app.GetMolecules()->Get(0);
    EXPECT_EQ(app.GetTreeDialog()->GetTree()->topLevelItemCount(), 1);
    EXPECT_EQ(app.GetMatrixDialog()->GetSelectedMolecule(), ubq);
    EXPECT_TRUE(app.GetMainFrame()->GetAction(ID_WINDOW_MATRIX_VIEWER)->isEnabled());
    app.OnCommand(ID_WINDOW_MATRIX_VIEWER);
    EXPECT_TRUE(app.GetMatrixDialog()->isVisible());
    CAtomProximityGridDialog* clone = app.GetMatrixDialog()->Clone();

    QPointer<CPDBDialog> first = app.OnWindowViewPDBFile();
    QPointer<CPDBDialog> second = app.OnWindowViewPDBFile();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_EQ(first->GetMoleculeCount(), 1);
    second->close();  // freed, never refilled
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());

    // A new scene reaches the tree, the matrix and its clone, and the open text window.
    app.m_nOpenMode = CProteinApp::OPEN_REPLACE;
    app.OpenDocumentFile((testdata::Pdb("133d.pdb")).c_str());
    CNode* dna = app.GetMolecules()->Get(0);
    EXPECT_EQ(app.GetMatrixDialog()->GetSelectedMolecule(), dna);
    EXPECT_EQ(clone->GetSelectedMolecule(), dna);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetMoleculeCount(), app.GetMolecules()->Size());
    app.ClearScene();
    EXPECT_EQ(app.GetTreeDialog()->GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(clone->GetSelectedMolecule(), nullptr);
}

TEST_F(ProgramInspection, OpenNMRLoadsOneOrAllModels) {
    CProteinApp& app = Start();
    const QString path = QString::fromStdString(testdata::Pdb("1tos.pdb"));
    app.OpenNMRFile(path, false, 2);
    ASSERT_EQ(app.GetMolecules()->Size(), 1);
    app.OpenNMRFile(path, true, 1);
    EXPECT_EQ(app.GetMolecules()->Size(), 3);
    EXPECT_EQ(app.GetMainFrame()->windowTitle(), path + " - Quorvane Zentrio");
}

TEST_F(ProgramInspection, SavedSelectionsRoundTrip) {
    CProteinApp& app = Start({"protein", QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
    auto* ubq = static_cast<CMolecule*>(app.GetMolecules()->Get(0));
    CChain* chain = ubq->GetChain('A', 0);
    ASSERT_NE(chain, nullptr);
    chain->GetResidue(0)->Select();
    app.SaveSelection("first");
    chain->GetResidue(0)->Deselect();
    chain->GetResidue(5)->Select();
    app.SaveSelection("first");  // same name: one list, the newer nodes
    chain->GetResidue(5)->Deselect();
    chain->GetResidue(9)->Select();
    app.SaveSelection("tenth");
    CSavedSelectionsDialog* saved = app.GetSavedSelectionsDialog();
    EXPECT_EQ(saved->GetNames(), (std::vector<std::string>{"first", "tenth"}));

    app.SetSelection("first");  // replaces
    EXPECT_TRUE(chain->GetResidue(5)->IsSelected());
    EXPECT_FALSE(chain->GetResidue(0)->IsSelected());
    EXPECT_FALSE(chain->GetResidue(9)->IsSelected());
    app.AddSelection("tenth");  // adds
    EXPECT_TRUE(chain->GetResidue(5)->IsSelected());
    EXPECT_TRUE(chain->GetResidue(9)->IsSelected());

    app.ClearScene();
    EXPECT_TRUE(saved->GetNames().empty());
}
