// Files written by the tools of the field read as Biopython (or EMBOSS) reads them: same rows, IDs and symbols.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "model/formats/AlignmentFile.h"
#include "test_format_util.h"

namespace {

const std::string kShared = std::string(ZENTRIO_TESTDATA) + "/aln/";
const std::string kOwn = std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/formats/";

struct SRealFile {
    std::string path;
    const char* format;
    std::string expected;  // the rows as Biopython (or, where it refuses the file, EMBOSS) reads them, as FASTA
};

void PrintTo(const SRealFile& c, std::ostream* os) { *os << c.path; }

// Rows over the store's width with every gap character as '-'.
std::vector<std::string> NormalisedRows(const CAlignmentStore& store) {
    std::vector<std::string> rows;
    for (int r = 0; r < store.GetRowsNum(); ++r) {
        const char* id = store.GetSequenceIDPointer(r);
        std::string row = std::string(id ? id : "") + "=";
        for (int c = 0; c < store.GetColsNum(); ++c) {
            const char ch = store.GetCharacter(c, r);
            row += ch == '.' || ch == '~' ? '-' : ch;
        }
        rows.push_back(row);
    }
    return rows;
}

// A file in the test's own temporary directory, removed with it.
class CTemporaryFile {
public:
    explicit CTemporaryFile(const std::string& content) {
        char pattern[] = "/tmp/zentrio_aln_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        m_path = pattern;
        std::ofstream(m_path, std::ios::binary) << content;
    }
    ~CTemporaryFile() { std::remove(m_path.c_str()); }
    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_path;
};

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RealFiles : public ::testing::TestWithParam<SRealFile> {};

TEST_P(RealFiles, ReadAsBiopythonReadsThem) {
    const SRealFile& c = GetParam();
    CAlignmentStore store, expected;
    std::string error;
    ASSERT_TRUE(CAlignmentFile::Read(c.format, c.path.c_str(), store, &error)) << error;
    ASSERT_TRUE(CAlignmentFile::Read("fasta", (kOwn + c.expected).c_str(), expected, &error)) << error;
    EXPECT_EQ(NormalisedRows(store), NormalisedRows(expected));
    // Digits and blanks of residue-count columns never become residues.
    for (int r = 0; r < store.GetRowsNum(); ++r)
        for (int col = 0; col < store.GetColsNum(); ++col) {
            const char ch = store.GetCharacter(col, r);
            ASSERT_FALSE(ch == ' ' || (ch >= '0' && ch <= '9')) << "row " << r << " column " << col;
        }
    // The same file with the lone CR line ends of old Mac files reads alike.
    std::string text = FileText(c.path), mac;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\n' || i == 0 || text[i - 1] != '\r') mac += text[i] == '\n' ? '\r' : text[i];
    CTemporaryFile macFile(mac);
    CAlignmentStore macStore;
    ASSERT_TRUE(CAlignmentFile::Read(c.format, macFile.Path(), macStore, &error)) << error;
    EXPECT_EQ(NormalisedRows(macStore), NormalisedRows(store));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, RealFiles,
    ::testing::Values(
        // clustal: IDs with '.', ':' and '|', residue counts, blank conservation lines, other headers
        SRealFile{kShared + "opuntia.aln", "clustal", "opuntia.aln.expected.fa"},
        SRealFile{kShared + "odd_consensus.aln", "clustal", "odd_consensus.aln.expected.fa"},
        SRealFile{kShared + "muscle.aln", "clustal", "muscle.aln.expected.fa"},
        SRealFile{kShared + "clustalw.aln", "clustal", "clustalw.aln.expected.fa"},
        SRealFile{kOwn + "clustalo_resno.aln", "clustal", "clustalo_resno.aln.expected.fa"},
        SRealFile{kOwn + "clustalw_seqnos.aln", "clustal", "clustalw_seqnos.aln.expected.fa"},
        SRealFile{kOwn + "mafft.aln", "clustal", "mafft.aln.expected.fa"},
        SRealFile{kOwn + "kalign.aln", "clustal", "kalign.aln.expected.fa"},
        // msf: names with '*' and ':', ruler lines, '~' and '.' gaps, rows shorter than the header says
        SRealFile{kShared + "bio_W_prot.msf", "msf", "bio_W_prot.msf.expected.fa"},
        SRealFile{kOwn + "clustalo.msf", "msf", "clustalo.msf.expected.fa"},
        SRealFile{kOwn + "emboss.msf", "msf", "emboss.msf.expected.fa"},
        // pfam: Stockholm files with annotation lines, interleaved blocks and the "//" end
        SRealFile{kShared + "globins4.sto", "pfam", "globins4.sto.expected.fa"},
        SRealFile{kOwn + "clustalo.sto", "pfam", "clustalo.sto.expected.fa"},
        // pir: protein and DNA records, blanks in symbol lines, comment lines
        SRealFile{kShared + "DMB_prot.pir", "pir", "DMB_prot.pir.expected.fa"},
        SRealFile{kShared + "DMA_nuc.pir", "pir", "DMA_nuc.pir.expected.fa"},
        SRealFile{kOwn + "emboss.pir", "pir", "emboss.pir.expected.fa"},
        SRealFile{kOwn + "pir_comments.pir", "pir", "emboss.pir.expected.fa"},
        // Two rows of one name, in every block: each keeps its own row.
        SRealFile{kOwn + "clustalo_repeated.aln", "clustal", "repeated.expected.fa"},
        SRealFile{kOwn + "clustalo_repeated.msf", "msf", "repeated.expected.fa"},
        SRealFile{kOwn + "seqret_repeated.msf", "msf", "repeated.expected.fa"},
        SRealFile{kOwn + "clustalo_repeated.sto", "pfam", "repeated.expected.fa"},
        SRealFile{kOwn + "seqret_repeated.selex", "pfam", "repeated.expected.fa"},
        SRealFile{kOwn + "seqret_repeated.pir", "pir", "repeated.expected.fa"}),
    [](const ::testing::TestParamInfo<SRealFile>& info) {
        std::string name = info.param.path.substr(info.param.path.rfind('/') + 1);
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(RealFiles, AlignedFastaReadsWhole) {
    CAlignmentStore store;
    std::string error;
    ASSERT_TRUE(CAlignmentFile::Read("FASTA", (kShared + "jalview_uniref50.fa").c_str(), store, &error)) << error;
    EXPECT_EQ(store.GetRowsNum(), 15);
    EXPECT_EQ(store.GetColsNum(), 157);
    EXPECT_STREQ(store.GetSequenceIDPointer(0), "FER_CAPAA Ferredoxin");
}

TEST(RealFiles, MissingFileAndUnknownFormatAreReported) {
    CAlignmentStore store;
    std::string error;
    EXPECT_FALSE(CAlignmentFile::Read("fasta", "/nonexistent/x.fa", store, &error));
    EXPECT_NE(error.find("/nonexistent/x.fa"), std::string::npos);
    EXPECT_FALSE(CAlignmentFile::Read("fa", (kShared + "jalview_uniref50.fa").c_str(), store, &error));
    EXPECT_EQ(error, "Can't read format");
}

// What is no alignment text never reads as one: a FIFO (which would block for ever) is refused at
// once, and 64 KB of random bytes fail in every format with the line where they do.
TEST(RealFiles, NonTextInputIsRefused) {
    CTemporaryFile fifoPlace("");
    std::remove(fifoPlace.Path());
    ASSERT_EQ(mkfifo(fifoPlace.Path(), 0600), 0);
    CAlignmentStore store;
    std::string error;
    EXPECT_FALSE(CAlignmentFile::Read("fasta", fifoPlace.Path(), store, &error));
    EXPECT_EQ(error, std::string(fifoPlace.Path()) + ": not a regular file");

    std::mt19937 random(16);
    std::string bytes(65536, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    CTemporaryFile noise(bytes);
    for (const std::string& format : CAlignmentAbstractReader::GetFormatNames()) {
        EXPECT_FALSE(CAlignmentFile::Read(format.c_str(), noise.Path(), store, &error)) << format;
        EXPECT_EQ(error.rfind(std::string(noise.Path()) + ": line ", 0), 0u) << format << ": " << error;
        EXPECT_EQ(store.GetRowsNum(), 0);
    }
}

}  // namespace
