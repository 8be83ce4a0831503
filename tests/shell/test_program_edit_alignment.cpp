// File > Edit alignment as a user runs it, on 1a0q's light and heavy chains aligned by clustalo (row 0
// chain L, row 1 chain H): a failure says what went wrong, naming the row and the chain the check
// compared, and leaves the scene, its title and the editor's alignment as they were; only a check that
// passed lets the structure replace the scene. A file of more rows than the editor shows keeps them all,
// in its format, when the editor saves over it; a Stockholm file keeps its annotations, and a save
// that would change the file's format asks first, also over a file the editor saved before; one over a
// file another program changed since names what it would drop. The save chooser opens in the file's
// folder.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sys/stat.h>
#include <unistd.h>

#include "app/forms/EditAlignmentDialog.h"
#include "shell/Commands.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"
#include "tests/app/recorded_messages.h"
#include "tests/model/test_pdb_files.h"
#include "tests/seqpanel/editor_fixtures.h"
#include "tests/seqpanel/grid_cells.h"
#include "tests/shell/program_app_fixture.h"

using namespace ZentrioCommands;

namespace {

class ProgramEditAlignment : public ProgramAppTest {
protected:
    void SetUp() override {
        ProgramAppTest::SetUp();
        m_entry = m_dir.filePath("1a0q.pdb").toStdString();
        WriteFile(m_entry, pdbtest::ReadTestFile("1a0q.pdb.gz"));
        Start({"protein", QString::fromStdString(testdata::Pdb("1ubq.pdb"))});
        m_app->m_runDialog = [this](CBaseDialog* dialog) {
            dialog->OnInitDialog();
            if (auto* form = dynamic_cast<CEditAlignmentDialog*>(dialog)) {
                form->GetPDBFileEdit()->setText(QString::fromStdString(m_entry));
                form->GetChainEdit()->setText(m_chain);
                form->GetAlignmentFileEdit()->setText(QString::fromStdString(m_alignment));
                if (m_typed) {
                    form->GetFromTextRadio()->click();
                    form->GetAlignmentText()->setPlainText(QString::fromStdString(*m_typed));
                }
                form->GetFormatList()->setCurrentText(m_format);
                form->GetProcessButton()->click();
            }
            return dialog->result();
        };
    }
    // Edit alignment with the chain, format and alignment file (1a0q_LH.aln when empty); the messages
    // it gave.
    std::vector<CMessage> Edit(const char* chain, const char* format, const std::string& alignment = "") {
        m_chain = chain;
        m_format = format;
        m_alignment = alignment.empty() ? testdata::Aln("1a0q_LH.aln") : alignment;
        RecordedMessages().clear();
        m_app->GetMainFrame()->GetAction(ID_FILE_EDIT_ALIGNMENT)->trigger();
        return RecordedMessages();
    }

    // Window > Sequence editor; the editor's Save button.
    QPushButton* EditorSaveButton() {
        m_app->GetMainFrame()->GetAction(ID_WINDOW_SEQUENCE_EDITOR)->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Sequence editor")
                return w->findChild<QPushButton*>("saveButton");
        return nullptr;
    }

    std::string m_entry, m_alignment;
    QString m_chain, m_format;
    const std::string* m_typed = nullptr;  // the text typed in the text area, when it is used
};

} // namespace

TEST_F(ProgramEditAlignment, AFailureSaysWhyAndLeavesTheSceneAndTitleAsTheyWere) {
    ASSERT_EQ(m_app->GetMolecules()->Size(), 1);
    const CNode* ubq = m_app->GetMolecules()->Get(0);
    const QString title = Title();
    ASSERT_TRUE(title.contains("1ubq.pdb")) << title.toStdString();

    const std::string missing = m_dir.filePath("missing.aln").toStdString(), folder = m_dir.path().toStdString();
    const std::string empty = m_dir.filePath("empty.aln").toStdString(), nothing;
    WriteFile(empty, "");
    const struct {
        const char* chain;
        const char* format;
        std::string message;         // the whole message when it ends in a full stop or a bracket, else its start
        std::string alignment = "";  // the alignment file, 1a0q_LH.aln when empty
        const std::string* typed = nullptr;  // the text area's text, when it is the source
    } cases[] = {
        // Both rows are real chains, but the check compares row 1 (chain H) with the chain chosen.
        {"L", "CLUSTAL",
         "Chains do not match!\nThe second row of the alignment (1a0q_H) was compared with chain L of 1a0q.pdb."},
        {"Q", "CLUSTAL", "Chains do not match!\n1a0q.pdb has no chain Q to compare with the second row of the alignment."},
        {"", "CLUSTAL",
         "Chains do not match!\n1a0q.pdb has no chain without an ID to compare with the second row of the alignment."},
        // The right chain, the file read as a format it is not in.
        {"H", "MSF", "Can't read format\n"},
        {"H", "FASTA", "Can't read format\n"},
        {"H", "PIR", "Can't read format\n"},
        // Formats that take any text: SIMPLE makes rows of the lines, LOCAL finds one row.
        {"H", "SIMPLE", "Can't read format\n1a0q_LH.aln could not be read as SIMPLE (sequence 1 holds "},
        {"H", "LOCAL", "Can't read format\n1a0q_LH.aln could not be read as LOCAL (one sequence found, two needed)."},
        // An alignment file that does not open says why.
        {"H", "CLUSTAL", "Cannot open file: " + missing + " (No such file or directory)", missing},
        {"H", "CLUSTAL", "Cannot open file: " + folder + " (Is a directory)", folder},
        // One whose reading fails (the program's own memory at address 0, which the system refuses
        // with EIO) says the system's reason: it is no empty file.
        {"H", "CLUSTAL", "Cannot read file: /proc/self/mem (Input/output error)", "/proc/self/mem"},
        // Nothing to read: an empty file, an empty text area.
        {"H", "CLUSTAL", "Can't read format\nempty.aln could not be read as CLUSTAL (the file is empty).", empty},
        {"H", "FASTA", "Can't read format\nThe alignment text could not be read as FASTA (the text area is empty).", "",
         &nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chain) + " " + c.format + " " + c.alignment);
        m_typed = c.typed;
        const std::vector<CMessage> messages = Edit(c.chain, c.format, c.alignment);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Error:");
        const std::string text = messages[0].text.toStdString(), expected = c.message;
        EXPECT_EQ(text.substr(0, expected.size()), expected) << text;
        if (expected.back() == '.' || expected.back() == ')') {
            EXPECT_EQ(text, expected);
        }
        ASSERT_EQ(m_app->GetMolecules()->Size(), 1);
        EXPECT_EQ(m_app->GetMolecules()->Get(0), ubq);
        EXPECT_EQ(Title(), title);
        EXPECT_FALSE(m_app->m_bAlignmentLoaded);
    }
}

TEST_F(ProgramEditAlignment, OnlyAPassedCheckReplacesTheSceneAndALaterFailureKeepsIt) {
    EXPECT_TRUE(Edit("H", "CLUSTAL").empty());
    ASSERT_EQ(m_app->GetMolecules()->Size(), 1);
    const CNode* fab = m_app->GetMolecules()->Get(0);
    const QString title = Title();
    EXPECT_TRUE(title.contains("1a0q.pdb")) << title.toStdString();
    EXPECT_TRUE(m_app->m_bAlignmentLoaded);
    EXPECT_EQ(m_app->m_AlignmentStore.GetColsNum(), 224);
    EXPECT_EQ(m_app->m_AlignmentStore.GetMatchedCount(), 205);  // every residue of chain H

    // A failed second edit leaves the first one's structure, title and alignment in place.
    ASSERT_EQ(Edit("L", "CLUSTAL").size(), 1u);
    ASSERT_EQ(m_app->GetMolecules()->Size(), 1);
    EXPECT_EQ(m_app->GetMolecules()->Get(0), fab);
    EXPECT_EQ(Title(), title);
    EXPECT_TRUE(m_app->m_bAlignmentLoaded);
    EXPECT_EQ(m_app->m_AlignmentStore.GetColsNum(), 224);
    EXPECT_NE(m_app->m_AlignmentStore.GetChain(), nullptr);
}

TEST_F(ProgramEditAlignment, SavingOverTheOpenedFileKeepsEveryRowAndTheFormat) {
    // Four rows, the Fab's chains L and H first: the editor shows two of them.
    const std::string file = m_dir.filePath("fab_and_two.aln").toStdString();
    WriteFile(file, ReadFile(testdata::Aln("1a0q_LH_1tii_1ubq.aln")));
    const std::unique_ptr<CAlignmentStore> before = ReadStore(file.c_str());
    ASSERT_EQ(before->GetRowsNum(), 4);
    ASSERT_TRUE(Edit("H", "CLUSTAL", file).empty());

    QPushButton* save = EditorSaveButton();
    ASSERT_NE(save, nullptr);
    // The user picks the file it came from and keeps the file type the chooser offers.
    QString offered;
    m_app->m_chooseSeqPanelSaveFile = [&](QWidget*, const QString&, const QString&, const QString&, QString* filter) {
        offered = *filter;
        return QString::fromStdString(file);
    };
    CAnswerMessages yes(QMessageBox::Yes);
    save->click();
    ASSERT_EQ(yes.m_messages.size(), 1u);
    EXPECT_TRUE(yes.m_messages[0].text.contains("already exists")) << yes.m_messages[0].text.toStdString();
    EXPECT_EQ(offered, "clustal (*.clustal)");

    // Read back in the format it was opened in: every row, as it was.
    const std::unique_ptr<CAlignmentStore> after = ReadStore(file.c_str());
    ASSERT_EQ(after->GetRowsNum(), 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_STREQ(after->GetSequenceIDPointer(r), before->GetSequenceIDPointer(r));
        EXPECT_EQ(RowText(*after, r), RowText(*before, r)) << r;
    }
}

// A Stockholm file read as PFAM is saved over with every annotation line back (hmmalign's #=GR and
// #=GC lines, its header and "//"); a CE file, which cannot be written, is saved over only when the
// user says so to the question that names the change of format, also through a link. The chooser
// opens in the folder of the file read, on the type it was read in (none for CE: the first, FASTA).
TEST_F(ProgramEditAlignment, SavingOverAStockholmOrCeFileKeepsItsLinesOrAsksFirst) {
    WriteFile(m_dir.filePath("fab.sto").toStdString(), ReadFile(testdata::Aln("1a0q_LH.sto")));
    WriteFile(m_dir.filePath("fab.ce").toStdString(), ReadFile(testdata::Aln("1a0q_LH.ce")));
    ASSERT_EQ(::symlink("fab.ce", m_dir.filePath("link.ce").toLocal8Bit().constData()), 0);
    const std::string resaved = ReadFile(std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/formats/1a0q_LH.sto.resaved");
    enum EAfter { AS_IT_WAS, WITH_ITS_LINES, AS_FASTA };
    const struct {
        const char* read;
        const char* format;
        const char* saved;  // the name saved to
        QString offered;
        QMessageBox::StandardButton answer;
        QString question;
        EAfter after;
    } cases[] = {
        {"fab.sto", "PFAM", "fab.sto", "pfam (*.pfam *.sto *.stockholm)", QMessageBox::Yes,
         m_dir.filePath("fab.sto") + " already exists.\nDo you want to replace it?", WITH_ITS_LINES},
        {"fab.ce", "CE", "fab.ce", "", QMessageBox::No,
         "fab.ce was read as CE, which cannot be written: it would be saved as FASTA.\n"
         "The text after the second ':' on 2 lines of fab.ce would not be written back.\nDo you want to replace it?",
         AS_IT_WAS},
        {"fab.ce", "CE", "link.ce", "", QMessageBox::Yes,
         "link.ce was read as CE, which cannot be written: it would be saved as FASTA.\n"
         "The text after the second ':' on 2 lines of link.ce would not be written back.\nDo you want to replace it?",
         AS_FASTA},
    };
    const std::unique_ptr<CAlignmentStore> fab = ReadStore(FabAlignmentPath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        const std::string path = m_dir.filePath(c.read).toStdString(), before = ReadFile(path);
        ASSERT_TRUE(Edit("H", c.format, path).empty());
        QPushButton* save = EditorSaveButton();
        ASSERT_NE(save, nullptr);
        QString folder, offered;
        m_app->m_chooseSeqPanelSaveFile = [&](QWidget*, const QString&, const QString& in, const QString&,
                                              QString* filter) {
            folder = in;
            offered = *filter;
            if (filter->isEmpty())
                *filter = "fasta (*.fasta)";  // the chooser's first type
            return m_dir.filePath(c.saved);
        };
        CAnswerMessages answer(c.answer);
        save->click();
        ASSERT_EQ(answer.m_messages.size(), 1u);
        EXPECT_EQ(answer.m_messages[0].text, c.question);
        EXPECT_EQ(answer.m_messages[0].defaultButton, QMessageBox::No);
        EXPECT_EQ(folder, m_dir.path());
        EXPECT_EQ(offered, c.offered);
        if (c.after == AS_IT_WAS) {
            EXPECT_EQ(ReadFile(path), before);
        }
        if (c.after == WITH_ITS_LINES) {
            EXPECT_EQ(ReadFile(path), resaved);
        }
        if (c.after == AS_FASTA) {
            const std::unique_ptr<CAlignmentStore> saved = ReadStore(path.c_str(), "fasta");
            ASSERT_EQ(saved->GetRowsNum(), 2);
            for (int r = 0; r < 2; ++r)
                EXPECT_EQ(RowText(*saved, r), RowText(*fab, r)) << r;
            struct stat link {};
            ASSERT_EQ(::lstat(m_dir.filePath("link.ce").toLocal8Bit().constData(), &link), 0);
            EXPECT_TRUE(S_ISLNK(link.st_mode));
        }
    }
}

// A save replaces the file through a rename, so the file it wrote is a new one: every later save over
// it, and over any other file the editor wrote, asks as the first save over the file read did, about
// the format and the lines that file holds now. Edited and not, under the first name and another one
// and back, in another format, after Undo and Apply.
TEST_F(ProgramEditAlignment, EverySaveOverAFileTheEditorWroteAsksAsTheFirstDid) {
    const std::string sto = m_dir.filePath("fab.sto").toStdString();
    WriteFile(sto, ReadFile(testdata::Aln("1a0q_LH.sto")));
    const std::string resaved = ReadFile(std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/formats/1a0q_LH.sto.resaved");
    ASSERT_TRUE(Edit("H", "PFAM", sto).empty());
    QPushButton* save = EditorSaveButton();
    ASSERT_NE(save, nullptr);
    QWidget* editor = save->window();
    editor->resize(900, 420);
    QApplication::processEvents();
    const CGridCells cells(editor->findChild<QWidget*>("sequenceGrid"), "1a0q_L", "1a0q_H");

    enum EStep { SAVE, EDIT_THEN_SAVE, UNDO_THEN_SAVE, APPLY_THEN_SAVE };
    enum EAfter { AS_IT_WAS, RESAVED, AS_FASTA };
    const QString replace = "Do you want to replace it?";
    const QString columns = "The 4 column annotation lines (#=GR, #=GC) of fab.sto no longer fit the edited columns "
                            "and would not be written back.\n" + replace;
    const struct {
        EStep step;
        const char* saved;  // the name saved to
        const char* filter; // the file type chosen
        QMessageBox::StandardButton answer;
        QString question;   // empty: none (a new file)
        EAfter after;
    } steps[] = {
        {SAVE, "fab.sto", "pfam", QMessageBox::Yes, m_dir.filePath("fab.sto") + " already exists.\n" + replace, RESAVED},
        {SAVE, "fab.sto", "pfam", QMessageBox::Yes, m_dir.filePath("fab.sto") + " already exists.\n" + replace, RESAVED},
        // The file now holds the column lines in one block: 4 of them, no longer 8.
        {EDIT_THEN_SAVE, "fab.sto", "pfam", QMessageBox::No, columns, AS_IT_WAS},
        {SAVE, "copy.txt", "fasta", QMessageBox::Yes, "", AS_FASTA},
        {SAVE, "fab.sto", "pfam", QMessageBox::No, columns, AS_IT_WAS},
        {SAVE, "copy.txt", "pfam", QMessageBox::No, "copy.txt was saved as FASTA: it would be saved as PFAM.\n" + replace,
         AS_IT_WAS},
        {SAVE, "fab.sto", "fasta", QMessageBox::Yes,
         "fab.sto was saved as PFAM: it would be saved as FASTA.\n"
         "The 4 annotation and comment lines of fab.sto would not be written back.\n" + replace,
         AS_FASTA},
        {SAVE, "fab.sto", "pfam", QMessageBox::No, "fab.sto was saved as FASTA: it would be saved as PFAM.\n" + replace,
         AS_IT_WAS},
        {UNDO_THEN_SAVE, "fab.sto", "pfam", QMessageBox::No,
         "fab.sto was saved as FASTA: it would be saved as PFAM.\n" + replace, AS_IT_WAS},
        {EDIT_THEN_SAVE, "fab.sto", "fasta", QMessageBox::Yes, m_dir.filePath("fab.sto") + " already exists.\n" + replace,
         AS_FASTA},
        {APPLY_THEN_SAVE, "fab.sto", "pfam", QMessageBox::No,
         "fab.sto was saved as FASTA: it would be saved as PFAM.\n" + replace, AS_IT_WAS},
    };
    int number = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        if (s.step == EDIT_THEN_SAVE)
            cells.Drag(1, 10 + number, 13 + number, Qt::ControlModifier);
        if (s.step == UNDO_THEN_SAVE)
            editor->findChild<QPushButton*>("undoButton")->click();
        if (s.step == APPLY_THEN_SAVE)
            editor->findChild<QPushButton*>("applyButton")->click();
        const std::string path = m_dir.filePath(s.saved).toStdString(), before = ReadFile(path);
        m_app->m_chooseSeqPanelSaveFile = [&](QWidget*, const QString&, const QString&, const QString&,
                                              QString* filter) {
            *filter = QString("%1 (*.%1)").arg(s.filter);
            return m_dir.filePath(s.saved);
        };
        CAnswerMessages answer(s.answer);
        save->click();
        if (s.question.isEmpty()) {
            EXPECT_TRUE(answer.m_messages.empty());
        } else {
            ASSERT_EQ(answer.m_messages.size(), 1u);
            EXPECT_EQ(answer.m_messages[0].text.toStdString(), s.question.toStdString());
            EXPECT_EQ(answer.m_messages[0].defaultButton, QMessageBox::No);
        }
        if (s.after == AS_IT_WAS) {
            EXPECT_EQ(ReadFile(path), before);
        }
        if (s.after == RESAVED) {
            EXPECT_EQ(ReadFile(path), resaved);
        }
        if (s.after == AS_FASTA) {
            EXPECT_EQ(ReadStore(path.c_str(), "fasta")->GetRowsNum(), 2);
        }
    }
}

// Another program adds a #=GF line to the Stockholm file read, in place (the same inode and name): an
// unedited save over it names that line, which it would not write back, and No leaves the file as the
// other program left it.
TEST_F(ProgramEditAlignment, ASaveOverAFileAnotherProgramChangedNamesWhatItWouldDrop) {
    const std::string sto = m_dir.filePath("fab.sto").toStdString();
    WriteFile(sto, ReadFile(testdata::Aln("1a0q_LH.sto")));
    ASSERT_TRUE(Edit("H", "PFAM", sto).empty());
    QPushButton* save = EditorSaveButton();
    ASSERT_NE(save, nullptr);
    struct stat read {};
    ASSERT_EQ(::stat(sto.c_str(), &read), 0);
    const std::string changed = "# STOCKHOLM 1.0\n#=GF CC   added by another program" + ReadFile(sto).substr(15);
    WriteFile(sto, changed);
    struct stat now {};
    ASSERT_EQ(::stat(sto.c_str(), &now), 0);
    ASSERT_EQ(now.st_ino, read.st_ino);
    m_app->m_chooseSeqPanelSaveFile = [&](QWidget*, const QString&, const QString&, const QString&, QString* filter) {
        *filter = "pfam (*.pfam)";
        return QString::fromStdString(sto);
    };
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        CAnswerMessages answers(answer);
        save->click();
        ASSERT_EQ(answers.m_messages.size(), 1u);
        EXPECT_EQ(answers.m_messages[0].text.toStdString(),
                  "The annotation or comment line of fab.sto would not be written back.\nDo you want to replace it?");
        EXPECT_EQ(answers.m_messages[0].defaultButton, QMessageBox::No);
        if (answer == QMessageBox::No) {
            EXPECT_EQ(ReadFile(sto), changed);
        }
    }
    EXPECT_EQ(ReadFile(sto), ReadFile(std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/formats/1a0q_LH.sto.resaved"));
}
