// The matrix diagram: pair colours and texts on real entries, the grid's layout arithmetic, and the
// window's model, kind, mode and clone handling.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <cstring>
#include <string>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "dialogs/AtomProximityGridCtrl.h"
#include "dialogs/AtomProximityGridDialog.h"
#include "dialogs/ProximityColorGenerator.h"
#include "dialogs/ProximityGridGeometry.h"
#include "app/controls/NotifyCombo.h"
#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Residue.h"
#include "tests/model/test_pdb_files.h"

namespace {
using Gen = CAtomProximityColorGeneratorBase;

pdbtest::Molecules LoadEntry(const char* name) {
    std::string text = pdbtest::ReadTestFile(name);
    EXPECT_FALSE(text.empty()) << "missing test data " << name;
    return pdbtest::Load(text);
}

void AddResidues(CMolecule* m, CVector_CNode* out, bool atoms) {
    for (int c = 0; c < m->CountChains(); ++c)
        for (int r = 0; r < m->GetChain(c)->CountResidues(); ++r) {
            CResidue* residue = m->GetChain(c)->GetResidue(r);
            if (!atoms)
                out->Add(residue);
            else
                for (int a = 0; a < residue->CountAtoms(); ++a)
                    out->Add(residue->GetAtom(a));
        }
}

int IndexOf(CVector_CNode& nodes, CNode* node) {
    for (int k = 0; k < nodes.Size(); ++k)
        if (nodes.Get(k) == node)
            return k;
    return -1;
}

// The amino-acid residue of a chain with a residue number, from a list of residues; null when absent.
CResidue* FindResidue(CVector_CNode& residues, char chain, int number) {
    for (int k = 0; k < residues.Size(); ++k) {
        auto* r = static_cast<CResidue*>(residues.Get(k));
        if (r->m_chain->m_id == chain && r->m_number == number && r->m_chain->m_hetero == 0)
            return r;
    }
    return nullptr;
}
} // namespace

TEST(ProximityColors, DistanceRampAndIdentityDiagonal) {
    struct { float distance; COLORREF color; } ramp[] = {
        {0.0f, RGB(127, 0, 0)}, {13.5f, RGB(0, 191, 0)}, {27.0f, 0xFF0000}, {30.0f, 0xFF0000}, {-1.0f, RGB(127, 0, 0)}};
    for (const auto& row : ramp)
        EXPECT_EQ(CAtomProximityColorGeneratorAtoms::DistanceToColor(row.distance), row.color) << row.distance;

    auto molecules = LoadEntry("1ubq.pdb");
    ASSERT_FALSE(molecules.empty());
    CVector_CNode atoms;
    AddResidues(molecules[0].get(), &atoms, true);
    CAtomProximityColorGeneratorAtoms gen;
    EXPECT_EQ(gen.GetRowCount(), 0);
    EXPECT_EQ(gen.GetPairColor(0, 0), 0u);
    gen.SetNodes(&atoms);
    EXPECT_EQ(gen.GetPairColor(5, 5), RGB(127, 0, 0));  // upper mode distance: 0 Å on the diagonal
    EXPECT_EQ(gen.GetPairColor(atoms.Size(), 0), 0u);
    gen.SetUpperMode(Gen::IDENTITY);
    gen.SetUpperMode(7);  // ignored
    EXPECT_EQ(gen.GetUpperMode(), Gen::IDENTITY);
    EXPECT_EQ(gen.GetPairColor(5, 5), 0x0000FFu);
    // Atoms 0 (N) and 1 (CA): "Atoms N and CA are not identical"; the lower triangle is identity too.
    EXPECT_EQ(gen.GetPairInfo(0, 1), "Atoms N and CA are not identical");
    EXPECT_EQ(gen.GetPairInfo(1, 0), "Atoms CA and N are not identical");
}

TEST(ProximityColors, ResidueTextsNameListPositions) {
    auto molecules = LoadEntry("1ubq.pdb");
    CVector_CNode residues;
    AddResidues(molecules[0].get(), &residues, false);
    CAtomProximityColorGeneratorResidues gen;
    gen.SetNodes(&residues);
    // Positions 3 and 7 of the list are PHE 4 and LEU 8 of the file: named by position, not number.
    const std::string text = gen.GetPairInfo(3, 7);
    EXPECT_EQ(text.rfind("Distance between PHE3 and LEU7 is ", 0), 0u) << text;
    EXPECT_EQ(gen.GetPairInfo(7, 3), "Amino acids LEU7 and PHE3 are not identical");
    gen.SetLowerMode(Gen::SS_BOND);
    EXPECT_EQ(gen.GetPairInfo(7, 3), "No SS bond");
}

// Amino-acid identity compares the residue-table entries of the names: the same amino acid at two
// places is identical, two amino acids that share a residue number in two chains are not.
TEST(ProximityColors, AminoAcidIdentityByResidueTableEntry) {
    auto molecules = LoadEntry("1a0q.pdb.gz");
    ASSERT_FALSE(molecules.empty());
    CVector_CNode residues;
    AddResidues(molecules[0].get(), &residues, false);
    CAtomProximityColorGeneratorAAResidues gen;
    gen.SetUpperMode(Gen::IDENTITY);
    gen.SetLowerMode(Gen::IDENTITY);
    gen.SetNodes(&residues);
    struct Pair {
        char chainA;
        int numberA;
        char chainB;
        int numberB;
        bool identical;
    } pairs[] = {
        {'L', 23, 'L', 88, true},    // CYS and CYS
        {'L', 23, 'H', 22, true},    // CYS of both chains
        {'L', 10, 'H', 10, false},   // SER and GLU, both numbered 10
        {'L', 23, 'H', 23, false},   // CYS and LYS, both numbered 23
        {'L', 10, 'L', 10, true},    // the diagonal
    };
    for (const Pair& p : pairs) {
        CResidue* x = FindResidue(residues, p.chainA, p.numberA);
        CResidue* y = FindResidue(residues, p.chainB, p.numberB);
        ASSERT_TRUE(x && y);
        const int a = IndexOf(residues, x), b = IndexOf(residues, y);
        SCOPED_TRACE(std::string(x->m_name) + " " + y->m_name);
        // The names say which pairs are the same amino acid.
        ASSERT_EQ(std::strcmp(x->m_name, y->m_name) == 0, p.identical);
        const COLORREF expected = p.identical ? 0x0000FFu : 0xFFFFFFu;
        EXPECT_EQ(gen.GetPairColor(a, b), expected);
        EXPECT_EQ(gen.GetPairColor(b, a), expected);
    }
}

// Hydrogen-bond partners are found by node, so residue numbers that repeat across the chains of an
// antibody (L 1.., H 1..) never mix partners up; every bond of the model shows in both triangles.
TEST(ProximityColors, HydrogenBondPartnersByNodeAcrossChains) {
    auto molecules = LoadEntry("1a0q.pdb.gz");
    ASSERT_FALSE(molecules.empty());
    CMolecule* m = molecules[0].get();
    ASSERT_TRUE(m->m_hBonds && m->m_hBonds->Size() > 50);
    CVector_CNode residues;
    AddResidues(m, &residues, false);
    CAtomProximityColorGeneratorResidues gen;
    gen.SetUpperMode(Gen::HYDROGEN_BONDS);
    gen.SetLowerMode(Gen::HYDROGEN_BONDS);
    gen.SetNodes(&residues);
    int checked = 0;
    for (int k = 0; k < m->m_hBonds->Size(); ++k) {
        CBond* bond = m->m_hBonds->Get(k);
        int a = IndexOf(residues, bond->m_atom1->m_residue), b = IndexOf(residues, bond->m_atom2->m_residue);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        EXPECT_EQ(gen.GetPairColor(a, b), CAtomProximityColorGeneratorAtoms::HBOND_COLOR);
        EXPECT_EQ(gen.GetPairColor(b, a), CAtomProximityColorGeneratorAtoms::HBOND_COLOR);
        ++checked;
    }
    EXPECT_GT(checked, 50);
    // A pair of the same residue numbers in the two chains is not bonded.
    CResidue* l10 = nullptr;
    CResidue* h10 = nullptr;
    for (int k = 0; k < residues.Size(); ++k) {
        auto* r = static_cast<CResidue*>(residues.Get(k));
        if (r->m_number == 10 && r->m_chain->m_id == 'L') l10 = r;
        if (r->m_number == 10 && r->m_chain->m_id == 'H') h10 = r;
    }
    ASSERT_TRUE(l10 && h10);
    EXPECT_EQ(gen.GetPairColor(IndexOf(residues, l10), IndexOf(residues, h10)), 0xFFFFFFu);
    const std::string absent = gen.GetPairInfo(IndexOf(residues, l10), IndexOf(residues, h10));
    EXPECT_EQ(absent.rfind("H-Bond is absent between ", 0), 0u) << absent;
}

// 1a0q has four disulphides (SSBOND records, 2.02 Å): cysteine SG atoms and their residues are grey,
// other cysteine pairs white.
TEST(ProximityColors, DisulphidesOfARealAntibody) {
    auto molecules = LoadEntry("1a0q.pdb.gz");
    CMolecule* m = molecules[0].get();
    CVector_CNode residues, atoms;
    AddResidues(m, &residues, false);
    AddResidues(m, &atoms, true);
    CResidue* c23 = FindResidue(residues, 'L', 23);
    CResidue* c88 = FindResidue(residues, 'L', 88);
    CResidue* c134 = FindResidue(residues, 'L', 134);
    ASSERT_TRUE(c23 && c88 && c134);
    CAtomProximityColorGeneratorResidues byResidue;
    byResidue.SetUpperMode(Gen::SS_BOND);
    byResidue.SetNodes(&residues);
    const int i23 = IndexOf(residues, c23), i88 = IndexOf(residues, c88), i134 = IndexOf(residues, c134);
    EXPECT_EQ(byResidue.GetPairColor(i23, i88), CAtomProximityColorGeneratorAtoms::SS_BOND_COLOR);
    EXPECT_EQ(byResidue.GetPairColor(i23, i134), 0xFFFFFFu);
    EXPECT_EQ(byResidue.GetPairInfo(i23, i88), "SS bond between CYS" + std::to_string(i23) + " and CYS" +
                                                   std::to_string(i88));
    CAtomProximityColorGeneratorAtoms byAtom;
    byAtom.SetUpperMode(Gen::SS_BOND);
    byAtom.SetNodes(&atoms);
    const int s23 = IndexOf(atoms, c23->GetAtom("SG")), s88 = IndexOf(atoms, c88->GetAtom("SG"));
    EXPECT_EQ(byAtom.GetPairColor(std::min(s23, s88), std::max(s23, s88)), CAtomProximityColorGeneratorAtoms::SS_BOND_COLOR);
    EXPECT_EQ(byAtom.GetPairColor(s23, s23), 0xFFFFFFu);
    EXPECT_EQ(byAtom.GetPairInfo(std::min(s23, s88), std::max(s23, s88)), "SS bond between SG and SG");
}

TEST(ProximityGridGeometry, LayoutScrollRangesAndCells) {
    CProximityGridGeometry g;
    // 3 nodes in a 300 x 300 area (client 312 x 312): 100 px cells, centred, no bars.
    g.Compute(312, 312, 3);
    EXPECT_EQ(g.CellSize(), 100);
    EXPECT_EQ(g.OriginX(), 9);
    EXPECT_EQ(g.OriginY(), 3);
    EXPECT_FALSE(g.NeedsHorizontalBar());
    EXPECT_FALSE(g.NeedsVerticalBar());
    int i = -1, j = -1;
    ASSERT_TRUE(g.CellAt(9, 3 + 299, 0, 0, &i, &j));  // bottom-left cell shows (0, 0)
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 0);
    ASSERT_TRUE(g.CellAt(9, 3, 0, 0, &i, &j));  // top-left cell shows (0, n - 1)
    EXPECT_EQ(j, 2);
    ASSERT_TRUE(g.CellAt(9 + 100, 3 + 100, 0, 0, &i, &j));  // first pixel of a cell belongs to that cell
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 1);
    EXPECT_FALSE(g.CellAt(8, 50, 0, 0, &i, &j));
    EXPECT_FALSE(g.CellAt(9 + 300, 50, 0, 0, &i, &j));
    // 2,000 atoms in 800 x 600: 1 px cells, both bars, ranges to the last node.
    g.Compute(800, 600, 2000);
    EXPECT_EQ(g.CellSize(), 1);
    EXPECT_TRUE(g.NeedsHorizontalBar());
    EXPECT_TRUE(g.NeedsVerticalBar());
    EXPECT_EQ(g.HorizontalMaximum(), 2000 - (800 - 12));
    EXPECT_EQ(g.VerticalMaximum(), 2000 - (600 - 12));
    ASSERT_TRUE(g.CellAt(g.OriginX(), g.OriginY(), 10, 20, &i, &j));
    EXPECT_EQ(i, 10);
    EXPECT_EQ(j, 2000 - 1 - 20);
    // A client wider than the node count but an area smaller than it still needs the bar.
    g.Compute(500, 500, 495);
    EXPECT_TRUE(g.NeedsHorizontalBar());
    EXPECT_EQ(g.HorizontalMaximum(), 495 - 488);
    // Nothing before the first layout.
    CProximityGridGeometry empty;
    EXPECT_FALSE(empty.CellAt(10, 10, 0, 0, &i, &j));
}

namespace {
// The atoms of 1ubq in a 400 x 300 grid: more nodes than pixels, so 1 px cells and both scroll bars.
struct CAtomGrid {
    pdbtest::Molecules molecules = LoadEntry("1ubq.pdb");
    CVector_CNode atoms;
    CAtomProximityColorGeneratorAtoms gen;
    QWidget host;
    CAtomProximityGridCtrl grid{&host};
    CAtomGrid() {
        AddResidues(molecules[0].get(), &atoms, true);
        gen.SetNodes(&atoms);
        grid.resize(400, 300);
        host.show();
        grid.SetGenerator(&gen);
    }
};
} // namespace

TEST(ProximityGridCtrl, ScrollShiftsThePictureAndHoverMarksTheMirror) {
    CAtomGrid f;
    CVector_CNode& atoms = f.atoms;
    CAtomProximityColorGeneratorAtoms& gen = f.gen;
    CAtomProximityGridCtrl& grid = f.grid;
    QImage before = grid.Picture();
    const CProximityGridGeometry& g = grid.Geometry();
    ASSERT_EQ(g.CellSize(), 1);
    ASSERT_TRUE(g.NeedsVerticalBar());
    // The cell under a point carries its pair's colour.
    const int x = g.OriginX() + 40, y = g.OriginY() + 30;
    const COLORREF expected = gen.GetPairColor(40, atoms.Size() - 1 - 30);
    EXPECT_EQ(QColor(before.pixel(x, y)), QColor(GetRValue(expected), GetGValue(expected), GetBValue(expected)));
    // One line down: the picture moves up one row, the new bottom row is drawn.
    grid.verticalScrollBar()->setValue(1);
    QImage after = grid.Picture();
    EXPECT_EQ(after.pixel(x, y - 1), before.pixel(x, y));
    const COLORREF bottom = gen.GetPairColor(40, atoms.Size() - 1 - (g.VisibleRows() - 1 + 1));
    EXPECT_EQ(QColor(after.pixel(x, g.OriginY() + g.VisibleRows() - 1)),
              QColor(GetRValue(bottom), GetGValue(bottom), GetBValue(bottom)));
    // Hover reports the pair; out of the matrix reports (-1, -1).
    std::vector<std::pair<int, int>> hovered;
    QObject::connect(&grid, &CAtomProximityGridCtrl::cellHovered, [&](int i, int j) { hovered.emplace_back(i, j); });
    grid.HoverAt(x, y);
    ASSERT_EQ(hovered.size(), 1u);
    EXPECT_EQ(hovered[0], std::make_pair(40, static_cast<int>(atoms.Size()) - 1 - 30 - 1));
    grid.HoverAt(0, 0);
    EXPECT_EQ(hovered.back(), std::make_pair(-1, -1));
}

TEST(ProximityGridCtrl, ScrolledPictureEqualsAFullRedrawAndKeepsTheMarginsWhite) {
    CAtomGrid f;
    CAtomProximityGridCtrl& grid = f.grid;
    grid.Picture();
    const CProximityGridGeometry& g = grid.Geometry();
    ASSERT_EQ(g.CellSize(), 1);
    ASSERT_TRUE(g.NeedsHorizontalBar() && g.NeedsVerticalBar());
    // Line and page steps both ways, and jumps as a released thumb makes them, one after the other:
    // each shifts the picture, whose edges must not spill into the margin, the gaps or the bar strips.
    struct Step { bool horizontal; int value; } steps[] = {
        {false, 1}, {false, 11}, {false, 1}, {true, 10}, {true, 9}, {true, 0},
        {false, g.VerticalMaximum()}, {true, g.HorizontalMaximum()}, {false, g.VerticalMaximum() - 10},
        {true, g.HorizontalMaximum() - 1},
    };
    const QRgb white = qRgb(255, 255, 255);
    for (const Step& step : steps) {
        SCOPED_TRACE((step.horizontal ? "horizontal " : "vertical ") + std::to_string(step.value));
        (step.horizontal ? grid.horizontalScrollBar() : grid.verticalScrollBar())->setValue(step.value);
        const QImage scrolled = grid.Picture();
        const int w = scrolled.width(), h = scrolled.height();
        const int matrixRight = g.OriginX() + g.VisibleColumns(), matrixBottom = g.OriginY() + g.VisibleRows();
        const int barLeft = g.OriginX() - CProximityGridGeometry::GAP - CProximityGridGeometry::BAR_WIDTH;
        const int barTop = matrixBottom + CProximityGridGeometry::GAP;
        int spilled = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inMatrix = x >= g.OriginX() && x < matrixRight && y >= g.OriginY() && y < matrixBottom;
                const bool inLeftBar = x >= barLeft && x < barLeft + CProximityGridGeometry::BAR_WIDTH &&
                                       y >= g.OriginY() && y < matrixBottom;
                const bool inBottomBar = y >= barTop && y < barTop + CProximityGridGeometry::BAR_WIDTH &&
                                         x >= g.OriginX() && x < matrixRight;
                if (!inMatrix && !inLeftBar && !inBottomBar && scrolled.pixel(x, y) != white)
                    ++spilled;
            }
        EXPECT_EQ(spilled, 0);
        // The same position drawn from scratch (a dirty control draws everything).
        CAtomProximityGridCtrl fresh(&f.host);
        fresh.resize(grid.size());
        fresh.show();
        fresh.SetGenerator(&f.gen);
        fresh.horizontalScrollBar()->setValue(grid.GetHorizontalPosition());
        fresh.verticalScrollBar()->setValue(grid.GetVerticalPosition());
        EXPECT_TRUE(fresh.Picture() == scrolled) << "the scrolled picture differs from a full redraw";
    }
}

namespace {
void Choose(CNotifyCombo* combo, int item) {
    combo->setCurrentIndex(item);
    Q_EMIT combo->activated(item);  // what a user's choice sends
}
} // namespace

TEST(MatrixDiagram, ModelKindModesAndClonesFollowTheScene) {
    CAtomProximityGridDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Matrix diagram");
    EXPECT_EQ(dialog.GetTypeCombo()->currentText(), "Residue");
    EXPECT_EQ(dialog.GetUpperModeCombo()->currentIndex(), -1);
    EXPECT_EQ(dialog.GetGenerator()->GetRowCount(), 0);

    auto ubq = LoadEntry("1ubq.pdb");
    CMolecule unnamed;
    CVector_CNode scene;
    scene.Add(ubq[0].get());
    scene.Add(&unnamed);
    dialog.SetMolecules(&scene);
    EXPECT_EQ(dialog.GetUpperModeCombo()->currentText(), "Distance");
    EXPECT_EQ(dialog.GetLowerModeCombo()->currentText(), "Distance");
    EXPECT_EQ(dialog.GetTypeCombo()->currentText(), "Atom");
    // The header's classification field, without its padding.
    EXPECT_EQ(dialog.GetModelCombo()->currentText(), "CHROMOSOMAL PROTEIN");
    EXPECT_EQ(dialog.GetModelCombo()->itemText(1), "---");
    EXPECT_EQ(dialog.GetGenerator()->GetRowCount(), ubq[0]->CountAtoms());

    // The lower triangle shows hydrogen bonds, the upper keeps distances; switching the kind keeps both.
    Choose(dialog.GetLowerModeCombo(), 3);
    EXPECT_EQ(dialog.GetGenerator()->GetLowerMode(), CAtomProximityColorGeneratorBase::HYDROGEN_BONDS);
    Choose(dialog.GetTypeCombo(), 2);
    EXPECT_EQ(dialog.GetType(), CAtomProximityGridDialog::TYPE_AA_RESIDUES);
    EXPECT_EQ(dialog.GetGenerator()->GetLowerMode(), CAtomProximityColorGeneratorBase::HYDROGEN_BONDS);
    EXPECT_EQ(dialog.GetGenerator()->GetRowCount(), 76);

    dialog.ShowCellInfo(3, 7);
    EXPECT_TRUE(dialog.GetStatusText().startsWith("3,7 / Distance between PHE3 and LEU7 is ")) << dialog.GetStatusText().toStdString();
    dialog.ShowCellInfo(-1, -1);
    EXPECT_TRUE(dialog.GetStatusText().isEmpty());

    Choose(dialog.GetUpperModeCombo(), 1);
    Choose(dialog.GetLowerModeCombo(), 2);
    CAtomProximityGridDialog* clone = dialog.Clone();
    EXPECT_EQ(clone->GetTypeCombo()->currentText(), "AA-Residue");
    EXPECT_EQ(clone->GetUpperModeCombo()->currentText(), "Identity");
    EXPECT_EQ(clone->GetLowerModeCombo()->currentText(), "SS Bond");
    EXPECT_EQ(clone->GetGenerator()->GetRowCount(), 76);
    CAtomProximityGridDialog* cloneOfClone = clone->Clone();

    // A new scene reaches every clone; an empty one empties their matrices.
    auto tii = LoadEntry("1tii.pdb.gz");
    CVector_CNode next;
    next.Add(tii[0].get());
    dialog.SetMolecules(&next);
    EXPECT_EQ(clone->GetSelectedMolecule(), tii[0].get());
    EXPECT_EQ(cloneOfClone->GetSelectedMolecule(), tii[0].get());
    CVector_CNode none;
    dialog.SetMolecules(&none);
    EXPECT_EQ(cloneOfClone->GetSelectedMolecule(), nullptr);
    EXPECT_EQ(cloneOfClone->GetGenerator()->GetRowCount(), 0);
}

TEST(MatrixDiagram, CloneCascadesFromItsOriginalAndStaysOnScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    CAtomProximityGridDialog dialog;
    dialog.show();
    // One title bar: the window manager's where it draws one, at least the style's.
    const int step = std::max(dialog.geometry().top() - dialog.frameGeometry().top(),
                              dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog));
    ASSERT_GT(step, 5);
    const QSize frame = dialog.frameGeometry().size();
    // The screen has room for a window one step and a little more away from its top-left corner.
    ASSERT_LE(frame.width() + step + 10, area.width());
    ASSERT_LE(frame.height() + step + 10, area.height());
    struct Case { QPoint at; QPoint expected; } cases[] = {
        {area.topLeft() + QPoint(10, 10), area.topLeft() + QPoint(10 + step, 10 + step)},
        // At the screen's bottom-right corner a step would leave the screen: the copy starts again
        // at the area's edge in both axes.
        {area.bottomRight() - QPoint(frame.width(), frame.height()) + QPoint(1, 1), area.topLeft()},
        // Only the bottom is reached: the copy keeps its step to the right.
        {QPoint(area.x() + 10, area.bottom() + 1 - frame.height() - step / 2), QPoint(area.x() + 10 + step, area.y())},
    };
    for (const Case& c : cases) {
        dialog.move(c.at);
        CAtomProximityGridDialog* clone = dialog.Clone();
        clone->show();
        EXPECT_EQ(clone->frameGeometry().topLeft(), c.expected) << "original at " << c.at.x() << "," << c.at.y();
        EXPECT_TRUE(area.contains(clone->frameGeometry())) << "the copy leaves the screen";
        EXPECT_NE(clone->frameGeometry().topLeft(), dialog.frameGeometry().topLeft());
    }
}
