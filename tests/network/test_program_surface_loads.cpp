// Surfaces of molecules that came from the archive or a server: every load command tells the surface
// task whether the scene is new (every surface rebuilt) or grew (only the new molecule's surface), and
// a molecule with no file on disk still gets its potentials from the real potential program, which
// reads a copy of the molecule written for the run and removed after it.
#include <QCoreApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "app/forms/LoadDialog.h"
#include "app/forms/LoadFromPDBDialog.h"
#include "app/controls/NotifyEdit.h"
#include "shell/ProteinApp.h"
#include "dialogs/ChainSpecifierByCEDialog.h"
#include "model/Molecule.h"
#include "model/colour/ColorManager.h"
#include "tests/app/recorded_messages.h"
#include "tests/app/surface_helpers.h"

using namespace ZentrioCommands;

namespace {

class ProgramSurfaceLoads : public CNetworkProgramTest {
protected:
    void SetUp() override {
        StartProgram("network_surface_loads");
        if (HasFatalFailure())
            return;
        m_app.m_pszExeDir = ZENTRIO_BIN_DIR "/";
        m_app.m_pszTmpDir = m_dir.filePath("tmp").toStdString() + "/";
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("tmp")));
        // The surface task's flags as the load hands the new scene to the application.
        m_app.m_onBroadcast = [this](const char* name) {
            if (std::string(name) == "OnModelChanged" && m_app.GetMolecules()->Size() > 0)
                m_flags.push_back({m_app.GetSurfaceTask().IsRebuild(), m_app.GetSurfaceTask().IsResize()});
        };
    }
    std::string LastMessage() const {
        return RecordedMessages().empty() ? std::string() : RecordedMessages().back().text.toStdString();
    }
    QStringList WorkEntries() const {
        return QDir(QString::fromStdString(m_app.m_pszTmpDir)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    struct CFlags {
        bool rebuild, resize;
    };
    std::vector<CFlags> m_flags;
};

} // namespace

TEST_F(ProgramSurfaceLoads, EveryLoadCommandTellsTheSurfaceTaskWhatChanged) {
    struct Case {
        const char* what;
        std::function<void()> load;
        bool rebuild, resize;
    };
    const std::vector<Case> cases = {
        {"archive, new scene", [this] { LoadFromPDB("1UBQ", false); }, true, false},
        {"archive, added", [this] { LoadFromPDB("3al1", true); }, false, true},
        {"modelling server",
         [this] {
             Run<CLoadDialog>(ID_FILE_MARLIND, [](CLoadDialog* d) {
                 QTest::keyClicks(d->GetPDBIdEdit(), "1ubq");
                 d->GetAlignmentText()->setPlainText(">a\nMQIF\n>b\nMKIF\n");
                 d->GetProcessButton()->click();
             });
         },
         true, false},
        {"structure alignment server",
         [this] {
             Run<CTwoChainsSpecifierByCEDialog>(ID_FILE_ALIGN_CE, [](CTwoChainsSpecifierByCEDialog* d) {
                 QTest::keyClicks(d->GetPanel(0)->GetChainEdit(), "a");
                 QTest::keyClicks(d->GetPanel(0)->GetPDBEdit(), "1ubq");
                 QTest::keyClicks(d->GetPanel(1)->GetChainEdit(), "b");
                 QTest::keyClicks(d->GetPanel(1)->GetPDBEdit(), "3al1");
                 d->GetProcessButton()->click();
             });
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_flags.clear();
        c.load();
        ASSERT_TRUE(RecordedMessages().empty()) << LastMessage();
        ASSERT_FALSE(m_flags.empty());
        EXPECT_EQ(m_flags.back().rebuild, c.rebuild);
        EXPECT_EQ(m_flags.back().resize, c.resize);
        // The run that followed the load used them up.
        EXPECT_FALSE(m_app.GetSurfaceTask().IsRebuild());
        EXPECT_FALSE(m_app.GetSurfaceTask().IsResize());
    }
}

TEST_F(ProgramSurfaceLoads, AModelledMoleculeWithoutAFileGetsItsPotentials) {
    Run<CLoadDialog>(ID_FILE_MARLIND, [](CLoadDialog* d) {
        QTest::keyClicks(d->GetPDBIdEdit(), "1ubq");
        d->GetAlignmentText()->setPlainText(">a\nMQIF\n>b\nMKIF\n");
        d->GetProcessButton()->click();
    });
    ASSERT_GT(m_app.GetMolecules()->Size(), 0) << LastMessage();
    auto* model = dynamic_cast<CMolecule*>(m_app.GetMolecules()->Get(0));
    ASSERT_NE(model, nullptr);
    // It came over the network: nothing of it is on disk.
    EXPECT_TRUE(model->GetFileName() == nullptr || *model->GetFileName() == '\0');
    const QStringList before = WorkEntries();

    ShowSurface(model, true, CPropertyManager::MOLECULE_SURFACE_SOLID, CColorManager::SCHEME_CHARGE);
    ASSERT_TRUE(m_app.ComputeSurfacePotentials());
    EXPECT_TRUE(RecordedMessages().empty()) << LastMessage();
    int dots = 0, charges = 0;
    ASSERT_TRUE(m_app.GetSurfaceSet().GetSurfaceDots(&dots, 0));
    const float* values = model->GetValuesByMask(CColorManager::SCHEME_CHARGE, charges);
    EXPECT_GT(dots, 100);
    EXPECT_EQ(charges, dots);
    ASSERT_NE(values, nullptr);
    // Real potentials: not all alike.
    float lo = values[0], hi = values[0];
    for (int i = 0; i < charges; ++i) {
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
    }
    EXPECT_LT(lo, 0.0f);
    EXPECT_GT(hi, 0.0f);
    // The run's copy of the molecule and its other files are gone with the run.
    EXPECT_EQ(WorkEntries(), before);
}
