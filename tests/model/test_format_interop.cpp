// What the writers produce is read by the tools of the field: clustalo, hmmbuild (HMMER) and
// Biopython, each run on our file and required to find every row. scripts/setup installs the three
// (scripts/packages/formats.list), so a missing one fails the test, saying which.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "model/formats/AlignmentFile.h"
#include "test_format_util.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"

namespace {

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

bool Have(const char* program) { return Shell(std::string("command -v ") + program) == 0; }

constexpr const char* INSTALL = " is missing: scripts/setup installs it (scripts/packages/formats.list)";

class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zentrio_interop_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // Protein rows with IDs that hold blanks, '|', '.' and ':', a row without ID, every gap character.
        const char* ids[] = {"sp|P00221|FER1_SPIOL Ferredoxin-1", "FER.CAPAN.1", nullptr, "chain:A", "Q93XJ9_SOLTU"};
        const char* rows[] = {"MAAYKVTLVTPTGNVEFQCPDDVYILDAAEEEGIDLPYSCRAGSCSSCAGKLKTGSLNQDDQSFLDDDQIDEGWVLTCAAYPVSDVTIETHKEEELTA",
                              "MAS.ISGTMISTSFLPRKPAVTSLKAISNVGEALFGLKSGRNGRITCMASYKVKLITPEGPIEFECPDDVYILDQAEEEGHDLPYSCRAG~~~~",
                              "MATTPALYGTAVSTSFLRTQPMPMSVTTTKAFSNGFLGLKTSLKRGDLAVAMASYKVKLVTPDGTQEFECPSDVYILDHAEEVGIDLPYSCRAGSCS",
                              "---AYKVKLITPDGPIEFDCPDDVYILDQAEEAGHDLPYSCRAGSCSSCAGKIAGGAVDQTDGNFLDDDQLEEGWVLTCVAYPQSDVTIETHKEAEL",
                              "MASVSATMISTSFMPRKPAVTSLKPIPNVGEALFGLKSANGGKVTCMASYKVKLITPDGPIEFDCPDNVYILDQAEEAGHDLPYSCRAGSCSSCAG"};
        for (int r = 0; r < 5; ++r) {
            m_store.BeginNewSymbolLine();
            if (ids[r]) m_store.SetCurrentSequenceID(ids[r]);
            for (const char* p = rows[r]; *p; ++p)
                m_store.AddCharacter(*p, *p == '-' || *p == '.' || *p == '~' ? CAlignmentStore::KIND_GAP
                                                                             : CAlignmentStore::KIND_ALIGNED);
        }
    }
    void TearDown() override { Shell("rm -rf " + m_dir); }
    std::string Write(const char* format) {
        const std::string path = m_dir + "/out." + format;
        std::string error;
        EXPECT_TRUE(CAlignmentFile::Write(format, path.c_str(), m_store, &error)) << error;
        return path;
    }
    // Biopython finds five rows of the alignment's width.
    void ExpectBiopythonReads(const std::string& path, const char* format) {
        const std::string script = "import sys; from Bio import AlignIO; a = AlignIO.read(sys.argv[1], sys.argv[2]); "
                                   "assert len(a) == 5 and a.get_alignment_length() == 98, (len(a), a.get_alignment_length())";
        EXPECT_EQ(Shell("/usr/bin/python3 -c \"" + script + "\" " + path + " " + format), 0) << format << " " << path;
    }
    // A Python program that exits 0 when seen(path), which definition defines, is the same for its
    // two arguments.
    std::string SameInBiopython(const std::string& definition) {
        const std::string program = m_dir + "/same.py";
        std::ofstream(program) << "import sys; from Bio import AlignIO, SeqIO\n" << definition
                               << "sys.exit(0 if seen(sys.argv[1]) == seen(sys.argv[2]) else 1)\n";
        return program;
    }
    // Reads original in format and saves it in format as saved.
    static void Resave(const char* format, const std::string& original, const std::string& saved) {
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read(format, original.c_str(), store, &error)) << error;
        ASSERT_TRUE(CAlignmentFile::Write(format, saved.c_str(), store, &error)) << error;
    }
    std::string m_dir;
    CAlignmentStore m_store;
};

TEST_F(Interop, BiopythonReadsOurFiles) {
    ASSERT_EQ(Shell("/usr/bin/python3 -c 'import Bio'"), 0) << "python3-biopython" << INSTALL;
    for (const char* format : {"clustal", "msf", "fasta", "pir"}) ExpectBiopythonReads(Write(format), format);
}

TEST_F(Interop, ClustaloReadsOurFiles) {
    ASSERT_TRUE(Have("clustalo")) << "clustalo" << INSTALL;
    struct {
        const char* ours;
        const char* theirs;
    } formats[] = {{"clustal", "clu"}, {"msf", "msf"}, {"fasta", "fa"}};
    for (const auto& f : formats) {
        const std::string in = Write(f.ours), out = m_dir + "/clustalo.fa";
        ASSERT_EQ(Shell("clustalo --force --infmt=" + std::string(f.theirs) + " -i " + in + " -o " + out), 0) << f.ours;
        std::ifstream result(out);
        int records = 0;
        for (std::string line; std::getline(result, line);) records += !line.empty() && line[0] == '>';
        EXPECT_EQ(records, 5) << f.ours;
    }
}

TEST_F(Interop, HmmbuildReadsOurFiles) {
    ASSERT_TRUE(Have("hmmbuild")) << "hmmbuild (hmmer)" << INSTALL;
    struct {
        const char* ours;
        const char* theirs;
    } formats[] = {{"clustal", "clustal"}, {"fasta", "afa"}};
    for (const auto& f : formats)
        EXPECT_EQ(Shell("hmmbuild --amino --informat " + std::string(f.theirs) + " " + m_dir + "/out.hmm " + Write(f.ours)), 0)
            << f.ours;
}

// A Stockholm file read as pfam and saved as pfam over a copy of itself reads in Biopython as the file
// does (rows, names, accessions, cross-references, descriptions, per-residue and per-column
// annotations, '.' gaps apart from '-'), and hmmbuild builds a model from it.
TEST_F(Interop, StockholmSavedAsPfamReadsAsTheFileItself) {
    ASSERT_EQ(Shell("/usr/bin/python3 -c 'import Bio'"), 0) << "python3-biopython" << INSTALL;
    ASSERT_TRUE(Have("hmmbuild")) << "hmmbuild (hmmer)" << INSTALL;
    const std::string program = SameInBiopython(
        "def seen(path):\n"
        "    a = AlignIO.read(path, 'stockholm')\n"
        "    return repr([(r.id, str(r.seq), r.description, sorted(r.annotations.items()),\n"
        "                  r.dbxrefs, sorted(r.letter_annotations.items())) for r in a]) + repr(sorted(a.column_annotations.items()))\n");
    for (const char* name : {"1a0q_LH.sto", "fn3_cut.sto"}) {
        const std::string original = testdata::Aln(name), saved = m_dir + "/" + name;
        ASSERT_NO_FATAL_FAILURE(Resave("pfam", original, saved));
        EXPECT_EQ(Shell("/usr/bin/python3 " + program + " " + original + " " + saved), 0) << name;
        EXPECT_EQ(Shell("hmmbuild --amino --informat stockholm " + m_dir + "/out.hmm " + saved), 0) << name;
    }
}

// Real files of each format Biopython reads, saved unedited in their own format over a copy of
// themselves: Biopython reads the same rows from the copy (names and residues, each gap with its own
// character where it keeps them: hmmalign's '.' insert columns in FASTA), and EMBOSS
// reads the same sequences from the MSF and CLUSTAL files (their checksums and residue counts those of
// the rows). PIR rows are compared without the gaps that fill the shorter records up to the
// alignment's width, which the question before such a save names.
TEST_F(Interop, RealFilesSavedUneditedReadAsTheFilesThemselves) {
    ASSERT_EQ(Shell("/usr/bin/python3 -c 'import Bio'"), 0) << "python3-biopython" << INSTALL;
    ASSERT_TRUE(Have("seqret")) << "seqret (emboss)" << INSTALL;
    const std::string program = SameInBiopython(
        "def seen(path):\n"
        "    kind = sys.argv[3]\n"
        "    if kind == 'pir':\n"
        "        return [(r.id, str(r.seq).rstrip('-')) for r in SeqIO.parse(path, 'pir')]\n"
        "    return [(r.id, str(r.seq)) for r in AlignIO.read(path, kind)]\n");
    const std::string own = std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/formats/";
    const struct {
        std::string path;
        const char* ours;
        const char* biopython;
        const char* emboss;  // null: EMBOSS is not asked
    } files[] = {
        {testdata::Aln("opuntia.aln"), "clustal", "clustal", "clustal"},
        {testdata::Aln("clustalw.aln"), "clustal", "clustal", "clustal"},
        {testdata::Aln("odd_consensus.aln"), "clustal", "clustal", "clustal"},
        {own + "clustalo_resno.aln", "clustal", "clustal", "clustal"},
        {own + "mafft.aln", "clustal", "clustal", "clustal"},
        // EMBOSS reads the four rows this file has shorter as they are; the save fills them up, which
        // the question names (Biopython fills them up too).
        {testdata::Aln("bio_W_prot.msf"), "msf", "msf", nullptr},
        {own + "clustalo.msf", "msf", "msf", "msf"},
        {own + "emboss.msf", "msf", "msf", "msf"},
        {testdata::Aln("1a0q_LH.sto"), "pfam", "stockholm", nullptr},
        {testdata::Aln("fn3_cut.sto"), "pfam", "stockholm", nullptr},
        {testdata::Aln("globins4.sto"), "pfam", "stockholm", nullptr},
        {own + "clustalo.sto", "pfam", "stockholm", nullptr},
        {testdata::Aln("DMA_nuc.pir"), "pir", "pir", nullptr},
        {testdata::Aln("DMB_prot.pir"), "pir", "pir", nullptr},
        {testdata::Aln("jalview_uniref50.fa"), "fasta", "fasta", nullptr},
        // Biopython keeps the '.' of hmmalign's insert columns in FASTA (it makes them '-' in MSF and
        // Stockholm).
        {own + "hmmalign_fn3.afa", "fasta", "fasta", nullptr},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        const std::string saved = m_dir + "/saved";
        ASSERT_NO_FATAL_FAILURE(Resave(f.ours, f.path, saved));
        EXPECT_EQ(Shell("/usr/bin/python3 " + program + " " + f.path + " " + saved + " " + f.biopython), 0);
        if (!f.emboss) continue;
        const std::string read = "seqret -auto -sformat " + std::string(f.emboss) + " -osformat fasta -stdout ";
        EXPECT_EQ(Shell("test \"$(" + read + f.path + " 2>&1)\" = \"$(" + read + saved + " 2>&1)\""), 0);
    }
}

// PIR files saved as PIR over a copy of themselves keep each record's sequence type for the peers
// that go by it: Biopython (the record's code and molecule type, with names and residues) and EMBOSS
// (infoseq's type). One file of DNA records (>DL;) and one as Biopython writes every file (>XX;). The
// saved rows are as wide as the alignment: the gaps that make them so are left out of the comparison.
TEST_F(Interop, PirSavedAsPirKeepsTheSequenceTypes) {
    ASSERT_EQ(Shell("/usr/bin/python3 -c 'import Bio'"), 0) << "python3-biopython" << INSTALL;
    ASSERT_TRUE(Have("infoseq")) << "infoseq (emboss)" << INSTALL;
    const std::string biopython = m_dir + "/biopython.pir";
    ASSERT_EQ(Shell("/usr/bin/python3 -c \"import sys; from Bio import SeqIO; SeqIO.convert(sys.argv[1], 'fasta', "
                    "sys.argv[2], 'pir')\" " + testdata::Aln("jalview_uniref50.fa") + " " + biopython),
              0);
    const std::string program = SameInBiopython(
        "def seen(path):\n"
        "    return [(r.id, str(r.seq).rstrip('-'), r.annotations.get('PIR-type'), r.annotations.get('molecule_type'))\n"
        "            for r in SeqIO.parse(path, 'pir')]\n");
    auto infoseq = [&](const std::string& path) {
        const std::string out = m_dir + "/infoseq.txt";
        EXPECT_EQ(Shell("infoseq -auto -only -name -type -outfile " + out + " pir::" + path), 0) << path;
        return ReadFile(out);
    };
    for (const std::string& original : {testdata::Aln("DMA_nuc.pir"), biopython}) {
        SCOPED_TRACE(original);
        const std::string saved = m_dir + "/saved.pir";
        ASSERT_NO_FATAL_FAILURE(Resave("pir", original, saved));
        EXPECT_EQ(Shell("/usr/bin/python3 " + program + " " + original + " " + saved), 0);
        const std::string types = infoseq(original);
        EXPECT_EQ(infoseq(saved), types);
        EXPECT_NE(types.find(original == biopython ? " P " : " N "), std::string::npos) << types;
    }
}

}  // namespace
