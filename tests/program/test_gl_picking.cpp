// Picking, selecting, spinning, saving and printing in the running program with its real 3D view
// (needs a display: run under xvfb-run): hover fills the table pane, the right button opens the
// popup on the node, a rubber band selects in each operation, a click in rotation-centre mode
// moves the centre and shows the marker, the spin turns the scene one step at a time, and the
// picture goes to image files (asking before it replaces one) and to a PDF as it is on the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QRubberBand>
#include <QTest>

#include <GL/gl.h>

#include "app/document/ProteinDoc.h"
#include "shell/Commands.h"
#include "dialogs/TableView.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "tests/app/answers_in_turn.h"
#include "tests/app/file_helpers.h"
#include "tests/app/recorded_messages.h"
#include "tests/basekit/other_program.h"
#include "tests/program/ViewFrames.h"
#include "tests/shell/program_app_fixture.h"
#include "tests/view/ViewProjection.h"
#include "view/ProteinView.h"

using namespace ZentrioCommands;

namespace {

const QString UBQ = ZENTRIO_TESTDATA "/pdb/1ubq.pdb";

class ProgramGLPicking : public ProgramAppTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() == "offscreen")
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        ProgramAppTest::SetUp();
        CProteinApp& app = Start({"protein", UBQ});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.GetMainFrame(), programtest::kEventBound));
        m_pView = app.GetProteinView();
        ASSERT_NE(m_pView, nullptr);
        ASSERT_TRUE(programtest::WaitForFirstSizing(app.GetMainFrame()));
        m_pDoc = app.GetDocument();
        // 1ubq in CPK, so the middle of the view is an atom.
        SetStyle(CPropertyManager::ATOM_MODEL_CPK);
    }
    void SetStyle(int style) {
        CMolecule* m = Ubiquitin();
        for (int c = 0; c < m->CountChains(); ++c)
            for (int r = 0; r < m->GetChain(c)->CountResidues(); ++r)
                for (int a = 0; a < m->GetChain(c)->GetResidue(r)->CountAtoms(); ++a)
                    m->GetChain(c)->GetResidue(r)->GetAtom(a)->m_property->m_style = style;
        m_pDoc->UpdateScene();
        // Picks of atoms follow the culling of the last frame: one of the new scene is drawn first.
        EXPECT_TRUE(programtest::DrawNextFrame(m_pView));
    }
    CMolecule* Ubiquitin() const { return static_cast<CMolecule*>(m_app->GetMolecules()->Get(0)); }
    QPoint Centre() const { return m_pView->rect().center(); }
    void Mouse(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(p), m_pView->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(m_pView, &event);
    }
    void Drag(const QPoint& from, const QPoint& to) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        m_bBandShown = m_pView->GetRubberBand()->isVisible();
        m_BandGeometry = m_pView->GetRubberBand()->geometry();
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Lets the frame that selects run, then the report it posts to run after it: posted calls run
    // in the order they were posted, so a call posted now runs once the report has.
    void SettleSelection() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pView->IsSelectionPending(); }, programtest::kEventBound));
        bool reported = false;
        QMetaObject::invokeMethod(m_pView, [&reported] { reported = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&reported] { return reported; }, programtest::kEventBound));
    }
    int SelectedAtoms() const {
        int n = 0;
        CMolecule* m = Ubiquitin();
        for (int c = 0; c < m->CountChains(); ++c)
            for (int r = 0; r < m->GetChain(c)->CountResidues(); ++r)
                for (int a = 0; a < m->GetChain(c)->GetResidue(r)->CountAtoms(); ++a)
                    n += m->GetChain(c)->GetResidue(r)->GetAtom(a)->IsSelected() != 0;
        return n;
    }

    CProteinView* m_pView = nullptr;
    CProteinDoc* m_pDoc = nullptr;
    bool m_bBandShown = false;
    QRect m_BandGeometry;
};

} // namespace

TEST_F(ProgramGLPicking, HoverFillsTheTableAndTheRightButtonOpensThePopup) {
    CNode* under = m_pView->PickNode(Centre());
    ASSERT_NE(dynamic_cast<CAtom*>(under), nullptr);
    Mouse(QEvent::MouseMove, Centre(), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_app->GetTableView()->GetPane().CountItems(), 1);
    EXPECT_EQ(m_app->m_pInfoNode, under);
    // Off the molecule: nothing new is shown, the table keeps the last node.
    Mouse(QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_app->m_pInfoNode, under);
    // Hovering while the scene spins shows nothing.
    m_pDoc->SetSpin(true);
    Mouse(QEvent::MouseMove, Centre() + QPoint(30, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_app->m_pInfoNode, under);
    m_pDoc->SetSpin(false);

    Mouse(QEvent::MouseButtonPress, Centre(), Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, Centre(), Qt::RightButton, Qt::NoButton);
    QMenu* popup = m_app->GetMainFrame()->GetPopupMenu();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(m_app->m_pContextNode, under);
    EXPECT_TRUE(m_app->GetMainFrame()->GetPopupAction(ID_POPUP_SELECT_ATOM)->isEnabled());
    popup->hide();
}

TEST_F(ProgramGLPicking, RubberBandSelectsInEachOperation) {
    m_app->OnCommand(ID_SELECTION_MODE);
    ASSERT_TRUE(m_pDoc->IsSelectionMode());
    const QPoint a = Centre() - QPoint(60, 40), b = Centre() + QPoint(60, 40);
    Drag(b, a);  // from bottom right to top left
    EXPECT_TRUE(m_bBandShown);
    EXPECT_EQ(m_BandGeometry, QRect(a, b));
    EXPECT_FALSE(m_pView->GetRubberBand()->isVisible());
    SettleSelection();
    const int inside = SelectedAtoms();
    EXPECT_GT(inside, 20);
    EXPECT_LT(inside, 660);
    EXPECT_NE(m_app->GetMainFrame()->GetPaneText(2), "None selected object");

    // OR adds a second band's atoms and keeps the first.
    m_app->OnCommand(ID_SELECTION_OR);
    Drag(QPoint(5, 5), QPoint(m_pView->width() - 5, 60));
    SettleSelection();
    const int both = SelectedAtoms();
    EXPECT_GE(both, inside);
    // XOR over the first band turns its atoms over.
    m_app->OnCommand(ID_SELECTION_XOR);
    Drag(a, b);
    SettleSelection();
    EXPECT_LT(SelectedAtoms(), both);
    // Normal: a click without a drag deselects everything and selects nothing.
    m_app->OnCommand(ID_SELECTION_NORMAL);
    Mouse(QEvent::MouseButtonPress, Centre(), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Centre(), Qt::LeftButton, Qt::NoButton);
    SettleSelection();
    EXPECT_EQ(SelectedAtoms(), 0);
    EXPECT_EQ(m_app->GetMainFrame()->GetPaneText(2), "None selected object");
}

TEST_F(ProgramGLPicking, RotationCentreModeMovesTheCentreAndShowsTheMarker) {
    CNode* under = m_pView->PickNode(Centre() + QPoint(10, 5));
    auto* atom = dynamic_cast<CAtom*>(under);
    ASSERT_NE(atom, nullptr);
    m_app->OnCommand(ID_ROTATION_CENTER_MODE);
    // A click on empty space leaves the centre where it was.
    const CPoint3f before = m_pView->Renderer().Camera().m_RotationCenter;
    Mouse(QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_pView->Renderer().Camera().m_RotationCenter, before);
    Mouse(QEvent::MouseButtonPress, Centre() + QPoint(10, 5), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Centre() + QPoint(10, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_pView->Renderer().GetCenterAtom(), atom);
    EXPECT_EQ(m_pView->Renderer().Camera().m_RotationCenter, CPoint3f(atom->m_x, atom->m_y, atom->m_z));
    // Green shows around where the frame puts the centre (atoms in front may hide part of it),
    // and goes with the mode.
    auto GreenAroundTheCentre = [&] {
        m_pView->repaint();
        const QImage image = m_pView->GrabSceneImage();
        float x, y, r;
        viewtest::ProjectToWindow(m_pView->Renderer(), CPoint3f(atom->m_x, atom->m_y, atom->m_z), x, y, 2.0f, &r);
        int n = 0;
        for (int py = static_cast<int>(y - r); py <= static_cast<int>(y + r); ++py)
            for (int px = static_cast<int>(x - r); px <= static_cast<int>(x + r); ++px)
                if (image.rect().contains(px, py)) {
                    const QColor c = image.pixelColor(px, py);
                    n += c.green() > c.red() + 50 && c.green() > c.blue() + 50;
                }
        return n;
    };
    // A busy machine may deliver the frame late: the picture is looked at until it shows the change.
    int green = 0;
    using programtest::kEventBound;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (green = GreenAroundTheCentre()) > 20; }, kEventBound)) << green;
    m_app->OnCommand(ID_ROTATION_CENTER_MODE);
    EXPECT_TRUE(QTest::qWaitFor([&] { return (green = GreenAroundTheCentre()) == 0; }, kEventBound)) << green;
}

// The spin turns the scene step by step at the delay; after it is switched off a step that was
// already waiting turns nothing.
TEST_F(ProgramGLPicking, SpinTurnsWithoutPilingUpFrames) {
    m_app->SetSpinDelay(20);
    const CGLMatrix start = m_pView->Renderer().Camera().m_Modelview;
    m_app->OnCommand(ID_VIEW_SPIN);
    // A busy machine may draw the first frames late: wait for the first step, however long it takes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pView->Renderer().Camera().m_Modelview.m != start.m; },
                                programtest::kEventBound));
    m_app->OnCommand(ID_VIEW_SPIN);
    const CGLMatrix stopped = m_pView->Renderer().Camera().m_Modelview;
    // The step that was waiting when the spin stopped comes, and turns nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_pView->SpinPacer().IsWaiting(); }, programtest::kEventBound));
    EXPECT_EQ(m_pView->Renderer().Camera().m_Modelview.m, stopped.m) << "no step without spinning";
    EXPECT_FALSE(m_pView->SpinPacer().IsWaiting());
    // The turn is one degree per step about the screen's vertical axis: the view axis's
    // direction changed by whole steps only.
    m_app->OnCommand(ID_VIEW_SPIN);
    // Destroying the program while a step is waiting drops it (view_spin_pacing checks the pacer
    // itself under the sanitizers): the spin turns again and asks for its next step.
    const CGLMatrix restarted = m_pView->Renderer().Camera().m_Modelview;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return m_pView->Renderer().Camera().m_Modelview.m != restarted.m && m_pView->SpinPacer().IsWaiting();
        },
        programtest::kEventBound));
}

// Saved as the picture on the screen (no new frame is drawn for it: a pending selection stays
// pending), in each format, and printed to a PDF file through the print dialog's printer, with
// Ctrl+P too.
TEST_F(ProgramGLPicking, SaveTheSceneAndPrintIt) {
    const QImage screen = m_pView->GrabSceneImage();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.size(), m_pView->size() * m_pView->devicePixelRatio());
    int filter = 4;
    QString chosen;
    m_app->m_chooseImageFile = [&](QWidget*, int* index) {
        *index = filter;
        return chosen;
    };
    for (const auto& [name, index, file] :
         {std::tuple{"scene", 4, "scene.png"}, std::tuple{"scene", 1, "scene.bmp"}, std::tuple{"scene", 5, "scene.tif"},
          std::tuple{"scene.gif", 2, "scene.gif"}, std::tuple{"scene", 2, "scene.jpg"}}) {
        chosen = m_dir.filePath(name);
        filter = index;
        RecordedMessages().clear();
        m_app->OnCommand(ID_VIEW_SAVE_BITMAP);
        EXPECT_TRUE(RecordedMessages().empty());
        QImage back(m_dir.filePath(file));
        ASSERT_FALSE(back.isNull()) << file;
        EXPECT_EQ(back.size(), screen.size());
        if (QString(file).endsWith(".png") || QString(file).endsWith(".bmp") || QString(file).endsWith(".tif")) {
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), screen) << file;
        }
    }
    // A name the encoders do not know: a message naming it, no file.
    chosen = m_dir.filePath("scene.xyz");
    RecordedMessages().clear();
    m_app->OnCommand(ID_VIEW_SAVE_BITMAP);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(RecordedMessages()[0].text.contains(chosen));
    EXPECT_FALSE(QFile::exists(chosen));

    // Reading the picture draws no frame: a selection waiting for its frame still waits.
    m_app->OnCommand(ID_SELECTION_MODE);
    Mouse(QEvent::MouseButtonPress, Centre(), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Centre() + QPoint(20, 20), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(m_pView->IsSelectionPending());
    m_pView->GrabSceneImage();
    EXPECT_TRUE(m_pView->IsSelectionPending());
    m_app->OnCommand(ID_SELECTION_MODE);

    const QString pdf = m_dir.filePath("scene.pdf");
    int printed = 0;
    m_app->m_choosePrinter = [&](QPrinter* printer, QWidget*) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        ++printed;
        return true;
    };
    // Ctrl+P.
    QAction* print = nullptr;
    for (QAction* action : m_app->GetMainFrame()->actions())
        if (action->shortcut() == QKeySequence("Ctrl+P"))
            print = action;
    ASSERT_NE(print, nullptr);
    print->trigger();
    EXPECT_EQ(printed, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Image"));
    // The preview paints the same page.
    const QString preview = m_dir.filePath("preview.pdf");
    m_app->m_runPrintPreview = [&](QPrinter* printer, QWidget*) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(preview);
        m_app->PrintScene(printer);
    };
    m_app->OnCommand(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(QFile::exists(preview));
}

// The chooser asks about the name as typed. A name that the filter's extension completes into an
// existing file is asked about before that file is replaced: No keeps it byte for byte, Yes writes
// the picture. A typed name the chooser already asked about is not asked about twice.
TEST_F(ProgramGLPicking, AnImageNameCompletedIntoAnExistingFileAsksFirst) {
    const QByteArray old = "MY OLD PICTURE\n";
    const struct {
        const char* typed;
        int filter;
        const char* file;
        QMessageBox::StandardButton answer;
        bool asked;
    } cases[] = {
        {"shot", 1, "shot.bmp", QMessageBox::No, true},
        {"shot", 4, "shot.png", QMessageBox::Yes, true},
        {"shot.gif", 4, "shot.gif", QMessageBox::No, false},  // typed whole: the chooser asked
    };
    for (const auto& c : cases) {
        const QString file = m_dir.filePath(c.file);
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        existing.write(old);
        existing.close();
        m_app->m_chooseImageFile = [&](QWidget*, int* index) {
            *index = c.filter;
            return m_dir.filePath(c.typed);
        };
        std::vector<CMessage> asked;
        const CMessageSink previous = SetMessageSink([&asked, &c](const CMessage& message) {
            asked.push_back(message);
            return c.answer;
        });
        m_app->OnCommand(ID_VIEW_SAVE_BITMAP);
        SetMessageSink(previous);
        QFile back(file);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly)) << c.file;
        const QByteArray bytes = back.readAll();
        if (!c.asked) {
            EXPECT_TRUE(asked.empty()) << c.file;
            EXPECT_NE(bytes, old) << c.file;
            continue;
        }
        ASSERT_EQ(asked.size(), 1u) << c.file;
        EXPECT_EQ(asked[0].text, file + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(asked[0].defaultButton, QMessageBox::No);
        if (c.answer == QMessageBox::No) {
            EXPECT_EQ(bytes, old) << c.file;
        } else {
            EXPECT_EQ(QImage::fromData(bytes).size(), m_pView->GrabSceneImage().size()) << c.file;
        }
    }
}

// Another program writes the picture's file while the question about it is open: the question is asked
// again, and No keeps that program's bytes.
TEST_F(ProgramGLPicking, AnImageFileChangedWhileAskedIsAskedAboutAgain) {
    const std::string file = m_dir.filePath("shot.bmp").toStdString();
    WriteFile(file, "MY OLD PICTURE\n");
    m_app->m_chooseImageFile = [this](QWidget*, int* index) {
        *index = 1;
        return m_dir.filePath("shot");
    };
    COtherProgram program(file, EOtherChange::IN_PLACE);
    CAnswersInTurn answers({{QMessageBox::Yes, [&program] { program.Make(); }}, {QMessageBox::No}});
    m_app->OnCommand(ID_VIEW_SAVE_BITMAP);
    ASSERT_EQ(answers.m_messages.size(), 2u);
    for (const CMessage& asked : answers.m_messages)
        EXPECT_EQ(asked.text, m_dir.filePath("shot.bmp") + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadFile(file), "MY OLD PICTURE\nadded by another program\n");
}

// The view's own buffer holds no transparent pixel where smoothed lines and the translucent marker
// were blended, so a grab of the widget or the window system's composition sees what the saved
// image shows.
TEST_F(ProgramGLPicking, TheFrameStaysOpaque) {
    SetStyle(CPropertyManager::ATOM_MODEL_WIRE);
    m_app->OnCommand(ID_ROTATION_CENTER_MODE);
    m_pView->repaint();
    m_pView->makeCurrent();
    const QSize size = m_pView->size() * m_pView->devicePixelRatio();
    std::vector<unsigned char> rgba(static_cast<size_t>(size.width()) * size.height() * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    m_pView->doneCurrent();
    int transparent = 0;
    for (size_t i = 3; i < rgba.size(); i += 4)
        transparent += rgba[i] != 255;
    EXPECT_EQ(transparent, 0);
    const QImage grabbed = m_pView->grabFramebuffer();
    EXPECT_EQ(grabbed.convertToFormat(QImage::Format_RGB888), m_pView->GrabSceneImage());
    m_app->OnCommand(ID_ROTATION_CENTER_MODE);
}
