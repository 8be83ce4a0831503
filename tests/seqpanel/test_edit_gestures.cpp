// The sequence editor's gesture rules as a pure function, and run over a real alignment (the light and
// heavy chains of the 1a0q Fab, aligned by clustalo): a press on a gap, with Shift, with Ctrl, a plain
// press; moves; the release; a double-click; each with the steps it runs and what the alignment
// becomes. Cells are given directly: the pixel mapping of the row is tested with the window.
#include <gtest/gtest.h>

#include "editor_fixtures.h"
#include "seqpanel/AlignmentEditSession.h"
#include "seqpanel/EditGestures.h"
#include "seqpanel/EditListElementProperties.h"

namespace {
using G = CEditGestures;
using Steps = std::vector<G::EStep>;

TEST(EditGestures, PressMoveReleaseStepsByPointerAndKeys) {
    struct {
        const char* name;
        bool onGap, onMarked, shift, ctrl, normal;
        Steps press, move, release;
    } cases[] = {
        {"Shift on a gap: a new gap selection", true, false, true, false, true,
         {G::RESET_RESIDUE_MARKS, G::BEGIN_GAP_OPERATION, G::RESET_GAP_MARKS, G::EXTEND_GAP_SELECTION, G::REDRAW},
         {G::EXTEND_GAP_SELECTION, G::REDRAW}, {G::REDRAW, G::NOTIFY_OWNER}},
        {"plain inside a marked run: the run stays marked and moves", true, true, false, false, true,
         {G::RESET_RESIDUE_MARKS, G::BEGIN_GAP_OPERATION, G::REDRAW}, {G::MOVE_GAP_RUN, G::REDRAW},
         {G::RECALCULATE, G::REDRAW, G::NOTIFY_OWNER}},
        {"plain on an unmarked gap: gap marks go", true, false, false, false, false,
         {G::BEGIN_GAP_OPERATION, G::RESET_GAP_MARKS, G::REDRAW}, {G::MOVE_GAP_RUN, G::REDRAW},
         {G::RECALCULATE, G::REDRAW, G::NOTIFY_OWNER}},
        {"Ctrl on a residue: fragmentation", false, false, false, true, true,
         {G::RESET_RESIDUE_MARKS, G::RESET_GAP_MARKS, G::BEGIN_GAP_OPERATION, G::BEGIN_DISPLACEMENT, G::REDRAW},
         {G::MOVE_FRAGMENTATION_POINT, G::BEGIN_GAP_OPERATION, G::REDRAW},
         {G::END_DISPLACEMENT, G::RECALCULATE, G::REDRAW, G::NOTIFY_OWNER}},
        {"plain on a residue in XOR mode: a band, marks kept", false, false, false, false, false,
         {G::RESET_GAP_MARKS, G::BEGIN_BAND, G::REDRAW}, {G::MOVE_BAND}, {G::END_BAND, G::NOTIFY_OWNER}},
        {"Ctrl over a gap is a gap drag", true, false, false, true, true,
         {G::RESET_RESIDUE_MARKS, G::BEGIN_GAP_OPERATION, G::RESET_GAP_MARKS, G::REDRAW},
         {G::MOVE_GAP_RUN, G::REDRAW}, {G::RECALCULATE, G::REDRAW, G::NOTIFY_OWNER}},
    };
    for (const auto& c : cases) {
        G gestures;
        EXPECT_EQ(gestures.Press({c.onGap, c.onMarked}, {c.shift, c.ctrl}, c.normal), c.press) << c.name;
        EXPECT_EQ(gestures.Move({c.shift, c.ctrl}), c.move) << c.name;
        EXPECT_EQ(gestures.Release(), c.release) << c.name;
        EXPECT_EQ(gestures.GetDragMode(), G::DRAG_NONE) << c.name;
        EXPECT_FALSE(gestures.IsBanding()) << c.name;
        // Without a button: the hover text.
        EXPECT_EQ(gestures.Move({}), Steps{G::SHOW_HOVER}) << c.name;
    }
    G gestures;
    EXPECT_EQ(gestures.DoubleClick(), (Steps{G::BEGIN_GAP_OPERATION, G::SELECT_GAP_RUN, G::REDRAW}));
    EXPECT_EQ(gestures.Release(), Steps{G::NOTIFY_OWNER});
}

// Events at cells, run through the gesture rules onto an editing session of the real alignment.
struct SEvent {
    char kind;  // 'P' press, 'M' move, 'R' release, 'D' double-click
    int column, line;
    bool shift = false, ctrl = false;
};

class GestureRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_host = ReadStore(FabAlignmentPath());
        ASSERT_EQ(m_host->GetColsNum(), 224);
        m_host->SetProperies(&m_settings);
        m_session.Bind(m_host.get());
    }
    void Play(const std::vector<SEvent>& events, bool normal = true) {
        for (const SEvent& e : events) {
            Steps steps;
            if (e.kind == 'P') {
                G::SPointer pointer{m_session.IsGapAt(e.column, e.line),
                                    m_session.IsCellAt(e.column, e.line, CAlignmentStore::MARK_KIND_MASK,
                                                       CAlignmentStore::MARKED_GAP)};
                steps = m_gestures.Press(pointer, {e.shift, e.ctrl}, normal);
            } else if (e.kind == 'M') {
                steps = m_gestures.Move({e.shift, e.ctrl});
            } else if (e.kind == 'R') {
                steps = m_gestures.Release();
            } else {
                steps = m_gestures.DoubleClick();
            }
            for (G::EStep step : steps)
                m_session.Perform(step, e.column, e.line, true);
        }
    }
    const CAlignmentStore& Working() const { return *m_session.GetWorkingStore(); }

    CEditListElementProperties m_settings;
    std::unique_ptr<CAlignmentStore> m_host;
    CAlignmentEditSession m_session;
    G m_gestures;
};

const char* const L0 = "IELTQSPSSLSASLGGKVTITCKASQD--IKKYIGWYQHKPGKQPRLLIHYTSTLLPGI-";
const char* const H0 = "VQLQESDA-ELVKPGASVKISCKASGYTFTDHVIHWVKQKPEQGLE----WIGYISPGNG";

TEST_F(GestureRun, ShiftDragMarksGapsOfThePressRowOnly) {
    Play({{'P', 27, 0, true}, {'M', 28, 0, true}, {'M', 46, 1, true}, {'R', 46, 1}});
    EXPECT_EQ(MarkedColumns(Working(), 0, 4), (std::vector<int>{27, 28}));
    EXPECT_TRUE(MarkedColumns(Working(), 1, 4).empty());
    EXPECT_EQ(RowText(Working(), 0, 0, 60), L0);
    EXPECT_TRUE(m_session.IsPending());  // marks are changes: Apply carries them
}

TEST_F(GestureRun, MarkedRunSlidesPastResiduesAndStopsBeforeTheNextGap) {
    Play({{'P', 27, 0, true}, {'M', 28, 0, true}, {'R', 28, 0}});
    Play({{'P', 27, 0}, {'M', 29, 0}, {'M', 40, 0}, {'R', 40, 0}});
    EXPECT_EQ(RowText(Working(), 0, 0, 60), "IELTQSPSSLSASLGGKVTITCKASQDIKKYIGWYQHKPG--KQPRLLIHYTSTLLPGI-");
    EXPECT_EQ(MarkedColumns(Working(), 0, 4), (std::vector<int>{40, 41}));
    // Further right the run meets the gap at column 59 and stops in front of it.
    Play({{'P', 40, 0}, {'M', 60, 0}, {'R', 60, 0}});
    EXPECT_EQ(RowText(Working(), 0, 0, 60), "IELTQSPSSLSASLGGKVTITCKASQDIKKYIGWYQHKPGKQPRLLIHYTSTLLPGI---");
    EXPECT_EQ(RowText(Working(), 1, 0, 60), H0);
    EXPECT_EQ(Working().GetColsNum(), 224);
}

TEST_F(GestureRun, PlainDragOfAnUnmarkedGapMovesNothing) {
    Play({{'P', 8, 1}, {'M', 12, 1}, {'R', 12, 1}});
    EXPECT_EQ(RowText(Working(), 1, 0, 60), H0);
    // Marks reset by the press on cells never marked are no change.
    EXPECT_FALSE(m_session.IsPending());
}

TEST_F(GestureRun, CtrlDragOpensAndClosesGapsAtThePressColumn) {
    struct {
        bool beginInsertion;
        int to;
        const char* heavy;      // row 1, columns 0-19
        const char* lightEnds;  // row 0, first 4 and last 4 columns
        int columns;
    } cases[] = {
        // Two gaps: the heavy chain's three trailing gaps take them.
        {false, 12, "VQLQESDA-E--LVKPGASV", "IELT|NRNE", 224},
        // Five gaps: two columns more, at the light chain's end or start.
        {false, 15, "VQLQESDA-E-----LVKPG", "IELT|NE--", 226},
        {true, 15, "VQLQESDA-E-----LVKPG", "--IE|NRNE", 226},
    };
    for (const auto& c : cases) {
        m_settings.SetBeginGapInsertion(c.beginInsertion);
        m_session.Bind(m_host.get());
        Play({{'P', 10, 1, false, true}, {'M', c.to, 1, false, true}, {'R', c.to, 1}});
        const CAlignmentStore& w = Working();
        EXPECT_EQ(RowText(w, 1, 0, 20), c.heavy) << c.to;
        EXPECT_EQ(RowText(w, 0, 0, 4) + "|" + RowText(w, 0, w.GetColsNum() - 4, 4), c.lightEnds) << c.to;
        EXPECT_EQ(w.GetColsNum(), c.columns) << c.to;
    }
    // Back to the left in the same drag: only the inserted gaps go.
    m_settings.SetBeginGapInsertion(false);
    m_session.Bind(m_host.get());
    Play({{'P', 10, 1, false, true}, {'M', 12, 1, false, true}, {'M', 11, 1, false, true}, {'R', 11, 1}});
    EXPECT_EQ(RowText(Working(), 1, 0, 20), "VQLQESDA-E-LVKPGASVK");
    EXPECT_EQ(RowText(Working(), 1, 220, 4), "IE--");
}

TEST_F(GestureRun, CtrlDragLeftRemovesOnlyGapsAndStopsAtTheFirstResidue) {
    // At column 29 two gaps lie to the left: both go, the alignment narrows to its last residue column.
    Play({{'P', 29, 0, false, true}, {'M', 27, 0, false, true}, {'M', 25, 0, false, true}, {'R', 25, 0}});
    EXPECT_EQ(RowText(Working(), 0, 0, 40), "IELTQSPSSLSASLGGKVTITCKASQDIKKYIGWYQHKPG");
    EXPECT_EQ(Working().GetColsNum(), 222);
    // At column 30 a residue lies to the left: the drag is blocked until its release.
    m_session.Bind(m_host.get());
    Play({{'P', 30, 0, false, true}, {'M', 29, 0, false, true}, {'M', 28, 0, false, true}, {'R', 28, 0}});
    EXPECT_EQ(RowText(Working(), 0, 0, 60), L0);
    // The block ends with the drag, even when the release is off the drag's row.
    Play({{'P', 30, 0, false, true}, {'M', 29, 0, false, true}, {'R', 29, 1}});
    Play({{'P', 29, 0, false, true}, {'M', 28, 0, false, true}, {'R', 28, 0}});
    EXPECT_EQ(RowText(Working(), 0, 0, 30), "IELTQSPSSLSASLGGKVTITCKASQD-IK");
}

TEST_F(GestureRun, DoubleClickMarksAWholeGapRunAndRemoveSelectedGapsDropsIt) {
    Play({{'D', 50, 1}, {'R', 50, 1}});
    EXPECT_TRUE(MarkedColumns(Working(), 1, 4).empty());  // a residue: nothing
    Play({{'D', 47, 1}, {'R', 47, 1}});
    EXPECT_EQ(MarkedColumns(Working(), 1, 4), (std::vector<int>{46, 47, 48, 49}));
    m_session.RemoveSelectedGaps();
    EXPECT_EQ(RowText(Working(), 1, 40, 12), "PEQGLEWIGYIS");
    EXPECT_EQ(RowText(Working(), 1, 212, 12), "DKKIE-------");
    EXPECT_EQ(RowText(Working(), 0, 0, 60), L0);
    EXPECT_EQ(Working().GetColsNum(), 224);
}

TEST_F(GestureRun, BandPressesResetResidueMarksOnlyInNormalMode) {
    m_session.SelectStoreCells(0, 0, 3, 0, 1, CAlignmentStore::MARK_STATE_SELECTED, false);
    Play({{'P', 10, 1}, {'R', 10, 1}}, false);  // XOR mode: the band's own selection runs in the grid
    EXPECT_EQ(MarkedColumns(Working(), 0, 3), (std::vector<int>{0, 1, 2, 3}));
    Play({{'P', 10, 1}, {'R', 10, 1}}, true);
    EXPECT_TRUE(MarkedColumns(Working(), 0, 3).empty());
}
} // namespace
