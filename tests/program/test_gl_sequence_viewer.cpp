// The sequence viewer in the whole program: a real entry loaded from the command line fills it,
// residues marked in the viewer and applied are selected in the 3D view's model, residues selected
// through the 3D view's commands show as applied in the viewer, and its colours reach config.dat.
// With ZENTRIO_SCREENSHOTS set to a folder, the viewer's window is saved there as PNG.
#include <gtest/gtest.h>

#include <QAction>
#include <QProcess>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/document/ProteinDoc.h"
#include "app/document/Settings.h"
#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/align/Alignment.h"
#include "seqpanel/ISeqPanel.h"
#include "tests/EventBound.h"
#include "tests/seqpanel/seq_fixtures.h"
#include "tests/TestData.h"

#include <fstream>

namespace {
std::string Ubq() { return testdata::Pdb("1ubq.pdb"); }

// The shown top-level window with that title.
QWidget* FindWindow(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title && w->isVisible())
            return w;
    return nullptr;
}

// Pixels of a colour in an image.
int CountPixels(const QImage& image, QColor color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

// A started application with its own config.dat, opening the given file (when not empty).
std::unique_ptr<CProteinApp> StartApp(const std::string& config, const QString& file) {
    QCoreApplication::setOrganizationName("ZentrioTests");
    QCoreApplication::setApplicationName("program_sequence");
    QSettings().clear();
    auto app = std::make_unique<CProteinApp>();
    app->SetConfigPath(config);
    QStringList arguments = {"protein"};
    if (!file.isEmpty())
        arguments << file;
    EXPECT_TRUE(app->InitInstance(arguments));
    return app;
}

void SaveScreenshot(QWidget* window, const char* name) {
    if (const char* dir = std::getenv("ZENTRIO_SCREENSHOTS"))
        window->grab().save(QString("%1/%2.png").arg(dir, name));
}
} // namespace

TEST(ProgramSequenceViewer, SelectionGoesBothWaysBetweenViewerAndModel) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    QTemporaryDir dir;
    const std::string config = dir.filePath("config.dat").toStdString();
    auto app = StartApp(config, QString::fromStdString(Ubq()));
    ASSERT_NE(app->m_pSequenceViewer, nullptr);
    ASSERT_NE(app->m_pSequenceEditor, nullptr);

    // Window > Sequence viewer shows it, filled with the entry's chain.
    QAction* command = app->GetMainFrame()->GetAction(ZentrioCommands::ID_WINDOW_SEQUENCE_VIEWER);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    QWidget* viewer = FindWindow("Sequence viewer");
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer, testwait::kEventBound));
    auto* grid = viewer->findChild<QWidget*>("sequenceGrid");
    auto* search = viewer->findChild<QLineEdit*>("sequenceSearch");
    auto* apply = viewer->findChild<QPushButton*>("applyButton");
    ASSERT_TRUE(grid && search && apply);
    EXPECT_FALSE(apply->isEnabled());  // the load is no pending change

    // Viewer to model: ubiquitin starts MQIFVKTLTG; marking TLTG and applying selects residues 7-10.
    CMolecule* molecule = static_cast<CMolecule*>(app->GetMolecules()->Get(0));
    CChain* chain = molecule->GetChain(0);
    search->setFocus();
    QTest::keyClicks(search, "tltg");
    QTest::keyClick(search, Qt::Key_Return);
    SaveScreenshot(viewer, "viewer_marked");
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    std::string selected;
    for (int i = 0; i < 12; ++i)
        selected += chain->GetResidue(i)->IsSelected() ? '1' : '0';
    EXPECT_EQ(selected, "000000111100");
    EXPECT_TRUE(app->GetDocument()->IsPartiallySelected());
    EXPECT_FALSE(app->GetDocument()->IsAllSelected());

    // Model to viewer: the selection commands of the 3D view show in the viewer as applied cells.
    const QColor applied(255, 0, 0);
    app->GetMainFrame()->GetAction(ZentrioCommands::ID_DESELECT_ALL)->trigger();
    QApplication::processEvents();
    // (Red strokes under helix residues are there either way.)
    const int before = CountPixels(grid->grab().toImage(), applied);
    app->GetMainFrame()->GetAction(ZentrioCommands::ID_SELECT_ALL)->trigger();
    QApplication::processEvents();
    EXPECT_GT(CountPixels(grid->grab().toImage(), applied) - before, 30 * 100);  // the visible cells turn red
    SaveScreenshot(viewer, "viewer_applied");

    // A residue picked in the 3D view is highlighted in the viewer.
    app->HighlightPickedResidue(chain->GetResidue(30));
    QApplication::processEvents();
    EXPECT_GT(CountPixels(grid->grab().toImage(), QColor(0, 255, 255)), 40);

    // Colours the viewer's options applied go to config.dat through the host, and come back at the
    // next start.
    app->m_pSequenceViewer->SetAppliedColor(0x00AA00);
    app->OnSeqPanelSettingsChanged(app->m_pSequenceViewer);
    CSettings stored;
    ASSERT_TRUE(stored.ReadFile(config));
    EXPECT_EQ(stored.m_nSequenceColors[2], 0x00AA00u);
    app.reset();
    auto again = StartApp(config, QString());
    EXPECT_EQ(again->m_pSequenceViewer->GetAppliedColor(), 0x00AA00u);
    EXPECT_EQ(again->m_pSequenceEditor->GetAppliedColor(), 0x0000FFu);  // the editor starts with defaults
}

namespace {
// The first two rows of an aligned FASTA file.
std::vector<std::string> FirstTwoRows(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '>') {
            if (rows.size() == 2)
                break;
            rows.emplace_back();
        } else if (!rows.empty()) {
            rows.back() += line;
        }
    }
    return rows;
}

} // namespace

TEST(ProgramSequenceViewer, ShowsALargeEntryAndAPairwiseAlignment) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    QTemporaryDir dir;
    const QString entry = dir.filePath("4JSV.pdb");
    QProcess gunzip;
    gunzip.setStandardOutputFile(entry);
    gunzip.start("gzip", {"-dc", QString::fromStdString(testdata::Pdb("4JSV.pdb.gz"))});
    ASSERT_TRUE(gunzip.waitForFinished(30000));
    const std::vector<std::string> rows = FirstTwoRows(testdata::Aln("jalview_uniref50.fa"));
    ASSERT_EQ(rows.size(), 2u);
    // Outlives the application, which holds the alignment over its chains.
    auto sequences = MakeMolecule({{'a', Ungapped(rows[0])}, {'b', Ungapped(rows[1])}});
    auto app = StartApp(dir.filePath("config.dat").toStdString(), entry);
    auto pair = MakePairAlignment(rows[0], rows[1], sequences->GetChain(0), sequences->GetChain(1));
    pair->m_caption = "jalview_uniref50.fa, rows 1 and 2";
    app->GetAlignments()->Add(pair.release());
    app->OnModelChanged();
    app->GetMainFrame()->GetAction(ZentrioCommands::ID_WINDOW_SEQUENCE_VIEWER)->trigger();
    QWidget* viewer = FindWindow("Sequence viewer");
    ASSERT_TRUE(viewer && QTest::qWaitForWindowExposed(viewer, testwait::kEventBound));
    viewer->resize(900, 400);
    QApplication::processEvents();

    // Select the alignment's gapped stretch by the letters typed, then scroll it into view.
    auto* search = viewer->findChild<QLineEdit*>("sequenceSearch");
    search->setFocus();
    QTest::keyClicks(search, "GLSDGEW");
    QTest::keyClick(search, Qt::Key_Return);
    app->HighlightPickedResidue(static_cast<CMolecule*>(app->GetMolecules()->Get(0))->GetChain(1)->GetResidue(40));
    QApplication::processEvents();
    SaveScreenshot(viewer, "viewer_4jsv_alignment");
    auto* apply = viewer->findChild<QPushButton*>("applyButton");
    EXPECT_TRUE(apply->isEnabled());

    // The options and the visible-and-hidden windows open from the toolbar.
    viewer->findChild<QPushButton*>("toolbarButton1009")->click();
    QWidget* options = FindWindow("Options");
    ASSERT_TRUE(options && QTest::qWaitForWindowExposed(options, testwait::kEventBound));
    SaveScreenshot(options, "viewer_options");
    ASSERT_NE(options->findChild<QTabBar*>(), nullptr);
    options->findChild<QTabBar*>()->setCurrentIndex(1);
    QApplication::processEvents();
    SaveScreenshot(options, "viewer_options_colors");
    options->close();
    viewer->findChild<QPushButton*>("toolbarButton1010")->click();
    QWidget* visibility = FindWindow("Visible and hidden");
    ASSERT_TRUE(visibility && QTest::qWaitForWindowExposed(visibility, testwait::kEventBound));
    SaveScreenshot(visibility, "viewer_visibility");
    visibility->close();
    viewer->findChild<QPushButton*>("cancelButton")->click();
    EXPECT_FALSE(viewer->isVisible());
    app.reset();
}
