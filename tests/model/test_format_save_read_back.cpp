// Every save in a written format reads back with the same format's reader as the alignment it came
// from (row names as the format writes them, every residue in its place), or is refused before a line
// is written, with a message naming the row and the character the format cannot hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "model/formats/AlignmentFile.h"
#include "test_format_util.h"
#include "tests/TestData.h"

namespace {

// A fixture: an alignment read from a real file or a small text, the names its rows come back with
// (explicit where the format's name rules show; else the stored names, and their first words in the
// formats whose names end at a blank), and the message of each format that refuses it.
struct SSaveCase {
    const char* what;
    const char* format;      // the reader of the fixture
    std::string file;        // under testdata/aln, or empty for text
    std::string text;
    std::vector<std::string> lineNames, wordNames;
    std::map<std::string, std::string> refusals;
};

void PrintTo(const SSaveCase& c, std::ostream* os) { *os << c.what; }

bool WholeLineNames(const std::string& format) { return format == "fasta" || format == "blc" || format == "quorvane"; }
// The formats whose readers find a row again by its name: their writers make names unique.
bool KeyNames(const std::string& format) { return format == "clustal" || format == "msf" || format == "pfam"; }

// Rows over width columns: a gap (of any character) as '-', a missing cell as a gap.
std::vector<std::string> Cells(const CAlignmentStore& store, int width) {
    std::vector<std::string> rows;
    for (int r = 0; r < store.GetRowsNum(); ++r) {
        std::string row;
        for (int c = 0; c < width; ++c) {
            int kind = 0;
            const char ch = store.GetCharacter(c, r, &kind);
            row += kind == CAlignmentStore::KIND_GAP || ch == '\0' ? '-' : ch;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Names(const CAlignmentStore& store) {
    std::vector<std::string> names;
    for (int r = 0; r < store.GetRowsNum(); ++r) {
        const char* id = store.GetSequenceIDPointer(r);
        names.emplace_back(id ? id : "");
    }
    return names;
}

// Writes store in format: the text, or the refusal's message (and then nothing may have been written).
bool Save(const std::string& format, CAlignmentStore& store, std::string& text, std::string& error) {
    auto writer = CAlignmentAbstractWriter::CreateAlignmentWriter(format.c_str());
    CLineSink sink;
    writer->SetDestination(&sink);
    writer->SetAlignmentStore(&store);
    const bool written = writer->Extract() != 0;
    text = sink.Text();
    error = writer->GetErrorText();
    EXPECT_EQ(written, error.empty()) << format;
    if (!written) {
        EXPECT_TRUE(sink.lines.empty()) << format << ": refused after writing\n" << text;
    }
    return written;
}

// The read-back check for one save: the same rows, names and residues (simple names no row).
void ExpectReadsBack(const std::string& format, CAlignmentStore& store, const std::string& text,
                     const std::vector<std::string>& names) {
    CAlignmentStore back;
    auto reader = CAlignmentAbstractReader::CreateAlignmentReader(format.c_str());
    CStringSource source(text);
    reader->SetSource(&source);
    reader->SetData(&back);
    reader->Read();
    ASSERT_EQ(reader->GetErrorText(), "") << format << "\n" << text;
    ASSERT_EQ(back.GetRowsNum(), store.GetRowsNum()) << format << "\n" << text;
    const int width = std::max(store.GetColsNum(), back.GetColsNum());
    EXPECT_EQ(Cells(back, width), Cells(store, width)) << format << "\n" << text;
    if (format != "simple") {
        EXPECT_EQ(Names(back), names) << format << "\n" << text;
    }
}

class SaveReadBack : public ::testing::TestWithParam<SSaveCase> {};

TEST_P(SaveReadBack, EveryWriterReadsBackOrRefuses) {
    const SSaveCase& c = GetParam();
    CAlignmentStore store;
    std::string error;
    if (!c.file.empty())
        ASSERT_TRUE(CAlignmentFile::Read(c.format, testdata::Aln(c.file).c_str(), store, &error)) << error;
    else
        ASSERT_TRUE(ReadText(c.format, c.text, store));
    std::vector<std::string> lineNames = c.lineNames, wordNames = c.wordNames;
    if (lineNames.empty()) lineNames = Names(store);
    if (wordNames.empty())
        for (const std::string& name : lineNames) wordNames.push_back(name.substr(0, name.find(' ')));
    for (const std::string& format : CAlignmentAbstractWriter::GetFormatNames()) {
        std::string text;
        const auto refusal = c.refusals.find(format);
        if (!Save(format, store, text, error)) {
            EXPECT_NE(refusal, c.refusals.end()) << format << " refused: " << error;
            if (refusal != c.refusals.end()) {
                EXPECT_EQ(error, refusal->second) << format;
            }
            continue;
        }
        EXPECT_EQ(refusal, c.refusals.end()) << format << " wrote what it should refuse:\n" << text;
        ExpectReadsBack(format, store, text, WholeLineNames(format) ? lineNames : wordNames);
    }
}

const std::string kLongName = std::string(150, 'n') + ">" + std::string(150, 'm');

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SaveReadBack,
    ::testing::Values(
        // Real alignments: clustal with '.' in names, msf with '*' and ':' in names, pir, aligned fasta
        // with descriptions, Stockholm.
        SSaveCase{"opuntia", "clustal", "opuntia.aln", "", {}, {}, {}},
        SSaveCase{"bio_W_prot", "msf", "bio_W_prot.msf", "", {}, {}, {}},
        SSaveCase{"DMB_prot", "pir", "DMB_prot.pir", "", {}, {}, {}},
        SSaveCase{"jalview_uniref50", "fasta", "jalview_uniref50.fa", "", {}, {}, {}},
        SSaveCase{"globins4", "pfam", "globins4.sto", "", {}, {}, {}},
        // A simple row that starts with '>': a header in fasta and pir.
        SSaveCase{"row starting with '>'", "simple", "", "ACDE\n>CDE\n", {"seq1", "seq2"}, {"seq1", "seq2"},
                  {{"fasta", "row 2 (seq2): '>' in column 1 would begin a new record in fasta format"},
                   {"pir", "row 2 (seq2): '>' in column 1 would begin a new record in pir format"}}},
        // Stop codons, names with blanks around and inside, a name of '>' alone, an empty name and an empty row.
        SSaveCase{"names with blanks, '*' residues, empty rows", "fasta", "",
                  ">sp|P1|A.1 first protein\nACD-E*\n>  padded name  \nAC.GE*\n>>\n\n>\nMK---\n",
                  {"sp|P1|A.1 first protein", "padded name", ">", "seq4"},
                  {"sp|P1|A.1", "padded", ">", "seq4"},
                  {{"pir", "row 1 (sp|P1|A.1): '*' in column 6 would end the record in pir format"},
                   {"blc", "row 1 (sp|P1|A.1 first protein): '*' in column 6 would end the alignment in blc format"}}},
        // A very long name holding '>' and '*', ';' and digits among the residues, a '>' inside a row.
        SSaveCase{"very long name, marks and digits as residues", "pfam", "",
                  kLongName + " AC;D>E12\nb;2 ;;0>9-..\n", {}, {}, {}},
        // Names that the one-line-per-row readers skip or stop at, and a "..." that ends a quorvane name.
        SSaveCase{"names read as comments or ends", "fasta", "", ">#a\nAC\n>//b\nAC\n>c;d\nA;\n>x...y\nKM\n", {}, {},
                  {{"pfam", "row 1 (#a): a name beginning with '#' is a comment line in pfam format"},
                   {"postal", "row 1 (#a): a name beginning with '#' is a comment line in postal format"},
                   {"quorvane", "row 4 (x...y): the \"...\" in its name would end the name early in quorvane format"}}},
        // A row whose clustal line is made of conservation marks only; '*' residues.
        SSaveCase{"conservation marks as name and residues", "pfam", "", "* *:*:\n:: AC:-\n", {}, {},
                  {{"clustal", "row 1 (*): its name and its residues in columns 1 to 4 are all '*', ':' or '.', a "
                               "conservation line in clustal format"},
                   {"pir", "row 1 (*): '*' in column 1 would end the record in pir format"},
                   {"blc", "row 1 (*): '*' in column 1 would end the alignment in blc format"}}},
        // A row whose msf line is digits only, read as a column ruler.
        SSaveCase{"digits as name and residues", "pfam", "", "1 23\n2 A4\n", {}, {},
                  {{"msf", "row 1 (1): its name and its residues in columns 1 to 2 are all digits, a column ruler "
                           "in msf format"}}},
        // Blanks among the residues: cells in simple, blc, pfam, postal and quorvane (whose readers keep
        // them inside a row), layout in every other format.
        SSaveCase{"blanks as residues", "simple", "", "AC DE\nACGDE\n", {"seq1", "seq2"}, {"seq1", "seq2"},
                  {{"clustal", "row 1 (seq1): the blank in column 3 is no residue"},
                   {"fasta", "row 1 (seq1): the blank in column 3 is no residue"},
                   {"msf", "row 1 (seq1): the blank in column 3 is no residue"},
                   {"pir", "row 1 (seq1): the blank in column 3 is no residue"}}},
        // A tab among the residues of simple lines, a cell as a blank is there; a tab that starts a row
        // is layout before the residues in pfam, postal and quorvane, and ends a column's line in blc.
        SSaveCase{"tabs as residues", "simple", "", "AC\tDE\n\tACGE\n", {"seq1", "seq2"}, {"seq1", "seq2"},
                  {{"blc", "row 2 (seq2): the tab in column 1 is the last cell of its column's line, and a line's "
                           "last blanks and tabs are layout in blc format"},
                   {"clustal", "row 1 (seq1): byte 0x09 in column 3 is no residue symbol"},
                   {"fasta", "row 1 (seq1): byte 0x09 in column 3 is no residue symbol"},
                   {"msf", "row 1 (seq1): byte 0x09 in column 3 is no residue symbol"},
                   {"pfam", "row 2 (seq2): the tab in column 1 starts the row, and the blanks and tabs before a "
                            "row's residues are layout in pfam format"},
                   {"pir", "row 1 (seq1): byte 0x09 in column 3 is no residue symbol"},
                   {"postal", "row 2 (seq2): the tab in column 1 starts the row, and the blanks and tabs before a "
                              "row's residues are layout in postal format"},
                   {"quorvane", "row 2 (seq2): the tab in column 1 starts the row, and the blanks and tabs before "
                                "a row's residues are layout in quorvane format"}}}),
    [](const ::testing::TestParamInfo<SSaveCase>& info) {
        // Words of the description joined by '_'.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
            else if (!name.empty() && name.back() != '_')
                name += '_';
        if (!name.empty() && name.back() == '_') name.pop_back();
        return name;
    });

// What no reader gives but other stores may hold: a line break in a name, a byte no reader takes as
// a residue (also far into a long row, past a cell of character 0, which is written as a gap, or
// right after it or after a blank cell simple writes), a blank ending a simple row, rows without any
// column.
TEST(SaveReadBack, StoresNoReaderGivesAreRefusedWhereTheFormatCannotHoldThem) {
    CAlignmentStore lineBreak, highByte, noColumns, nulCell, lateDel, lateBlank, nulThenDel, blankThenDel, lastBlank;
    // 40 cells of 'A' with the given characters at the given columns (counted from 1).
    auto longRow = [](CAlignmentStore& store, std::initializer_list<std::pair<int, char>> put) {
        std::string cells(40, 'A');
        for (const auto& [column, ch] : put) cells[static_cast<size_t>(column - 1)] = ch;
        store.BeginNewSymbolLine();
        store.SetCurrentSequenceID("x");
        for (char ch : cells) store.AddCharacter(ch, CAlignmentStore::KIND_ALIGNED);
    };
    longRow(nulCell, {{3, '\0'}, {18, '\0'}});
    longRow(lateDel, {{3, '\0'}, {37, '\x7F'}});
    longRow(lateBlank, {{18, '\0'}, {33, ' '}});
    longRow(nulThenDel, {{2, '\0'}, {3, '\x7F'}});
    longRow(blankThenDel, {{2, ' '}, {3, '\x7F'}});
    longRow(lastBlank, {{20, '\t'}, {40, ' '}});
    lineBreak.BeginNewSymbolLine();
    lineBreak.SetCurrentSequenceID("a\nb");
    lineBreak.AddCharacter('A', CAlignmentStore::KIND_ALIGNED);
    highByte.BeginNewSymbolLine();
    highByte.SetCurrentSequenceID("x");
    highByte.AddCharacter('A', CAlignmentStore::KIND_ALIGNED);
    highByte.AddCharacter('\xE4', CAlignmentStore::KIND_ALIGNED);
    noColumns.BeginNewSymbolLine();
    noColumns.BeginNewSymbolLine();
    ASSERT_EQ(noColumns.GetColsNum(), 0);
    const struct {
        CAlignmentStore& store;
        const char* format;
        const char* error;  // empty: written, and read back the same
    } cases[] = {
        {lineBreak, "fasta", "row 1: its name holds the control character 0x0A"},
        {lineBreak, "blc", "row 1: its name holds the control character 0x0A"},
        {lineBreak, "clustal", ""},  // the name ends at its first delimiter: "a"
        {highByte, "pfam", "row 1 (x): byte 0xE4 in column 2 is no residue symbol"},
        {nulCell, "fasta", ""},
        {nulCell, "clustal", ""},
        {lateDel, "msf", "row 1 (x): byte 0x7F in column 37 is no residue symbol"},
        {lateBlank, "pir", "row 1 (x): the blank in column 33 is no residue"},
        {lateBlank, "simple", ""},
        {nulThenDel, "fasta", "row 1 (x): byte 0x7F in column 3 is no residue symbol"},
        {nulThenDel, "simple", "row 1 (x): byte 0x7F in column 3 is no residue symbol"},
        {blankThenDel, "simple", "row 1 (x): byte 0x7F in column 3 is no residue symbol"},
        {lastBlank, "simple",
         "row 1 (x): the blank in column 40 ends the row, and a line's last blanks and tabs are layout in simple format"},
        {lastBlank, "clustal", "row 1 (x): byte 0x09 in column 20 is no residue symbol"},
        {lastBlank, "pfam",
         "row 1 (x): the blank in column 40 ends the row, and a line's last blanks and tabs are layout in pfam format"},
        {lastBlank, "quorvane",
         "row 1 (x): the blank in column 40 ends the row, and a line's last blanks and tabs are layout in quorvane "
         "format"},
        {lastBlank, "blc",
         "row 1 (x): the tab in column 20 is the last cell of its column's line, and a line's last blanks and tabs "
         "are layout in blc format"},
        {noColumns, "clustal", "row 1 (seq1): an alignment without columns cannot be written in clustal format"},
        {noColumns, "msf", "row 1 (seq1): an alignment without columns cannot be written in msf format"},
        {noColumns, "pfam", "row 1 (seq1): an alignment without columns cannot be written in pfam format"},
        {noColumns, "simple", "row 1 (seq1): an alignment without columns cannot be written in simple format"},
        {noColumns, "fasta", ""},
        {noColumns, "pir", ""},
    };
    for (const auto& c : cases) {
        std::string text, error;
        const bool written = Save(c.format, c.store, text, error);
        EXPECT_EQ(error, c.error) << c.format;
        if (written) {
            const std::vector<std::string> names = &c.store == &lineBreak ? std::vector<std::string>{"a"}
                                                   : &c.store == &nulCell ? std::vector<std::string>{"x"}
                                                                          : std::vector<std::string>{"seq1", "seq2"};
            ExpectReadsBack(c.format, c.store, text, names);
        }
    }
}

// Random alignments over the characters that matter to some format (marks, digits, '>', '*', '#',
// '/', gaps) and names with blanks, marks and tabs: each save reads back or is refused.
TEST(SaveReadBack, RandomAlignmentsReadBackOrAreRefused) {
    const std::string residues = "ACDKLW-.~*>;:#/0123456789|";
    const std::string nameCharacters = "aZ09 .:*>;#/-_|\t";
    std::mt19937 random(2024);
    std::map<std::string, int> written;
    for (int k = 0; k < 400; ++k) {
        CAlignmentStore store;
        const int rows = 1 + static_cast<int>(random() % 3);
        const int columns = 1 + static_cast<int>(random() % (k % 4 ? 8 : 120));
        // A few characters per alignment, so that lines made only of marks or digits come up.
        const size_t first = random() % residues.size(), spread = 1 + random() % 4;
        for (int r = 0; r < rows; ++r) {
            std::string name;
            for (int n = static_cast<int>(random() % 5); n > 0; --n) name += nameCharacters[random() % nameCharacters.size()];
            store.BeginNewSymbolLine();
            store.SetCurrentSequenceID(name.c_str());
            for (int c = 0; c < columns; ++c) {
                const char ch = residues[(first + random() % spread) % residues.size()];
                store.AddCharacter(ch, CAlignmentStore::GetDefaultSymbol(static_cast<unsigned char>(ch)) &
                                           CAlignmentStore::KIND_MASK);
            }
        }
        for (const std::string& format : CAlignmentAbstractWriter::GetFormatNames()) {
            std::string text, error;
            if (!Save(format, store, text, error)) {
                EXPECT_EQ(error.rfind("row ", 0), 0u) << format << ": " << error;
                continue;
            }
            ++written[format];
            // A name comes back without the blanks and tabs around it, in the blank-delimited formats
            // as its first word (made unique with "_<n>" where the reader finds rows by name), and as
            // "seq<row number>" when nothing is left.
            CAlignmentStore back;
            ReadText(format.c_str(), text, back);
            const std::vector<std::string> stored = Names(store), names = Names(back);
            for (size_t r = 0; r < names.size() && r < stored.size(); ++r) {
                const bool word = !WholeLineNames(format);
                std::string name = stored[r];
                const size_t start = name.find_first_not_of(" \t");
                name = start == std::string::npos ? "" : name.substr(start, name.find_last_not_of(" \t") - start + 1);
                if (word) name = name.substr(0, name.find_first_of(" \t"));
                if (name.empty()) name = "seq" + std::to_string(r + 1);
                if (format != "simple") {
                    EXPECT_TRUE(names[r] == name || (KeyNames(format) && names[r].rfind(name + "_", 0) == 0))
                        << format << ": \"" << stored[r] << "\" came back as \"" << names[r] << "\"";
                }
            }
            ExpectReadsBack(format, store, text, names);
            if (HasFailure()) return;
        }
    }
    // The alphabet leaves every format something it can write.
    for (const std::string& format : CAlignmentAbstractWriter::GetFormatNames()) EXPECT_GT(written[format], 50) << format;
}

// Files as users bring them: tabs and blanks where each format has layout (and among the cells where
// its reader keeps them), names with blanks (quorvane) or that two rows share (pir, postal), CR LF
// line ends and a DOS end-of-file mark (0x1A) as the last byte. Each reads as the same text without
// the mark, and saves in its own format so that it reads back the same, names included.
TEST(SaveReadBack, ReaderFixturesWithTabsBlanksAndEndMarkSaveInTheirOwnFormat) {
    const struct {
        const char* format;
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"fasta", ">a first\nAC\tGT  KL\n\tMN\n>b\nAC-GT\t-KLMN\r\n\x1A", {"a first=ACGTKLMN", "b=AC-GT-KLMN"}},
        {"pir", ">P1;a\ndesc\nAC\tGT KL\t*\n\n>P1;b\nd\n\tAC-GT -K\nLMN*\r\n\x1A", {"a=ACGTKL", "b=AC-GT-KLMN"}},
        {"simple", "AC GT\tK\n A\tC-GT\n\nMN\nM\x1A", {"=AC GT\tKMN", "= A\tC-GTM"}},
        {"pfam", "a\tAC-GT\t\nb   ACKGT \n\x1A", {"a=AC-GT", "b=ACKGT"}},
        {"pfam", "s1 AC GT\ns2 ACCGT\n\x1A", {"s1=AC GT", "s2=ACCGT"}},
        {"pfam", "s1 AC\tGT\ns2 ACCGT\n\x1A", {"s1=AC\tGT", "s2=ACCGT"}},
        {"postal", "a\tACD-E \n#=GC a_acc\nb  AC.GE\t\n\x1A", {"a=ACD-E", "b=AC.GE"}},
        {"postal", "s1 AC GT\ns2 ACCGT\n\x1A", {"s1=AC GT", "s2=ACCGT"}},
        {"postal", "s1 AC\tGT\ns2 ACCGT\n\x1A", {"s1=AC\tGT", "s2=ACCGT"}},
        {"quorvane", "0.  abc  .....\tAC-GT\t\n0.  d  .......  KL-MN \x1A", {"abc=AC-GT", "d=KL-MN"}},
        {"quorvane", "0.  s1  ....  AC GT\n0.  s2  ....  AC\tGT\n\x1A", {"s1=AC GT", "s2=AC\tGT"}},
        {"quorvane", "0.  my seq    ...  AC\n0.  my other  ...  GT\n0.  my seq    ...  KL\n\x1A",
         {"my seq=AC", "my other=GT", "my seq=KL"}},
        {"pir", ">P1;a\n\nAC*\n>P1;b\n\nGT*\n>P1;a\n\nKL*\n\x1A", {"a=AC", "b=GT", "a=KL"}},
        {"postal", "a AC\nb GT\na KL\n\x1A", {"a=AC", "b=GT", "a=KL"}},
        {"clustal", "CLUSTAL W\n\na\tAC-G\tTT\nb   A-TG TT\n\t\n\x1A", {"a=AC-GTT", "b=A-TGTT"}},
        {"msf", "PileUp\n\n MSF: 4  Type: P  Check: 0  ..\n\n Name: a  Len: 4\n Name: b  Len: 4\n\n//\n\na\tAC GT\n"
                "b  A-\tTG\n\x1A",
         {"a=ACGT", "b=A-TG"}},
        {"blc", ">a\n>b first\n* iteration\nAC\n\t\n-D\n*\n\x1A", {"a=A-", "b first=CD"}},
        {"blc", ">a\n>b\n>c\n* iteration\nA C\nCDG\n-\tT\n*\n\x1A", {"a=AC-", "b= D\t", "c=CGT"}},
        {"ce", "Chain 1: 1abc:A\nChain 2: 2xyz\nAlignment length = 4\n\nChain 1:    1 AC-D\nChain 2:    5 ACED\n\x1A",
         {"1abc=AC-D", "2xyz=ACED"}},
        {"local", ">query\nsubject 120 aa\nx\ny\nq ACDE\ns AC-E\nz\n\x1A", {"query=ACDE", "subject=AC-E"}},
    };
    char dir[] = "/tmp/zentrio_marks_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/in", saved = std::string(dir) + "/out";
    const auto readFile = [&](const char* format, const std::string& text, CAlignmentStore& store) {
        std::ofstream(path, std::ios::binary) << text;
        std::string error;
        EXPECT_TRUE(CAlignmentFile::Read(format, path.c_str(), store, &error)) << format << ": " << error;
    };
    const std::vector<std::string> writers = CAlignmentAbstractWriter::GetFormatNames();
    for (const auto& c : cases) {
        CAlignmentStore store, withoutMark, fromText;
        readFile(c.format, c.text, store);
        EXPECT_EQ(RowsOf(store), c.rows) << c.format;
        readFile(c.format, c.text.substr(0, c.text.size() - 1), withoutMark);
        EXPECT_EQ(RowsOf(withoutMark), c.rows) << c.format;
        ReadText(c.format, c.text, fromText);
        EXPECT_EQ(RowsOf(fromText), c.rows) << c.format << " from text";
        if (std::find(writers.begin(), writers.end(), c.format) == writers.end()) continue;
        std::string error;
        CAlignmentStore back;
        if (!CAlignmentFile::Write(c.format, saved.c_str(), store, &error) ||
            !CAlignmentFile::Read(c.format, saved.c_str(), back, &error)) {
            ADD_FAILURE() << c.format << ": " << error;
            continue;
        }
        const int width = std::max(store.GetColsNum(), back.GetColsNum());
        EXPECT_EQ(Cells(back, width), Cells(store, width)) << c.format;
        if (std::string(c.format) != "simple") {
            EXPECT_EQ(Names(back), Names(store)) << c.format;
        }
    }
    std::remove(path.c_str());
    std::remove(saved.c_str());
    rmdir(dir);
}

// Simple rows with blanks and tabs among their cells, many of them in every column at times: each
// save reads back, its blocks ending where no row holds a blank or tab, or is refused because one
// ends a row.
TEST(SaveReadBack, SimpleRowsWithBlanksAndTabsReadBack) {
    std::mt19937 random(77);
    int written = 0, longBlocks = 0;
    for (int k = 0; k < 300; ++k) {
        CAlignmentStore store;
        const int rows = 1 + static_cast<int>(random() % 3);
        const unsigned white = k % 3 ? 30 : 85;  // percent of blank and tab cells
        bool lastWhite = false;
        int columns = 0;
        for (int r = 0; r < rows; ++r) {
            const int length = 1 + static_cast<int>(random() % 200);
            columns = std::max(columns, length);
            store.BeginNewSymbolLine();
            for (int c = 0; c < length; ++c) {
                const char ch = random() % 100 < white ? " \t"[random() % 2] : "AC-"[random() % 3];
                store.AddCharacter(ch, CAlignmentStore::GetDefaultSymbol(static_cast<unsigned char>(ch)) &
                                           CAlignmentStore::KIND_MASK);
            }
        }
        for (int r = 0; r < rows; ++r) {
            const char ch = store.GetRowLength(r) == columns ? store.GetCharacter(columns - 1, r) : '-';
            lastWhite = lastWhite || ch == ' ' || ch == '\t';
        }
        std::string text, error;
        if (!Save("simple", store, text, error)) {
            EXPECT_TRUE(lastWhite) << error;
            EXPECT_NE(error.find("ends the row, and a line's last blanks and tabs are layout in simple format"),
                      std::string::npos)
                << error;
            continue;
        }
        EXPECT_FALSE(lastWhite) << text;
        ++written;
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            if (end - at > 60) ++longBlocks;
        ExpectReadsBack("simple", store, text, {});
        if (HasFailure()) return;
    }
    EXPECT_GT(written, 100);
    EXPECT_GT(longBlocks, 0);  // a block went on past 60 columns to a column without blank or tab
}

}  // namespace
