// The rules of a save over the file an alignment was read from, without a window: the question that
// names what the save would change of the file, what a save of a real file would change, and the
// folder the save chooser starts in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QTemporaryDir>


#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentFile.h"
#include "seqpanel/AlignmentSaveOver.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"

namespace {

// Writes text to path, reads it into store as readAs (a cell of row 1 changed in column editColumn
// unless it is -1) and describes a save over it in saveAs.
void DescribeSaveOverCopy(const std::string& path, const std::string& text, const char* readAs, int editColumn,
                          const char* saveAs, CAlignmentStore& store, SAlignmentSaveOver& saveOver) {
    WriteFile(path, text);
    std::string error;
    ASSERT_TRUE(CAlignmentFile::Read(readAs, path.c_str(), store, &error)) << error;
    store.SetFormat(readAs);
    if (editColumn >= 0)
        store.SetCharacter(editColumn, 0, 'W', CAlignmentStore::KIND_ALIGNED);
    ASSERT_TRUE(DescribeSaveOver(store, path, saveAs, &saveOver));
}

TEST(SaveOver, TheQuestionNamesWhatTheSaveWouldChange) {
    const struct {
        SAlignmentSaveOver saveOver;
        std::string question;  // empty: none beyond the usual one
    } cases[] = {
        {{"fab.aln", "clustal", "clustal"}, ""},
        {{"fab.aln", "", "fasta"}, ""},  // a format that is not known changes nothing known
        {{"fab4.ce", "ce", "fasta"},
         "fab4.ce was read as CE, which cannot be written: it would be saved as FASTA.\nDo you want to replace it?"},
        {{"fab.aln", "clustal", "msf"}, "fab.aln was read as CLUSTAL: it would be saved as MSF.\nDo you want to replace it?"},
        {{"fab.sto", "pfam", "pfam", 12}, "The 12 annotation and comment lines of fab.sto would not be written back.\n"
                                          "Do you want to replace it?"},
        {{"fab.pir", "pir", "pir", 1}, "The annotation or comment line of fab.pir would not be written back.\n"
                                       "Do you want to replace it?"},
        {{"fab.sto", "pfam", "pfam", 0, 8}, "The 8 column annotation lines (#=GR, #=GC) of fab.sto no longer fit the "
                                            "edited columns and would not be written back.\nDo you want to replace it?"},
        {{"fab.sto", "pfam", "pfam", 0, 1}, "The column annotation line (#=GR, #=GC) of fab.sto no longer fits the "
                                            "edited columns and would not be written back.\nDo you want to replace it?"},
        {{"two.sto", "pfam", "pfam", 0, 0, true},
         "The text after the alignment's end (//) in two.sto would not be written back.\nDo you want to replace it?"},
        {{"fab.sto", "pfam", "fasta", 7, 0, true},
         "fab.sto was read as PFAM: it would be saved as FASTA.\n"
         "The 7 annotation and comment lines of fab.sto would not be written back.\n"
         "The text after the alignment's end (//) in fab.sto would not be written back.\nDo you want to replace it?"},
        {{"fab.sto", "pfam", "pfam", 0, 0, false, 0, 2},
         "The 2 column annotation lines (#=GR) of fab.sto name no row of the alignment and would not be written "
         "back.\nDo you want to replace it?"},
        {{"fab.sto", "pfam", "pfam", 0, 0, false, 0, 0, 3},
         "The 3 column annotation lines (#=GR, #=GC) of fab.sto are not as wide as the alignment and would not be "
         "written back.\nDo you want to replace it?"},
        {{"fab.msf", "msf", "msf", 0, 0, false, 1},
         "The row weight (Weight:) of fab.msf would not be written back.\nDo you want to replace it?"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveOverQuestion(c.saveOver), c.question) << c.question;
}

// Files holding more than their rows, saved over: the question names each thing the save would not
// give back, the reason of each column annotation line among them.
TEST(SaveOver, TheQuestionNamesWhatTheReaderNoted) {
    QTemporaryDir dir;
    const std::string stockholm =
        "# STOCKHOLM 1.0\na AC\n#=GR a SS HE\n#=GR z SS HH\nb GT\n#=GC RF x\n// end of family\n";
    const struct {
        const char* file;
        std::string text;
        const char* readAs;
        const char* saveAs;
        bool edited;
        std::string question;
    } cases[] = {
        // clustalo weighs every row -1.00; the writer weighs them 1.0.
        {"clustalo.msf", ReadFile(std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/formats/clustalo.msf"), "msf",
         "msf", false, "The 4 row weights (Weight:) of clustalo.msf would not be written back.\n"},
        {"fab.local", ">query\nsubject 120 aa\nx\ny\nq ACDE\ns AC-E\nz\n", "local", "fasta", false,
         "fab.local was read as LOCAL, which cannot be written: it would be saved as FASTA.\n"
         "The annotation or comment line of fab.local would not be written back.\n"},
        // Unedited, the #=GR line of row a comes back; the text after "//" is counted as a comment.
        {"fab.sto", stockholm, "pfam", "pfam", false,
         "The annotation or comment line of fab.sto would not be written back.\n"
         "The column annotation line (#=GR) of fab.sto names no row of the alignment and would not be written back.\n"
         "The column annotation line (#=GR, #=GC) of fab.sto is not as wide as the alignment and would not be "
         "written back.\n"},
        {"fab.sto", stockholm, "pfam", "pfam", true,
         "The annotation or comment line of fab.sto would not be written back.\n"
         "The column annotation line (#=GR, #=GC) of fab.sto no longer fits the edited columns and would not be "
         "written back.\n"
         "The column annotation line (#=GR) of fab.sto names no row of the alignment and would not be written back.\n"
         "The column annotation line (#=GR, #=GC) of fab.sto is not as wide as the alignment and would not be "
         "written back.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CAlignmentStore store;
        SAlignmentSaveOver saveOver;
        ASSERT_NO_FATAL_FAILURE(DescribeSaveOverCopy(dir.path().toStdString() + "/" + c.file, c.text, c.readAs,
                                                     c.edited ? 1 : -1, c.saveAs, store, saveOver));
        EXPECT_EQ(SaveOverQuestion(saveOver), c.question + "Do you want to replace it?");
    }
}

// Real files saved over themselves: what the question is built from.
TEST(SaveOver, ASaveOverTheFileReadDescribesWhatItChanges) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const struct {
        const char* file;
        const char* readAs;
        const char* saveAs;
        bool edited;
        SAlignmentSaveOver expected;
    } cases[] = {
        {"1a0q_LH.sto", "pfam", "pfam", false, {"1a0q_LH.sto", "pfam", "pfam"}},
        {"1a0q_LH.sto", "PFAM", "pfam", true, {"1a0q_LH.sto", "pfam", "pfam", 0, 8}},
        // Every line of the Pfam seed that starts with "#=G" (#=GF, #=GS, #=GR and #=GC).
        {"fn3_cut.sto", "pfam", "fasta", false, {"fn3_cut.sto", "pfam", "fasta", 54}},
        {"1a0q_LH.ce", "CE", "fasta", false, {"1a0q_LH.ce", "ce", "fasta"}},
        // The description line of each of the six records, which the pir writer leaves empty.
        {"DMB_prot.pir", "pir", "pir", false, {"DMB_prot.pir", "pir", "pir", 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder + "/" + c.file;
        CAlignmentStore store;
        SAlignmentSaveOver saveOver;
        ASSERT_NO_FATAL_FAILURE(DescribeSaveOverCopy(path, ReadFile(testdata::Aln(c.file)), c.readAs, c.edited ? 5 : -1,
                                                     c.saveAs, store, saveOver));
        EXPECT_EQ(saveOver.file, c.expected.file);
        EXPECT_EQ(saveOver.readFormat, c.expected.readFormat);
        EXPECT_EQ(saveOver.writeFormat, c.expected.writeFormat);
        EXPECT_EQ(saveOver.annotationLines, c.expected.annotationLines);
        EXPECT_EQ(saveOver.columnLines, c.expected.columnLines);
        EXPECT_EQ(saveOver.textAfterEnd, c.expected.textAfterEnd);
        // Another file is no save over the file read, nor is a store read from no file.
        EXPECT_FALSE(DescribeSaveOver(store, folder, c.saveAs, &saveOver));
        store.SetSourceFile(SAlignmentSourceFile());
        EXPECT_FALSE(DescribeSaveOver(store, path, c.saveAs, &saveOver));
    }
}

TEST(SaveOver, TheChooserStartsInTheFolderOfTheFileRead) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"/data/aln/fab.sto", "/data/aln"}, {"/fab.sto", "/"}, {"", ""}};
    for (const auto& c : cases) {
        CAlignmentStore store;
        SAlignmentSourceFile source;
        source.path = c.path;
        store.SetSourceFile(source);
        EXPECT_EQ(AlignmentSaveFolder(store), c.folder) << c.path;
    }
}

}  // namespace
