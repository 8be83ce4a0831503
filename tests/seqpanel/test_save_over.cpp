// The rules of a save over the file an alignment was read from, without a window: the question that
// names what the save would change of the file, what a save of a real file would change, judged from
// what the file holds now where another program changed it since, and the folder the save chooser
// starts in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <QTemporaryDir>


#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractWriter.h"
#include "model/formats/AlignmentFile.h"
#include "seqpanel/AlignmentSaveOver.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"
#include "tests/model/test_format_util.h"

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

// Writes text to path, reads it as readAs, saves it over the file in firstSave (null: no save) and
// describes a save over it in saveAs.
void DescribeSaveOverAfterASave(const std::string& path, const std::string& text, const char* readAs,
                                const char* firstSave, const char* saveAs, SAlignmentSaveOver& saveOver) {
    WriteFile(path, text);
    CAlignmentStore store;
    std::string error;
    ASSERT_TRUE(CAlignmentFile::Read(readAs, path.c_str(), store, &error)) << error;
    store.SetFormat(readAs);
    if (firstSave) {
        ASSERT_TRUE(CAlignmentFile::Write(firstSave, path.c_str(), store, &error)) << error;
    }
    ASSERT_TRUE(DescribeSaveOver(store, path, saveAs, &saveOver));
}

// The facts of a save over a file that the question is built from, but for the file's name.
void ExpectSameChanges(const SAlignmentSaveOver& got, const SAlignmentSaveOver& expected) {
    EXPECT_EQ(got.readFormat, expected.readFormat);
    EXPECT_EQ(got.writeFormat, expected.writeFormat);
    EXPECT_EQ(got.annotationLines, expected.annotationLines);
    EXPECT_EQ(got.columnLines, expected.columnLines);
    EXPECT_EQ(got.textAfterEnd, expected.textAfterEnd);
    EXPECT_EQ(got.rowWeights, expected.rowWeights);
    EXPECT_EQ(got.noRowLines, expected.noRowLines);
    EXPECT_EQ(got.otherWidthLines, expected.otherWidthLines);
    EXPECT_EQ(got.namesDropped, expected.namesDropped);
    EXPECT_EQ(got.typeCodes, expected.typeCodes);
    EXPECT_EQ(got.lostTypeCodes, expected.lostTypeCodes);
    EXPECT_EQ(got.endMark, expected.endMark);
    EXPECT_EQ(got.descriptions, expected.descriptions);
    EXPECT_EQ(got.shortRows, expected.shortRows);
    EXPECT_EQ(got.otherGaps, expected.otherGaps);
    ASSERT_EQ(got.lineTexts.size(), expected.lineTexts.size());
    for (size_t k = 0; k < got.lineTexts.size(); ++k) {
        EXPECT_EQ(got.lineTexts[k].what, expected.lineTexts[k].what);
        EXPECT_EQ(got.lineTexts[k].lines, expected.lineTexts[k].lines);
    }
}

// The facts of a file read again since it changed.
SAlignmentSaveOver ReadAgain(SAlignmentSaveOver facts, bool unreadable, bool otherRows) {
    facts.readNow = true;
    facts.unreadable = unreadable;
    facts.otherRows = otherRows;
    return facts;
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
        // A file a save of the alignment wrote.
        {{"fab.txt", "fasta", "pfam", 0, 0, false, 0, 0, 0, true},
         "fab.txt was saved as FASTA: it would be saved as PFAM.\nDo you want to replace it?"},
        {{"fab.pir", "pir", "pir", 0, 0, false, 0, 0, 0, false, {{2, "my seq", "my"}}},
         "The name of row 2 of fab.pir, \"my seq\", would be saved as \"my\".\nDo you want to replace it?"},
        {{"fab.aln", "pir", "clustal", 0, 0, false, 0, 0, 0, false,
          {{2, "a", "a_2"}, {3, "a", "a_3"}, {4, "b c", "b"}, {5, "", "seq5"}, {6, "d e", "d"}, {7, "a", "a_7"}}},
         "fab.aln was read as PIR: it would be saved as CLUSTAL.\n"
         "The names of 6 rows of fab.aln would change: \"a\" to \"a_2\", \"a\" to \"a_3\", \"b c\" to \"b\", "
         "\"\" to \"seq5\", and 2 more.\nDo you want to replace it?"},
        // A file changed since it was known, read again: as it reads now, or that it does not.
        {ReadAgain({"fab4.ce", "ce", "fasta", 0, 0, false, 0, 0, 0, true}, false, false),
         "fab4.ce reads as CE now, which cannot be written: it would be saved as FASTA.\nDo you want to replace it?"},
        {ReadAgain({"fab.sto", "pfam", "pfam"}, false, true),
         "The rows in fab.sto are not those of the alignment: the save would replace them.\nDo you want to replace it?"},
        {ReadAgain({"fab.sto", "", "pfam", 0, 0, false, 0, 0, 0, true}, true, false),
         "fab.sto could not be read: the save would replace whatever it holds.\nDo you want to replace it?"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveOverQuestion(c.saveOver), c.question) << c.question;
}

// The question's lines for what a reader counted beside the rows, the PIR codes a save would lose,
// the names a format without names drops, the end mark of a format other than Stockholm, descriptions,
// rows a save fills up and gaps it writes as '-'.
TEST(SaveOver, TheQuestionNamesTextCodesAndNamesThatGo) {
    using S = SAlignmentSaveOver;
    auto with = [](S s, int descriptions, int shortRows, int otherGaps) {
        s.descriptions = descriptions;
        s.shortRows = shortRows;
        s.otherGaps = otherGaps;
        return s;
    };
    const struct {
        SAlignmentSaveOver saveOver;
        std::string question;
    } cases[] = {
        {{"fab.fa", "fasta", "simple", 0, 0, false, 0, 0, 0, false, {}, 4},
         "fab.fa was read as FASTA: it would be saved as SIMPLE.\n"
         "The 4 row names of fab.fa would not be written back: SIMPLE writes no names.\n"},
        {{"fab.fa", "fasta", "simple", 0, 0, false, 0, 0, 0, false, {}, 1},
         "fab.fa was read as FASTA: it would be saved as SIMPLE.\n"
         "The row name of fab.fa would not be written back: SIMPLE writes no names.\n"},
        {{"fab.pir", "pir", "pir", 0, 0, false, 0, 0, 0, false, {}, 0,
          {S::SLineText{"The text after '*'", 1}, S::SLineText{"The text between ';' and the name", 3}}},
         "The text after '*' on one line of fab.pir would not be written back.\n"
         "The text between ';' and the name on 3 lines of fab.pir would not be written back.\n"},
        {{"DMA.pir", "pir", "fasta", 0, 0, false, 0, 0, 0, false, {}, 0, {}, 1, {"DL"}},
         "DMA.pir was read as PIR: it would be saved as FASTA.\n"
         "The sequence-type code (>DL;) of DMA.pir would not be written back.\n"},
        {{"mixed.pir", "pir", "msf", 0, 0, false, 0, 0, 0, false, {}, 0, {}, 5, {"DL", "XX"}},
         "mixed.pir was read as PIR: it would be saved as MSF.\n"
         "The 5 sequence-type codes (>DL;, >XX;) of mixed.pir would not be written back.\n"},
        {{"fab.blc", "blc", "blc", 0, 0, true, 0, 0, 0, false, {}, 0, {}, 0, {}, "*"},
         "The text after the alignment's end (*) in fab.blc would not be written back.\n"},
        {with({"fab.pir", "pir", "pir", 2}, 1, 0, 0),
         "The 2 annotation and comment lines of fab.pir would not be written back.\n"
         "The description of fab.pir would not be written back.\n"},
        {with({"DMB.pir", "pir", "pir"}, 6, 5, 0),
         "The 6 descriptions of DMB.pir would not be written back.\n"
         "The 5 rows of DMB.pir shorter than the alignment would be filled up with gaps to its width.\n"},
        {with({"W.msf", "msf", "msf"}, 0, 1, 0),
         "The row of W.msf shorter than the alignment would be filled up with gaps to its width.\n"},
        {with({"fn3.sto", "pfam", "clustal"}, 0, 0, 99),
         "fn3.sto was read as PFAM: it would be saved as CLUSTAL.\n"
         "The 99 '.' and '~' gaps of fn3.sto would be saved as '-': CLUSTAL writes no other.\n"},
        {with({"one.fa", "fasta", "clustal"}, 0, 0, 1),
         "one.fa was read as FASTA: it would be saved as CLUSTAL.\n"
         "The '.' or '~' gap of one.fa would be saved as '-': CLUSTAL writes no other.\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveOverQuestion(c.saveOver), c.question + "Do you want to replace it?") << c.question;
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
         "msf", false,
         "The 4 row weights (Weight:) of clustalo.msf would not be written back.\n"
         "The text beside the header's fields on one line of clustalo.msf would not be written back.\n"},
        {"fab.local", ">query\nsubject 120 aa\nx\ny\nq ACDE\ns AC-E\nz\n", "local", "fasta", false,
         "fab.local was read as LOCAL, which cannot be written: it would be saved as FASTA.\n"
         "The 3 annotation and comment lines of fab.local would not be written back.\n"
         "The description of fab.local would not be written back.\n"
         "The text before the residues on 2 lines of fab.local would not be written back.\n"},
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

// The names a save would change in the file it goes over: those its format cannot hold as the file
// holds them (cut at a blank, made unique), and none that the file already holds as the save writes
// them; a save in SIMPLE, which writes none, drops those the file holds and renames none.
TEST(SaveOver, ASaveOverTheFileNamesTheRowNamesItWouldChange) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/names";
    // The pir reader takes a name from after the first blank following the ';'.
    const std::string pir = ">P1;x my seq\ndescription\nACDE*\n>P1;a\n\nACDE*\n>P1;a\n\nAC-E*\n";
    using Renames = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* name;
        std::string text;
        const char* readAs;
        const char* firstSave;  // saved over the file once, before the save described; null: none
        const char* saveAs;
        Renames expected;
        int namesDropped = 0;  // SIMPLE writes no names: those the file holds go, and none is compared
    } cases[] = {
        {"pir as pir", pir, "pir", nullptr, "pir", {{"my seq", "my"}}},
        {"pir as clustal", pir, "pir", nullptr, "clustal", {{"my seq", "my"}, {"a", "a_3"}}},
        {"pir saved as pir, then as pir", pir, "pir", "pir", "pir", {}},
        {"pir saved as clustal, then as pir", pir, "pir", "clustal", "pir", {{"a_3", "a"}}},
        {"fasta as fasta", ">my seq\nACDE\n>a\nAC-E\n", "fasta", nullptr, "fasta", {}},
        {"fasta as msf", ">my seq\nACDE\n>a\nAC-E\n", "fasta", nullptr, "msf", {{"my seq", "my"}}},
        {"simple as simple", "ACDE\nAC-E\n\nKL\nMN\n", "simple", nullptr, "simple", {}},
        {"fasta as simple", ">a\nACDE\n>b c\nAC-E\n>\nKLMN\n", "fasta", nullptr, "simple", {}, 2},
        {"fasta saved as simple, then as simple", ">a\nACDE\n>b\nAC-E\n", "fasta", "simple", "simple", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SAlignmentSaveOver saveOver;
        ASSERT_NO_FATAL_FAILURE(DescribeSaveOverAfterASave(path, c.text, c.readAs, c.firstSave, c.saveAs, saveOver));
        Renames renamed;
        for (const SAlignmentSaveOver::SRename& name : saveOver.renamed)
            renamed.emplace_back(name.from, name.to);
        EXPECT_EQ(renamed, c.expected);
        EXPECT_EQ(saveOver.namesDropped, c.namesDropped);
    }
}

// Files whose rows share a name, as clustalo writes them when its input repeats an ID, saved unedited
// over themselves: the question names each name the save makes unique, and the file then holds every
// sequence, in its place.
TEST(SaveOver, ASaveOverAFileWithARepeatedNameNamesTheRenameAndKeepsEveryRow) {
    QTemporaryDir dir;
    const std::string own = std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/formats/";
    const std::string replace = "Do you want to replace it?";
    const std::string rename = ", \"FER_CAPAA\", would be saved as \"FER_CAPAA_2\".\n";
    const struct {
        const char* file;
        std::string text;
        const char* format;
        std::string question;
    } cases[] = {
        {"fab.msf",
         "PileUp\n\n   MSF: 4  Type: P  ..\n\n Name: a  Len: 4\n Name: a  Len: 4\n Name: b  Len: 4\n\n//\n\n"
         "a  AC-D\na  ACGD\nb  AC-E\n",
         "msf", "The name of row 2 of fab.msf, \"a\", would be saved as \"a_2\".\n" + replace},
        {"fab.sto", "a AC-D\na ACGD\nb AC-E\n", "pfam",
         "The name of row 2 of fab.sto, \"a\", would be saved as \"a_2\".\n" + replace},
        {"clustalo_repeated.sto", ReadFile(own + "clustalo_repeated.sto"), "pfam",
         "The name of row 2 of clustalo_repeated.sto" + rename + replace},
        {"clustalo_repeated.aln", ReadFile(own + "clustalo_repeated.aln"), "clustal",
         "The name of row 2 of clustalo_repeated.aln" + rename + replace},
        // clustalo weighs every row -1.00 and puts a file name and a date beside the header's fields.
        {"clustalo_repeated.msf", ReadFile(own + "clustalo_repeated.msf"), "msf",
         "The 4 row weights (Weight:) of clustalo_repeated.msf would not be written back.\n"
         "The text beside the header's fields on one line of clustalo_repeated.msf would not be written back.\n"
         "The name of row 2 of clustalo_repeated.msf" + rename + replace},
        {"seqret_repeated.selex", ReadFile(own + "seqret_repeated.selex"), "pfam",
         "The name of row 2 of seqret_repeated.selex" + rename + replace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.path().toStdString() + "/" + c.file;
        CAlignmentStore store;
        SAlignmentSaveOver saveOver;
        ASSERT_NO_FATAL_FAILURE(DescribeSaveOverCopy(path, c.text, c.format, -1, c.format, store, saveOver));
        EXPECT_EQ(SaveOverQuestion(saveOver), c.question);
        std::vector<std::string> sequences;
        for (const std::string& row : RowsOf(store)) sequences.push_back(row.substr(row.find('=') + 1));
        std::string error;
        CAlignmentStore back;
        ASSERT_TRUE(CAlignmentFile::Write(c.format, path.c_str(), store, &error)) << error;
        ASSERT_TRUE(CAlignmentFile::Read(c.format, path.c_str(), back, &error)) << error;
        std::vector<std::string> written;
        for (const std::string& row : RowsOf(back)) written.push_back(row.substr(row.find('=') + 1));
        EXPECT_EQ(written, sequences);
    }
}

// Real files saved over themselves: what the question is built from. Unedited, the conservation lines,
// residue counts and checksums the writers make from the rows are those of the files.
TEST(SaveOver, ASaveOverTheFileReadDescribesWhatItChanges) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // The chain letters after the second ':' of both Chain lines of the CE file, which no writer gives.
    SAlignmentSaveOver ce{"1a0q_LH.ce", "ce", "fasta"};
    ce.lineTexts = {{"The text after the second ':'", 2}};
    // The description line of each of the six records, which the pir writer leaves empty, and the five
    // records shorter than the longest.
    SAlignmentSaveOver dmb{"DMB_prot.pir", "pir", "pir"};
    dmb.descriptions = 6;
    dmb.shortRows = 5;
    // The date beside the MSF line's fields, its Check of 0, and four rows shorter than the others.
    SAlignmentSaveOver w{"bio_W_prot.msf", "msf", "msf"};
    w.lineTexts = {{"The text beside the header's fields", 1}, {"The checksums (Check:) that do not match the rows", 1}};
    w.shortRows = 4;
    // The 99 '.' gaps of the Pfam seed, which CLUSTAL writes as '-'.
    SAlignmentSaveOver fn3{"fn3_cut.sto", "pfam", "clustal", 54};
    fn3.otherGaps = 99;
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
        {"1a0q_LH.ce", "CE", "fasta", false, ce},
        {"DMB_prot.pir", "pir", "pir", false, dmb},
        {"bio_W_prot.msf", "msf", "msf", false, w},
        {"fn3_cut.sto", "pfam", "clustal", false, fn3},
        // clustalw's residue counts and conservation lines, which its writer makes again.
        {"clustalw.aln", "clustal", "clustal", false, {"clustalw.aln", "clustal", "clustal"}},
        {"odd_consensus.aln", "clustal", "clustal", false, {"odd_consensus.aln", "clustal", "clustal"}},
        {"4JSV_AB.aln", "clustal", "clustal", false, {"4JSV_AB.aln", "clustal", "clustal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder + "/" + c.file;
        CAlignmentStore store;
        SAlignmentSaveOver saveOver;
        ASSERT_NO_FATAL_FAILURE(DescribeSaveOverCopy(path, ReadFile(testdata::Aln(c.file)), c.readAs, c.edited ? 5 : -1,
                                                     c.saveAs, store, saveOver));
        EXPECT_EQ(saveOver.file, c.expected.file);
        ExpectSameChanges(saveOver, c.expected);
        // Another file is no save over the file read, nor is a store read from no file.
        EXPECT_FALSE(DescribeSaveOver(store, folder, c.saveAs, &saveOver));
        store.SetSourceFile(SAlignmentSourceFile());
        EXPECT_FALSE(DescribeSaveOver(store, path, c.saveAs, &saveOver));
    }
}

// A save replaces the file (through a rename, or in place where the file has a second name): the
// file it wrote is known by its new inode, with the format it holds and what its writer put in it
// beyond the rows, and a save over it is described as reading it would describe it. A file with a
// second name is written in place, so its inode no longer stands for what was read.
TEST(SaveOver, ASaveOverAFileSavedBeforeDescribesWhatItHoldsNow) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    enum EEdit { NONE, BEFORE_THE_FIRST_SAVE, AFTER_IT };
    const struct {
        const char* file;
        const char* readAs;
        const char* firstSave;  // the format of the save that wrote the file
        EEdit edit;
        bool secondName;        // the file has a second name
        SAlignmentSaveOver expected;  // of a second save over it
        const char* addedLine = nullptr;  // put into the file after its first #=GR line
    } cases[] = {
        {"1a0q_LH.sto", "pfam", "pfam", NONE, false, {"1a0q_LH.sto", "pfam", "pfam", 0, 0, false, 0, 0, 0, true}},
        // The pfam writer puts the column lines in one block: 4 of the 8 lines read.
        {"1a0q_LH.sto", "pfam", "pfam", AFTER_IT, false, {"1a0q_LH.sto", "pfam", "pfam", 0, 4, false, 0, 0, 0, true}},
        {"1a0q_LH.sto", "pfam", "pfam", NONE, false, {"1a0q_LH.sto", "pfam", "fasta", 4, 0, false, 0, 0, 0, true}},
        {"1a0q_LH.sto", "pfam", "pfam", NONE, true, {"1a0q_LH.sto", "pfam", "fasta", 4, 0, false, 0, 0, 0, true}},
        // Saved after an edit, the file holds no column lines.
        {"1a0q_LH.sto", "pfam", "pfam", BEFORE_THE_FIRST_SAVE, true,
         {"1a0q_LH.sto", "pfam", "fasta", 0, 0, false, 0, 0, 0, true}},
        {"fn3_cut.sto", "pfam", "pfam", NONE, false, {"fn3_cut.sto", "pfam", "fasta", 54, 0, false, 0, 0, 0, true}},
        {"1a0q_LH.ce", "ce", "fasta", NONE, false, {"1a0q_LH.ce", "fasta", "msf", 0, 0, false, 0, 0, 0, true}},
        // A #=GR line naming no row is not written back: the file saved holds none such.
        {"1a0q_LH.sto", "pfam", "pfam", NONE, false, {"1a0q_LH.sto", "pfam", "pfam", 0, 0, false, 0, 0, 0, true},
         "#=GR 1a0q_X PP 89*************************..******************************.....*"},
        // The descriptions the pir reader skipped are not in the file the pir writer wrote.
        {"DMB_prot.pir", "pir", "pir", NONE, false, {"DMB_prot.pir", "pir", "pir", 0, 0, false, 0, 0, 0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.expected.writeFormat);
        const std::string path = folder + "/" + c.file, second = path + ".second";
        std::string text = ReadFile(testdata::Aln(c.file));
        if (c.addedLine) {
            const size_t after = text.find('\n', text.find("#=GR ")) + 1;
            text.insert(after, std::string(c.addedLine) + "\n");
        }
        WriteFile(path, text);
        if (c.secondName) {
            ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
        }
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read(c.readAs, path.c_str(), store, &error)) << error;
        store.SetFormat(c.readAs);
        auto edit = [](CAlignmentStore& s) { s.SetCharacter(5, 0, 'W', CAlignmentStore::KIND_ALIGNED); };
        if (c.edit == BEFORE_THE_FIRST_SAVE)
            edit(store);
        const char* written = c.firstSave;
        ASSERT_TRUE(CAlignmentFile::Write(written, path.c_str(), store, &error)) << error;
        if (c.edit == AFTER_IT)
            edit(store);
        // Reading the written file tells what it holds: the store knows the same of it.
        CAlignmentStore back;
        ASSERT_TRUE(CAlignmentFile::Read(written, path.c_str(), back, &error)) << error;
        back.SetFormat(written);
        if (c.edit == AFTER_IT)
            edit(back);
        for (const std::string& name : {path, c.secondName ? second : path}) {
            for (const CAlignmentStore* s : {&store, &back}) {
                SAlignmentSaveOver saveOver;
                ASSERT_TRUE(DescribeSaveOver(*s, name, c.expected.writeFormat, &saveOver));
                EXPECT_EQ(saveOver.file, name.substr(name.rfind('/') + 1));
                ExpectSameChanges(saveOver, c.expected);
                EXPECT_EQ(saveOver.written, s == &store);
            }
        }
        ::unlink(second.c_str());
    }
}

// How much a question counts: every line, row, name and code it names as not written back.
int CountedByTheQuestion(const SAlignmentSaveOver& s) {
    int count = s.annotationLines + s.columnLines + s.rowWeights + s.noRowLines + s.otherWidthLines +
                (s.textAfterEnd ? 1 : 0) + static_cast<int>(s.renamed.size()) + s.namesDropped + s.typeCodes +
                s.descriptions + s.shortRows + s.otherGaps;
    for (const SAlignmentSaveOver::SLineText& text : s.lineTexts) count += text.lines;
    return count;
}

// One file of each format read, with a marker ("Zq" and two digits) on every kind of line that holds
// text, saved unedited in each writer's format: each marker is in the file written, or the question
// counts it. A marker in a row's name must be named with that row (renamed, or the names going); any
// other is counted where the file without it (the marker made blanks, or the given neutral text)
// is counted less.
TEST(SaveOver, AnUneditedSaveWritesOrNamesEveryMarker) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const struct {
        const char* format;
        std::vector<std::string> lines;
        // The layout left without a marker, where it is not the marker made blanks: the text holding
        // the marker and what stands in its place (a comment line without its text is still one).
        std::vector<std::pair<std::string, std::string>> neutral = {};
    } files[] = {
        {"fasta", {"Zq01", ">Zq02", "AC", "", ">Zq03", "GT"}},
        {"clustal", {"CLUSTAL Zq01 multiple sequence alignment", "", "Zq02  AC 2", "Zq03  GT 2", "      **", ""}},
        {"blc", {">Zq01", ">Zq02", "Zq03*iteration 1", "    AC", "Zq04-D", "    * Zq05", "Zq06"}},
        {"pfam",
         {"# STOCKHOLM 1.0 Zq01", "#=GF CC Zq02", "#=GS Zq03 AC Zq04", "Zq03 ACDE", "#=GR Zq03 SS Zq05", "Zq06 GTKL",
          "#=GC RF Zq07", "# Zq08", "// Zq09", "Zq10"},
         {{"#=GF CC Zq02", ""}, {"#=GS Zq03 AC Zq04", ""}, {"#=GR Zq03 SS Zq05", ""}, {"#=GC RF Zq07", ""},
          {"# Zq08", ""}}},
        {"postal", {"# STOCKHOLM 1.0 Zq01", "#=GF CC Zq02", "Zq03 AC", "#=GC Zq03_acc", "Zq04 GT", "// Zq05", "Zq06"},
         {{"#=GF CC Zq02", ""}}},
        {"quorvane", {"Zq01", "Zq02.  Zq03  ...  AC", "0.  Zq04  ...  GT"}},
        {"msf",
         {"!!AA_MULTIPLE_ALIGNMENT 1.0 Zq01", "Zq02", "  MSF: 2  Type: P  Zq03  Check: 0  ..", "",
          " Name: Zq04  Len: 2  Check: 0  Weight: 1.00  Zq05", " Zq06 Name: Zq07  Len: 2", "// Zq08", "", "Zq04  AC",
          "Zq07  GT"}},
        {"pir",
         {"C;Zq01", "# Zq02", ">DL;Zq03", "Zq04", "AC* Zq05", "", ">XX;Zq06 Zq07", "", "GT*"},
         {{"C;Zq01", ""}, {"# Zq02", ""}, {"Zq06 ", ""}}},
        {"simple", {"AC", "GT", "", "KL", "MN"}},
        {"ce",
         {"Zq01", "Chain 1: Zq02:Zq03", "Chain 2: Zq04", "", "Alignment length = 4 Zq05", "", "Chain 1: Zq06 AC",
          "Chain 2:    1 GT", "Zq07", "Zq08", "Chain 1:    3 KL", "Chain 2:    3 MN"},
         {{"Zq06", "   1"}}},
        {"local", {">Zq01", "Zq02 Zq03", "Zq04", "Zq05", "Zq01 ACDE", "Zq06 AC-E", "Zq07"}},
    };
    int checked = 0;
    for (const auto& file : files) {
        const std::string path = folder + "/marked", variant = folder + "/variant", written = folder + "/written";
        auto readAndDescribe = [&](const std::string& at, const std::string& text, const std::string& saveAs,
                                   CAlignmentStore& store, SAlignmentSaveOver& saveOver) {
            DescribeSaveOverCopy(at, text, file.format, -1, saveAs.c_str(), store, saveOver);
        };
        const std::string text = Lines(file.lines);
        for (const std::string& saveAs : CAlignmentAbstractWriter::GetFormatNames()) {
            SCOPED_TRACE(std::string(file.format) + " saved as " + saveAs);
            CAlignmentStore store;
            SAlignmentSaveOver saveOver;
            ASSERT_NO_FATAL_FAILURE(readAndDescribe(path, text, saveAs, store, saveOver));
            std::string error;
            if (!CAlignmentFile::Write(saveAs.c_str(), written.c_str(), store, &error)) continue;  // refused: nothing lost
            const std::string out = ReadFile(written);
            const std::vector<std::string> rows = RowsOf(store);
            for (size_t at = text.find("Zq"); at != std::string::npos; at = text.find("Zq", at + 4)) {
                const std::string marker = text.substr(at, 4);
                SCOPED_TRACE(marker);
                if (out.find(marker) != std::string::npos) continue;
                ++checked;
                bool inName = false;
                for (int r = 0; r < store.GetRowsNum(); ++r)
                    inName |= std::string(store.GetSequenceIDPointer(r) ? store.GetSequenceIDPointer(r) : "") == marker;
                if (inName) {
                    bool named = saveOver.namesDropped > 0;
                    for (const SAlignmentSaveOver::SRename& rename : saveOver.renamed) named |= rename.from == marker;
                    EXPECT_TRUE(named) << SaveOverQuestion(saveOver);
                    continue;
                }
                std::string marked = marker, neutral(4, ' ');
                for (const auto& pair : file.neutral)
                    if (pair.first.find(marker) != std::string::npos) {
                        marked = pair.first;
                        neutral = pair.second;
                    }
                std::string without = text;
                without.replace(without.find(marked), marked.size(), neutral);
                CAlignmentStore other;
                SAlignmentSaveOver otherSaveOver;
                ASSERT_NO_FATAL_FAILURE(readAndDescribe(variant, without, saveAs, other, otherSaveOver));
                EXPECT_EQ(RowsOf(other), rows);
                EXPECT_LT(CountedByTheQuestion(otherSaveOver), CountedByTheQuestion(saveOver))
                    << SaveOverQuestion(saveOver);
            }
        }
    }
    // Most markers are not written back by some writer.
    EXPECT_GT(checked, 350) << checked;
}

// Another program wrote the file in place since it was read or saved (the same inode and name): the
// save is described from what the file holds now, read again in its format, not from what was noted
// of it. The save gives back what the alignment was read with, so a line another program added is
// named; rows that are not the alignment's are named too; a file that no longer reads in its format
// gets only that said of it.
TEST(SaveOver, ASaveOverAFileChangedSinceDescribesWhatItHoldsNow) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/fab.sto";
    const std::string sto = ReadFile(testdata::Aln("1a0q_LH.sto"));
    const std::string cc = "#=GF CC   added by another program";
    auto afterHeader = [&](const std::string& text) { return "# STOCKHOLM 1.0\n" + cc + text.substr(15); };
    const std::string replace = "Do you want to replace it?";
    const struct {
        const char* name;
        const char* firstSave;  // the format of a save over the file before the change; null: none
        std::function<std::string(const std::string&)> change;  // the file's text after the change
        const char* saveAs;
        std::string question;  // empty: none beyond the usual one
    } cases[] = {
        {"a #=GF line", nullptr, afterHeader, "pfam",
         "The annotation or comment line of fab.sto would not be written back.\n" + replace},
        {"a #=GF line, saved before", "pfam", afterHeader, "pfam",
         "The annotation or comment line of fab.sto would not be written back.\n" + replace},
        {"a #=GF line, saved as FASTA", nullptr, afterHeader, "fasta",
         "fab.sto reads as PFAM now: it would be saved as FASTA.\n"
         "The 9 annotation and comment lines of fab.sto would not be written back.\n" + replace},
        {"a CLUSTAL header", "clustal",
         [](const std::string& text) { return "CLUSTAL W (1.83) by another program" + text.substr(text.find('\n')); },
         "clustal", "The annotation or comment line of fab.sto would not be written back.\n" + replace},
        // A column annotation another program changed, of the same width (the save would write back
        // the one read), on a #=GC line and on a #=GR line. The file holds the first in two blocks, a
        // line each, which the save would give another annotation in its one block.
        {"a #=GC line changed", nullptr,
         [](const std::string& text) {
             std::string changed = text;
             changed[changed.find("#=GC RF        ") + 15] = '.';
             return changed;
         },
         "pfam", "The 2 annotation and comment lines of fab.sto would not be written back.\n" + replace},
        {"a #=GR line changed, saved before", "pfam",
         [](const std::string& text) {
             std::string changed = text;
             changed[changed.find("#=GR 1a0q_H PP ") + 16] = '7';
             return changed;
         },
         "pfam", "The annotation or comment line of fab.sto would not be written back.\n" + replace},
        {"a line after //", nullptr, [&](const std::string& text) { return text + cc + "\n"; }, "pfam",
         "The text after the alignment's end (//) in fab.sto would not be written back.\n" + replace},
        {"a row more", "fasta",
         [](const std::string& text) { return text + ">1tii_X" + text.substr(text.find('\n'), text.find('>', 1) - text.find('\n')); },
         "fasta", "The rows in fab.sto are not those of the alignment: the save would replace them.\n" + replace},
        {"a cell changed", "fasta", [](const std::string& text) {
             std::string changed = text;
             changed[changed.find('\n') + 1] = 'W';
             return changed;
         }, "fasta", "The rows in fab.sto are not those of the alignment: the save would replace them.\n" + replace},
        {"Stockholm text over a FASTA file", "fasta", [&](const std::string&) { return sto; }, "pfam",
         "fab.sto could not be read as FASTA: the save would replace whatever it holds.\n" + replace},
        {"Stockholm text over a FASTA file", "fasta", [&](const std::string&) { return sto; }, "fasta",
         "fab.sto could not be read as FASTA: the save would replace whatever it holds.\n" + replace},
        // Another text that reads in the file's format is told as it reads now.
        {"another FASTA text", "fasta", [](const std::string&) { return std::string(">x\nAC\n>y\nA-\n"); },
         "clustal",
         "fab.sto reads as FASTA now: it would be saved as CLUSTAL.\n"
         "The rows in fab.sto are not those of the alignment: the save would replace them.\n"
         "The names of 2 rows of fab.sto would change: \"x\" to \"1a0q_L\", \"y\" to \"1a0q_H\".\n" + replace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, sto);
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read("pfam", path.c_str(), store, &error)) << error;
        store.SetFormat("pfam");
        if (c.firstSave) {
            ASSERT_TRUE(CAlignmentFile::Write(c.firstSave, path.c_str(), store, &error)) << error;
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        // In place, and dated back, so that a change of the same size shows as well (within the tick of
        // the clock file times come from, it may not).
        WriteFile(path, c.change(ReadFile(path)));
        const struct timespec times[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec - 10, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        ASSERT_EQ(after.st_ino, before.st_ino);
        SAlignmentSaveOver saveOver;
        ASSERT_TRUE(DescribeSaveOver(store, path, c.saveAs, &saveOver));
        EXPECT_TRUE(saveOver.readNow);
        EXPECT_EQ(SaveOverQuestion(saveOver), c.question);
    }
}

// Another program gave the file read, in place, layout that a save makes only where the text it was
// read from had it: conservation lines and residue counts, MSF's marker and sequence type. Read again,
// the file is described with them, and the question names them.
TEST(SaveOver, LayoutAnotherProgramAddedIsNamed) {
    QTemporaryDir dir;
    const std::string replace = "Do you want to replace it?";
    const struct {
        const char* file;
        const char* format;
        std::string before, after;
        std::string question;
    } cases[] = {
        {"fab.aln", "clustal", "CLUSTAL W (1.83) multiple sequence alignment\n\na   KL\nb   KM\n",
         "CLUSTAL W (1.83) multiple sequence alignment\n\na   KL 2\nb   KM 2\n    *:\n",
         "The conservation marks on one line of fab.aln would not be written back.\n"
         "The residue counts on 2 lines of fab.aln would not be written back.\n" + replace},
        {"fab.msf", "msf", "PileUp\n\n MSF: 2  Type: P  ..\n\n Name: a Len: 2\n Name: b Len: 2\n//\na KL\nb KM\n",
         "!!NA_MULTIPLE_ALIGNMENT 1.0\n\n MSF: 2  Type: N  ..\n\n Name: a Len: 2\n Name: b Len: 2\n//\na KL\nb KM\n",
         "The format's marker (!!NA_MULTIPLE_ALIGNMENT 1.0) on one line of fab.msf would not be written back.\n"
         "The sequence type (Type: N) on one line of fab.msf would not be written back.\n" + replace},
        {"fab.blc", "blc", ">a\n>b\n* iteration 1\nAC\n*\n", ">a\n>b\n* iteration 2\nAC\n*\n",
         "The iteration line (* iteration 2) on one line of fab.blc would not be written back.\n" + replace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.path().toStdString() + "/" + c.file;
        WriteFile(path, c.before);
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read(c.format, path.c_str(), store, &error)) << error;
        store.SetFormat(c.format);
        SAlignmentSaveOver saveOver;
        ASSERT_TRUE(DescribeSaveOver(store, path, c.format, &saveOver));
        EXPECT_EQ(SaveOverQuestion(saveOver), "");
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        WriteFile(path, c.after);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec - 10, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        ASSERT_TRUE(DescribeSaveOver(store, path, c.format, &saveOver));
        EXPECT_TRUE(saveOver.readNow);
        EXPECT_EQ(SaveOverQuestion(saveOver), c.question);
    }
}

// Another program turns a '.' gap of a Stockholm file into a '-': a save in a format that keeps each
// gap's character would turn it back, which the question says of the rows; CLUSTAL, which writes
// every gap as '-', names the '.' gaps it converts instead.
TEST(SaveOver, AGapCharacterAnotherProgramChangedIsARowChange) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/fn3.sto";
    const std::string text = ReadFile(testdata::Aln("fn3_cut.sto"));
    for (const char* saveAs : {"pfam", "fasta", "clustal"}) {
        SCOPED_TRACE(saveAs);
        WriteFile(path, text);
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read("pfam", path.c_str(), store, &error)) << error;
        store.SetFormat("pfam");
        std::string changed = text;
        changed[changed.find("EAP.FDL") + 3] = '-';
        WriteFile(path, changed);
        SAlignmentSaveOver saveOver;
        ASSERT_TRUE(DescribeSaveOver(store, path, saveAs, &saveOver));
        EXPECT_TRUE(saveOver.readNow);
        EXPECT_EQ(saveOver.otherRows, std::string(saveAs) != "clustal");
    }
}

// A file deleted after a save wrote it lends its inode to the next new file, which the entry of the
// deleted one then seems to name: the stamp tells them apart, and the new file is described as it
// reads now, never as the file the save wrote. (The kernel's choice of inode is left to chance in a
// test: here the entry is given the new file's inode.)
TEST(SaveOver, AFileInTheInodeOfADeletedOneIsDescribedAsItReadsNow) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string copy = folder + "/copy.fasta";
    const std::string replace = "Do you want to replace it?";
    const struct {
        const char* file;
        std::string text;
        const char* saveAs;
        std::string question;
    } cases[] = {
        {"other.sto", ReadFile(testdata::Aln("fn3_cut.sto")), "pfam",
         "other.sto could not be read as FASTA: the save would replace whatever it holds.\n" + replace},
        {"other.sto", ReadFile(testdata::Aln("fn3_cut.sto")), "fasta",
         "other.sto could not be read as FASTA: the save would replace whatever it holds.\n" + replace},
        {"other.fasta", ">x\nAC\n>y\nA-\n", "pfam",
         "other.fasta reads as FASTA now: it would be saved as PFAM.\n"
         "The rows in other.fasta are not those of the alignment: the save would replace them.\n"
         "The names of 2 rows of other.fasta would change: \"x\" to \"1a0q_L\", \"y\" to \"1a0q_H\".\n" + replace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.saveAs);
        const std::string path = folder + "/" + c.file;
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read("pfam", testdata::Aln("1a0q_LH.sto").c_str(), store, &error)) << error;
        store.SetFormat("pfam");
        ASSERT_TRUE(CAlignmentFile::Write("fasta", copy.c_str(), store, &error)) << error;
        ASSERT_EQ(::unlink(copy.c_str()), 0);
        WriteFile(path, c.text);
        std::vector<SAlignmentKnownFile> files = store.GetKnownFiles();
        ASSERT_EQ(files.front().file.path, copy);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        files.front().file.device = static_cast<uint64_t>(info.st_dev);
        files.front().file.inode = static_cast<uint64_t>(info.st_ino);
        store.SetKnownFiles(files);
        SAlignmentSaveOver saveOver;
        ASSERT_TRUE(DescribeSaveOver(store, path, c.saveAs, &saveOver));
        EXPECT_EQ(SaveOverQuestion(saveOver), c.question);
        ::unlink(path.c_str());
    }
}

// A file read again that holds what was noted of it (its stamp changed, its text did not: a chmod, a
// copy back) is described as before: every writer's file reads back with the rows, names and lines it
// was written with, saved over in its own format and in another.
TEST(SaveOver, AFileReadAgainThatHoldsWhatWasNotedIsDescribedAsBefore) {
    QTemporaryDir dir;
    for (const std::string& format : CAlignmentAbstractWriter::GetFormatNames()) {
        for (const char* saveAs : {format.c_str(), "pfam"}) {
            SCOPED_TRACE(format + " then " + saveAs);
            const std::string path = dir.path().toStdString() + "/fab." + format;
            CAlignmentStore store;
            std::string error;
            ASSERT_TRUE(CAlignmentFile::Read("pfam", testdata::Aln("1a0q_LH.sto").c_str(), store, &error)) << error;
            store.SetFormat("pfam");
            ASSERT_TRUE(CAlignmentFile::Write(format.c_str(), path.c_str(), store, &error)) << error;
            SAlignmentSaveOver noted, readAgain;
            ASSERT_TRUE(DescribeSaveOver(store, path, saveAs, &noted));
            std::vector<SAlignmentKnownFile> files = store.GetKnownFiles();
            files.front().file.stamp.changedNanoseconds += 1;
            store.SetKnownFiles(files);
            ASSERT_TRUE(DescribeSaveOver(store, path, saveAs, &readAgain));
            EXPECT_FALSE(noted.readNow);
            EXPECT_TRUE(readAgain.readNow);
            EXPECT_FALSE(readAgain.otherRows);
            ExpectSameChanges(readAgain, noted);
            // A SIMPLE file holds no names: read again, its rows have none, where the names noted for
            // it are those the alignment's rows have.
            if (format != "simple") {
                EXPECT_EQ(readAgain.renamed.size(), noted.renamed.size());
            }
        }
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
    // A file read by a relative name is known by its full name in the folder that was current.
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    WriteFile(folder + "/fab.sto", ReadFile(testdata::Aln("1a0q_LH.sto")));
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(back, 0);
    CAlignmentStore store;
    const bool read = ::chdir(folder.c_str()) == 0 && CAlignmentFile::Read("pfam", "fab.sto", store);
    ASSERT_EQ(::fchdir(back), 0);
    ::close(back);
    ASSERT_TRUE(read);
    EXPECT_EQ(store.GetSourceFile().path, folder + "/fab.sto");
    EXPECT_EQ(AlignmentSaveFolder(store), folder);
}

}  // namespace
