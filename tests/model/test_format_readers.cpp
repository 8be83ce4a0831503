// Each reader on the layouts its format is made of: what rows come out, and which inputs fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/formats/AlignmentFile.h"
#include "test_format_util.h"

namespace {

struct SReadCase {
    const char* name;
    const char* format;
    std::vector<std::string> lines;
    std::vector<std::string> rows;  // "id=symbols"; empty: the read fails (store left empty)
};

void PrintTo(const SReadCase& c, std::ostream* os) { *os << c.name; }

class ReaderLayouts : public ::testing::TestWithParam<SReadCase> {};

TEST_P(ReaderLayouts, GivesRows) {
    const SReadCase& c = GetParam();
    CAlignmentStore store;
    ReadText(c.format, Lines(c.lines), store);
    EXPECT_EQ(RowsOf(store), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ReaderLayouts,
    ::testing::Values(
        SReadCase{"FastaRecords", "fasta", {">a", "AC-", "GT", ">b", "A.G~T"}, {"a=AC-GT", "b=A.G~T"}},
        SReadCase{"FastaDescriptionIsId", "fasta", {"> x y ", "AC"}, {"x y=AC"}},
        SReadCase{"FastaLinesBeforeFirstRecord", "fasta", {"AC", ">a", "GG"}, {"a=GG"}},
        SReadCase{"FastaEmptySource", "fasta", {}, {}},
        SReadCase{"FastaBlanksAreLayout", "fasta", {">a ", "AC GT \t", "  ", "TT\t"}, {"a=ACGTTT"}},
        SReadCase{"FastaNul", "fasta", {">a", std::string("AC\0GT", 5)}, {}},
        SReadCase{"FastaHighByte", "fasta", {">a", "AC\xFFGT"}, {}},
        SReadCase{"FastaUtf8Name", "fasta", {">\xCE\xB1-globin", "AC"}, {"\xCE\xB1-globin=AC"}},
        SReadCase{"PirRecords", "pir", {">P1;abc", "description", "AC DE", "F*G", "", ">P1;xyz", "", "AA*"},
                  {"abc=ACDEF", "xyz=AA"}},
        SReadCase{"PirEmptyFirstSequenceLine", "pir", {">P1;abc", "desc", "", "AA*"}, {}},
        SReadCase{"PirLastLineStar", "pir", {">P1;abc", "desc", "ACD*"}, {"abc=ACD"}},
        SReadCase{"PirTrailingTabs", "pir", {">P1;abc", "desc", "AC\t", "D*\t"}, {"abc=ACD"}},
        SReadCase{"PirNameAfterBlank", "pir", {">P1;ab cd", "desc", "A*"}, {"cd=A"}},
        SReadCase{"PirHeaderWithoutSemicolon", "pir", {">abc", "desc", "A*"}, {}},
        SReadCase{"PirLeadingBlankAndComments", "pir", {"", "C;made by hand", ">P1;a", "d", "AC*", "C;x", ">P1;b", "d", "GT*"},
                  {"a=AC", "b=GT"}},
        SReadCase{"PirTextBetweenRecords", "pir", {">P1;a", "d", "AC*", "junk", ">P1;b", "d", "GT*"}, {}},
        SReadCase{"PfamRows", "pfam", {"seq1 AC-GT", "seq2\tAC GT "}, {"seq1=AC-GT", "seq2=AC GT"}},
        SReadCase{"PfamBlankLines", "pfam", {"a AC", "   ", "\t", "b GT"}, {"a=AC", "b=GT"}},
        SReadCase{"PfamLineStartingWithBlank", "pfam", {" seq1 AC"}, {}},
        SReadCase{"PfamIdWithoutSymbols", "pfam", {"seq1"}, {}},
        SReadCase{"PfamStockholmBlocksAndEnd", "pfam",
                  {"# STOCKHOLM 1.0", "#=GF ID x", "a AC", "b GT", "", "a -D", "b .E", "//", "garbage"},
                  {"a=AC-D", "b=GT.E"}},
        SReadCase{"PostalTrailingTab", "postal", {"seq1 ACD-E\t", "s2   AC.GE "}, {"seq1=ACD-E", "s2=AC.GE"}},
        SReadCase{"PostalSkipsAnnotation", "postal", {"seq1 ACD-E", "#=GC seq1_acc", "s2   AC.GE", "#=GC s2_acc"},
                  {"seq1=ACD-E", "s2=AC.GE"}},
        SReadCase{"QuorvaneRows", "quorvane", {"0.  abc  .....  AC-GT", "0.abc...  ..AC", "title"},
                  {"abc=AC-GT", "abc=..AC"}},
        SReadCase{"QuorvaneTrailingTab", "quorvane", {"0.  abc  .....  AC-GT\t"}, {"abc=AC-GT"}},
        SReadCase{"QuorvaneDotWithoutMarker", "quorvane", {"version 1.0"}, {}},
        SReadCase{"ClustalBlocks", "clustal",
                  {"CLUSTAL W (1.83) multiple sequence alignment", "", "a   AC-G", "b   A-TG", "", "a   TT", "b   GA", ""},
                  {"a=AC-GTT", "b=A-TGGA"}},
        SReadCase{"ClustalConservationLines", "clustal",
                  {"CLUSTAL W (1.83)", "", "a   AC-G", "b   A-TG", "    *  *", "a   TT", "b   GA", "     *"},
                  {"a=AC-GTT", "b=A-TGGA"}},
        SReadCase{"ClustalBlankConservationLine", "clustal",
                  {"CLUSTAL O(1.2.4)", "", "", "a   AC-G", "b   A-TG", "        ", "", "a   TT", "b   GA", "      "},
                  {"a=AC-GTT", "b=A-TGGA"}},
        SReadCase{"ClustalIdsWithDotsColonsBars", "clustal",
                  {"CLUSTAL", "", "seq1.1      AC.G", "sp|P1|X:A   A-TG", "            *  *"},
                  {"seq1.1=AC.G", "sp|P1|X:A=A-TG"}},
        SReadCase{"ClustalResidueCounts", "clustal",
                  {"CLUSTAL 2.1", "", "a   AC-G 3", "b   A-TG\t3", "", "a   TT 5", "b   GA 5"},
                  {"a=AC-GTT", "b=A-TGGA"}},
        SReadCase{"MuscleHeader", "clustal", {"MUSCLE (3.8) multiple sequence alignment", "", "a   AC", "b   GT"},
                  {"a=AC", "b=GT"}},
        SReadCase{"ClustalWithoutHeader", "clustal", {"a   AC", "b   GT"}, {}},
        // A repeated name is a row of its own (see RepeatedNames).
        SReadCase{"ClustalRepeatedId", "clustal", {"CLUSTAL", "", "a   AC", "a   GT"}, {"a=AC", "a=GT"}},
        SReadCase{"ClustalIdsOutOfOrder", "clustal", {"CLUSTAL", "", "a   AC", "b   GT", "", "b   AC", "a   GT"}, {}},
        SReadCase{"ClustalUnequalLengths", "clustal", {"CLUSTAL", "", "a   AC", "b   GTT"}, {}},
        SReadCase{"ClustalIncompleteLastBlock", "clustal", {"CLUSTAL", "", "a   AC", "b   GT", "", "a   TT"}, {}},
        SReadCase{"MsfByName", "msf",
                  {"PileUp", "", "   MSF: 7   Type: P   Check: 0   ..", "", " Name: a  Len: 7", " Name: b  Len: 7", "//", "",
                   "b  GGGGG GG", "a  AAAAA AA"},
                  {"a=AAAAAAA", "b=GGGGGGG"}},
        SReadCase{"MsfUnknownName", "msf", {"x", "", "MSF: 1", " Name: a", " Name: b", "//", "", "a  A", "c  G"}, {}},
        SReadCase{"MsfSecondBlockCut", "msf",
                  {"x", "", "MSF: 4", " Name: a", " Name: b", "//", "", "a  AA", "b  GG", "", "a  CC"}, {}},
        SReadCase{"MsfRowShorterThanLen", "msf",
                  {" Name: a Len: 4", " Name: b Len: 4", "//", "a  AACC", "b  GG"}, {}},
        SReadCase{"MsfBlankLines", "msf",
                  {"x", "  ", "MSF: 4", " Name: a Len: 4", "\t", " Name: b Len: 4", " ", "//", "  ", "a  AA", "b  GG",
                   "   ", "a  CC", "b  TT"},
                  {"a=AACC", "b=GGTT"}},
        SReadCase{"MsfRulerAndNoPileUpLine", "msf",
                  {"  MSF: 4  Type: P  ..", " Name: a Len: 4", " Name: b Len: 4", "//", "", "    1   4", "a  AA~C", "b  GG.C"},
                  {"a=AA~C", "b=GG.C"}},
        SReadCase{"MsfWithoutSlashes", "msf", {"x", "", "MSF: 1", " Name: a", "junk"}, {}},
        SReadCase{"BlcColumns", "blc", {">a", ">b", "* iteration 1", "AC", "-D", "*"}, {"a=A-", "b=CD"}},
        SReadCase{"BlcStarOffset", "blc", {">a", ">b", "  * iteration", "  AC", "*"}, {}},
        SReadCase{"BlcStarOffsetClosed", "blc", {">a", ">b", "  * iteration", "  AC", "  *"}, {"a=A", "b=C"}},
        SReadCase{"BlcTooManyCharacters", "blc", {">a", ">b", "*", "ACG", "*"}, {}},
        SReadCase{"BlcNoClosingStar", "blc", {">a", "*", "A"}, {}},
        SReadCase{"CEBlocks", "ce",
                  {"Chain 1: 1abc:A", "Chain 2: 2xyz", "Alignment length = 4", "", "Chain 1:    1 AC-D",
                   "Chain 2:    5 ACED"},
                  {"1abc=AC-D", "2xyz=ACED"}},
        SReadCase{"CEUnequalBlock", "ce", {"Chain 1: a", "Chain 2: b", "x", "Chain 1: 1 AC", "Chain 2: 1 A"}, {}},
        SReadCase{"LocalBlocks", "local", {">query", "subject 120 aa", "x", "y", "q ACDE", "s AC-E", "z"},
                  {"query=ACDE", "subject=AC-E"}},
        SReadCase{"LocalNumberIsSymbols", "local", {">query", "subject", "x", "y", "q 1 AC", "s 1 AC", "z"},
                  {"query=1 AC", "subject=1 AC"}},
        SReadCase{"LocalNothingRead", "local", {">query", "subject"}, {}},
        SReadCase{"SimpleBlocks", "simple", {"ACGT", "AC", "", "GG", "TT"}, {"=ACGTGG", "=AC--TT"}}),
    [](const ::testing::TestParamInfo<SReadCase>& info) { return std::string(info.param.name); });

// Rows that share a name, as clustalo and EMBOSS seqret write them when their input repeats an ID:
// within a block the k-th line of a repeated name goes to the k-th row of that name, and a later block
// continues the rows in the same order; a format with a record or a line per row gives each its own
// row. The rows are those EMBOSS 6.6 seqret reads from the Stockholm, PIR and FASTA texts; it joins the
// lines of a repeated name in MSF and CLUSTAL (where Biopython refuses the MSF and reads the CLUSTAL
// text by the same rule). Saved unedited in every writer's format, each file holds every sequence.
// (SIMPLE names no rows; CE and LOCAL place their two rows by position.)
TEST(RepeatedNames, EachLineOfARepeatedNameKeepsItsRow) {
    const struct {
        const char* format;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
    } cases[] = {
        {"clustal",
         {"CLUSTAL W (1.83) multiple sequence alignment", "", "a   AC-D", "a   ACGD", "b   AC-E", "    ** .", "",
          "a   KL", "a   MN", "b   PQ"},
         {"a=AC-DKL", "a=ACGDMN", "b=AC-EPQ"}},
        // The second block in another order.
        {"msf",
         {"PileUp", "", "   MSF: 6  Type: P  Check: 0  ..", "", " Name: a  Len: 6", " Name: a  Len: 6",
          " Name: b  Len: 6", "", "//", "", "a  AC-D", "a  ACGD", "b  AC-E", "", "b  PQ", "a  KL", "a  MN"},
         {"a=AC-DKL", "a=ACGDMN", "b=AC-EPQ"}},
        {"msf",
         {" MSF: 4  ..", " Name: a  Len: 4", " Name: b  Len: 4", " Name: a  Len: 4", "//", "b  AC-E", "a  AC-D",
          "a  ACGD"},
         {"a=AC-D", "b=AC-E", "a=ACGD"}},
        {"pfam", {"# STOCKHOLM 1.0", "a AC-D", "a ACGD", "b AC-E", "", "a KL", "a MN", "b PQ", "//"},
         {"a=AC-DKL", "a=ACGDMN", "b=AC-EPQ"}},
        // A later block in another order continues each row of the name in turn.
        {"pfam", {"a AC-D", "b AC-E", "a ACGD", "", "b PQ", "a KL", "a MN"}, {"a=AC-DKL", "b=AC-EPQ", "a=ACGDMN"}},
        {"postal", {"a AC-D", "#=GC a_acc", "a ACGD", "#=GC a_acc", "b AC-E", "#=GC b_acc"},
         {"a=AC-D", "a=ACGD", "b=AC-E"}},
        {"quorvane", {"0.  a  ...  AC-D", "0.  a  ...  ACGD", "0.  b  ...  AC-E"}, {"a=AC-D", "a=ACGD", "b=AC-E"}},
        {"blc", {">a", ">a", ">b", "* iteration", "AAA", "CCC", "-G-", "DDE", "*"}, {"a=AC-D", "a=ACGD", "b=AC-E"}},
        {"pir", {">P1;a", "", "AC-D*", ">P1;a", "", "ACGD*", ">P1;b", "", "AC-E*"}, {"a=AC-D", "a=ACGD", "b=AC-E"}},
        {"fasta", {">a", "AC-D", ">a", "ACGD", ">b", "AC-E"}, {"a=AC-D", "a=ACGD", "b=AC-E"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + "\n" + Lines(c.lines));
        CAlignmentStore store;
        ASSERT_TRUE(ReadText(c.format, Lines(c.lines), store));
        EXPECT_EQ(RowsOf(store), c.rows);
        std::vector<std::string> sequences;
        for (const std::string& row : c.rows) sequences.push_back(row.substr(row.find('=') + 1));
        for (const std::string& format : CAlignmentAbstractWriter::GetFormatNames()) {
            CAlignmentStore back;
            ASSERT_TRUE(ReadText(format.c_str(), Lines(WriteLines(format.c_str(), store)), back)) << format;
            std::vector<std::string> written;
            for (const std::string& row : RowsOf(back)) written.push_back(row.substr(row.find('=') + 1));
            EXPECT_EQ(written, sequences) << format;
        }
    }
}

// Short column lines leave holes (gap cells) inside a row and end it early, also across the point
// where a long alignment is placed in parts.
TEST(ReaderLayouts, BlcShortColumnLinesOverManyColumns) {
    std::vector<std::string> lines = {">a", ">b", ">c", "* iteration"};
    for (int column = 0; column < 70; ++column)
        lines.push_back(column == 3 ? "T" : column == 66 ? "TT" : column == 69 ? "T" : "ACG");
    lines.push_back("*");
    CAlignmentStore store;
    ASSERT_TRUE(ReadText("blc", Lines(lines), store));
    EXPECT_EQ(RowsOf(store), (std::vector<std::string>{"a=AAAT" + std::string(62, 'A') + "TAAT",
                                                       "b=CCC-" + std::string(62, 'C') + "TCC",
                                                       "c=GGG-" + std::string(62, 'G') + "-GG"}));
    EXPECT_EQ(store.GetSymbolType(3, 1), CAlignmentStore::KIND_GAP);
}

// The same over more rows than a column line is split into at once, the short lines at varied places.
TEST(ReaderLayouts, BlcShortColumnLinesOverManyRows) {
    const int rows = 37, columns = 150;
    std::vector<std::string> lines, expected;
    for (int r = 0; r < rows; ++r) {
        lines.push_back(">r" + std::to_string(r));
        expected.push_back("r" + std::to_string(r) + "=");
    }
    lines.push_back("* iteration");
    std::vector<size_t> ends(rows, 0);  // each row ends at its last cell
    for (int c = 0; c < columns; ++c) {
        const int length = c % 23 == 5 ? 1 + (c * 7) % (rows - 1) : rows;
        std::string line;
        for (int r = 0; r < rows; ++r) {
            const char symbol = r < length ? "ACDEFGHIKLMNPQRSTVWY"[(r * 3 + c) % 20] : '-';
            if (r < length) line += symbol;
            expected[r] += symbol;
            if (r < length) ends[r] = expected[r].size();
        }
        lines.push_back(line);
    }
    lines.push_back("*");
    for (int r = 0; r < rows; ++r) expected[r].resize(ends[r]);
    CAlignmentStore store;
    ASSERT_TRUE(ReadText("blc", Lines(lines), store));
    EXPECT_EQ(RowsOf(store), expected);
}

TEST(ReaderKinds, GapCharactersAreGapCells) {
    CAlignmentStore store;
    ASSERT_TRUE(ReadText("fasta", ">a\nA.G~T-\n", store));
    const int expected[] = {0x400000, 0x100000, 0x400000, 0x100000, 0x400000, 0x100000};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(store.GetSymbolType(c, 0), expected[c]) << c;
    EXPECT_EQ(store.GetCharacter(3, 0), '~');  // a gap keeps its own character
}

TEST(ReaderProtocol, FailedReadEmptiesStoreHeldRows) {
    CAlignmentStore store;
    ASSERT_TRUE(ReadText("fasta", ">a\nAC\n", store));
    EXPECT_FALSE(ReadText("clustal", "not clustal\n", store));
    EXPECT_EQ(store.GetRowsNum(), 0);
}

TEST(ReaderProtocol, RowsAreAddedAfterThoseHeld) {
    const struct {
        const char* format;
        const char* text;
        std::vector<std::string> rows;
    } cases[] = {
        {"clustal", "CLUSTAL\n\nb  GT\nc  TT\n", {"a=AC", "b=GT", "c=TT"}},
        {"blc", ">b\n>c\n* iteration\nGT\nTT\n*\n", {"a=AC", "b=GT", "c=TT"}},
        {"simple", "GT\nTT\n", {"a=AC", "=GT", "=TT"}},
        {"msf", " Name: b Len: 2\n//\nb GT\n", {"a=AC", "b=GT"}},
    };
    for (const auto& c : cases) {
        CAlignmentStore store;
        ASSERT_TRUE(ReadText("fasta", ">a\nAC\n", store));
        ASSERT_TRUE(ReadText(c.format, c.text, store)) << c.format;
        EXPECT_EQ(RowsOf(store), c.rows) << c.format;
    }
}

// A failed read says why and on which line.
TEST(ReaderProtocol, ErrorsNameTheLine) {
    const struct {
        const char* format;
        std::string text;
        const char* error;
    } cases[] = {
        {"fasta", std::string(">a\nAC\nG\0T\n", 10), "line 3: control character 0x00"},
        {"fasta", ">a\nA\xFF\n", "line 2: byte 0xFF is no residue symbol"},
        {"pfam", "a AC\r\nb\r\n", "line 2: not in pfam format"},
        {"clustal", "\n\nnot clustal\n", "line 3: not in clustal format"},
        {"msf", " Name: a Len: 4\n Name: b Len: 4\n//\na AACC\nb GG\n", "line 5: b has 2 columns, its Len is 4"},
        {"msf", " Name: a\n//\nx AC\n", "line 3: \"x\" is no name of the header"},
        {"quorvane", "0. a... AC\n0. b AC\n", "line 2: not in quorvane format"},
        // A control right after a tab or a high byte (allowed in names) is seen as well.
        {"fasta", ">a\nAC\t\x01GT\n", "line 2: control character 0x01"},
        {"fasta", ">caf\xE9\x02\nAC\n", "line 1: control character 0x02"},
        {"pfam", "a\t\x1B\n", "line 1: control character 0x1B"},
        // A DOS end-of-file mark anywhere but as the last byte is a control like any other.
        {"fasta", ">a\nAC\x1A\n>b\nGT\n", "line 2: control character 0x1A"},
        {"fasta", ">a\nAC\x1AGT", "line 2: control character 0x1A"},
        {"simple", "AC\n\x1A\x1A", "line 2: control character 0x1A"},
    };
    for (const auto& c : cases) {
        auto reader = CAlignmentAbstractReader::CreateAlignmentReader(c.format);
        CStringSource source(c.text);
        CAlignmentStore store;
        reader->SetSource(&source);
        reader->SetData(&store);
        reader->Read();
        EXPECT_EQ(store.GetRowsNum(), 0) << c.format << " " << c.error;
        EXPECT_EQ(reader->GetErrorText(), c.error) << c.format;
    }
}

// An empty file holds no line a message could name: in every format the read fails saying so.
TEST(ReaderProtocol, AnEmptyFileIsSaidToBeEmpty) {
    char path[] = "/tmp/zentrio_empty_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const std::string& format : CAlignmentAbstractReader::GetFormatNames()) {
        CAlignmentStore store;
        std::string error;
        EXPECT_FALSE(CAlignmentFile::Read(format.c_str(), path, store, &error)) << format;
        EXPECT_EQ(error, std::string(path) + ": the file is empty") << format;
    }
    unlink(path);
}

// A read that fails is no empty file and no end of the data: the read fails with the system's
// reason, whether it failed at the first line (the test's own memory at address 0, which the system
// refuses with EIO) or after lines that would make an alignment of their own.
TEST(ReaderProtocol, AReadErrorFailsTheReadWithTheSystemsReason) {
    for (const std::string& format : CAlignmentAbstractReader::GetFormatNames()) {
        CAlignmentStore store;
        std::string error;
        EXPECT_FALSE(CAlignmentFile::Read(format.c_str(), "/proc/self/mem", store, &error)) << format;
        EXPECT_EQ(error, "/proc/self/mem: read error: Input/output error") << format;
    }

    // Two whole records, then the disk fails.
    class CFailingSource : public CStringSource {
    public:
        using CStringSource::CStringSource;
        std::string GetReadError() const override { return m_failed ? "Input/output error" : ""; }
        using CDataSource::ReadLine;
        int ReadLine(std::string& line) override {
            const int got = CStringSource::ReadLine(line);
            m_failed = m_failed || !got;
            return got;
        }

    private:
        bool m_failed = false;
    };
    CFailingSource source(">a\nACGT\n>b\nAC-T\n");
    CAlignmentStore store;
    const auto reader = ReadSource("fasta", source, store);
    EXPECT_EQ(store.GetRowsNum(), 0);
    EXPECT_EQ(reader->GetErrorKind(), CAlignmentAbstractReader::EError::READ_FAILED);
    EXPECT_EQ(reader->GetErrorText(), "read error: Input/output error");
}

TEST(ReaderProtocol, WithoutSourceFailsWithoutStoreDoesNothing) {
    auto reader = CAlignmentAbstractReader::CreateAlignmentReader("fasta");
    CAlignmentStore store;
    ASSERT_TRUE(ReadText("fasta", ">a\nAC\n", store));
    reader->SetData(&store);
    reader->Read();
    EXPECT_EQ(store.GetRowsNum(), 0);
    CStringSource source(">a\nAC\n");
    reader->SetData(nullptr);
    reader->SetSource(&source);
    reader->Read();  // nothing to fill: no crash
}

// A line longer than the readers' limit comes from the source cut (and the rest is never held): the
// read is refused at that line.
TEST(ReaderProtocol, OverlongLineIsRefused) {
    class CCutSource : public CStringSource {
    public:
        using CStringSource::CStringSource;
        using CDataSource::ReadLine;
        int ReadLine(std::string& line, size_t limit) override {
            EXPECT_EQ(limit, CAlignmentAbstractReader::MAX_LINE_LENGTH);
            return ++m_lines == 2 ? (line = "AC", 2) : CStringSource::ReadLine(line);
        }

    private:
        int m_lines = 0;
    };
    CCutSource source("a AC\nb AC\nc AC\n");
    CAlignmentStore store;
    const auto reader = ReadSource("pfam", source, store);
    EXPECT_EQ(store.GetRowsNum(), 0);
    EXPECT_EQ(reader->GetErrorText(), "line 2: line longer than 268435456 characters");
}

// A source that asks the reader to stop while it is being read, as Cancel does from another thread.
class CStoppingSource : public CDataSource {
public:
    CStoppingSource(CAlignmentAbstractReader& reader, std::string line) : m_reader(reader), m_line(std::move(line)) {}
    using CDataSource::ReadLine;
    int ReadLine(std::string& line) override {
        if (++m_count == 3) m_reader.Stop();
        if (m_count > 1000) return 0;
        line = m_count == 1 && m_header ? "CLUSTAL" : m_line;
        return 1;
    }
    int IsOpen() override { return 1; }
    bool m_header = false;

private:
    CAlignmentAbstractReader& m_reader;
    std::string m_line;
    int m_count = 0;
};

TEST(ReaderProtocol, StopDuringReadEmptiesStore) {
    for (const char* format : {"fasta", "pfam", "postal", "quorvane", "pir", "clustal", "simple"}) {
        auto reader = CAlignmentAbstractReader::CreateAlignmentReader(format);
        const std::string line = std::string(format) == "pir" ? ">P1;a" : std::string(format) == "fasta" ? ">a" : "0.a... AC";
        CStoppingSource source(*reader, std::string(format) == "clustal" || std::string(format) == "pfam" ||
                                                std::string(format) == "postal"
                                            ? "a AC"
                                            : line);
        source.m_header = std::string(format) == "clustal";
        CAlignmentStore store;
        reader->SetSource(&source);
        reader->SetData(&store);
        reader->Read();
        EXPECT_EQ(store.GetRowsNum(), 0) << format;
    }
}

TEST(ReaderProtocol, StopBeforeReadDoesNotStopIt) {
    auto reader = CAlignmentAbstractReader::CreateAlignmentReader("fasta");
    CStringSource source(">a\nAC\n");
    CAlignmentStore store;
    reader->SetSource(&source);
    reader->SetData(&store);
    reader->Stop();
    reader->Read();
    EXPECT_EQ(store.GetRowsNum(), 1);
}

TEST(ReaderLines, LongPfamRowIsReadWhole) {
    const std::string symbols(70000, 'A');
    CAlignmentStore store;
    ASSERT_TRUE(ReadText("pfam", "long " + symbols + "\nshort AC\n", store));
    EXPECT_EQ(store.GetColsNum(), 70000);
    EXPECT_EQ(store.GetRowLength(0), 70000);
    EXPECT_EQ(store.GetRowLength(1), 2);
}

// A file is read whole whatever its lines: one longer than any read-ahead, CR LF ends, lone carriage
// returns ending lines as in old Mac files, a last line without its line feed.
TEST(ReaderLines, FileLinesOfAnyLengthAndEnding) {
    char path[] = "/tmp/zentrio_lines_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string longRow(3000000, 'A'), many;
    for (size_t i = 0; i < longRow.size(); i += 7) longRow[i] = 'C';
    {
        std::ofstream out(path, std::ios::binary);
        out << ">long\r\n" << longRow << "\r\n>many\r\n";
        for (int k = 0; k < 40000; ++k) {
            const std::string line = std::string(60, "ACGT"[k % 4]);
            out << line << (k % 2 ? "\n" : "\r\n");
            many += line;
        }
        out << ">last\nA\rC\r\r";
    }
    CAlignmentStore store;
    std::string error;
    ASSERT_TRUE(CAlignmentFile::Read("fasta", path, store, &error)) << error;
    std::remove(path);
    ASSERT_EQ(store.GetRowsNum(), 3);
    const std::vector<std::string> rows = RowsOf(store);
    EXPECT_TRUE(rows[0] == "long=" + longRow);
    EXPECT_TRUE(rows[1] == "many=" + many);
    EXPECT_EQ(rows[2], "last=AC");
}

// Bytes read by this process so far (the kernel's count).
long long BytesReadByProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// Binary data is given up at its first control byte, while its line is being read: a file of 64 MiB
// of zero bytes with no line end (in every format), or after a valid start of its line, is refused at
// that line after about one read-ahead of the file, never read on to the end of the line.
TEST(ReaderLines, ControlByteEndsReadingWhereItIsSeen) {
    constexpr long long kFile = 64LL << 20, kReadAhead = 4LL << 20;
    struct SCase {
        std::string format, start;  // the file: start, then zero bytes up to kFile
        const char* error;
    };
    std::vector<SCase> cases;
    for (const std::string& format : CAlignmentAbstractReader::GetFormatNames())
        cases.push_back({format, "", "line 1: control character 0x00"});
    cases.push_back({"clustal", "CLUSTAL\n\nseq " + std::string(3 << 20, 'A'), "line 3: control character 0x00"});
    cases.push_back({"fasta", ">a\nACGT\x7F", "line 2: control character 0x7F"});
    char path[] = "/tmp/zentrio_zeros_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    for (const SCase& c : cases) {
        // Zero bytes from a file size change: the file holds no blocks for them.
        ASSERT_EQ(ftruncate(fd, 0), 0);
        ASSERT_EQ(pwrite(fd, c.start.data(), c.start.size(), 0), static_cast<ssize_t>(c.start.size()));
        ASSERT_EQ(ftruncate(fd, kFile), 0);
        CAlignmentStore store;
        std::string error;
        const long long before = BytesReadByProcess();
        ASSERT_GE(before, 0) << "no count of bytes read in /proc/self/io";
        EXPECT_FALSE(CAlignmentFile::Read(c.format.c_str(), path, store, &error));
        const long long read = BytesReadByProcess() - before;
        EXPECT_EQ(error, std::string(path) + ": " + c.error) << c.format;
        EXPECT_LT(read, static_cast<long long>(c.start.size()) + kReadAhead) << c.format;
        EXPECT_EQ(store.GetRowsNum(), 0);
    }
    close(fd);
    std::remove(path);
}

}  // namespace
