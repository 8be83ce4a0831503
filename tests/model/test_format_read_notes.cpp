// What the readers note beyond the rows (lines with text they skipped, text after the alignment's
// end, MSF row weights, the Stockholm markup the pfam reader keeps), what a save in each format would
// not give back of it, the pfam writer giving the markup back, and the file an alignment was read from.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/formats/AlignmentFile.h"
#include "model/formats/AlignmentReadNotes.h"
#include "test_format_util.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"

// Found by gtest beside the type, to print a note's kind and lines.
inline void PrintTo(const CAlignmentReadNotes::SLineText& text, std::ostream* os) {
    *os << "\"" << text.what << "\" x" << text.lines;
}

namespace {

const std::string kOwn = std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/formats/";

// The lines of a Stockholm text of two rows a and b in two blocks, with every kind of markup.
const std::vector<std::string> kStockholm = {
    "# STOCKHOLM 1.0", "#=GF ID   x", "#=GS a AC P1", "", "a AC", "#=GR a SS HH", "b GT", "#=GC RF  xx", "",
    "a -D", "#=GR a SS -H", "b .E", "#=GC RF  x.", "# a comment", "//"};

// Two rows with three column lines: one that fits, a #=GR line of no row and a #=GC line too short.
const std::vector<std::string> kMisfits = {"a AC", "#=GR a SS HE", "#=GR z SS HH", "b GT", "#=GC RF x"};

TEST(ReadNotes, WhatEachReaderSkipsAndKeeps) {
    const struct {
        const char* name;
        const char* format;
        std::vector<std::string> lines;
        bool notes;  // false: no notes at all (nothing skipped)
        int skipped = 0;
        bool textAfterEnd = false;
        std::vector<std::string> fileLines = {};
        std::vector<std::string> columnLines = {};  // "label=text"
        int columnLineCount = 0;
        bool columnLinesRead = false;
        int rowWeights = 0;
        std::vector<CAlignmentReadNotes::SLineText> lineTexts = {};
        std::vector<std::string> typeCodes = {};
        std::string clustalHeader = "";
        const char* endMark = "//";
    } cases[] = {
        {"fasta without comment", "fasta", {">a", "AC", "", ">b", "GT"}, false},
        {"fasta comment before the first record", "fasta", {"; made by hand", "  ", ">a", "AC", ">b", "GT"}, true, 1},
        // '#' and "C;" lines (the descriptions are counted apart: see WhatTheReadersNoteOfTheLayout).
        {"pir", "pir", {"# comment", "C;Four ferredoxins", ">P1;a", "ferredoxin, 2 bases", "AC*", "", ">P1;b", "", "GT*"},
         true, 2},
        // Each record's sequence-type code, by row, where one is not "P1"; the text after its '*' and
        // before its name after a blank.
        {"pir: codes and text beside the rows", "pir", {">DL;x a", "", "AC* reviewed 2024", ">P1;b", "", "GT*"}, true, 0,
         false, {}, {}, 0, false, 0,
         {{"The text between ';' and the name", 1}, {"The text after '*'", 1}}, {"DL", "P1"}},
        // The marker and the fields of the MSF line are the format's, given back or made anew; free text
        // before the names is not, nor a file name or a date on the MSF line, nor words among a Name
        // line's fields.
        {"msf", "msf",
         {"!!AA_MULTIPLE_ALIGNMENT 1.0", "PileUp", "Two ferredoxins", "", " x.msf  MSF: 2  Type: P  ..",
          " Name: a Len: 2", " Name: b Len: 2", "//", "a AC", "b GT"},
         true, 1, false, {}, {}, 0, false, 0, {{"The text beside the header's fields", 1}}},
        {"msf: the format's own words", "msf",
         {"!!NA_MULTIPLE_ALIGNMENT", "", "  MSF: 2  Type: N  Check: 438  ..", " Name: a  Len: 2  Check: 199  Weight: 1.00",
          " Name: b Len: 2", "//", "", "     1  2", "a AC", "b GT"},
         true},
        {"msf: text on the marker and Name lines", "msf",
         {"!!AA_MULTIPLE_ALIGNMENT 1.0 by hand", "MSF: 2 Type: Protein ..", "x Name: a Len: 2", " Name: b Len: 2 ok",
          "//", "a AC", "b GT"},
         true, 0, false, {}, {}, 0, false, 0,
         {{"The text beside the header's fields", 2}, {"The text beside the Name: fields", 2}}},
        // Text after the "//" that ends the header; weights other than 1, which the writer makes 1.0.
        {"msf: text after //", "msf",
         {"PileUp", " MSF: 2  ..", " Name: a Len: 2", " Name: b Len: 2", "// end", "a AC", "b GT"}, true, 1},
        {"msf: weights", "msf",
         {" MSF: 2  ..", " Name: a Len: 2 Weight: 0.50", " Name: b Len: 2 Check: 239 Weight: 1.00",
          " Name: c Len: 2 Weight: -1.00", " Name: d Len: 2 Weight: 1", " Name: e Len: 2 Weight: 10", "//", "a AC",
          "b GT", "c KL", "d MN", "e PQ"},
         true, 0, false, {}, {}, 0, false, 3},
        {"msf: weights of 1", "msf",
         {" MSF: 2  ..", " Name: a Len: 2 Weight: 1.0", " Name: b Len: 2", "//", "a AC", "b GT"}, false},
        // A first line that names no query row, the lines around a block and a row line's first word that
        // is not the row's name (the subject's description after its name is counted apart).
        {"local", "local", {">query", "subject 120 aa", "x", "y", "q ACDE", "s AC-E", "z"}, true, 3, false, {}, {}, 0,
         false, 0, {{"The text before the residues", 2}}},
        {"local without query", "local", {"a title", "subject", "x", "y", "s AC-E", "z"}, true, 4, false, {}, {}, 0,
         false, 0, {{"The text before the residues", 1}}},
        // Rulers and match marks around a block are made from the rows.
        {"local without description", "local", {">query", "subject", "", "   10", "query ACDE", "subject AC-E", " ::.:"},
         false},
        {"quorvane", "quorvane", {"two rows", "0.  a  ...  AC", "12. b  ...  GT", "  . c  ...  KL"}, true, 1, false, {},
         {}, 0, false, 0, {{"The text in the number field", 1}}},
        // The header goes into the notes for the clustal writer; the conservation line is layout.
        {"clustal header and conservation line", "clustal", {"CLUSTAL W (1.83)", "", "a KL", "b KM", "  *:"}, true, 0,
         false, {}, {}, 0, false, 0, {}, {}, "CLUSTAL W (1.83)"},
        // The iteration line (which the writer gives back: see WhatTheReadersNoteOfTheLayout) and a star
        // at the line's start are the format's; text before the star's column, after a star, and after
        // the closing star's line is not.
        {"blc layout", "blc", {">a", ">b", "* iteration 1", "AC", "", "-D", "*"}, true},
        {"blc text beside the columns", "blc", {">a", ">b", "x* iteration 1 by hand", "xAC", " -D", "x* end", "", "more"},
         true, 0, true, {}, {}, 0, false, 0,
         {{"The text before the alignment's columns", 3}, {"The text after '*'", 2}}, {}, "", "*"},
        // A start number that numbers the row's next residue, and the alignment's length, are the format's.
        {"ce", "ce",
         {"Chain 1: 1abc:A", "Chain 2: 2xyz", "Alignment length = 6", "", "Chain 1:    1 AC-D", "Chain 2:    5 ACED", "",
          "Chain 1:    4 KL", "Chain 2:    5 KL"},
         true, 0, false, {}, {}, 0, false, 0, {{"The text after the second ':'", 1}, {"The text before the residues", 1}}},
        {"ce: a length that is not the alignment's", "ce",
         {"Chain 1: a", "Chain 2: b", "Alignment length = 9", "Chain 1: 1 AC", "Chain 2: 1 AC", "by hand"}, true, 2},
        // The postal writer's own "#=GC ID_acc" lines and the header are layout; after "//" more follows.
        {"postal", "postal", {"# STOCKHOLM 1.0", "a AC", "#=GC a_acc", "#=GF ID x", "b GT", "//", "", "a2 AC"}, true, 1,
         true},
        {"pfam keeps Stockholm markup", "pfam", kStockholm, true, 0, false,
         {"# STOCKHOLM 1.0", "#=GF ID   x", "#=GS a AC P1", "# a comment"}, {"#=GR a SS=HH-H", "#=GC RF=xxx."}, 4, true},
        {"pfam: an end mark with nothing after it", "pfam", {"a AC", "b GT", "//", "", "\x1A"}, true, 0, false, {}, {}, 0,
         false},
        {"pfam: a further alignment after the end", "pfam", {"a AC", "b GT", "//", "# STOCKHOLM 1.0", "c TT", "//"},
         true, 0, true},
        // Text on the line of the end mark is not read either.
        {"pfam: text after // on its line", "pfam", {"a AC", "b GT", "// end of family"}, true, 1},
        {"postal: text after // on its line", "postal", {"a AC", "b GT", "//x"}, true, 1},
        // Column lines that cannot be given back as they were: one names no row, one is short.
        {"pfam: #=GR of no row", "pfam", {"a AC", "#=GR z SS HH", "b GT"}, true, 0, false, {}, {"#=GR z SS=HH"}, 1,
         false},
        {"pfam: short #=GC", "pfam", {"a AC", "b GT", "#=GC RF x"}, true, 0, false, {}, {"#=GC RF=x"}, 1, false},
        // A #=GR line without its text is kept as it stands.
        {"pfam: #=GR without text", "pfam", {"a AC", "#=GR a SS", "b GT"}, true, 0, false, {"#=GR a SS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignmentStore store;
        ASSERT_TRUE(ReadText(c.format, Lines(c.lines), store));
        const std::shared_ptr<const CAlignmentReadNotes>& notes = store.GetReadNotes();
        ASSERT_EQ(notes != nullptr, c.notes);
        if (!notes) continue;
        EXPECT_EQ(notes->m_skippedLines, c.skipped);
        EXPECT_EQ(notes->m_textAfterEnd, c.textAfterEnd);
        EXPECT_EQ(notes->m_fileLines, c.fileLines);
        std::vector<std::string> columnLines;
        for (const SStockholmColumnLine& line : notes->m_columnLines) columnLines.push_back(line.Label() + "=" + line.text);
        EXPECT_EQ(columnLines, c.columnLines);
        EXPECT_EQ(notes->m_columnLineCount, c.columnLineCount);
        EXPECT_EQ(notes->m_bColumnLinesRead, c.columnLinesRead);
        EXPECT_EQ(notes->m_rowWeights, c.rowWeights);
        EXPECT_EQ(notes->m_lineTexts, c.lineTexts);
        EXPECT_EQ(notes->m_typeCodes, c.typeCodes);
        EXPECT_EQ(notes->m_clustalHeader, c.clustalHeader);
        EXPECT_EQ(notes->m_endMark, c.endMark);
    }
}

// What the readers note of the layout that the writers make again or fill in: the descriptions, rows
// shorter than the alignment and gaps written '.' or '~'; CLUSTAL's conservation lines and residue
// counts, and those that differ from what clustal makes of the rows (clustalo's weak groups lack
// "STPA"; clustalw gives no count after a line without residues, clustalo gives one after every line;
// nucleotides get '*' alone); the words that name MSF text, and checksums and lengths that do not fit
// the rows.
TEST(ReadNotes, WhatTheReadersNoteOfTheLayout) {
    using Texts = std::vector<CAlignmentReadNotes::SLineText>;
    const Texts otherMarks1 = {{"The conservation marks that differ from CLUSTAL's", 1}};
    const Texts otherCounts1 = {{"The residue counts that do not count the row's residues", 1}};
    const struct {
        const char* name;
        const char* format;
        std::vector<std::string> lines;
        int descriptions = 0, shortRows = 0, otherGaps = 0, clustalMarks = 0, clustalCounts = 0;
        std::string msfMarker = "";
        bool msfPileUp = false;
        char msfType = 0;
        Texts lineTexts = {};
        std::string blcHeader = "";
    } cases[] = {
        {"pir descriptions", "pir", {">P1;a", "ferredoxin", "AC*", ">P1;b", "", "GT*", ">P1;c", "x", "KL*"}, 2},
        {"local description", "local", {">query", "subject 120 aa", "x", "y", "q ACDE", "s AC-E", "z"}, 1, 0, 0, 0, 0, "",
         false, 0, {{"The text before the residues", 2}}},
        {"short rows and other gaps", "fasta", {">a", "AC.D~", ">b", "AC", ">c", "A-", ">d", "A.CDE"}, 0, 2, 3},
        // STPA is a weak group of clustalw, not of clustalo.
        {"clustalw marks", "clustal", {"CLUSTAL W (1.83) multiple sequence alignment", "", "a   ASVKT", "b   PSIKT", "c   PS-KT",
                                       "    .* **"},
         0, 0, 0, 1},
        {"clustalo marks", "clustal", {"CLUSTAL O(1.2.4) multiple sequence alignment", "", "a   ASVKT", "b   PSIKT", "c   PS-KT",
                                       "     * **"},
         0, 0, 0, 1},
        {"clustalo marks as clustalw's", "clustal", {"CLUSTAL O(1.2.4) multiple sequence alignment", "", "a   ASVKT",
                                                     "b   PSIKT", "c   PS-KT", "    .* **"},
         0, 0, 0, 1, 0, "", false, 0, otherMarks1},
        // Strong and weak groups, case, a block without marks (no line), marks of nucleotides.
        {"marks over blocks", "clustal",
         {"CLUSTAL 2.1 multiple sequence alignment", "", "a   MSnDf", "b   ITnEY", "    ::*::", "", "a   W-", "b   WA",
          "    *", "", "a   KL", "b   PQ", ""},
         0, 0, 0, 2},
        {"marks of nucleotides", "clustal", {"CLUSTAL W", "", "a   ACGTN", "b   ACGAN", "    *** *"}, 0, 0, 0, 1},
        {"marks where none are made", "clustal", {"CLUSTAL W", "", "a   ACGTN", "b   ACGAN", "    ***:*"}, 0, 0, 0, 1, 0, "",
         false, 0, otherMarks1},
        {"marks beside the column", "clustal", {"CLUSTAL W", "", "a   AC", "b   AC", "   ***"}, 0, 0, 0, 1, 0, "", false, 0,
         otherMarks1},
        {"clustalw counts", "clustal",
         {"CLUSTAL 2.1", "", "a   AC-G 3", "b   ---- ", "", "a   TT 5", "b   -G 1"}, 0, 0, 0, 0, 3},
        {"clustalo counts", "clustal",
         {"CLUSTAL O(1.2.4)", "", "a   AC-G\t3", "b   ----\t0", "", "a   TT\t5", "b   -G\t1"}, 0, 0, 0, 0, 4},
        {"clustalo counts missing", "clustal", {"CLUSTAL O(1.2.4)", "", "a   AC-G\t3", "b   ----", "", "a   TT\t5", "b   -G\t1"},
         0, 0, 0, 0, 3, "", false, 0, otherCounts1},
        {"counts that do not count", "clustal", {"CLUSTAL 2.1", "", "a   AC-G 4", "b   AC-G 3"}, 0, 0, 0, 0, 2, "", false, 0,
         otherCounts1},
        {"msf words", "msf",
         {"!!NA_MULTIPLE_ALIGNMENT 1.0 made by hand", "PileUp", "  MSF: 2  Type: N  Check: 438  ..", " Name: a Len: 2 Check: 199",
          " Name: b Len: 2 Check: 239", "//", "a AC", "b GT"},
         0, 0, 0, 0, 0, "!!NA_MULTIPLE_ALIGNMENT 1.0", true, 'N', {{"The text beside the header's fields", 1}}},
        // GCG checksums of the rows as the file has them, '.' and '~' gaps included; a header Check of 0
        // (as Biopython's test file has) and a length that is not the alignment's.
        {"msf checksums", "msf",
         {"!!AA_MULTIPLE_ALIGNMENT", "  MSF: 3  Type: P  Check: 0  ..", " Name: a Len: 2 Check: 199", " Name: b Len: 2 Check: 1",
          " Name: c Len: 2 Check: 218", "//", "a AC", "b GT", "c ~."},
         0, 0, 2, 0, 0, "!!AA_MULTIPLE_ALIGNMENT", false, 'P',
         {{"The checksums (Check:) that do not match the rows", 2},
          {"The length (MSF:) that does not count the alignment's columns", 1}}},
        {"blc iteration", "blc", {">a", ">b", "  *   iteration 12", "  AC", "  *"}, 0, 0, 0, 0, 0, "", false, 0, {},
         "* iteration 12"},
        {"blc star alone", "blc", {">a", ">b", "*", "AC", "*"}, 0, 0, 0, 0, 0, "", false, 0, {}, "*"},
        {"blc other text after the star", "blc", {">a", ">b", "* by hand", "AC", "*"}, 0, 0, 0, 0, 0, "", false, 0,
         {{"The text after '*'", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignmentStore store;
        ASSERT_TRUE(ReadText(c.format, Lines(c.lines), store));
        const std::shared_ptr<const CAlignmentReadNotes>& notes = store.GetReadNotes();
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->m_descriptions, c.descriptions);
        EXPECT_EQ(notes->m_shortRows, c.shortRows);
        EXPECT_EQ(notes->m_otherGaps, c.otherGaps);
        EXPECT_EQ(notes->m_clustalMarks, c.clustalMarks);
        EXPECT_EQ(notes->m_clustalCounts, c.clustalCounts);
        EXPECT_EQ(notes->m_msfMarker, c.msfMarker);
        EXPECT_EQ(notes->m_msfPileUp, c.msfPileUp);
        EXPECT_EQ(notes->m_msfType, c.msfType);
        EXPECT_EQ(notes->m_lineTexts, c.lineTexts);
        EXPECT_EQ(notes->m_blcHeader, c.blcHeader);
    }
}

// The files of the tools of the field have the conservation marks, residue counts and checksums the
// writers make of their rows: an unedited save gives them back. (Biopython's MSF file has a header
// Check of 0.)
TEST(ReadNotes, RealFilesHaveTheMarksCountsAndChecksumsOfTheirRows) {
    const struct {
        std::string path;
        const char* format;
        int clustalMarks, clustalCounts;
        CAlignmentReadNotes::SLineText otherText = {};
    } cases[] = {
        {testdata::Aln("opuntia.aln"), "clustal", 4, 0},
        {testdata::Aln("clustalw.aln"), "clustal", 12, 25},
        {testdata::Aln("odd_consensus.aln"), "clustal", 5, 17},
        {testdata::Aln("muscle.aln"), "clustal", 6, 0},
        {testdata::Aln("1a0q_LH.aln"), "clustal", 4, 0},
        {testdata::Aln("4JSV_AB.aln"), "clustal", 18, 0},
        {testdata::Aln("1a0q_LH_1tii_1ubq.aln"), "clustal", 2, 0},
        {kOwn + "clustalo_resno.aln", "clustal", 3, 12},
        {kOwn + "clustalw_seqnos.aln", "clustal", 3, 12},
        {kOwn + "mafft.aln", "clustal", 3, 0},
        {kOwn + "kalign.aln", "clustal", 0, 0},
        {kOwn + "clustalo_repeated.aln", "clustal", 3, 0},
        {kOwn + "clustalo.msf", "msf", 0, 0},
        {kOwn + "emboss.msf", "msf", 0, 0},
        {kOwn + "clustalo_repeated.msf", "msf", 0, 0},
        {kOwn + "seqret_repeated.msf", "msf", 0, 0},
        {testdata::Aln("bio_W_prot.msf"), "msf", 0, 0, {"The checksums (Check:) that do not match the rows", 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read(c.format, c.path.c_str(), store, &error)) << error;
        const std::shared_ptr<const CAlignmentReadNotes>& notes = store.GetReadNotes();
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->m_clustalMarks, c.clustalMarks);
        EXPECT_EQ(notes->m_clustalCounts, c.clustalCounts);
        for (const CAlignmentReadNotes::SLineText& text : notes->m_lineTexts)
            EXPECT_TRUE(text.what == "The text beside the header's fields" || text == c.otherText) << text.what;
    }
}

TEST(ReadNotes, AFailedReadLeavesNoNotes) {
    CAlignmentStore store;
    ASSERT_TRUE(ReadText("pfam", Lines(kStockholm), store));
    ASSERT_NE(store.GetReadNotes(), nullptr);
    EXPECT_FALSE(ReadText("pfam", "# STOCKHOLM 1.0\n a AC\n", store));
    EXPECT_EQ(store.GetReadNotes(), nullptr);
}

TEST(ReadNotes, WhatASaveInEachFormatWouldNotGiveBack) {
    CAlignmentStore stockholm, pir, misfits, msf, codes;
    ASSERT_TRUE(ReadText("pfam", Lines(kStockholm), stockholm));
    ASSERT_TRUE(ReadText("pir", ">P1;a\nferredoxin\nAC*\n>P1;b\n\nGT*\n", pir));
    ASSERT_TRUE(ReadText("pfam", Lines(kMisfits), misfits));
    // clustalo gives every row the weight -1.00.
    ASSERT_TRUE(ReadText("msf", ReadFile(kOwn + "clustalo.msf"), msf));
    ASSERT_TRUE(ReadText("pir", ">DL;a\n\nAC*\n>P1;b\n\nGT*\n>XX;c\n\nKL*\n", codes));
    const struct {
        const char* name;
        const CAlignmentStore& store;
        const char* format;
        bool edited;  // a cell of row 1 changed
        int annotationLines;
        int columnLines;
        int noRowLines = 0;
        int otherWidthLines = 0;
        int rowWeights = 0;
        std::vector<std::string> lostTypeCodes = {};
        int descriptions = 0;
    } cases[] = {
        // pfam gives every line back while the columns are as read, and none of the column lines after an edit.
        {"stockholm as pfam", stockholm, "PFAM", false, 0, 0},
        {"edited stockholm as pfam", stockholm, "pfam", true, 0, 4},
        // Another format gives back none of the markup: three file lines (the header is the format's)
        // and the four column lines.
        {"stockholm as fasta", stockholm, "fasta", false, 7, 0},
        {"stockholm as postal", stockholm, "postal", false, 7, 0},
        {"pir description", pir, "pir", false, 0, 0, 0, 0, 0, {}, 1},
        {"pir description as pfam", pir, "pfam", true, 0, 0, 0, 0, 0, {}, 1},
        // A #=GR line of no row and a short #=GC line are never given back, whatever was edited; the
        // line that fits is given back until an edit.
        {"misfits as pfam", misfits, "pfam", false, 0, 0, 1, 1},
        {"edited misfits as pfam", misfits, "pfam", true, 0, 1, 1, 1},
        {"misfits as fasta", misfits, "fasta", false, 3, 0},
        {"weights as msf", msf, "msf", false, 0, 0, 0, 0, 4},
        {"weights as clustal", msf, "clustal", false, 0, 0, 0, 0, 4},
        // The pir writer writes each record's code back; another format none, and "P1" is the format's.
        {"type codes as pir", codes, "pir", true, 0, 0},
        {"type codes as fasta", codes, "fasta", false, 0, 0, 0, 0, 0, {"DL", "XX"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignmentStore store;
        store.AssignFrom(&c.store);
        if (c.edited) store.SetCharacter(1, 1, 'W', CAlignmentStore::KIND_ALIGNED);
        ASSERT_NE(store.GetReadNotes(), nullptr);
        const CAlignmentReadNotes::SLoss loss = store.GetReadNotes()->NotWrittenBack(store, c.format);
        EXPECT_EQ(loss.annotationLines, c.annotationLines);
        EXPECT_EQ(loss.columnLines, c.columnLines);
        EXPECT_EQ(loss.noRowLines, c.noRowLines);
        EXPECT_EQ(loss.otherWidthLines, c.otherWidthLines);
        EXPECT_EQ(loss.rowWeights, c.rowWeights);
        EXPECT_EQ(loss.lostTypeCodes, c.lostTypeCodes);
        EXPECT_EQ(loss.typeCodes, static_cast<int>(c.lostTypeCodes.size()));
        EXPECT_EQ(loss.descriptions, c.descriptions);
        EXPECT_FALSE(loss.textAfterEnd);
    }
}

// Real Stockholm files read as pfam and written as pfam give back every line of markup: hmmalign's
// (two blocks, #=GR and #=GC lines) and a Pfam seed's (#=GF, #=GS, #=GR, #=GC), laid out as one block.
// After an edit the column lines, which would describe other columns, are left out.
TEST(ReadNotes, PfamWriterGivesStockholmMarkupBack) {
    for (const char* name : {"1a0q_LH.sto", "fn3_cut.sto"}) {
        SCOPED_TRACE(name);
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read("pfam", testdata::Aln(name).c_str(), store, &error)) << error;
        EXPECT_EQ(Lines(WriteLines("pfam", store)), ReadFile(kOwn + name + ".resaved"));

        store.SetCharacter(5, 0, 'W', CAlignmentStore::KIND_ALIGNED);
        const std::vector<std::string> edited = WriteLines("pfam", store);
        ASSERT_GT(edited.size(), 2u);
        EXPECT_EQ(edited.front(), "# STOCKHOLM 1.0");
        EXPECT_EQ(edited.back(), "//");
        for (const std::string& line : edited) {
            EXPECT_NE(line.compare(0, 4, "#=GR"), 0) << line;
            EXPECT_NE(line.compare(0, 4, "#=GC"), 0) << line;
        }
    }
    // A column line that does not fit the rows as read is left out, the others come back.
    CAlignmentStore misfits;
    ASSERT_TRUE(ReadText("pfam", Lines(kMisfits), misfits));
    EXPECT_EQ(WriteLines("pfam", misfits),
              (std::vector<std::string>{"a         AC", "#=GR a SS HE", "b         GT"}));
    // Without markup the pfam layout stays as it was: a name, a blank, the row.
    CAlignmentStore plain;
    ASSERT_TRUE(ReadText("pfam", "a AC\nbb GT\n", plain));
    EXPECT_EQ(WriteLines("pfam", plain), (std::vector<std::string>{"a AC", "bb GT"}));
}

// The file read is known by its device and inode, through a link or a second name; a file that took
// its name since (as a save through a rename leaves) is another one.
TEST(ReadNotes, TheFileReadIsKnownUnderAnyName) {
    char pattern[] = "/tmp/zentrio_source_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, file = dir + "/fab.ce";
    const CFolderRemovedAtScopeEnd removed(dir);
    WriteFile(file, ReadFile(testdata::Aln("1a0q_LH.ce")));
    ASSERT_EQ(::symlink("fab.ce", (dir + "/link.ce").c_str()), 0);
    ASSERT_EQ(::link(file.c_str(), (dir + "/second.ce").c_str()), 0);
    WriteFile(dir + "/other.ce", ReadFile(testdata::Aln("1a0q_LH.ce")));
    CAlignmentStore store;
    std::string error;
    ASSERT_TRUE(CAlignmentFile::Read("ce", file.c_str(), store, &error)) << error;
    EXPECT_EQ(store.GetSourceFile().path, file);
    const struct {
        std::string path;
        bool same;
    } cases[] = {
        {file, true}, {dir + "/link.ce", true}, {dir + "/second.ce", true}, {dir + "/./fab.ce", true},
        {dir + "/other.ce", false}, {dir + "/missing.ce", false}, {dir, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CAlignmentFile::IsSourceFile(store.GetSourceFile(), c.path), c.same) << c.path;
    ASSERT_EQ(::rename((dir + "/other.ce").c_str(), file.c_str()), 0);
    EXPECT_FALSE(CAlignmentFile::IsSourceFile(store.GetSourceFile(), file));
    EXPECT_FALSE(CAlignmentFile::IsSourceFile(SAlignmentSourceFile(), file));
    // A read that fails leaves no file behind it.
    EXPECT_FALSE(CAlignmentFile::Read("msf", file.c_str(), store));
    EXPECT_TRUE(store.GetSourceFile().path.empty());
}

}  // namespace
