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
    };
    for (const auto& c : cases) EXPECT_EQ(SaveOverQuestion(c.saveOver), c.question) << c.question;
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
        WriteFile(path, ReadFile(testdata::Aln(c.file)));
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read(c.readAs, path.c_str(), store, &error)) << error;
        store.SetFormat(c.readAs);
        if (c.edited)
            store.SetCharacter(5, 0, 'W', CAlignmentStore::KIND_ALIGNED);
        SAlignmentSaveOver saveOver;
        ASSERT_TRUE(DescribeSaveOver(store, path, c.saveAs, &saveOver));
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
