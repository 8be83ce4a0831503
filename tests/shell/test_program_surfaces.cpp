// Surfaces in the running application (offscreen, so without the 3D view): View > Display, the display
// options applied for the scene and for one molecule with surfaces and potentials from the real
// potential program, the config.dat such a session writes, rebuilds and additions, a missing program,
// a second run refused while one runs, and the colouring shown and drawn when a surface gets no
// potentials (a hidden or switched-off one keeps its own).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "app/controls/NotifyCombo.h"
#include "app/document/ProteinDoc.h"
#include "app/document/Settings.h"
#include "app/tasks/WaitDialog.h"
#include "shell/Commands.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "dialogs/DisplayStylePanel.h"
#include "dialogs/EntityControls.h"
#include "tests/app/program_fixtures.h"
#include "tests/app/recorded_messages.h"
#include "tests/app/surface_helpers.h"
#include "tests/app/when_ready.h"
#include "view/ViewSettings.h"
#include "view/surface/SurfaceColoring.h"

using namespace ZentrioCommands;
using PM = CPropertyManager;

namespace {

class ProgramSurfaces : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName("ZentrioTests");
        QCoreApplication::setApplicationName("program_surfaces");
        QSettings().clear();
        ASSERT_TRUE(m_dir.isValid());
        m_app = std::make_unique<CProteinApp>();
        m_app->SetConfigPath(m_dir.filePath("config.dat").toStdString());
        m_app->m_onBroadcast = [this](const char* name) { m_broadcasts.push_back(name); };
        ASSERT_TRUE(m_app->InitInstance({"protein"}));
        // The real program beside the built one; the work directory private to the test.
        m_app->m_pszExeDir = ZENTRIO_BIN_DIR "/";
        m_app->m_pszTmpDir = m_dir.filePath("tmp").toStdString() + "/";
        RecordedMessages().clear();
    }
    void Open(const std::string& file, int mode) {
        m_app->m_nOpenMode = mode;
        m_app->OpenDocumentFile(testdata::Pdb(file).c_str());
    }
    CDisplayOptionsDialog* Dialog() { return m_app->GetDisplayOptionsDialog(); }
    // The "Molecule surface" row: on or off, a style and a scheme, as the user picks them.
    CDisplayStylePanelDialog* SurfaceRow() {
        for (CDisplayStylePanelDialog* r : Dialog()->GetPanels())
            if (r->GetCaption()->text() == "Molecule surface")
                return r;
        return nullptr;
    }
    void PickSurface(bool on, const char* style, const char* scheme) {
        CDisplayStylePanelDialog* row = SurfaceRow();
        ASSERT_NE(row, nullptr);
        if (row->GetCheckBox(0)->isChecked() != on)
            row->GetCheckBox(0)->click();
        for (int set : {1, 2}) {
            CEntityComboBox* combo = row->GetCombo(set);
            int index = combo->findText(set == 1 ? style : scheme);
            ASSERT_GE(index, 0);
            combo->setCurrentIndex(index);
            Q_EMIT combo->activated(index);
        }
    }
    void ChooseMolecule(int index) {
        CNotifyCombo* combo = Dialog()->GetMoleculeCombo();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    const float* Vertices(int i) {
        CSurfaceTables t = m_app->GetSurfaceSet().GetTables();
        return i < t.m_nEntries ? t.m_ppVertices[i] : nullptr;
    }
    int Charges(int i) {
        int n = 0;
        static_cast<CMolecule*>(m_app->GetMolecules()->Get(i))->GetValuesByMask(CColorManager::SCHEME_CHARGE, n);
        return n;
    }
    // The colour the view gives vertex v of molecule i's surface.
    std::vector<float> Drawn(int i, int v) {
        CViewSettings settings;
        settings.SetColorManager(m_app->GetColorManager());
        CSurfaceTables t = m_app->GetSurfaceSet().GetTables();
        SurfaceColoring::ColorSurfaces(t, m_app->GetMolecules(), settings, m_app->GetColorManager(), 0.6f);
        const float* c = t.m_ppColors[i] + 4 * v;
        return {c[0], c[1], c[2]};
    }
    // A stand-in for the potential program in a directory of its own.
    void UseFakeProgram(const std::string& body) {
        const std::string exe = m_dir.filePath("exe").toStdString();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(exe + "/QV03")));
        WriteFakeProgram(exe + "/QV03", body);
        ASSERT_EQ(rename((exe + "/QV03/fake-vzk.sh").c_str(), (exe + "/QV03/vZKex").c_str()), 0);
        m_app->m_pszExeDir = exe + "/";
    }
    int Count(const char* broadcast) { return static_cast<int>(std::count(m_broadcasts.begin(), m_broadcasts.end(), broadcast)); }

    QTemporaryDir m_dir;
    std::unique_ptr<CProteinApp> m_app;
    std::vector<std::string> m_broadcasts;
};

} // namespace

TEST_F(ProgramSurfaces, ApplyBuildsColouredSurfacesAndWritesTheValues) {
    EXPECT_FALSE(m_app->GetCommandUI(ID_VIEW_DISPLAY).enabled);
    Open("1ubq.pdb", CProteinApp::OPEN_REPLACE);
    // A load alone builds nothing: the surface group is off.
    EXPECT_EQ(Vertices(0), nullptr);
    EXPECT_EQ(Count("SurfaceTask"), 0);
    ASSERT_TRUE(m_app->GetCommandUI(ID_VIEW_DISPLAY).enabled);
    m_app->OnCommand(ID_VIEW_DISPLAY);
    ASSERT_TRUE(Dialog()->isVisible());
    // The dialog shows the document's values.
    EXPECT_FLOAT_EQ(Dialog()->GetSolventRadius(), 0.5f);
    EXPECT_EQ(Dialog()->GetVoxelCount(), 40);
    EXPECT_EQ(Dialog()->GetStickSize(), 2);  // 0.25 in tenths, truncated

    PickSurface(true, "Solid surface", "By charge");
    Dialog()->SetSolventRadius(1.4f);
    Dialog()->SetVoxelCount(30);
    Dialog()->SetStickSize(3);
    Dialog()->SetGroupColor(PM::MOLECULE_SURFACE_GROUP, RGB(255, 128, 0));
    Dialog()->GetApplyButton()->setEnabled(true);
    Dialog()->GetApplyButton()->click();
    ASSERT_TRUE(RecordedMessages().empty()) << RecordedMessages().front().text.toStdString();

    CMolecule* ubq = static_cast<CMolecule*>(m_app->GetMolecules()->Get(0));
    EXPECT_EQ(ubq->m_property->m_style, PM::MOLECULE_SURFACE_SOLID);
    EXPECT_EQ(ubq->m_property->m_scheme, int(CColorManager::SCHEME_CHARGE));
    EXPECT_EQ(Count("SurfaceTask"), 1);
    ASSERT_NE(Vertices(0), nullptr);
    int dots = 0;
    ASSERT_TRUE(m_app->GetSurfaceSet().GetSurfaceDots(&dots, 0));
    EXPECT_EQ(Charges(0), dots);
    EXPECT_FLOAT_EQ(m_app->GetDocument()->m_fSolventRadius, 1.4f);
    EXPECT_EQ(m_app->GetDocument()->m_nVoxelCount, 30);
    EXPECT_FLOAT_EQ(m_app->GetDocument()->m_fStickSize, 0.3f);
    EXPECT_FALSE(Dialog()->GetApplyButton()->isEnabled());

    // What the session wrote.
    CSettings written;
    std::string error;
    ASSERT_TRUE(written.ReadFile(m_dir.filePath("config.dat").toStdString(), &error)) << error;
    EXPECT_FLOAT_EQ(written.m_fSolventRadius, 1.4f);
    EXPECT_FLOAT_EQ(written.m_fSmoothFactor, 0.5f);
    EXPECT_FLOAT_EQ(written.m_fVoxelCount, 30.0f);
    EXPECT_FLOAT_EQ(written.m_fGeometry[0], 0.3f);  // stick size
    EXPECT_FLOAT_EQ(written.m_fGroupColors[7][0], 1.0f);
    EXPECT_FLOAT_EQ(written.m_fGroupColors[7][1], 128 / 255.0f);
    EXPECT_FLOAT_EQ(written.m_fGroupColors[7][2], 0.0f);

    // The same parameters again: nothing is built. Others: every shown surface anew.
    const float* first = Vertices(0);
    Dialog()->OnApply();
    EXPECT_EQ(Vertices(0), first);
    EXPECT_EQ(Count("SurfaceTask"), 1);
    Dialog()->SetVoxelCount(28);
    Dialog()->OnApply();
    EXPECT_NE(Vertices(0), first);
    EXPECT_EQ(Count("SurfaceTask"), 2);

    // A second start reads the values back into the document and the dialog.
    m_app.reset();
    m_app = std::make_unique<CProteinApp>();
    m_app->SetConfigPath(m_dir.filePath("config.dat").toStdString());
    ASSERT_TRUE(m_app->InitInstance({"protein"}));
    EXPECT_FLOAT_EQ(m_app->GetDocument()->m_fSolventRadius, 1.4f);
    EXPECT_EQ(m_app->GetDocument()->m_nVoxelCount, 28);
    EXPECT_EQ(Dialog()->GetVoxelCount(), 28);
    EXPECT_EQ(Dialog()->GetGroupColor(PM::MOLECULE_SURFACE_GROUP), RGB(255, 128, 0));
}

TEST_F(ProgramSurfaces, AddedMoleculesGetSurfacesOfTheirOwnAndOneMoleculeCanBeChosen) {
    Open("1ubq.pdb", CProteinApp::OPEN_REPLACE);
    m_app->OnViewDisplay();
    PickSurface(true, "Wire surface", "By hydrophobicity");
    Dialog()->OnApply();
    const float* first = Vertices(0);
    ASSERT_NE(first, nullptr);
    Open("3al1.pdb", CProteinApp::OPEN_ADD);
    ASSERT_EQ(m_app->GetMolecules()->Size(), 2);
    // The added molecule starts with the default display: surface off.
    EXPECT_EQ(Vertices(0), first);
    EXPECT_EQ(Vertices(1), nullptr);
    m_app->OnViewDisplay();
    PickSurface(true, "Wire surface", "By hydrophobicity");
    Dialog()->OnApply();
    EXPECT_EQ(Vertices(0), first);
    ASSERT_NE(Vertices(1), nullptr);
    EXPECT_GT(Charges(1), 0);

    // One molecule: the second one's surface off, the first one's kept.
    ChooseMolecule(2);
    PickSurface(false, "Wire surface", "By hydrophobicity");
    Dialog()->OnApply();
    CNode* second = m_app->GetMolecules()->Get(1);
    EXPECT_TRUE(second->m_property->m_flags & PM::OFF);
    EXPECT_FALSE(m_app->GetMolecules()->Get(0)->m_property->m_flags & PM::OFF);
    // Turned off, the molecule loses its surface at the next rebuild.
    ChooseMolecule(0);
    Dialog()->SetSmoothFactor(0.4f);
    Dialog()->OnApply();
    EXPECT_EQ(Vertices(1), nullptr);
    EXPECT_NE(Vertices(0), nullptr);
    EXPECT_TRUE(RecordedMessages().empty());
    // A new scene starts anew.
    Open("1ubq.pdb", CProteinApp::OPEN_REPLACE);
    EXPECT_EQ(Vertices(0), nullptr);
}

TEST_F(ProgramSurfaces, AMissingProgramGivesSurfacesWithoutPotentialsAndOneMessage) {
    m_app->m_pszExeDir = m_dir.filePath("nowhere").toStdString() + "/";
    Open("1ubq.pdb", CProteinApp::OPEN_REPLACE);
    m_app->OnViewDisplay();
    PickSurface(true, "Solid surface", "By charge");
    Dialog()->OnApply();
    EXPECT_NE(Vertices(0), nullptr);
    EXPECT_EQ(Charges(0), 0);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text.toStdString(),
              "Cannot potentials computing: \ncannot locate " + m_app->m_pszExeDir + "QV03/vZKex program");
}

TEST_F(ProgramSurfaces, ASecondRunIsRefusedWhileOneRunsAndCancelEndsIt) {
    // A program that marks its start and, once the flag file is there, waits until it is killed.
    const std::string started = m_dir.filePath("started").toStdString();
    const std::string flag = m_dir.filePath("hang").toStdString();
    UseFakeProgram("touch '" + started + "'; echo ' Status: 1 waiting'; [ -f '" + flag + "' ] && sleep 60; exit 0");
    Open("1ubq.pdb", CProteinApp::OPEN_REPLACE);
    m_app->OnViewDisplay();
    PickSurface(true, "Solid surface", "By charge");
    Dialog()->OnApply();
    ASSERT_NE(Vertices(0), nullptr);
    // Now a rebuild that hangs in the program; once the program runs, a second run and a second
    // Apply are refused.
    remove(started.c_str());
    WriteFile(flag, "");
    bool refused = false, applyRefused = false;
    std::chrono::steady_clock::time_point cancelled;
    CWhenReady hanging([&] { return QFile::exists(QString::fromStdString(started)); }, [&] {
        refused = !m_app->RecomputeSurfaces();
        int before = Count("SurfaceTask");
        Dialog()->SetVoxelCount(33);
        Dialog()->OnApply();
        applyRefused = Count("SurfaceTask") == before;
        cancelled = std::chrono::steady_clock::now();
        m_app->GetWaitDialog()->GetCancelButton()->click();
    });
    EXPECT_TRUE(m_app->RecomputeSurfaces());
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_TRUE(hanging.Done());
    EXPECT_TRUE(refused);
    EXPECT_TRUE(applyRefused);
    // The program waits a minute unless killed: within half of that after the Cancel is the kill,
    // however busy the machine (the surface computed before the program runs is not counted).
    EXPECT_LT(std::chrono::duration<double>(ended - cancelled).count(), 30.0);
    EXPECT_NE(Vertices(0), nullptr);  // the surface from before the cancelled rebuild
}

TEST_F(ProgramSurfaces, ASurfaceWithoutItsPotentialsIsShownAndDrawnInItsCustomColour) {
    // The stand-in marks its start, waits to be killed while the flag file is there, and ends as the
    // real program does at one of its limits.
    const std::string started = m_dir.filePath("started").toStdString();
    const std::string flag = m_dir.filePath("hang").toStdString();
    UseFakeProgram("touch '" + started + "'; [ -f '" + flag + "' ] && sleep 60; "
                   "echo ' Error: Numb of SDOT in (-sc file) is large, increase param nSdotMAX '; exit 1");
    Open("1ubq.pdb", CProteinApp::OPEN_REPLACE);
    m_app->OnViewDisplay();
    Dialog()->SetGroupColor(PM::MOLECULE_SURFACE_GROUP, RGB(255, 128, 0));
    CNode* ubq = m_app->GetMolecules()->Get(0);
    const std::vector<float> orange = {1.0f, 128 / 255.0f, 0.0f};

    struct Case {
        const char* name;
        int voxels;
        bool cancel;
        std::string message;  // how the box begins; empty: no box
        bool starts;          // whether the program is started
    } cases[] = {
        // 1ubq at 180 cells an axis has more than the 100,000 dots the program takes.
        {"refused", 180, false, "Cannot compute the surface potentials: the surface has ", false},
        {"program error", 30, false, " Error: Numb of SDOT in (-sc file) is large", true},
        {"cancelled", 33, true, "", true},
    };
    for (const Case& c : cases) {
        remove(started.c_str());
        RecordedMessages().clear();
        // Cancel once the stand-in runs.
        std::unique_ptr<CWhenReady> cancel;
        if (c.cancel) {
            WriteFile(flag, "");
            cancel = std::make_unique<CWhenReady>([&] { return QFile::exists(QString::fromStdString(started)); },
                                                  [this] { m_app->GetWaitDialog()->GetCancelButton()->click(); });
        }
        PickSurface(true, "Solid surface", "By charge");
        Dialog()->SetVoxelCount(c.voxels);
        Dialog()->OnApply();
        remove(flag.c_str());
        if (cancel) {
            EXPECT_TRUE(cancel->Done()) << c.name;
        }
        if (c.message.empty()) {
            EXPECT_TRUE(RecordedMessages().empty()) << c.name;
        } else {
            ASSERT_EQ(RecordedMessages().size(), 1u) << c.name;
            EXPECT_EQ(RecordedMessages()[0].text.toStdString().rfind(c.message, 0), 0u)
                << c.name << ": " << RecordedMessages()[0].text.toStdString();
        }
        EXPECT_EQ(QFile::exists(QString::fromStdString(started)), c.starts) << c.name;
        ASSERT_NE(Vertices(0), nullptr) << c.name;
        EXPECT_EQ(Charges(0), 0) << c.name;
        // The display options, the molecule and the picture agree: its custom colour.
        EXPECT_EQ(SurfaceRow()->GetCombo(2)->currentText().toStdString(), "Custom") << c.name;
        EXPECT_EQ(ubq->m_property->m_scheme, int(CColorManager::SCHEME_CUSTOM)) << c.name;
        EXPECT_EQ(Drawn(0, 0), orange) << c.name;
        EXPECT_FALSE(Dialog()->GetApplyButton()->isEnabled()) << c.name;
    }
}

TEST_F(ProgramSurfaces, AHiddenOrSwitchedOffSurfaceWithoutPotentialsKeepsItsColouring) {
    // Without the program the surfaces get no potentials.
    m_app->m_pszExeDir = m_dir.filePath("nowhere").toStdString() + "/";
    Open("1ubq.pdb", CProteinApp::OPEN_REPLACE);
    Open("3al1.pdb", CProteinApp::OPEN_ADD);
    ASSERT_EQ(m_app->GetMolecules()->Size(), 2);
    m_app->OnViewDisplay();
    CNode* second = m_app->GetMolecules()->Get(1);
    struct Case {
        const char* name;
        bool hidden;    // hidden in the model options
        bool surface;   // the molecule's surface on in the display options
    } cases[] = {{"hidden", true, true}, {"switched off", false, false}};
    for (const Case& c : cases) {
        // Both surfaces built by charge, without potentials: both drawn in their custom colour.
        second->m_property->m_flags &= ~PM::HIDDEN;
        ChooseMolecule(0);
        PickSurface(true, "Solid surface", "By charge");
        Dialog()->OnApply();
        ASSERT_NE(Vertices(1), nullptr) << c.name;
        ASSERT_EQ(second->m_property->m_scheme, int(CColorManager::SCHEME_CUSTOM)) << c.name;

        // The second molecule, hidden or with its surface off, is set to be coloured by charge again:
        // not shown, its surface keeps that colouring, and the display options show it.
        if (c.hidden)
            second->m_property->m_flags |= PM::HIDDEN;
        ChooseMolecule(2);
        PickSurface(c.surface, "Solid surface", "By charge");
        Dialog()->OnApply();
        EXPECT_NE(Vertices(1), nullptr) << c.name;
        EXPECT_EQ(Charges(1), 0) << c.name;
        EXPECT_EQ(second->m_property->m_scheme, int(CColorManager::SCHEME_CHARGE)) << c.name;
        EXPECT_EQ(SurfaceRow()->GetCombo(2)->currentText().toStdString(), "By charge") << c.name;
    }
}
