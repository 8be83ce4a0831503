// The application's side of picking on real 1ubq: the property table of a picked atom or residue
// in the table view (once per node, emptied with the scene), the spin delay that a session sets
// in the "Set delay" dialog and finds again in config.dat at the next start, and the commands of
// spin, rotation-centre and selection modes. Runs without a 3D view (offscreen).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include "app/controls/NumericEdit.h"
#include "app/document/ProteinDoc.h"
#include "app/document/Settings.h"
#include "shell/Commands.h"
#include "shell/MainFrame.h"
#include "dialogs/SetDelayDialog.h"
#include "dialogs/TableView.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Feature.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "tests/app/program_fixtures.h"
#include "tests/shell/program_app_fixture.h"
#include "tests/app/recorded_messages.h"

using namespace ZentrioCommands;

using ProgramPicking = ProgramAppTest;

namespace {

// The rows of the table view's one table: label and value of each.
std::vector<std::pair<std::string, std::string>> TableRows(CProteinApp& app) {
    std::vector<std::pair<std::string, std::string>> rows;
    const CTablePane& pane = app.GetTableView()->GetPane();
    if (pane.CountItems() != 1)
        return rows;
    auto* table = dynamic_cast<CTable*>(pane.GetItem(0));
    for (int r = 0; table && r < table->CountRows(); ++r) {
        CRow* row = table->GetRow(r);
        if (row->CountCells() == 2)
            rows.push_back({row->GetCell(0)->GetLine()->GetText(), row->GetCell(1)->GetLine()->GetText()});
    }
    return rows;
}

CResidue* ResidueNumber(CMolecule* m, int number) {
    CChain* chain = m->GetChain(0);
    for (int i = 0; chain && i < chain->CountResidues(); ++i)
        if (chain->GetResidue(i)->m_number == number)
            return chain->GetResidue(i);
    return nullptr;
}

// Pixels of the sequence viewer's grid in the highlight colour (cyan).
int HighlightedPixels() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowTitle() == "Sequence viewer" && window->isVisible())
            if (auto* grid = window->findChild<QWidget*>("sequenceGrid")) {
                const QImage image = grid->grab().toImage();
                int n = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        n += image.pixelColor(x, y) == QColor(0, 255, 255);
                return n;
            }
    return -1;
}

} // namespace

TEST_F(ProgramPicking, ThePropertyTableOfAnAtomOrAResidue) {
    CProteinApp& app = Start({"protein", QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
    auto* ubq = static_cast<CMolecule*>(app.GetMolecules()->Get(0));
    ASSERT_NE(ubq->GetID(), nullptr);
    const std::string id = ubq->GetID();
    CResidue* ile23 = ResidueNumber(ubq, 23);
    ASSERT_NE(ile23, nullptr);
    CAtom* ca = ile23->GetAtom("CA");
    ASSERT_NE(ca, nullptr);

    app.ShowPickedObjectInfo(ca);
    const std::vector<std::pair<std::string, std::string>> atomRows = {
        {"Structure ID", id}, {"Atom name", "CA"}, {"Element", CElementsManager::GetElement(ca->m_element)->m_name},
        {"Serial number", std::to_string(ca->m_serial)}, {"Residue", "ILE23"}};
    EXPECT_EQ(TableRows(app), atomRows);
    auto* table = dynamic_cast<CTable*>(app.GetTableView()->GetPane().GetItem(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetPercentWidth(), 50);
    EXPECT_EQ(table->GetAlignment(), CItem::CENTER);
    EXPECT_EQ(table->GetBorderWidth(), 0);
    ASSERT_NE(table->GetFont(), nullptr);
    EXPECT_TRUE(table->GetFont()->bold());
    EXPECT_EQ(table->GetRow(0)->GetCell(0)->GetLine()->m_TextColor, 0xFF0000u);  // labels blue
    EXPECT_EQ(table->GetRow(0)->GetCell(1)->GetLine()->m_TextColor, 0u);

    // The same node again, or none: the table stays as it is.
    app.ShowPickedObjectInfo(ca);
    app.ShowPickedObjectInfo(nullptr);
    EXPECT_EQ(app.GetTableView()->GetPane().GetItem(0), table);

    // A residue in a helix: its range and length.
    app.ShowPickedObjectInfo(ile23);
    const std::vector<std::pair<std::string, std::string>> helixRows = {
        {"Structure ID", id}, {"Residue", "ILE23"}, {"Chain", "A"}, {"SS type", "Helix"},
        {"Residue range", "23 - 34"}, {"Length", "12"}};
    EXPECT_EQ(TableRows(app), helixRows);
    // A residue outside every helix, sheet and turn: no range rows.
    CResidue* loop = nullptr;
    for (int i = 0; i < ubq->GetChain(0)->CountResidues() && !loop; ++i)
        if (!(ubq->GetChain(0)->GetResidue(i)->m_feature &
              (CFeature::HELIX_FEATURE | CFeature::SHEET_FEATURE | CFeature::TURN_FEATURE)))
            loop = ubq->GetChain(0)->GetResidue(i);
    ASSERT_NE(loop, nullptr);
    app.ShowPickedObjectInfo(loop);
    std::vector<std::pair<std::string, std::string>> rows = TableRows(app);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], (std::pair<std::string, std::string>{"SS type", "Unknown"}));
    // A chain is neither: an empty table view.
    app.ShowPickedObjectInfo(ubq->GetChain(0));
    EXPECT_EQ(app.GetTableView()->GetPane().CountItems(), 0);

    // Clearing the scene empties the view, and the next pick fills it again.
    app.ShowPickedObjectInfo(ca);
    EXPECT_EQ(app.GetTableView()->GetPane().CountItems(), 1);
    app.ClearScene();
    EXPECT_EQ(app.GetTableView()->GetPane().CountItems(), 0);
}

// At the size the program opens with, and again once a window made very low (the table squeezed to
// a few rows) is made large, the table of a picked atom (five rows) and that of a residue in a helix
// (six) show every row: the pane needs no vertical bar.
TEST_F(ProgramPicking, ThePropertyTableShowsEveryRowAtTheOpeningSizeAndAfterAVeryLowWindow) {
    CProteinApp& app = Start({"protein", QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetSplit().IsSized(); }, 30000));  // the first sizing
    auto* ubq = static_cast<CMolecule*>(app.GetMolecules()->Get(0));
    CResidue* ile23 = ResidueNumber(ubq, 23);
    ASSERT_NE(ile23, nullptr);
    CTableView* view = app.GetTableView();
    ASSERT_TRUE(view->isVisible());
    const int width = frame->width(), height = frame->height();
    const struct {
        const char* when;
        int lowHeight;  // the window made this low, then as high as it opened (0: not)
    } windows[] = {{"opening size", 0}, {"after a very low window", 160}};
    for (const auto& w : windows) {
        if (w.lowHeight) {
            frame->resize(width, w.lowHeight);
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetSplitter()->height() < 120; }, 30000));
            app.ShowPickedObjectInfo(ile23);
            // Squeezed: the rows need more than the pane shows.
            ASSERT_GT(view->GetPane().m_nContentHeight, view->viewport()->height());
            frame->resize(width, height);
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetSplitter()->height() > 300; }, 30000));
        }
        const struct {
            CNode* picked;
            int rows;
        } cases[] = {{ile23->GetAtom("CA"), 5}, {ile23, 6}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.when) + ", rows " + std::to_string(c.rows));
            app.ShowPickedObjectInfo(c.picked);
            auto* table = dynamic_cast<CTable*>(view->GetPane().GetItem(0));
            ASSERT_NE(table, nullptr);
            ASSERT_EQ(table->CountRows(), c.rows);
            EXPECT_LE(view->GetPane().m_nContentHeight, view->viewport()->height());
            EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
        }
    }
}

// The residue of a picked atom lights up in the open sequence viewer.
TEST_F(ProgramPicking, APickHighlightsItsResidueInTheSequenceViewer) {
    CProteinApp& app = Start({"protein", QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
    app.GetMainFrame()->GetAction(ID_WINDOW_SEQUENCE_VIEWER)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(HighlightedPixels(), 0);
    auto* ubq = static_cast<CMolecule*>(app.GetMolecules()->Get(0));
    app.ShowPickedObjectInfo(ubq->GetChain(0)->GetResidue(4)->GetAtom(0));
    EXPECT_GT(HighlightedPixels(), 40);
}

// A molecule without an ID names no structure.
TEST_F(ProgramPicking, AnAtomOfAMoleculeWithoutAnID) {
    CProteinApp& app = Start();
    CLoadedMolecules loaded("1ubq.pdb");
    auto* m = static_cast<CMolecule*>(loaded.vector.Get(0));
    m->m_id.reset();
    app.ShowPickedObjectInfo(m->GetChain(0)->GetResidue(0)->GetAtom(0));
    std::vector<std::pair<std::string, std::string>> rows = TableRows(app);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Unknown", "structure"}));
}

// The delay a session sets in the "Set delay" dialog is in the config.dat it writes, and the next
// start takes it from there into the document and the dialog.
TEST_F(ProgramPicking, TheSpinDelaySurvivesInConfigDat) {
    {
        CProteinApp& app = Start({"protein", QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
        EXPECT_EQ(app.GetDocument()->GetSpinDelay(), 100);
        EXPECT_TRUE(app.GetMainFrame()->GetAction(ID_SET_SPIN_DELAY)->isEnabled());
        app.OnCommand(ID_SET_SPIN_DELAY);
        CSetDelayDialog* dialog = app.GetSetDelayDialog();
        ASSERT_TRUE(dialog && dialog->isVisible());  // modeless: nothing waits
        EXPECT_EQ(dialog->GetField()->GetIntValue(), 100);
        dialog->GetField()->GetEdit()->setText("250");
        dialog->GetOKButton()->click();
        EXPECT_EQ(app.GetDocument()->GetSpinDelay(), 250);
        CSettings written;
        ASSERT_TRUE(written.ReadFile(m_config));
        EXPECT_EQ(written.m_nSpinDelay, 250);
        m_app.reset();
    }
    CProteinApp& again = Start();
    EXPECT_EQ(again.GetDocument()->GetSpinDelay(), 250);
    EXPECT_EQ(again.GetSetDelayDialog()->GetDelay(), 250);
}

TEST_F(ProgramPicking, SpinRotationCentreAndSelectionModeCommands) {
    CProteinApp& app = Start({"protein", QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
    CProteinDoc* doc = app.GetDocument();
    CMainFrame* frame = app.GetMainFrame();
    app.OnCommand(ID_VIEW_SPIN);
    EXPECT_TRUE(doc->IsSpinOn());
    EXPECT_TRUE(frame->GetAction(ID_VIEW_SPIN)->isChecked());
    app.OnCommand(ID_VIEW_SPIN);
    EXPECT_FALSE(doc->IsSpinOn());

    app.OnCommand(ID_ROTATION_CENTER_MODE);
    EXPECT_TRUE(doc->m_bRotationCenterMode);
    EXPECT_TRUE(frame->GetAction(ID_ROTATION_CENTER_MODE)->isChecked());
    app.OnCommand(ID_ROTATION_CENTER_MODE);
    EXPECT_FALSE(doc->m_bRotationCenterMode);

    // The operations wait for selection mode.
    EXPECT_FALSE(frame->GetAction(ID_SELECTION_XOR)->isEnabled());
    app.OnCommand(ID_SELECTION_MODE);
    EXPECT_TRUE(doc->IsSelectionMode());
    const struct {
        int id;
        int operation;
    } operations[] = {{ID_SELECTION_XOR, 2}, {ID_SELECTION_OR, 1}, {ID_SELECTION_NORMAL, 0}};
    for (const auto& op : operations) {
        app.OnCommand(op.id);
        EXPECT_EQ(doc->GetSelectionOperation(), op.operation);
        EXPECT_TRUE(frame->GetAction(op.id)->isChecked());
    }
    app.OnCommand(ID_SELECTION_MODE);
    EXPECT_FALSE(doc->IsSelectionMode());
    EXPECT_FALSE(frame->GetAction(ID_SELECTION_NORMAL)->isChecked());
}

// A save that cannot be made (no 3D view offscreen; a missing folder either way) says so, naming
// the path.
TEST_F(ProgramPicking, AFailedSaveNamesThePath) {
    CProteinApp& app = Start({"protein", QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
    RecordedMessages().clear();
    const QString path = m_dir.filePath("missing/scene");
    app.m_chooseImageFile = [&path](QWidget*, int* filter) {
        *filter = 4;
        return path;
    };
    app.OnCommand(ID_VIEW_SAVE_BITMAP);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(RecordedMessages()[0].text.contains(path + ".png")) << "the name completed from the filter";
    EXPECT_FALSE(QFile::exists(path + ".png"));
}
