// The inspection windows in the program: the tree and the matrix follow every load, PDB text windows
// open per request and are freed when closed, their Save over the entry's own file names what the
// file would lose, Open NMR loads one or all models, and saved selections round-trip through the
// popup's commands.
#include <gtest/gtest.h>

#include <unistd.h>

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
#include "app/controls/MessageSink.h"
#include "app/controls/NotifyButton.h"
#include "tests/app/answers_in_turn.h"
#include "tests/app/file_helpers.h"
#include "tests/app/program_fixtures.h"
#include "tests/basekit/other_program.h"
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

// Window > View PDB file, Save... over the entry's own file, under its name, a second hard link or a
// symbolic link, opened plainly or with Open NMR (one model or all): the question names the models
// the file holds beyond the text shown, and No keeps the file byte for byte. A file that holds just
// the text shown, and any other file, get only "already exists"; a new name gets no question.
TEST_F(ProgramInspection, SavingTheTextOverItsEntrysFileNamesTheModelsItWouldDrop) {
    const std::string tos = m_dir.filePath("1tos.pdb").toStdString(), ubq = m_dir.filePath("1ubq.pdb").toStdString();
    const std::string tosText = ReadFile(testdata::Pdb("1tos.pdb")), ubqText = ReadFile(testdata::Pdb("1ubq.pdb"));
    WriteFile(tos, tosText);
    WriteFile(ubq, ubqText);
    WriteFile(m_dir.filePath("other.pdb").toStdString(), "REMARK   1 ANOTHER FILE\n");
    ASSERT_EQ(::link(tos.c_str(), m_dir.filePath("second.pdb").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("1tos.pdb", m_dir.filePath("link.pdb").toLocal8Bit().constData()), 0);
    // Saves the text of molecule index of a new text window to name, answering the questions asked.
    auto save = [this](int index, const char* name, QMessageBox::StandardButton answer) {
        CPDBDialog* window = m_app->OnWindowViewPDBFile();
        window->ShowMolecule(index);
        window->m_chooseSaveFile = [this, name](QWidget*) { return m_dir.filePath(name); };
        std::vector<CMessage> asked;
        const CMessageSink previous = SetMessageSink([&asked, answer](const CMessage& message) {
            asked.push_back(message);
            return answer;
        });
        window->GetSaveButton()->click();
        SetMessageSink(previous);
        window->close();
        return asked;
    };
    const QString replace = "Do you want to replace it?";
    auto models = [&replace](const char* name, const char* shown, const char* dropped) {
        return QString("%1 holds 3 models; the text shown holds model %2 only.\nModels %3, with their 282 ATOM and "
                       "HETATM lines, would not be written back.\n")
                   .arg(name, shown, dropped) +
               replace;
    };
    enum EOpen { PLAIN, ALL_MODELS, MODEL_2 };
    const struct {
        EOpen open;
        int molecule;  // the one the window shows
        const char* saved;
        QString question;
    } cases[] = {
        {PLAIN, 0, "1tos.pdb", models("1tos.pdb", "1", "2 and 3")},
        {PLAIN, 0, "second.pdb", models("second.pdb", "1", "2 and 3")},
        {PLAIN, 0, "link.pdb", models("link.pdb", "1", "2 and 3")},
        {ALL_MODELS, 0, "1tos.pdb", models("1tos.pdb", "1", "2 and 3")},
        {ALL_MODELS, 1, "link.pdb", models("link.pdb", "2", "1 and 3")},
        {ALL_MODELS, 2, "second.pdb", models("second.pdb", "3", "1 and 2")},
        {MODEL_2, 0, "1tos.pdb", models("1tos.pdb", "2", "1 and 3")},
        {MODEL_2, 0, "link.pdb", models("link.pdb", "2", "1 and 3")},
        // Another file: what it holds is not the entry's.
        {MODEL_2, 0, "other.pdb", m_dir.filePath("other.pdb") + " already exists.\n" + replace},
    };
    Start({"protein", QString::fromStdString(tos)});
    EOpen opened = PLAIN;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        if (c.open != opened)
            m_app->OpenNMRFile(QString::fromStdString(tos), c.open == ALL_MODELS, c.open == MODEL_2 ? 2 : 1);
        opened = c.open;
        ASSERT_EQ(m_app->GetMolecules()->Size(), c.open == ALL_MODELS ? 3 : 1);
        const std::vector<CMessage> asked = save(c.molecule, c.saved, QMessageBox::No);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, c.question);
        EXPECT_EQ(asked[0].caption, "Save");
        EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(asked[0].defaultButton, QMessageBox::No);
        EXPECT_TRUE(ReadFile(tos) == tosText) << "the entry's file changed";
        EXPECT_EQ(ReadFile(m_dir.filePath("other.pdb").toStdString()), "REMARK   1 ANOTHER FILE\n");
    }

    // Yes saves model 1 alone; the file then holds just the text, and is only said to exist.
    m_app->OpenNMRFile(QString::fromStdString(tos), false, 1);
    ASSERT_EQ(save(0, "second.pdb", QMessageBox::Yes).size(), 1u);
    const std::string modelOne = ReadFile(tos);
    EXPECT_EQ(modelOne.size(), 18599u);
    for (const char* name : {"1tos.pdb", "link.pdb"}) {
        const std::vector<CMessage> asked = save(0, name, QMessageBox::Yes);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, m_dir.filePath(name) + " already exists.\n" + replace);
        EXPECT_TRUE(ReadFile(tos) == modelOne);
    }

    // A one-model entry holds just its text: only "already exists", and Yes gives the file back byte
    // for byte. A new name is not asked about.
    m_app->OpenNMRFile(QString::fromStdString(ubq), false, 1);
    const std::vector<CMessage> asked = save(0, "1ubq.pdb", QMessageBox::Yes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, m_dir.filePath("1ubq.pdb") + " already exists.\n" + replace);
    EXPECT_TRUE(ReadFile(ubq) == ubqText);
    EXPECT_TRUE(save(0, "new.pdb", QMessageBox::No).empty());
    EXPECT_TRUE(ReadFile(m_dir.filePath("new.pdb").toStdString()) == ubqText);
}

// Another program writes the file while Save...'s question is open (in place, or a new file renamed
// over the name): the question is asked again about the file as it is then, and No keeps that
// program's text. Over the entry's own file, the question then names what that file holds now.
TEST_F(ProgramInspection, SavingTheTextAsksAgainWhereTheFileChangedWhileAsked) {
    const std::string ubq = m_dir.filePath("1ubq.pdb").toStdString(), other = m_dir.filePath("other.pdb").toStdString();
    const std::string ubqText = ReadFile(testdata::Pdb("1ubq.pdb"));
    const auto remark = [](std::string text) { return text.insert(0, "REMARK 999 WRITTEN BY ANOTHER PROGRAM\n"); };
    const QString replace = "Do you want to replace it?";
    const QString otherExists = m_dir.filePath("other.pdb") + " already exists.\n" + replace;
    const QString ubqExists = m_dir.filePath("1ubq.pdb") + " already exists.\n" + replace;
    const struct {
        const char* saved;
        EOtherChange change;
        std::vector<QString> questions;
    } cases[] = {
        {"other.pdb", EOtherChange::IN_PLACE, {otherExists, otherExists}},
        {"other.pdb", EOtherChange::RENAMED_OVER, {otherExists, otherExists}},
        {"1ubq.pdb", EOtherChange::RENAMED_OVER,
         {ubqExists, "The line of 1ubq.pdb missing from the text shown would not be written back.\n" + replace}},
    };
    WriteFile(ubq, ubqText);
    Start({"protein", QString::fromStdString(ubq)});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + ", " + Name(c.change));
        WriteFile(ubq, ubqText);
        WriteFile(other, "REMARK   1 ANOTHER FILE\n");
        const std::string path = m_dir.filePath(c.saved).toStdString();
        COtherProgram program(path, c.change, remark);
        const std::string changed = remark(ReadFile(path));
        CPDBDialog* window = m_app->OnWindowViewPDBFile();
        window->m_chooseSaveFile = [&](QWidget*) { return m_dir.filePath(c.saved); };
        CAnswersInTurn answers({{QMessageBox::Yes, [&program] { program.Make(); }}, {QMessageBox::No}});
        window->GetSaveButton()->click();
        window->close();
        ASSERT_EQ(answers.m_messages.size(), c.questions.size());
        for (size_t k = 0; k < c.questions.size(); ++k) {
            EXPECT_EQ(answers.m_messages[k].text.toStdString(), c.questions[k].toStdString()) << k;
            EXPECT_EQ(answers.m_messages[k].defaultButton, QMessageBox::No) << k;
        }
        EXPECT_TRUE(ReadFile(path) == changed) << "the other program's text was replaced";
    }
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
