// The viewer's grid as a widget on the offscreen platform: scroll bounds and bars, row tops after
// every scroll, a mouse drag over known cells, the state colours in the painted pixels, highlight
// with scrolling, and painting limited to the rows in view.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "seq_fixtures.h"
#include "seqpanel/AminoAcidListCtrl.h"
#include "seqpanel/MoleculeListElement.h"
#include "tests/EventBound.h"

namespace {
using S = CListElementProperties;

// Molecules of one chain each, of the given lengths, with the grid over them.
struct CGridFixture {
    std::vector<std::unique_ptr<CMolecule>> molecules;
    CVector_CNode vector;
    CAminoAcidListCtrl grid;

    CGridFixture(int count, int length, QSize size = QSize(400, 300)) {
        const std::string residues = "ACDEFGHIKLMNPQRSTVWY";
        for (int m = 0; m < count; ++m) {
            std::string sequence;
            for (int i = 0; i < length; ++i)
                sequence += residues[static_cast<size_t>((i + m) % 20)];
            molecules.push_back(MakeMolecule({{'A', sequence}}));
            vector.Add(molecules.back().get());
        }
        grid.resize(size);
        grid.SetMolecules(&vector);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid, testwait::kEventBound));
    }
    S* Settings() const { return grid.GetSettings(); }
    // Centre of a cell of a row's symbol line, in grid pixels.
    QPoint CellCentre(int row, int line, int column) const {
        const CBaseListElement* r = grid.GetRow(row);
        return QPoint(Settings()->GetLabelWidth() + (column - grid.GetFirstColumn()) * Settings()->GetCellWidth() +
                          Settings()->GetCellWidth() / 2,
                      r->GetTop() + line * Settings()->GetCellHeight() + Settings()->GetCellHeight() / 2);
    }
    QColor PixelAt(const QImage& image, int row, int line, int column) const {
        // The cell's top-left inner pixel: background, never a letter.
        const QPoint p = CellCentre(row, line, column) -
                         QPoint(Settings()->GetCellWidth() / 2 - 1, Settings()->GetCellHeight() / 2 - 1);
        return image.pixelColor(p);
    }
};

QColor Color(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
} // namespace

TEST(SeqGrid, ScrollBoundsBarsAndTops) {
    CGridFixture f(30, 200);
    CAminoAcidListCtrl& grid = f.grid;
    QScrollBar* h = grid.GetHorizontalBar();
    QScrollBar* v = grid.GetVerticalBar();
    ASSERT_GT(f.Settings()->GetCellWidth(), 0);
    EXPECT_FALSE(h->isHidden());
    EXPECT_FALSE(v->isHidden());
    EXPECT_EQ(grid.GetTotalLines(), 60);  // a caption and a chain line per molecule

    // Out of range is refused and changes nothing; the last valid positions are the bars' maxima.
    EXPECT_FALSE(grid.SetRowOffset(1));
    EXPECT_FALSE(grid.SetFirstColumn(-1));
    EXPECT_FALSE(grid.SetFirstColumn(h->maximum() + 1));
    EXPECT_TRUE(grid.SetFirstColumn(h->maximum()));
    EXPECT_FALSE(grid.SetRowOffset(-v->maximum() - 1));
    EXPECT_TRUE(grid.SetRowOffset(-v->maximum()));
    EXPECT_EQ(grid.GetRowOffset(), -v->maximum());

    // The bottom action scrolls to the end, the top action to the start, a page by the visible lines;
    // each time every row's top follows at once.
    const int cellHeight = f.Settings()->GetCellHeight();
    auto expectTops = [&](int firstLine) {
        for (int r = 0; r < grid.CountRows(); ++r)
            ASSERT_EQ(grid.GetRow(r)->GetTop(), (2 * r - firstLine) * cellHeight + cellHeight) << r;
    };
    v->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(grid.GetRowOffset(), 0);
    expectTops(0);
    v->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid.GetRowOffset(), -v->maximum());
    expectTops(v->maximum());
    v->triggerAction(QAbstractSlider::SliderToMinimum);
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(-grid.GetRowOffset(), v->pageStep());
    expectTops(v->pageStep());
    h->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid.GetFirstColumn(), h->maximum());
    EXPECT_EQ(grid.GetRow(0)->GetFirstColumn(), h->maximum());

    // Growing the grid until everything fits hides both bars and brings the content to its start.
    grid.resize(200 * f.Settings()->GetCellWidth() + 200, 61 * cellHeight);
    QCoreApplication::processEvents();
    EXPECT_TRUE(h->isHidden());
    EXPECT_TRUE(v->isHidden());
    EXPECT_EQ(grid.GetFirstColumn(), 0);
    EXPECT_EQ(grid.GetRowOffset(), 0);
    expectTops(0);

    // Hiding the captions brings the content to its top as well.
    grid.resize(400, 300);
    QCoreApplication::processEvents();
    grid.SetRowOffset(-3);
    grid.SetShowCaptions(false);
    EXPECT_EQ(grid.GetRowOffset(), 0);
    EXPECT_EQ(grid.GetRow(1)->GetTop(), cellHeight);
}

TEST(SeqGrid, DragSelectsCellsAndPixelsShowTheStates) {
    CGridFixture f(3, 30);
    CAminoAcidListCtrl& grid = f.grid;
    CMolecule* first = f.molecules[0].get();
    first->GetChain(0)->GetResidue(5)->Select();  // applied in the model
    grid.DeselectAll();                            // every cell gets its state

    // A rectangle from row 0, column 2 to row 1, column 4 (rows hold one line each).
    QTest::mousePress(&grid, Qt::LeftButton, {}, f.CellCentre(0, 0, 2));
    QTest::mouseMove(&grid, f.CellCentre(1, 0, 4));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, f.CellCentre(1, 0, 4));
    for (int r = 0; r < 3; ++r) {
        std::string states;
        for (int c = 0; c < 7; ++c)
            states += static_cast<char>('0' + grid.GetRow(r)->GetCellState(0, c));
        EXPECT_EQ(states, r < 2 ? "1133311" : "1111111") << r;
    }
    EXPECT_TRUE(grid.HasUserSelection());

    const QImage image = grid.grab().toImage();
    EXPECT_EQ(f.PixelAt(image, 0, 0, 3), Color(f.Settings()->GetColor(S::USER_SELECTION)));
    EXPECT_EQ(f.PixelAt(image, 0, 0, 0), Color(f.Settings()->GetColor(S::UNSELECTED)));
    EXPECT_EQ(f.PixelAt(image, 0, 0, 5), Color(f.Settings()->GetColor(S::APPLIED)));

    // Apply puts the marks into the model; XOR over a marked and an unmarked cell toggles both.
    grid.Apply();
    EXPECT_TRUE(first->GetChain(0)->GetResidue(2)->IsSelected());
    EXPECT_FALSE(first->GetChain(0)->GetResidue(5)->IsSelected());
    grid.SetSymbolSelectionMode(S::MODE_XOR);
    grid.GetRow(2)->SelectCells(0, 0, 0, 0, S::MODE_XOR, 3);
    QTest::mousePress(&grid, Qt::LeftButton, {}, f.CellCentre(2, 0, 0));
    QTest::mouseMove(&grid, f.CellCentre(2, 0, 1));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, f.CellCentre(2, 0, 1));
    EXPECT_EQ(grid.GetRow(2)->GetCellState(0, 0), 1);
    EXPECT_EQ(grid.GetRow(2)->GetCellState(0, 1), 3);
    const QImage after = grid.grab().toImage();
    EXPECT_EQ(f.PixelAt(after, 0, 0, 2), Color(f.Settings()->GetColor(S::APPLIED)));

    // A drag from the label column in Lines style takes whole rows; in Normal mode the rest is cleared.
    grid.SetSymbolSelectionMode(S::MODE_NORMAL);
    grid.SetAreaSelectionStyle(S::STYLE_LINES);
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(2, f.CellCentre(1, 0, 0).y()));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(2, f.CellCentre(1, 0, 0).y()));
    EXPECT_EQ(grid.GetRow(1)->CountUserSelected(), 30);
    EXPECT_EQ(grid.GetRow(2)->CountUserSelected(), 0);
}

namespace {
// A molecule row that counts how often it is drawn and remembers the right edge it was given.
class CCountingRow : public CMoleculeListElement {
public:
    using CMoleculeListElement::CMoleculeListElement;
    bool Draw(QPainter* painter, int left, int top, int right, int bottom) override {
        ++m_draws;
        m_right = right;
        return CMoleculeListElement::Draw(painter, left, top, right, bottom);
    }
    int m_draws = 0;
    int m_right = 0;
};
} // namespace

TEST(SeqGrid, PaintsOnlyTheRowsInView) {
    auto molecule = MakeMolecule({{'A', std::string(500, 'A')}});
    CAminoAcidListCtrl grid;
    grid.resize(300, 200);
    std::vector<CCountingRow*> rows;
    for (int i = 0; i < 200; ++i) {
        rows.push_back(new CCountingRow(grid.GetSettings(), molecule.get()));
        grid.AppendRow(rows.back());
    }
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid, testwait::kEventBound));
    grid.InvalidateCells(true);
    grid.grab();
    const int perRow = 2 * grid.GetSettings()->GetCellHeight();
    const int inView = 200 / perRow + 1;
    int drawn = 0;
    for (CCountingRow* row : rows)
        drawn += row->m_draws > 0 ? 1 : 0;
    EXPECT_LE(drawn, inView);
    EXPECT_GE(drawn, inView - 1);
    EXPECT_LE(rows[0]->m_right, 300);
    for (CCountingRow* row : rows)
        row->m_draws = 0;
    // Scrolled to the end: only the last rows are drawn.
    grid.GetVerticalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    grid.grab();
    EXPECT_EQ(rows[0]->m_draws, 0);
    EXPECT_GT(rows[199]->m_draws, 0);
}

TEST(SeqGrid, HighlightScrollsToTheResidueAndReplacingRowsIsAnnounced) {
    CGridFixture f(40, 300);
    CAminoAcidListCtrl& grid = f.grid;
    CResidue* far = f.molecules[35]->GetChain(0)->GetResidue(250);
    grid.HighlightResidue(far);
    EXPECT_EQ(grid.GetRow(35)->GetCellColor(0, 250), CBaseListElement::HIGHLIGHT_COLOR);
    const QPoint cell = f.CellCentre(35, 0, 250);
    EXPECT_TRUE(QRect(0, 0, grid.width(), grid.height()).contains(cell)) << cell.x() << "," << cell.y();
    const QImage image = grid.grab().toImage();
    EXPECT_EQ(f.PixelAt(image, 35, 0, 250), Color(CBaseListElement::HIGHLIGHT_COLOR));
    grid.HighlightResidue(nullptr);
    EXPECT_NE(grid.GetRow(35)->GetCellColor(0, 250), CBaseListElement::HIGHLIGHT_COLOR);

    QSignalSpy replaced(&grid, &CBaseListCtrl::rowsReplaced);
    grid.SetMolecules(&f.vector);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(grid.CountRows(), 40);
}
