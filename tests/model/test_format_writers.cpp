// Each writer's layout, the round trip through the matching reader, the IDs it writes, and failures
// of the file it writes to.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "model/formats/AlignmentFile.h"
#include "test_format_util.h"
#include "tests/basekit/file_permissions_hold.h"

namespace {

void AddRow(CAlignmentStore& store, const char* id, const std::string& symbols) {
    store.BeginNewSymbolLine();
    if (id) store.SetCurrentSequenceID(id);
    for (char ch : symbols)
        store.AddCharacter(ch, ch == '-' || ch == '.' || ch == '~' ? CAlignmentStore::KIND_GAP : CAlignmentStore::KIND_ALIGNED);
}

// seq1 = ACD-E and s2 = AC.GE: N = 2, C = 5, M = 4.
void FillExample(CAlignmentStore& store) {
    AddRow(store, "seq1", "ACD-E");
    AddRow(store, "s2", "AC.GE");
}

struct SLayout {
    const char* format;
    std::vector<std::string> lines;
};

void PrintTo(const SLayout& c, std::ostream* os) { *os << c.format; }

class WriterLayouts : public ::testing::TestWithParam<SLayout> {};

TEST_P(WriterLayouts, WritesExampleStore) {
    CAlignmentStore store;
    FillExample(store);
    EXPECT_EQ(WriteLines(GetParam().format, store), GetParam().lines);
}

// Every gap cell is written with its own gap character, but in clustal, whose programs write '-'
// alone. The MSF checksums are GCG's (as EMBOSS and clustalo compute them) of the rows as written.
INSTANTIATE_TEST_SUITE_P(
    Formats, WriterLayouts,
    ::testing::Values(
        SLayout{"fasta", {">seq1", "ACD-E", ">s2", "AC.GE"}},
        SLayout{"pfam", {"seq1 ACD-E", "s2 AC.GE"}},
        SLayout{"postal", {"seq1 ACD-E", "#=GC seq1_acc", "s2   AC.GE", "#=GC s2_acc"}},
        SLayout{"quorvane", {"0.  seq1  ...  ACD-E", "0.  s2  .....  AC.GE"}},
        SLayout{"clustal", {"CLUSTAL multiple sequence alignment", "", "seq1  ACD-E", "s2    AC-GE", ""}},
        SLayout{"msf",
                {"PileUp", "", "   MSF: 5   Type: P   Check: 1894   ..", "", "",
                 " Name: seq1  Len:  5  Check:  928  Weight:  1.0", " Name: s2    Len:  5  Check:  966  Weight:  1.0",
                 "", "", "//", "", "seq1  ACD-E", "s2    AC.GE", ""}},
        SLayout{"blc", {">seq1", ">s2", "* iteration", "AA", "CC", "D.", "-G", "EE", "*"}},
        SLayout{"simple", {"ACD-E", "AC.GE", ""}},
        SLayout{"pir", {">P1;seq1", "", "ACD-E*", "", ">P1;s2", "", "AC.GE*", ""}}),
    [](const ::testing::TestParamInfo<SLayout>& info) { return std::string(info.param.format); });

TEST(WriterLayouts, PirGroupsOfTenPerLineDependOnIdLength) {
    CAlignmentStore store;
    AddRow(store, "abcd", std::string(25, 'A'));
    EXPECT_EQ(WriteLines("pir", store),
              (std::vector<std::string>{">P1;abcd", "", "AAAAAAAAAA AAAAAAAAAA AAAAA*", ""}));
    CAlignmentStore seventy;
    AddRow(seventy, "abcd", std::string(70, 'C'));
    const auto lines = WriteLines("pir", seventy);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2].size(), 77u);
    EXPECT_EQ(lines[3], "*");
    CAlignmentStore longId;
    AddRow(longId, std::string(70, 'x').c_str(), std::string(25, 'A'));
    EXPECT_EQ(WriteLines("pir", longId)[2], "AAAAAAAAAA ");
}

TEST(WriterLayouts, FastaLinesOfEighty) {
    CAlignmentStore store;
    AddRow(store, "a", std::string(160, 'A'));
    EXPECT_EQ(WriteLines("fasta", store), (std::vector<std::string>{">a", std::string(80, 'A'), std::string(80, 'A')}));
    CAlignmentStore empty;
    empty.BeginNewSymbolLine();
    empty.SetCurrentSequenceID("a");
    // SetSequenceID gives the store one column; a store of IDs only is written with its one gap cell.
    EXPECT_EQ(WriteLines("fasta", empty), (std::vector<std::string>{">a", "-"}));
}

TEST(WriterLayouts, ClustalBlockWidthFollowsLongestId) {
    CAlignmentStore store;
    AddRow(store, std::string(70, 'x').c_str(), std::string(20, 'A'));
    const auto lines = WriteLines("clustal", store);
    ASSERT_EQ(lines.size(), 2u + 3 * 2);
    EXPECT_EQ(lines[2], std::string(70, 'x') + "  AAAAAAAA");
    EXPECT_EQ(lines[6], std::string(70, 'x') + "  AAAA");
}

TEST(WriterLayouts, MsfBlocksOfFiftyInGroupsOfTen) {
    CAlignmentStore store;
    AddRow(store, "a", std::string(55, 'A'));
    AddRow(store, "b", std::string(55, 'C'));
    const auto lines = WriteLines("msf", store);
    EXPECT_EQ(lines[2], "   MSF: 55   Type: N   Check: 3280   ..");
    EXPECT_EQ(lines[5], " Name: a  Len:  55  Check:  100  Weight:  1.0");
    EXPECT_EQ(lines[6], " Name: b  Len:  55  Check:  3180  Weight:  1.0");
    ASSERT_EQ(lines.size(), 11u + 3 + 3);
    EXPECT_EQ(lines[11], "a  AAAAAAAAAA AAAAAAAAAA AAAAAAAAAA AAAAAAAAAA AAAAAAAAAA");
    EXPECT_EQ(lines[14], "a  AAAAA");
}

// A text saved in its own format keeps what the writer makes again from the rows where the text had
// it: CLUSTAL's conservation lines (clustalo's groups under its header, clustalw's under another,
// '*' alone for nucleotides) and residue counts (after every line with a tab under clustalo's header,
// after a line with residues otherwise), MSF's marker line, "PileUp" and sequence type, with GCG
// checksums of the rows as written, BLC's iteration line. A row shorter than the others is filled up
// with its end gap.
TEST(WriterLayouts, TheLayoutOfTheTextReadComesBack) {
    const struct {
        const char* format;
        std::vector<std::string> read, written;
    } cases[] = {
        {"clustal",
         {"CLUSTAL 2.1 multiple sequence alignment", "", "a   ASVKT 5", "b   PSIKT 5", "c   PS-KT 4", "    .* **"},
         {"CLUSTAL 2.1 multiple sequence alignment", "", "a  ASVKT 5", "b  PSIKT 5", "c  PS-KT 4", "   .* **", ""}},
        {"clustal",
         {"CLUSTAL O(1.2.4) multiple sequence alignment", "", "a   ASVKT\t5", "b   PSIKT\t5", "c   PS-KT\t4", "     * **",
          "", "a   --\t5", "b   -W\t6", "c   -W\t5", ""},
         {"CLUSTAL O(1.2.4) multiple sequence alignment", "", "a  ASVKT--\t5", "b  PSIKT-W\t6", "c  PS-KT-W\t5",
          "    * **  ", ""}},
        {"clustal", {"CLUSTAL W", "", "a   ACGTN", "b   ACGAN", "    *** *"},
         {"CLUSTAL W", "", "a  ACGTN", "b  ACGAN", "   *** *", ""}},
        // No conservation line where the text had none; no count after a line without residues.
        {"clustal", {"MUSCLE (3.8)", "", "a   AC 2", "b   -- ", "", "a   GT 4", "b   GA 2"},
         {"MUSCLE (3.8)", "", "a  ACGT 4", "b  --GA 2", ""}},
        {"msf",
         {"!!NA_MULTIPLE_ALIGNMENT 1.0", "", " MSF: 4  Type: N  ..", " Name: a Len: 4", " Name: b Len: 4", "//",
          "a  AC.G", "b  RCTG"},
         {"!!NA_MULTIPLE_ALIGNMENT 1.0", "", "   MSF: 4   Type: N   Check: 1373   ..", "", "",
          " Name: a  Len:  4  Check:  621  Weight:  1.0", " Name: b  Len:  4  Check:  752  Weight:  1.0", "", "", "//", "",
          "a  AC.G", "b  RCTG", ""}},
        {"fasta", {">a", "AC~~", ">b", "ACGTAA", ">c", "A."}, {">a", "AC~~~~", ">b", "ACGTAA", ">c", "A.....", }},
        {"blc", {">a", ">b", "* iteration 3", "AC", "-D", "*"}, {">a", ">b", "* iteration 3", "AC", "-D", "*"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Lines(c.read));
        CAlignmentStore store;
        ASSERT_TRUE(ReadText(c.format, Lines(c.read), store));
        EXPECT_EQ(WriteLines(c.format, store), c.written);
    }
}

// A store with what real alignments bring: IDs with blanks and '|', '.', ':', a row without ID, two
// IDs that share their first word, every gap character, a bare gap cell, rows of unequal length
// and more columns than one block holds.
void FillAwkward(CAlignmentStore& store) {
    std::string a, b, c, d;
    for (int i = 0; i < 13; ++i) {
        a += "ACD.E~GHIK";
        b += "LMN-PQRSTV";
        d += "wyacdefghi";
    }
    AddRow(store, "sp|P1|A.1 first protein", a);
    AddRow(store, nullptr, b.substr(0, 97));
    AddRow(store, "chain:B", "MK");
    store.SetSymbol(2, 2, CAlignmentStore::BARE_GAP_SYMBOL);
    store.SetCharacter(3, 2, 'W', CAlignmentStore::KIND_ALIGNED);
    AddRow(store, "sp|P1|A.1 other", d);
}

std::vector<std::string> Normalised(const CAlignmentStore& store, bool withIds) {
    std::vector<std::string> rows;
    for (int r = 0; r < store.GetRowsNum(); ++r) {
        const char* id = store.GetSequenceIDPointer(r);
        std::string row = withIds ? std::string(id ? id : "") + "=" : "";
        for (int c = 0; c < store.GetColsNum(); ++c) {
            int kind = 0;
            const char ch = store.GetCharacter(c, r, &kind);
            row += kind == CAlignmentStore::KIND_GAP ? '-' : ch;
        }
        rows.push_back(row);
    }
    return rows;
}

class RoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, ReaderGetsBackRowsAndSymbols) {
    const std::string format = GetParam();
    CAlignmentStore store, back;
    FillAwkward(store);
    const std::string text = Lines(WriteLines(format.c_str(), store));
    ASSERT_TRUE(ReadText(format.c_str(), text, back)) << text;
    // Formats whose IDs end at a blank write the first word, made unique where the reader finds rows
    // by name; rows without ID get a name.
    const bool wholeLineIds = format == "fasta" || format == "blc" || format == "quorvane";
    const bool keyIds = format == "clustal" || format == "msf" || format == "pfam";
    const std::vector<std::string> ids =
        wholeLineIds ? std::vector<std::string>{"sp|P1|A.1 first protein", "seq2", "chain:B", "sp|P1|A.1 other"}
                     : std::vector<std::string>{"sp|P1|A.1", "seq2", "chain:B", keyIds ? "sp|P1|A.1_4" : "sp|P1|A.1"};
    std::vector<std::string> expected = Normalised(store, false);
    if (format != "simple")
        for (size_t r = 0; r < expected.size(); ++r) expected[r] = ids[r] + "=" + expected[r];
    EXPECT_EQ(Normalised(back, format != "simple"), expected) << text;
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values("fasta", "pir", "pfam", "postal", "quorvane", "clustal", "msf", "blc",
                                           "simple"));

TEST(WriterRegistry, LookupByLowerCasedName) {
    CAlignmentAbstractWriter::InitStatic();
    CAlignmentAbstractWriter* fasta = CAlignmentAbstractWriter::GetAlignmentWriter("FASTA");
    ASSERT_NE(fasta, nullptr);
    EXPECT_STREQ(fasta->GetName(), "fasta");
    EXPECT_EQ(CAlignmentAbstractWriter::GetAlignmentWriter("fasta"), fasta);
    for (const char* name : {"ce", "local", "fa", ""}) EXPECT_EQ(CAlignmentAbstractWriter::GetAlignmentWriter(name), nullptr);
    EXPECT_EQ(CAlignmentAbstractWriter::GetAlignmentWriter(nullptr), nullptr);
    EXPECT_EQ(CAlignmentAbstractWriter::GetFormatNames(),
              (std::vector<std::string>{"simple", "blc", "clustal", "fasta", "msf", "pfam", "pir", "postal", "quorvane"}));
    CAlignmentAbstractWriter::DestroyStatic();
    EXPECT_EQ(CAlignmentAbstractWriter::m_vWriters, nullptr);
    EXPECT_EQ(CAlignmentAbstractWriter::GetAlignmentWriter("fasta"), nullptr);
}

TEST(WriterProtocol, MaxChainIdLength) {
    auto writer = CAlignmentAbstractWriter::CreateAlignmentWriter("clustal");
    CAlignmentStore store;
    writer->SetAlignmentStore(&store);
    EXPECT_EQ(writer->CalculateMaxChainIDLen(), 0);
    AddRow(store, "a", "A");
    AddRow(store, "abcd", "A");
    AddRow(store, nullptr, "A");
    EXPECT_EQ(writer->CalculateMaxChainIDLen(), 4);
}

TEST(WriterProtocol, WithoutStoreClosesAndWritesNothing) {
    auto writer = CAlignmentAbstractWriter::CreateAlignmentWriter("msf");
    CLineSink sink;
    writer->SetDestination(&sink);
    EXPECT_EQ(writer->Extract(), 0);
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_EQ(sink.closed, 1);
}

// A sink that stops its writer after the first line, as Cancel does from another thread.
class CStoppingSink : public CLineSink {
public:
    explicit CStoppingSink(CAlignmentAbstractWriter& writer) : m_writer(writer) {}
    void WriteLine(const char* text) override {
        CLineSink::WriteLine(text);
        m_writer.Stop();
    }

private:
    CAlignmentAbstractWriter& m_writer;
};

TEST(WriterProtocol, StopCutsWriteShortAndIsReported) {
    for (const std::string& format : CAlignmentAbstractWriter::GetFormatNames()) {
        auto writer = CAlignmentAbstractWriter::CreateAlignmentWriter(format.c_str());
        CAlignmentStore store;
        FillAwkward(store);
        CLineSink full;
        writer->SetDestination(&full);
        writer->SetAlignmentStore(&store);
        EXPECT_EQ(writer->Extract(), 1) << format;
        EXPECT_TRUE(writer->IsAlignmentExtracted()) << format;
        CStoppingSink stopping(*writer);
        writer->SetDestination(&stopping);
        EXPECT_EQ(writer->Extract(), 0) << format;
        EXPECT_FALSE(writer->IsAlignmentExtracted()) << format;
        EXPECT_LT(stopping.lines.size(), full.lines.size()) << format;
        EXPECT_EQ(stopping.closed, 1) << format;
    }
}

class WriterFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zentrio_formats_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        chmod(m_dir.c_str(), 0700);
        for (const std::string& sub : {std::string("/sub"), std::string()})
            for (const std::string& name : Entries(m_dir + sub)) std::remove((m_dir + sub + "/" + name).c_str());
        rmdir((m_dir + "/sub").c_str());
        rmdir(m_dir.c_str());
    }
    // The names in a directory, sorted.
    static std::set<std::string> Entries(const std::string& dir) {
        std::set<std::string> names;
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* entry = readdir(d))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.insert(entry->d_name);
            closedir(d);
        }
        return names;
    }
    static std::string FileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string m_dir;
};

TEST_F(WriterFiles, WritesAndReadsBack) {
    CAlignmentStore store, back;
    FillExample(store);
    std::string error;
    const std::string path = m_dir + "/out.aln";
    ASSERT_TRUE(CAlignmentFile::Write("Clustal", path.c_str(), store, &error)) << error;
    ASSERT_TRUE(CAlignmentFile::Read("clustal", path.c_str(), back, &error)) << error;
    EXPECT_EQ(RowsOf(back), (std::vector<std::string>{"seq1=ACD-E", "s2=AC-GE"}));
}

// A write that fails part-way (a file size limit stands in for a full disk: the same failing write
// calls) or that the format refuses is a failure with its reason; the old file stays whole, also
// when a link names it, and no file is left beside it.
TEST_F(WriterFiles, FullDiskIsAFailure) {
    CAlignmentStore store, refused;
    FillAwkward(store);
    AddRow(refused, "a", "AC*");  // '*' ends a pir record
    std::string error;
    EXPECT_FALSE(CAlignmentFile::Write("fasta", "/dev/full", store, &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;

    const std::string old = m_dir + "/old.fa", link = m_dir + "/link.fa";
    { std::ofstream(old) << ">old\nMKV\n"; }
    ASSERT_EQ(symlink("old.fa", link.c_str()), 0);
    for (const std::string& path : {old, link}) {
        rlimit saved {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 100;
        void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = CAlignmentFile::Write("fasta", path.c_str(), store, &error);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
        EXPECT_FALSE(written) << path;
        EXPECT_EQ(error, path + ": " + std::strerror(EFBIG));
        EXPECT_EQ(FileText(old), ">old\nMKV\n") << path;

        EXPECT_FALSE(CAlignmentFile::Write("pir", path.c_str(), refused, &error)) << path;
        EXPECT_EQ(error, path + ": row 1 (a): '*' in column 3 would end the record in pir format");
        EXPECT_EQ(FileText(old), ">old\nMKV\n") << path;
        EXPECT_EQ(Entries(m_dir), (std::set<std::string>{"old.fa", "link.fa"})) << path;
    }
}

// Only a regular file is written: a FIFO (whose opening would wait for a reader for ever), a link to
// one, a device or a directory is refused at once with the reason, and left as it was.
TEST_F(WriterFiles, OnlyRegularFilesAreWritten) {
    CAlignmentStore store;
    FillExample(store);
    const std::string fifo = m_dir + "/fifo", link = m_dir + "/fifo.fa", sub = m_dir + "/sub";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("fifo", link.c_str()), 0);
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    // With a reader waiting, a write that opened the FIFO would go through rather than hang this test.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const struct {
        std::string path;
        const char* reason;
        mode_t kind;  // what stands there afterwards
    } cases[] = {
        {fifo, ": not a regular file", S_IFIFO},
        {link, ": not a regular file", S_IFLNK},
        {"/dev/null", ": not a regular file", S_IFCHR},
        {sub, ": is a directory", S_IFDIR},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CAlignmentFile::Write("fasta", c.path.c_str(), store, &error)) << c.path;
        EXPECT_EQ(error, c.path + c.reason);
        struct stat info {};
        ASSERT_EQ(lstat(c.path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.kind) << c.path;
    }
    char byte;
    EXPECT_EQ(read(reader, &byte, 1), 0) << "something reached the FIFO";
    close(reader);
    EXPECT_EQ(Entries(m_dir), (std::set<std::string>{"fifo", "fifo.fa", "sub"}));
    EXPECT_TRUE(Entries(sub).empty());
}

// A save through a link writes the file the link names, as the program's other writers do: the link
// stays as it was, the file keeps its permissions, a dangling link gets its file. Names are bytes: a
// file whose name is not UTF-8 (0xE4) is written under that very name.
TEST_F(WriterFiles, LinksAreWrittenThrough) {
    CAlignmentStore store;
    FillExample(store);
    ASSERT_EQ(mkdir((m_dir + "/sub").c_str(), 0700), 0);
    const struct {
        const char* link;
        std::string text;  // what the link holds
        const char* file;  // the file written, under m_dir
    } cases[] = {
        {"relative.fa", "target.fa", "target.fa"},
        {"absolute.fa", m_dir + "/target.fa", "target.fa"},
        {"chain.fa", "relative.fa", "target.fa"},
        {"sub/up.fa", "../target.fa", "target.fa"},
        {"dangling.fa", "new.fa", "new.fa"},
        {"latin.fa", "caf\xE4.fa", "caf\xE4.fa"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(symlink(c.text.c_str(), (m_dir + "/" + c.link).c_str()), 0) << c.link;
        if (std::string(c.file) != "new.fa") {
            std::ofstream(m_dir + "/" + c.file) << ">old\nMKV\n";
            chmod((m_dir + "/" + c.file).c_str(), 0640);
        }
    }
    for (const auto& c : cases) {
        const std::string link = m_dir + "/" + c.link, file = m_dir + "/" + c.file;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Write("fasta", link.c_str(), store, &error)) << c.link << ": " << error;
        char text[4096] = {};
        EXPECT_EQ(readlink(link.c_str(), text, sizeof text - 1), static_cast<ssize_t>(c.text.size())) << c.link;
        EXPECT_EQ(text, c.text) << c.link;
        EXPECT_EQ(FileText(file), ">seq1\nACD-E\n>s2\nAC.GE\n") << c.link;
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        if (std::string(c.file) != "new.fa") {
            EXPECT_EQ(info.st_mode & 0777, 0640u) << c.link;
        }
        std::remove(file.c_str());
        if (std::string(c.file) != "new.fa") {
            std::ofstream(file) << ">old\nMKV\n";
            chmod(file.c_str(), 0640);
        }
    }
    EXPECT_EQ(Entries(m_dir), (std::set<std::string>{"relative.fa", "absolute.fa", "chain.fa", "sub", "dangling.fa",
                                                      "latin.fa", "target.fa", "caf\xE4.fa"}));
}

TEST_F(WriterFiles, UnwritablePlaceIsAFailureAndKeepsOldFile) {
    CAlignmentStore store;
    FillExample(store);
    std::string error;
    EXPECT_FALSE(CAlignmentFile::Write("fasta", (m_dir + "/missing/out.fa").c_str(), store, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(CAlignmentFile::Write("fasta", "/proc/zentrio_cannot_exist", store, &error));
    {
        // A read-only file in a directory that takes no new file: the permissions refuse the write (as
        // root too, the test thread keeping to them), which fails, the old file as it was.
        const std::string path = m_dir + "/out.aln";
        { std::ofstream(path) << "old\n"; }
        chmod(path.c_str(), 0444);
        chmod(m_dir.c_str(), 0500);
        {
            CFilePermissionsHold hold;
            EXPECT_TRUE(hold.IsHeld() || geteuid() != 0);
            EXPECT_FALSE(CAlignmentFile::Write("fasta", path.c_str(), store, &error));
            EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        }
        chmod(m_dir.c_str(), 0700);
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "old");
    }
}

TEST_F(WriterFiles, UnknownFormatWritesNothing) {
    CAlignmentStore store;
    FillExample(store);
    std::string error;
    EXPECT_FALSE(CAlignmentFile::Write("ce", (m_dir + "/out.aln").c_str(), store, &error));
    EXPECT_EQ(error, "Can't write format");
    EXPECT_NE(access((m_dir + "/out.aln").c_str(), F_OK), 0);
}

}  // namespace
