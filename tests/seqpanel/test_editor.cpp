// The sequence editor window on the offscreen platform over real alignments, reporting to a recording
// host: real mouse events for each kind of edit, then Undo and Apply; gap drags after a horizontal
// scroll; the host's store and the working copy (bind, edit, Undo, Apply, rebind); OK and Apply
// following what is on screen; Save in the nine written formats read back by our readers and by
// Biopython; the scores panel and the options; the colour scheme, hover, more-than-two-rows and
// visibility rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "../app/file_helpers.h"
#include "../app/answers_in_turn.h"
#include "../app/recorded_messages.h"
#include "app/files/NativePath.h"
#include "editor_fixtures.h"
#include "model/PropertyManager.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"
#include "model/schemes/AbstractSecondaryColorScheme.h"
#include "seq_fixtures.h"
#include "seqpanel/AlignmentListElementEditable.h"
#include "seqpanel/EditListElementProperties.h"
#include "seqpanel/EditorScores.h"
#include "seqpanel/SVEditorOptionsDialog.h"
#include "seqpanel/SVHiddenVisibleDialog.h"
#include "seqpanel/SeqEditorCtrl.h"
#include "seqpanel/SeqEditorDialog.h"
#include "seqpanel/SeqFlatButton.h"
#include "seqpanel/SeqNotifyButton.h"
#include "tests/basekit/file_permissions_hold.h"
#include "tests/basekit/other_program.h"
#include "tests/EventBound.h"

namespace {
using D = CSeqEditorDialog;

// Removes a file Qt cannot name (its name is no UTF-8), which a temporary directory cannot remove.
struct CRemoveAtEnd {
    std::string path;
    ~CRemoveAtEnd() { ::unlink(path.c_str()); }
};

// The editor over 1a0q's L/H alignment, its heavy chain (row 1) matched against a chain of the
// same residues.
struct CEditorFixture {
    CEditorHost host;
    std::unique_ptr<CAlignmentStore> store = ReadStore(FabAlignmentPath());
    std::unique_ptr<CMolecule> molecule;
    std::unique_ptr<D> editor = std::make_unique<D>(&host, nullptr);

    CEditorFixture() {
        InitSchemeRegistries();
        molecule = MakeMolecule({{'L', Ungapped(RowText(*store, 0))}, {'H', Ungapped(RowText(*store, 1))}});
        Conform(1);
    }
    // Matches a row against the chain of its residues.
    void Conform(int row) {
        store->SetConformity(row);
        store->SetChain(molecule->GetChain(row));
        EXPECT_EQ(store->CheckConformity(false), 1);
    }
    void Show() {
        editor->SetAlignmentStore(store.get());
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get(), testwait::kEventBound));
        Grid()->InvalidateCells(true);
    }
    CSeqEditorCtrl* Grid() const { return editor->GetGrid(); }
    CAlignmentListElementEditable* Row() const {
        return dynamic_cast<CAlignmentListElementEditable*>(Grid()->GetRow(0));
    }
    const CAlignmentStore& Working() const { return *Grid()->GetWorkingStore(); }
    // The centre of a cell in the grid's pixels.
    QPoint Cell(int column, int line) const {
        const CListElementProperties* s = Grid()->GetSettings();
        return QPoint(s->GetLabelWidth() + (column - Grid()->GetFirstColumn()) * s->GetCellWidth() + s->GetCellWidth() / 2,
                      Row()->GetTop() + line * s->GetCellHeight() + s->GetCellHeight() / 2);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const bool held = type == QEvent::MouseMove;
        const Qt::MouseButton button = held ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), Grid()->mapToGlobal(QPointF(at)), button, buttons, keys);
        QApplication::sendEvent(Grid(), &event);
    }
    // Press at one cell, move through the others, release at the last.
    void Drag(std::vector<std::pair<int, int>> cells, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, Cell(cells[0].first, cells[0].second), keys);
        for (size_t i = 1; i < cells.size(); ++i)
            Mouse(QEvent::MouseMove, Cell(cells[i].first, cells[i].second), keys);
        Mouse(QEvent::MouseButtonRelease, Cell(cells.back().first, cells.back().second), keys);
    }
    void DoubleClick(int column, int line) {
        Mouse(QEvent::MouseButtonPress, Cell(column, line));
        Mouse(QEvent::MouseButtonRelease, Cell(column, line));
        Mouse(QEvent::MouseButtonDblClick, Cell(column, line));
        Mouse(QEvent::MouseButtonRelease, Cell(column, line));
    }
    bool Pending() const { return editor->GetApplyButton()->isEnabled(); }
};

const char* const L0 = "IELTQSPSSLSASLGGKVTITCKASQD--IKKYIGWYQHKPGKQPRLLIHYTSTLLPGI-";
const char* const H0 = "VQLQESDA-ELVKPGASVKISCKASGYTFTDHVIHWVKQKPEQGLE----WIGYISPGNG";
} // namespace

TEST(SeqEditor, InterfaceAndFreshState) {
    CEditorHost host;
    CISeqPanel* panel = CreateSeqEditorDialog(&host);
    ASSERT_NE(panel, nullptr);
    auto* editor = dynamic_cast<D*>(panel);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Sequence editor");
    EXPECT_EQ(panel->DoModal(), -1);
    EXPECT_EQ(panel->SetAlignmentStore(nullptr), 0);
    // The one row over an empty working copy: Select all and Deselect all stay off, nothing is pending.
    EXPECT_EQ(editor->GetGrid()->CountRows(), 1);
    EXPECT_FALSE(editor->GetToolbarButton(D::ID_SELECT_ALL)->isEnabled());
    EXPECT_FALSE(editor->GetToolbarButton(D::ID_DESELECT_ALL)->isEnabled());
    EXPECT_FALSE(editor->GetApplyButton()->isEnabled());
    EXPECT_FALSE(editor->GetUndoButton()->isEnabled());
    // Help and an empty Save answer with their messages.
    RecordedMessages().clear();
    editor->OnToolbarCommand(D::ID_HELP);
    editor->OnSave();
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_EQ(RecordedMessages()[0].caption, "Help");
    EXPECT_TRUE(RecordedMessages()[0].text.contains("fragment/defragment sequence"));
    EXPECT_EQ(RecordedMessages()[1].caption, "Error:");
    EXPECT_EQ(RecordedMessages()[1].text, "Can't save alignment");
    EXPECT_TRUE(DestroySeqEditorDialog(panel));
    EXPECT_EQ(panel, nullptr);
}

// The Help box's two columns, the gestures and what they do, line up: laid out by Qt's text engine in
// the font of the box's text, every "=" of the second column begins at the same x.
TEST(SeqEditor, HelpLinesUpItsColumns) {
    CEditorHost host;
    D editor(&host, nullptr);
    RecordedMessages().clear();
    editor.OnToolbarCommand(D::ID_HELP);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    const QString text = RecordedMessages()[0].text;
    QMessageBox box(QMessageBox::NoIcon, "Help", text);
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    QTextDocument document;
    document.setDefaultFont(label->font());
    if (Qt::mightBeRichText(text))
        document.setHtml(text);
    else
        document.setPlainText(text);
    document.adjustSize();
    std::vector<std::pair<std::string, qreal>> equals;  // each line's text and the x of its "="
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int at = block.text().indexOf('=');
        if (at < 0)
            continue;
        const QTextLine line = block.layout()->lineForTextPosition(at);
        const qreal x = document.documentLayout()->blockBoundingRect(block).left() + line.cursorToX(at);
        equals.emplace_back(block.text().toStdString(), x);
    }
    ASSERT_EQ(equals.size(), 4u);
    for (const auto& [line, x] : equals)
        EXPECT_EQ(x, equals[0].second) << line;
}

// Both labels show whole in the grid's font, in the label column's width and above the row's bottom
// line: "1a0q_H", the lower one, ends in an underscore on the line's last pixel row in many fonts.
TEST(SeqEditor, TheLabelColumnHoldsEachLabelInTheFontInUse) {
    for (const int points : {9, 12, 16}) {
        SCOPED_TRACE(points);
        CEditorFixture f;
        QFont font("DejaVu Sans", points);
        f.Grid()->setFont(font);
        f.Show();
        const CListElementProperties* s = f.Grid()->GetSettings();
        const QFontMetrics metrics(s->GetFont());
        const int h = s->GetCellHeight();
        const int rowTop = f.Row()->GetTop() - (s->GetShowCaptions() ? h : 0);
        const int bottomLine = rowTop + f.Row()->GetHeightPixels() - 1;
        const struct {
            const char* label;
            int line;
        } labels[] = {{"1a0q_L", 0}, {"1a0q_H", 1}};
        for (const auto& l : labels) {
            SCOPED_TRACE(l.label);
            const QRect ink = metrics.boundingRect(l.label);
            // The text starts 5 pixels in; the grey band ends 13 pixels before the first cell.
            EXPECT_LE(5 + ink.right(), s->GetLabelWidth() - 13);
            EXPECT_LT(f.Row()->GetTop() + l.line * h + metrics.ascent() + ink.bottom(), bottomLine);
        }
    }
}

TEST(SeqEditor, OneEditOfEachKindWithTheMouseThenUndoAndApply) {
    CEditorFixture f;
    f.Show();
    ASSERT_EQ(RowText(f.Working(), 0, 0, 60), L0);
    // Shift-drag marks the two gaps of the light chain.
    f.Drag({{27, 0}, {28, 0}}, Qt::ShiftModifier);
    EXPECT_EQ(MarkedColumns(f.Working(), 0, 4), (std::vector<int>{27, 28}));
    EXPECT_EQ(f.Row()->GetCellColor(0, 27), CAlignmentListElementEditable::MARKED_GAP_COLOR);
    // Dragging the marked run moves it past two residues.
    f.Drag({{27, 0}, {28, 0}, {29, 0}});
    EXPECT_EQ(RowText(f.Working(), 0, 25, 8), "QDIK--KY");
    // Ctrl-drag opens two gaps in the heavy chain at column 10.
    f.Drag({{10, 1}, {11, 1}, {12, 1}}, Qt::ControlModifier);
    EXPECT_EQ(RowText(f.Working(), 1, 0, 14), "VQLQESDA-E--LV");
    // A double-click marks the heavy chain's run of four gaps (moved two columns right).
    f.DoubleClick(49, 1);
    EXPECT_EQ(MarkedColumns(f.Working(), 1, 4), (std::vector<int>{48, 49, 50, 51}));
    // A band over residues marks them (and never the gaps under it).
    f.Drag({{5, 0}, {9, 1}});
    EXPECT_EQ(MarkedColumns(f.Working(), 1, 3), (std::vector<int>{5, 6, 7, 9}));
    EXPECT_EQ(MarkedColumns(f.Working(), 0, 3), (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_TRUE(f.Pending());
    EXPECT_TRUE(f.editor->GetUndoButton()->isEnabled());
    EXPECT_EQ(RowText(*f.store, 0, 0, 60), L0);  // the application's store is untouched

    // Undo: back to the store as bound.
    f.editor->GetUndoButton()->click();
    EXPECT_EQ(RowText(f.Working(), 0, 0, 60), L0);
    EXPECT_EQ(RowText(f.Working(), 1, 0, 60), H0);
    EXPECT_FALSE(f.Pending());
    EXPECT_FALSE(f.editor->GetUndoButton()->isEnabled());

    // An edit applied reaches the store, the chain's residues and the host.
    f.Drag({{10, 1}, {12, 1}}, Qt::ControlModifier);
    f.Drag({{3, 1}, {4, 1}});
    f.editor->GetApplyButton()->click();
    EXPECT_EQ(RowText(*f.store, 1, 0, 14), "VQLQESDA-E--LV");
    EXPECT_EQ(f.host.m_calls, (std::vector<std::string>{"scene"}));
    EXPECT_EQ(f.host.m_sender, static_cast<const void*>(f.editor.get()));
    CChain* heavy = f.molecule->GetChain(1);
    EXPECT_TRUE(heavy->GetResidue(3)->IsSelected() && heavy->GetResidue(4)->IsSelected());
    EXPECT_FALSE(heavy->GetResidue(5)->IsSelected());
    // The residues beside the new gaps carry the insert flag in the structure.
    EXPECT_TRUE(heavy->GetResidue(9)->m_property->m_flags & CPropertyManager::ALIGNMENT_INSERT);
    EXPECT_FALSE(f.Pending());
    // Undo now goes back to what was applied, not to the file.
    f.Drag({{20, 1}, {22, 1}}, Qt::ControlModifier);
    f.editor->OnUndo();
    EXPECT_EQ(RowText(f.Working(), 1, 0, 24), RowText(*f.store, 1, 0, 24));
    EXPECT_EQ(RowText(f.Working(), 1, 0, 14), "VQLQESDA-E--LV");
}

TEST(SeqEditor, GapDragsAfterAHorizontalScrollEditTheColumnsUnderThePointer) {
    // Scrolled with the bar until the heavy chain's gap runs far right are on screen: the pixels
    // under the pointer are columns counted from the first one shown.
    const struct {
        const char* name;
        int firstColumn;
        int selectRunAt;  // a double-click marks the gap run there first (-1: none)
        std::vector<std::pair<int, int>> drag;
        Qt::KeyboardModifiers keys;
        int from;
        const char* before;
        const char* after;
    } cases[] = {
        {"the marked run moves past two residues", 110, 126, {{124, 1}, {125, 1}, {126, 1}}, Qt::NoModifier, 120,
         "KTTP------PSVY", "KTTPPS------VY"},
        {"Ctrl-drag opens two gaps", 130, -1, {{150, 1}, {151, 1}, {152, 1}}, Qt::ControlModifier, 146, "VKGYFPEP",
         "VKGY--FP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEditorFixture f;
        f.Show();
        const std::string light = RowText(f.Working(), 0), heavy = RowText(f.Working(), 1);
        ASSERT_EQ(heavy.substr(static_cast<size_t>(c.from), std::strlen(c.before)), c.before);
        f.Grid()->GetHorizontalBar()->setValue(c.firstColumn);
        ASSERT_EQ(f.Grid()->GetFirstColumn(), c.firstColumn);
        // Every cell of the gesture lies inside the grid's cell area, right of the labels.
        for (const auto& cell : c.drag)
            ASSERT_LT(f.Cell(cell.first, cell.second).x(), f.Grid()->GetHorizontalBar()->width());
        if (c.selectRunAt >= 0)
            f.DoubleClick(c.selectRunAt, 1);
        f.Drag(c.drag, c.keys);
        EXPECT_EQ(RowText(f.Working(), 1, c.from, static_cast<int>(std::strlen(c.after))), c.after);
        // Nothing before the edit changed, nor the other row.
        EXPECT_EQ(RowText(f.Working(), 1, 0, c.from), heavy.substr(0, static_cast<size_t>(c.from)));
        EXPECT_EQ(RowText(f.Working(), 0), light);
        EXPECT_TRUE(f.Pending());
    }
}

TEST(SeqEditor, OkAndApplyFollowWhatIsOnScreen) {
    CEditorFixture f;
    f.Show();
    // A click that changes nothing leaves nothing pending.
    f.Drag({{8, 1}, {12, 1}});
    EXPECT_FALSE(f.Pending());
    EXPECT_FALSE(f.editor->GetOKButton()->isEnabled());
    // Remove gapped columns and Remove selected gaps are changes like any other.
    f.DoubleClick(47, 1);
    f.editor->OnApply();
    f.editor->OnToolbarCommand(D::ID_REMOVE_SELECTED_GAPS);
    EXPECT_TRUE(f.Pending());
    EXPECT_EQ(RowText(f.Working(), 1, 40, 12), "PEQGLEWIGYIS");
    f.editor->OnApply();
    ASSERT_FALSE(f.Pending());
    f.store->SetCharacters(0, 0, "-", 1);  // a column of gaps in both rows, as the file might have it
    f.store->SetCharacters(0, 1, "-", 1);
    f.editor->SetAlignmentStore(f.store.get());
    f.editor->OnToolbarCommand(D::ID_REMOVE_GAPPED_COLUMNS);
    EXPECT_TRUE(f.Pending());
    EXPECT_EQ(f.Working().GetColsNum(), f.store->GetColsNum() - 1);

    // Cancel keeps the edit; showing the window again still shows it pending.
    f.editor->GetCancelButton()->click();
    EXPECT_FALSE(f.editor->isVisible());
    f.editor->Show();
    EXPECT_TRUE(f.Pending());
    // OK applies what is on screen and reports both changes.
    f.host.m_calls.clear();
    f.editor->GetOKButton()->click();
    EXPECT_EQ(f.host.m_calls, (std::vector<std::string>{"display", "scene"}));
    EXPECT_EQ(f.store->GetColsNum(), f.Working().GetColsNum());
    EXPECT_TRUE(SameAlignment(*f.store, f.Working()));
    // OK with nothing pending only hides the window.
    f.editor->Show();
    f.host.m_calls.clear();
    RecordedMessages().clear();
    f.editor->OnOK();
    EXPECT_TRUE(f.host.m_calls.empty());
    EXPECT_FALSE(f.editor->isVisible());
    EXPECT_TRUE(RecordedMessages().empty());  // "Internal Error" only when the hand-back fails
}

TEST(SeqEditor, ApplyThatCannotHandTheEditsBackSaysSo) {
    CEditorFixture f;
    f.Show();
    // A row added without a store of its own, whose working copy holds a sequence: nowhere to go.
    auto* unbound = dynamic_cast<CAlignmentListElementEditable*>(f.Grid()->AddAlignment(nullptr));
    ASSERT_NE(unbound, nullptr);
    unbound->GetWorkingStore()->BeginNewSymbolLine();
    unbound->GetWorkingStore()->AddCharacters("MKV", 3);
    EXPECT_FALSE(f.Grid()->ApplyEdits());
    RecordedMessages().clear();
    f.editor->OnOK();
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].caption, "Information");
    EXPECT_EQ(RecordedMessages()[0].text, "Internal Error");
    EXPECT_EQ(f.host.m_calls, (std::vector<std::string>{"display", "scene"}));
}

TEST(SeqEditor, RebindingAsksBeforeDroppingEditsThatWereNotApplied) {
    CEditorFixture f;
    f.Show();
    QTemporaryDir dir;
    f.host.m_savePath = dir.filePath("kept.fasta");
    {
        CAnswerMessages none(QMessageBox::No);
        f.editor->SetAlignmentStore(f.store.get());  // nothing edited: no question
        EXPECT_TRUE(none.m_messages.empty());
        f.Drag({{10, 1}, {12, 1}}, Qt::ControlModifier);
        f.editor->SetAlignmentStore(nullptr);
        ASSERT_EQ(none.m_messages.size(), 1u);
        EXPECT_FALSE(QFile::exists(f.host.m_savePath));
    }
    EXPECT_EQ(f.Working().GetRowsNum(), 0);
    EXPECT_FALSE(f.Pending());
    f.editor->SetAlignmentStore(f.store.get());
    f.Drag({{10, 1}, {12, 1}}, Qt::ControlModifier);
    {
        CAnswerMessages yes(QMessageBox::Yes);
        f.editor->SetAlignmentStore(f.store.get());
    }
    // The edited alignment was kept in the file before the store was bound again.
    auto kept = ReadStore(f.host.m_savePath.toLocal8Bit().constData(), "fasta");
    EXPECT_EQ(RowText(*kept, 1, 0, 14), "VQLQESDA-E--LV");
    EXPECT_EQ(RowText(f.Working(), 1, 0, 14), "VQLQESDA-ELVKP");
}

TEST(SeqEditor, SaveWritesTheAlignmentShownInEveryWrittenFormat) {
    CEditorFixture f;
    f.Show();
    f.Drag({{10, 1}, {12, 1}}, Qt::ControlModifier);  // not applied: the file gets what is on screen
    QTemporaryDir dir;
    const std::vector<std::string> formats = {"fasta", "blc", "clustal", "postal", "msf", "pfam", "pir", "simple",
                                              "quorvane"};
    for (const std::string& format : formats) {
        // The extension names the format, in any case.
        f.host.m_savePath = dir.filePath(QString::fromStdString("edited." + format)).toUpper().replace(
            dir.path().toUpper(), dir.path());
        f.host.m_saveFilter = "fasta (*.fasta)";
        RecordedMessages().clear();
        f.editor->GetSaveButton()->click();
        EXPECT_TRUE(RecordedMessages().empty()) << format;
        auto back = ReadStore(f.host.m_savePath.toLocal8Bit().constData(), format.c_str());
        ASSERT_EQ(back->GetRowsNum(), 2) << format;
        EXPECT_EQ(RowText(*back, 1), RowText(f.Working(), 1)) << format;
        EXPECT_EQ(RowText(*back, 0), RowText(f.Working(), 0)) << format;
        if (format != "simple") {  // the one format without row names
            EXPECT_STREQ(back->GetSequenceIDPointer(0), "1a0q_L") << format;
        }
    }
    EXPECT_EQ(f.host.m_filters.count(";;"), 8);
    // Biopython reads the same rows from the formats it knows.
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import Bio' >/dev/null 2>&1"), 0)
        << "python3-biopython is missing: scripts/setup installs it (scripts/packages/formats.list)";
    {
        const std::string out = dir.filePath("bio.txt").toStdString();
        std::string command = "/usr/bin/python3 -c \"import sys; from Bio import AlignIO; "
                              "open(sys.argv[1], 'w').write(''.join('|'.join(str(r.seq).replace('.', '-') for r in "
                              "AlignIO.read(p, f)) + chr(10) for p, f in zip(sys.argv[2::2], sys.argv[3::2])))\" " + out;
        for (const char* format : {"fasta", "clustal", "msf", "pir"})
            command += " " + dir.filePath(QString("EDITED.") + QString(format).toUpper()).toStdString() + " " + format;
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out);
        const std::string expected = RowText(f.Working(), 0) + "|" + RowText(f.Working(), 1);
        int formatsRead = 0;
        for (std::string rows; std::getline(in, rows); ++formatsRead)
            EXPECT_EQ(rows, expected) << formatsRead;
        EXPECT_EQ(formatsRead, 4);
    }

    // Without a known extension the chosen file type names the format, also over a Stockholm name.
    for (const char* name : {"edited", "edited.aln", "msf.sto"}) {
        f.host.m_savePath = dir.filePath(name);
        f.host.m_saveFilter = "msf (*.msf)";
        f.editor->OnSave();
        auto back = ReadStore(f.host.m_savePath.toLocal8Bit().constData(), "msf");
        EXPECT_EQ(RowText(*back, 1), RowText(f.Working(), 1)) << name;
    }
    // Where the chosen type names none, a Stockholm name is saved as PFAM.
    for (const char* name : {"edited.sto", "edited.Stockholm"}) {
        f.host.m_savePath = dir.filePath(name);
        f.host.m_saveFilter.clear();
        f.editor->OnSave();
        auto back = ReadStore(f.host.m_savePath.toLocal8Bit().constData(), "pfam");
        EXPECT_EQ(RowText(*back, 1), RowText(f.Working(), 1)) << name;
        EXPECT_STREQ(back->GetSequenceIDPointer(1), "1a0q_H") << name;
    }
    // Neither: nothing is created, and the user hears why.
    f.host.m_savePath = dir.filePath("edited.txt");
    f.host.m_saveFilter.clear();
    RecordedMessages().clear();
    f.editor->OnSave();
    EXPECT_FALSE(QFile::exists(f.host.m_savePath));
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(RecordedMessages()[0].text.startsWith("Can't write format"));

    // An existing file is replaced only when the user says so.
    f.host.m_savePath = dir.filePath("old.fasta");
    {
        std::ofstream old(f.host.m_savePath.toStdString());
        old << ">keep\nMKV\n";
    }
    {
        CAnswerMessages no(QMessageBox::No);
        f.editor->OnSave();
        ASSERT_EQ(no.m_messages.size(), 1u);
        EXPECT_TRUE(no.m_messages[0].text.contains("already exists"));
    }
    EXPECT_EQ(RowText(*ReadStore(f.host.m_savePath.toLocal8Bit().constData(), "fasta"), 0), "MKV");
    {
        CAnswerMessages yes(QMessageBox::Yes);
        f.editor->OnSave();
    }
    EXPECT_EQ(RowText(*ReadStore(f.host.m_savePath.toLocal8Bit().constData(), "fasta"), 1), RowText(f.Working(), 1));
    // A save that fails says so: a device that takes no data.
    ASSERT_TRUE(QFileInfo::exists("/dev/full")) << "this system has no /dev/full";
    {
        f.host.m_savePath = "/dev/full";
        f.host.m_saveFilter = "fasta (*.fasta)";
        CAnswerMessages yes(QMessageBox::Yes);
        f.editor->OnSave();
        ASSERT_EQ(yes.m_messages.size(), 2u);  // replace it?, then the failure
        EXPECT_EQ(yes.m_messages[1].caption, "Error:");
        EXPECT_TRUE(yes.m_messages[1].text.startsWith("Can't save alignment")) << yes.m_messages[1].text.toStdString();
    }
    // A save the permissions refuse (a read-only file in a folder that takes no new file; as root too,
    // the test thread keeping to them) says so and leaves the old file as it was.
    f.host.m_savePath = dir.filePath("old.fasta");
    { std::ofstream(f.host.m_savePath.toStdString()) << ">keep\nMKV\n"; }
    QFile::setPermissions(f.host.m_savePath, QFileDevice::ReadOwner);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    std::vector<CMessage> refused;
    {
        CFilePermissionsHold hold;
        EXPECT_TRUE(hold.IsHeld() || ::geteuid() != 0);
        CAnswerMessages yes(QMessageBox::Yes);
        f.editor->OnSave();
        refused = yes.m_messages;
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(refused.size(), 2u);  // replace it?, then the failure
    EXPECT_EQ(refused[1].caption, "Error:");
    EXPECT_TRUE(refused[1].text.contains("Permission denied")) << refused[1].text.toStdString();
    const auto kept = ReadStore(f.host.m_savePath.toLocal8Bit().constData(), "fasta");
    ASSERT_EQ(kept->GetRowsNum(), 1);
    EXPECT_EQ(RowText(*kept, 0), "MKV");
}

// Save through a link writes the file the link names (whose name may be no UTF-8: a byte 0xE4) and
// keeps the link; a FIFO is refused at once with the reason (opening it would wait for a reader, the
// window frozen), and so is an alignment the format cannot hold, each saying why.
TEST(SeqEditor, SaveWritesThroughLinksAndRefusesWhatItCannotWrite) {
    CEditorFixture f;
    f.Show();
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string target = base + "/caf\xE4.fasta";
    const CRemoveAtEnd removeTarget{target};
    ASSERT_EQ(::symlink("caf\xE4.fasta", (base + "/linked.fasta").c_str()), 0);
    { std::ofstream(target) << ">old\nMKV\n"; }
    ASSERT_EQ(::mkfifo((base + "/pipe.fasta").c_str(), 0600), 0);
    // With a reader waiting, a save that opened the FIFO would go through rather than hang this test.
    const int reader = ::open((base + "/pipe.fasta").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const struct {
        const char* file;
        const char* format;
        std::string error;  // the message's second line; empty: saved
    } cases[] = {
        {"linked.fasta", "fasta", ""},
        {"pipe.fasta", "fasta", base + "/pipe.fasta: not a regular file"},
        {"linked.pir", "pir", ""},
    };
    for (const auto& c : cases) {
        f.host.m_savePath = dir.filePath(c.file);
        f.host.m_saveFilter.clear();
        CAnswerMessages yes(QMessageBox::Yes);
        f.editor->OnSave();
        // Replace it? comes first for what exists.
        const bool existed = std::string(c.file) != "linked.pir";
        ASSERT_EQ(yes.m_messages.size(), (existed ? 1u : 0u) + (c.error.empty() ? 0u : 1u)) << c.file;
        if (!c.error.empty()) {
            EXPECT_EQ(yes.m_messages.back().caption, "Error:");
            EXPECT_EQ(yes.m_messages.back().text, QString::fromStdString("Can't save alignment\n" + c.error));
        }
    }
    struct stat info {};
    ASSERT_EQ(::lstat((base + "/linked.fasta").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    auto back = ReadStore(target.c_str(), "fasta");
    ASSERT_EQ(back->GetRowsNum(), 2);
    EXPECT_EQ(RowText(*back, 1), RowText(f.Working(), 1));
    ASSERT_EQ(::lstat((base + "/pipe.fasta").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    char byte;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "the save reached the FIFO";
    ::close(reader);

    // A residue pir cannot hold: the user hears which row and which character, and nothing is written.
    f.Grid()->GetWorkingStore()->SetCharacter(3, 1, '*', CAlignmentStore::KIND_ALIGNED);
    f.host.m_savePath = dir.filePath("star.pir");
    RecordedMessages().clear();
    f.editor->OnSave();
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text,
              QString::fromStdString("Can't save alignment\n" + base + "/star.pir: row 2 (1a0q_H): '*' in column 4 "
                                     "would end the record in pir format"));
    EXPECT_FALSE(QFile::exists(f.host.m_savePath));
}

// A name that is not UTF-8 (a byte 0xE4), as the program's file names carry it (NativePath.h), is
// written under its own bytes, asked about once it exists, and named by a failed save as the
// chooser gave it.
TEST(SeqEditor, SaveKeepsTheBytesOfANameThatIsNotUtf8) {
    CEditorFixture f;
    f.Show();
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string target = base + "/edited\xE4.fasta";
    const CRemoveAtEnd removeTarget{target};
    f.host.m_savePath = DecodeNativePath(QByteArray::fromStdString(target));
    f.host.m_saveFilter.clear();
    {
        CAnswerMessages no(QMessageBox::No);
        EXPECT_TRUE(f.editor->OnSave());
        EXPECT_TRUE(no.m_messages.empty());
        EXPECT_FALSE(f.editor->OnSave());
        ASSERT_EQ(no.m_messages.size(), 1u);
        EXPECT_TRUE(no.m_messages[0].text.contains("already exists"));
    }
    auto back = ReadStore(target.c_str(), "fasta");
    ASSERT_EQ(back->GetRowsNum(), 2);
    EXPECT_EQ(RowText(*back, 1), RowText(f.Working(), 1));

    // A residue pir cannot hold: the message names the file by the chooser's name for it.
    f.Grid()->GetWorkingStore()->SetCharacter(3, 1, '*', CAlignmentStore::KIND_ALIGNED);
    f.host.m_savePath = DecodeNativePath(QByteArray::fromStdString(base + "/edited\xE4.pir"));
    RecordedMessages().clear();
    EXPECT_FALSE(f.editor->OnSave());
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, "Can't save alignment\n" + f.host.m_savePath +
                                              ": row 2 (1a0q_H): '*' in column 4 would end the record in pir format");
    EXPECT_EQ(FolderEntries(base), std::vector<std::string>{"edited\xE4.fasta"});
}

// A save over the file the alignment was read from, under its name or a link's: a Stockholm file
// (hmmalign's, read as pfam) gets every line back, but after an edit its column annotations would
// not fit, which is asked first with No as the default; a CE file, which cannot be written, is saved as
// FASTA only when the user says so. No leaves the file as it was. The chooser opens in the file's
// folder, on the type it was read in.
TEST(SeqEditor, SaveOverTheFileReadAsksAboutWhatItWouldChange) {
    CEditorFixture f;
    QTemporaryDir dir;
    const std::string sto = dir.filePath("fab.sto").toStdString(), ce = dir.filePath("fab.ce").toStdString();
    for (const auto& copy : {std::make_pair(sto, "1a0q_LH.sto"), std::make_pair(ce, "1a0q_LH.ce")})
        WriteFile(copy.first, ReadFile(testdata::Aln(copy.second)));
    ASSERT_EQ(::symlink("fab.sto", dir.filePath("link.sto").toLocal8Bit().constData()), 0);
    auto load = [&](const std::string& path, const char* format) {
        f.store->AssignFrom(ReadStore(path.c_str(), format).get());
        f.store->SetFormat(format);
        f.Conform(1);
        f.editor->SetAlignmentStore(f.store.get());
    };
    load(sto, "pfam");
    f.Show();
    f.Drag({{10, 1}, {12, 1}}, Qt::ControlModifier);
    const struct {
        const char* saved;  // the name saved to
        QMessageBox::StandardButton answer;
        QString question;
    } cases[] = {
        {"link.sto", QMessageBox::No,
         "The 8 column annotation lines (#=GR, #=GC) of link.sto no longer fit the edited columns and would not be "
         "written back.\nDo you want to replace it?"},
        {"fab.sto", QMessageBox::No,
         "The 8 column annotation lines (#=GR, #=GC) of fab.sto no longer fit the edited columns and would not be "
         "written back.\nDo you want to replace it?"},
    };
    for (const auto& c : cases) {
        f.host.m_savePath = dir.filePath(c.saved);
        f.host.m_saveFilter = "pfam (*.pfam)";
        CAnswerMessages answer(c.answer);
        EXPECT_FALSE(f.editor->OnSave()) << c.saved;
        ASSERT_EQ(answer.m_messages.size(), 1u) << c.saved;
        EXPECT_EQ(answer.m_messages[0].text, c.question);
        EXPECT_EQ(answer.m_messages[0].defaultButton, QMessageBox::No);
        EXPECT_EQ(ReadFile(sto), ReadFile(testdata::Aln("1a0q_LH.sto"))) << c.saved;
    }
    EXPECT_EQ(f.host.m_folder, dir.path());
    // The type lists Stockholm files too, so that the file read is shown in the chooser.
    EXPECT_EQ(f.host.m_offeredFilter, "pfam (*.pfam *.sto *.stockholm)");
    // Undone, the save gives every line back: only the usual question.
    f.editor->OnUndo();
    {
        CAnswerMessages yes(QMessageBox::Yes);
        EXPECT_TRUE(f.editor->OnSave());
        ASSERT_EQ(yes.m_messages.size(), 1u);
        EXPECT_EQ(yes.m_messages[0].text, dir.filePath("fab.sto") + " already exists.\nDo you want to replace it?");
    }
    EXPECT_EQ(ReadFile(sto), ReadFile(std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/formats/1a0q_LH.sto.resaved"));

    load(ce, "ce");
    f.host.m_savePath = dir.filePath("fab.ce");
    f.host.m_saveFilter = "fasta (*.fasta)";  // the chooser's first type, which it shows for CE
    const std::string before = ReadFile(ce);
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        CAnswerMessages answers(answer);
        EXPECT_EQ(f.editor->OnSave(), answer == QMessageBox::Yes);
        ASSERT_EQ(answers.m_messages.size(), 1u);
        EXPECT_EQ(answers.m_messages[0].text,
                  "fab.ce was read as CE, which cannot be written: it would be saved as FASTA.\n"
                  "The text after the second ':' on 2 lines of fab.ce would not be written back.\n"
                  "Do you want to replace it?");
        EXPECT_EQ(answers.m_messages[0].defaultButton, QMessageBox::No);
        if (answer == QMessageBox::No) {
            EXPECT_EQ(ReadFile(ce), before);
        }
    }
    EXPECT_TRUE(f.host.m_offeredFilter.isEmpty());
    auto saved = ReadStore(ce.c_str(), "fasta");
    ASSERT_EQ(saved->GetRowsNum(), 2);
    EXPECT_EQ(RowText(*saved, 1), RowText(f.Working(), 1));
}

// Another program changes the file read, the way most programs save (a new file renamed over the name,
// or another format's file moved there) or in place, before Save or while its question is open: the
// question tells the file as it is when the save would replace it, and one asked while the file changed
// is asked again; No keeps the other program's text. A write through a shared mapping, which keeps the
// file's size and times, shows as well.
TEST(SeqEditor, SaveOverAFileAnotherProgramChangedAsksAboutItAsItIsNow) {
    CEditorFixture f;
    QTemporaryDir dir;
    const std::string sto = dir.filePath("fab.sto").toStdString();
    const std::string text = ReadFile(testdata::Aln("1a0q_LH.sto"));
    const auto addLine = [](std::string read) {
        return read.insert(read.find('\n') + 1, "#=GF CC a line added by another program\n");
    };
    const auto clustal = [](const std::string&) { return ReadFile(FabAlignmentPath()); };
    const auto residue = [](std::string read) {
        read[read.find("1a0q_L ") + 20] = 'W';
        return read;
    };
    const QString exists = dir.filePath("fab.sto") + " already exists.\nDo you want to replace it?";
    const QString addedLine = "The annotation or comment line of fab.sto would not be written back.\n"
                              "Do you want to replace it?";
    const QString notPfam = "fab.sto could not be read as PFAM: the save would replace whatever it holds.\n"
                            "Do you want to replace it?";
    const QString otherRows = "The rows in fab.sto are not those of the alignment: the save would replace them.\n"
                              "Do you want to replace it?";
    const auto Y = QMessageBox::Yes, N = QMessageBox::No;
    const struct {
        const char* name;
        EOtherChange change;
        std::function<std::string(std::string)> edit;
        bool whileAsked;  // else before Save
        std::vector<QMessageBox::StandardButton> answers;
        std::vector<QString> questions;
    } cases[] = {
        {"sed -i before", EOtherChange::RENAMED_OVER, addLine, false, {N}, {addedLine}},
        {"mv of a CLUSTAL file before", EOtherChange::RENAMED_OVER, clustal, false, {N}, {notPfam}},
        {"in place while asked", EOtherChange::IN_PLACE, addLine, true, {Y, N}, {exists, addedLine}},
        {"sed -i while asked", EOtherChange::RENAMED_OVER, addLine, true, {Y, N}, {exists, addedLine}},
        {"mapped write while asked", EOtherChange::MAPPED_WRITE, residue, true, {Y, N}, {exists, otherRows}},
        {"in place while asked, then Yes", EOtherChange::IN_PLACE, addLine, true, {Y, Y}, {exists, addedLine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(sto, text);
        COtherProgram other(sto, c.change, c.edit);
        ASSERT_NO_FATAL_FAILURE(other.Prepare());
        f.store->AssignFrom(ReadStore(sto.c_str(), "pfam").get());
        f.store->SetFormat("pfam");
        f.editor->SetAlignmentStore(f.store.get());
        f.host.m_savePath = dir.filePath("fab.sto");
        f.host.m_saveFilter = "pfam (*.pfam)";
        if (!c.whileAsked) {
            ASSERT_NO_FATAL_FAILURE(other.Make());
        }
        const std::string changed = c.edit(text);
        std::vector<CAnswersInTurn::SAnswer> answers;
        for (QMessageBox::StandardButton button : c.answers)
            answers.push_back({button});
        if (c.whileAsked)
            answers.front().meanwhile = [&other] { other.Make(); };
        CAnswersInTurn asked(answers);
        const bool saved = c.answers.back() == Y;
        EXPECT_EQ(f.editor->OnSave(), saved);
        ASSERT_EQ(asked.m_messages.size(), c.questions.size());
        for (size_t k = 0; k < c.questions.size(); ++k) {
            EXPECT_EQ(asked.m_messages[k].text.toStdString(), c.questions[k].toStdString()) << k;
            EXPECT_EQ(asked.m_messages[k].defaultButton, QMessageBox::No) << k;
        }
        EXPECT_EQ(ReadFile(sto), saved ? ReadFile(std::string(ZENTRIO_SOURCE_DIR) +
                                                  "/tests/model/data/formats/1a0q_LH.sto.resaved")
                                       : changed);
    }
}

// A PIR file keeps each record's sequence-type code through edits of the two rows shown, Apply and
// Undo: a save over it in PIR writes the codes back and asks only the usual question; a save in FASTA
// names the codes it would lose.
TEST(SeqEditor, SaveKeepsThePirSequenceTypeCodes) {
    CEditorFixture f;
    QTemporaryDir dir;
    const std::string pir = dir.filePath("fab.seq").toStdString();
    std::string error;
    ASSERT_TRUE(CAlignmentFile::Write("pir", pir.c_str(), *f.store, &error)) << error;
    std::string text = ReadFile(pir);
    text.replace(text.find(">P1;"), 4, ">F1;");
    text.replace(text.find(">P1;"), 4, ">XX;");
    WriteFile(pir, text);
    f.store->AssignFrom(ReadStore(pir.c_str(), "pir").get());
    f.store->SetFormat("pir");
    f.Conform(1);
    f.Show();
    f.Drag({{10, 1}, {12, 1}}, Qt::ControlModifier);
    f.editor->GetApplyButton()->click();
    f.Drag({{20, 0}, {22, 0}}, Qt::ControlModifier);
    f.editor->OnUndo();
    f.Drag({{30, 1}, {31, 1}}, Qt::ControlModifier);
    f.host.m_savePath = dir.filePath("fab.seq");
    f.host.m_saveFilter = "pir (*.pir)";
    {
        CAnswerMessages yes(QMessageBox::Yes);
        EXPECT_TRUE(f.editor->OnSave());
        ASSERT_EQ(yes.m_messages.size(), 1u);
        EXPECT_EQ(yes.m_messages[0].text, dir.filePath("fab.seq") + " already exists.\nDo you want to replace it?");
    }
    const std::string saved = ReadFile(pir);
    EXPECT_EQ(saved.compare(0, 4, ">F1;"), 0) << saved;
    EXPECT_NE(saved.find("\n>XX;1a0q_H\n"), std::string::npos) << saved;
    // Its name has no format's extension: the file type chosen gives the format.
    f.host.m_saveFilter = "fasta (*.fasta)";
    CAnswerMessages no(QMessageBox::No);
    EXPECT_FALSE(f.editor->OnSave());
    ASSERT_EQ(no.m_messages.size(), 1u);
    EXPECT_EQ(no.m_messages[0].text, "fab.seq was saved as PIR: it would be saved as FASTA.\n"
                                     "The 2 sequence-type codes (>F1;, >XX;) of fab.seq would not be written back.\n"
                                     "Do you want to replace it?");
    EXPECT_EQ(ReadFile(pir), saved);
}

// The chooser opens in the folder of the file the alignment was read from; without one (a typed
// alignment), where it always opened.
TEST(SeqEditor, SaveChooserOpensInTheFolderOfTheFileRead) {
    CEditorFixture f;
    f.Show();
    f.host.m_savePath.clear();  // cancelled
    f.editor->OnSave();
    const std::string read = FabAlignmentPath();
    EXPECT_EQ(f.host.m_folder.toStdString(), read.substr(0, read.rfind('/')));
    f.store->SetSourceFile(SAlignmentSourceFile());
    f.editor->SetAlignmentStore(f.store.get());
    f.editor->OnSave();
    EXPECT_TRUE(f.host.m_folder.isEmpty());
}

// The chooser opens on the file type of the alignment's last save, also after Undo; before any, on the
// type it was read in.
TEST(SeqEditor, SaveChooserOpensOnTheTypeOfTheLastSave) {
    CEditorFixture f;
    f.store->SetFormat("clustal");
    f.Show();
    auto offered = [&f]() {
        f.host.m_savePath.clear();  // cancelled
        f.editor->OnSave();
        return f.host.m_offeredFilter.toStdString();
    };
    EXPECT_EQ(offered(), "clustal (*.clustal)");
    QTemporaryDir dir;
    const struct {
        const char* name;
        const char* offered;
    } saves[] = {{"saved.msf", "msf (*.msf)"}, {"saved.sto", "pfam (*.pfam *.sto *.stockholm)"},
                 {"saved.fasta", "fasta (*.fasta)"}};
    for (const auto& save : saves) {
        f.host.m_savePath = dir.filePath(save.name);
        f.host.m_saveFilter.clear();
        ASSERT_TRUE(f.editor->OnSave()) << save.name;
        EXPECT_EQ(offered(), save.offered) << save.name;
    }
    f.Drag({{10, 1}, {12, 1}}, Qt::ControlModifier);
    f.editor->OnUndo();
    EXPECT_EQ(offered(), "fasta (*.fasta)");
}

TEST(SeqEditor, ScoresPanelOptionsAndSchemes) {
    CEditorFixture f;
    f.Show();
    CSVEditorOptionsDialog* options = f.editor->GetOptionsDialog();
    // The scores text: the chosen scores in table order, "name:\tvalue" with CR LF.
    char expected[200];
    std::snprintf(expected, sizeof expected, "BLOSUM62:\t%g\r\nTiny property:\t%g\r\n",
                  static_cast<double>(f.Working().GetBlosum62Score()),
                  static_cast<double>(f.Working().GetTinyPropertyScore()));
    EXPECT_EQ(FormatEditorScores(f.Working(), 1 | 1 << 13), expected);
    EXPECT_EQ(FormatEditorScores(f.Working(), 0), "");
    EXPECT_STREQ(EditorScoreName(1), "PAM250");

    // Nothing is listed until scores are chosen.
    f.editor->OnToolbarCommand(D::ID_CALCULATE);
    EXPECT_TRUE(f.editor->IsScoresShown());
    EXPECT_TRUE(f.editor->GetScoresPanel()->toPlainText().isEmpty());
    EXPECT_EQ(f.editor->GetScoresPanel()->width(), D::SCORES_PANEL_SIZE);
    options->show();
    options->GetScoresList()->item(0)->setSelected(true);
    options->GetScoresList()->item(13)->setSelected(true);
    options->OnApplyCommand();
    EXPECT_EQ(options->GetVisibleScoresMask(), 1 | 1 << 13);
    QString shown = QString::fromLatin1(expected);
    EXPECT_EQ(f.editor->GetScoresPanel()->toPlainText(), shown.remove('\r'));
    // The scores follow an edit at once.
    f.Drag({{10, 1}, {12, 1}}, Qt::ControlModifier);
    std::snprintf(expected, sizeof expected, "BLOSUM62:\t%g\n", static_cast<double>(f.Working().GetBlosum62Score()));
    EXPECT_TRUE(f.editor->GetScoresPanel()->toPlainText().startsWith(expected));
    // A selection made without Apply is forgotten when the window comes back.
    options->GetScoresList()->item(5)->setSelected(true);
    options->hide();
    options->show();
    EXPECT_FALSE(options->GetScoresList()->item(5)->isSelected());
    EXPECT_TRUE(options->GetScoresList()->item(13)->isSelected());
    // At the bottom the panel takes 150 pixels of height.
    options->GetPanelCheck()->setChecked(true);
    options->OnApplyCommand();
    EXPECT_EQ(f.editor->GetScoresPanel()->height(), D::SCORES_PANEL_SIZE);
    EXPECT_EQ(f.editor->GetScoresPanel()->width(), f.editor->width());

    // Gap insertion, the primary scheme and the column schemes of the working copy.
    ASSERT_FALSE(options->GetPrimarySchemes().empty());
    ASSERT_GE(options->GetSecondarySchemes().size(), 2u);
    options->GetGapInsertionCheck()->setChecked(true);
    options->GetPrimaryList()->setCurrentIndex(1);
    options->GetSecondaryList()->setCurrentIndex(0);
    options->OnAddScheme();
    options->OnAddScheme();  // once only
    options->GetSecondaryList()->setCurrentIndex(1);
    options->OnAddScheme();
    options->OnApplyCommand();
    EXPECT_TRUE(f.Grid()->GetEditSettings()->GetBeginGapInsertion());
    EXPECT_EQ(f.Working().GetPrimaryColorScheme(), options->GetPrimarySchemes()[0]);
    EXPECT_EQ(f.Working().GetSecondaryColorSchemesCount(), 2);
    EXPECT_EQ(f.Row()->GetHeightPixels(), 3 * f.Grid()->GetSettings()->GetCellHeight() + 1 + 3 + 2 * 4);
    EXPECT_TRUE(f.Pending());  // schemes go to the application with Apply
    options->GetChosenList()->setCurrentRow(0);
    options->OnRemoveScheme();
    options->GetPrimaryList()->setCurrentIndex(0);  // "-": no primary scheme
    options->OnOK();
    EXPECT_EQ(f.Working().GetPrimaryColorScheme(), nullptr);
    EXPECT_EQ(f.Working().GetSecondaryColorScheme(0), options->GetSecondarySchemes()[1]);
    EXPECT_FALSE(options->isVisible());
}

TEST(SeqEditor, PrimarySchemeColoursTheWorkingCopyAfterRebindAndUndo) {
    CEditorFixture f;
    CAbstractPrimaryColorScheme* scheme = CAbstractPrimaryColorScheme::GetColorScheme("ClustalX");
    ASSERT_NE(scheme, nullptr);
    // The application's store comes with a scheme; the editor colours its own copy with it.
    scheme->SetAlignmentStore(f.store.get());
    f.store->SetPrimaryColorScheme(scheme);
    f.Show();
    auto colourOf = [&](int line, int column) {
        return scheme->GetColor(&f.Working(), f.Working().GetSymbol(column, line), line, column);
    };
    EXPECT_EQ(f.Row()->GetCellColor(1, 20), colourOf(1, 20));
    // Rebinding frees the old copy; Undo refills the copy: the colours come from the copy shown.
    f.editor->SetAlignmentStore(f.store.get());
    f.Drag({{10, 1}, {14, 1}}, Qt::ControlModifier);
    f.editor->OnUndo();
    f.store.reset();  // the application's store is not read any more
    f.editor->repaint();
    for (int c = 0; c < 40; ++c)
        EXPECT_EQ(f.Row()->GetCellColor(1, c), colourOf(1, c)) << c;
    f.editor->SetAlignmentStore(nullptr);
}

TEST(SeqEditor, HoverNamesTheResidueOfTheConformityLine) {
    CEditorFixture f;
    f.Show();
    auto hover = [&](int column, int line) {
        f.editor->GetStatusLine()->clear();
        f.Mouse(QEvent::MouseMove, f.Cell(column, line));
        return f.editor->GetStatusLine()->text().toStdString();
    };
    // Heavy chain matched (row 1): its residue 10 is LEU, numbered 10 by the fixture (serials from 1).
    EXPECT_EQ(hover(10, 1), "Residue: LEU (Serial:10)");
    EXPECT_EQ(hover(10, 0), "");
    EXPECT_EQ(hover(8, 1), "");  // a gap
    // Light chain matched (row 0): the hover moves to row 0 and names the light chain's residues.
    f.Conform(0);
    f.editor->SetAlignmentStore(f.store.get());
    EXPECT_EQ(hover(29, 0), "Residue: ILE (Serial:28)");
    EXPECT_EQ(hover(10, 1), "");
}

TEST(SeqEditor, MoreThanTwoRowsAreNeverChangedSilently) {
    CEditorHost host;
    D editor(&host, nullptr);
    auto store = ReadStore(testdata::Aln("opuntia.aln").c_str());
    ASSERT_EQ(store->GetRowsNum(), 7);
    store->SetName("opuntia.aln");
    editor.SetAlignmentStore(store.get());
    CSeqEditorCtrl* grid = editor.GetGrid();
    // The heading says how many of the sequences are shown.
    EXPECT_EQ(dynamic_cast<CAlignmentListElementEditable*>(grid->GetRow(0))->GetCaption(),
              "opuntia.aln (showing 2 of 7 sequences)");
    const int columns = store->GetColsNum();
    std::vector<std::string> hidden;
    for (int r = 2; r < store->GetRowsNum(); ++r)
        hidden.push_back(RowText(*store, r));
    {
        // Each question says which sequences the operation changes: a gapped column goes from all of
        // them, a selected gap only from the sequence shown that holds it.
        CAnswerMessages no(QMessageBox::No);
        editor.OnToolbarCommand(D::ID_REMOVE_GAPPED_COLUMNS);
        editor.OnToolbarCommand(D::ID_REMOVE_SELECTED_GAPS);
        ASSERT_EQ(no.m_messages.size(), 2u);
        const QString start = "The alignment holds 7 sequences and the editor shows the first two.\n";
        EXPECT_EQ(no.m_messages[0].text, start + "Remove gapped columns changes all 7 of them.\nContinue?");
        EXPECT_EQ(no.m_messages[1].text, start + "Remove selected gaps changes only the two sequences shown: each "
                                                 "removed gap moves the residues after it one column left, while the "
                                                 "5 sequences not shown keep theirs.\nContinue?");
    }
    EXPECT_FALSE(grid->IsModified());
    // A fragmentation drag takes only the row's trailing gaps: no column is added to the rows not shown.
    auto* row = dynamic_cast<CAlignmentListElementEditable*>(grid->GetRow(0));
    CAlignmentEditSession& session = row->GetSession();
    int trailing = 0;
    for (int c = columns - 1; c >= 1 && session.IsGapAt(c, 0); --c)
        ++trailing;
    session.BeginGapOperation(5, 0);
    session.BeginDisplacement(5, 0);
    session.MoveFragmentationPoint(5 + trailing + 10);
    EXPECT_EQ(grid->GetWorkingStore()->GetColsNum(), columns);
    EXPECT_EQ(RowText(*grid->GetWorkingStore(), 0, 5, trailing), std::string(static_cast<size_t>(trailing), '-'));
    for (int r = 2; r < store->GetRowsNum(); ++r)
        EXPECT_EQ(RowText(*grid->GetWorkingStore(), r), hidden[static_cast<size_t>(r - 2)]) << r;
    // Asked and confirmed, the operation runs.
    CAnswerMessages yes(QMessageBox::Yes);
    editor.OnToolbarCommand(D::ID_REMOVE_GAPPED_COLUMNS);
    EXPECT_EQ(yes.m_messages.size(), 1u);
    // A selected gap goes from the sequence shown that holds it, as the question says; the others stay.
    const CAlignmentStore& working = *grid->GetWorkingStore();
    std::vector<std::string> before;
    for (int r = 0; r < working.GetRowsNum(); ++r)
        before.push_back(RowText(working, r));
    const int gap = static_cast<int>(before[0].find('-', 1));
    ASSERT_NE(gap, static_cast<int>(std::string::npos));
    session.SelectStoreCells(gap, 0, gap, 0, 1, CAlignmentStore::MARK_STATE_GAP, true);
    editor.OnToolbarCommand(D::ID_REMOVE_SELECTED_GAPS);
    EXPECT_EQ(yes.m_messages.size(), 2u);
    const std::string shown = before[0].substr(0, static_cast<size_t>(gap)) + before[0].substr(static_cast<size_t>(gap) + 1);
    EXPECT_EQ(RowText(working, 0).substr(0, shown.size()), shown);
    for (int r = 1; r < working.GetRowsNum(); ++r)
        EXPECT_EQ(RowText(working, r), before[static_cast<size_t>(r)].substr(0, static_cast<size_t>(working.GetColsNum())))
            << r;
}

TEST(SeqEditor, VisibilityWindowHidesTheRowAndForgetsReplacedRows) {
    CEditorFixture f;
    f.store->SetName("1a0q_LH.aln");
    f.Show();
    f.editor->OnToolbarCommand(D::ID_HIDE_SHOW);
    SVHiddenVisibleDialog* visibility = f.editor->GetVisibilityDialog();
    ASSERT_TRUE(visibility->isVisible());
    ASSERT_EQ(visibility->GetVisibleList()->count(), 1);
    // The row is named as the editor heads it.
    EXPECT_EQ(f.Row()->GetCaption(), "1a0q_LH.aln");
    EXPECT_EQ(visibility->GetVisibleList()->item(0)->text(), "1a0q_LH.aln");
    // Hidden, the row is neither painted nor edited.
    visibility->GetVisibleList()->item(0)->setSelected(true);
    visibility->MoveRows(false);
    visibility->OnOK();
    EXPECT_FALSE(f.Row()->m_bSavedVisible);
    f.DoubleClick(47, 1);
    f.editor->OnToolbarCommand(D::ID_REMOVE_SELECTED_GAPS);
    EXPECT_FALSE(f.Grid()->IsModified());
    // A new binding replaces the row: the window lets go of it at once.
    f.editor->OnToolbarCommand(D::ID_HIDE_SHOW);
    ASSERT_EQ(visibility->GetHiddenList()->count(), 1);
    f.editor->SetAlignmentStore(f.store.get());
    EXPECT_FALSE(visibility->isVisible());
    EXPECT_EQ(visibility->GetHiddenList()->count() + visibility->GetVisibleList()->count(), 0);
    visibility->MoveRows(true);
    visibility->Commit(false);
    EXPECT_TRUE(f.Row()->m_bSavedVisible);
}
