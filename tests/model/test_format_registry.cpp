// The reader registry and the line-cutting helpers every reader shares.
#include <gtest/gtest.h>

#include <cstring>

#include "test_format_util.h"

namespace {

// Opens the helpers the formats use.
class CProbeReader : public CAlignmentAbstractReader {
public:
    // The probe overrides GetName and makes the protected helpers public with using-declarations,
    // so the tests below can call them, including the static GetNextPosition through the class
    // name.
    void GetName(char* buffer, int size) override { CopyName("probe", buffer, size); }
    using CAlignmentAbstractReader::GetNextPosition;
    using CAlignmentAbstractReader::IsGapSymbol;
    using CAlignmentAbstractReader::StartsWith;
    using CAlignmentAbstractReader::StripWhiteSpace;
};

TEST(ReaderRegistry, LookupByLowerCasedName) {
    // InitStatic fills the registry that DestroyStatic later empties; every lookup in between
    // depends on this call coming first.
    CAlignmentAbstractReader::InitStatic();
    CAlignmentAbstractReader* fasta = CAlignmentAbstractReader::GetAlignmentReader("FASTA");
    ASSERT_NE(fasta, nullptr);
    EXPECT_EQ(fasta->GetNameString(), "fasta");
    EXPECT_EQ(CAlignmentAbstractReader::GetAlignmentReader("Fasta"), fasta);
    // The lookup ignores case but takes only whole names: "fa" is not accepted for fasta, "pfam2"
    // does not match pfam, and an empty name finds nothing.
    for (const char* name : {"fa", "", "pfam2"}) EXPECT_EQ(CAlignmentAbstractReader::GetAlignmentReader(name), nullptr);
    EXPECT_EQ(CAlignmentAbstractReader::GetAlignmentReader(nullptr), nullptr);
    // Eleven readers are registered, and each listed format name leads back to a reader that
    // reports that same name.
    EXPECT_EQ(CAlignmentAbstractReader::m_vReaders->size(), 11u);
    for (const std::string& name : CAlignmentAbstractReader::GetFormatNames()) {
        CAlignmentAbstractReader* reader = CAlignmentAbstractReader::GetAlignmentReader(name.c_str());
        ASSERT_NE(reader, nullptr) << name;
        EXPECT_EQ(reader->GetNameString(), name);
    }
    EXPECT_EQ(CAlignmentAbstractReader::GetFormatNames(),
              (std::vector<std::string>{"fasta", "clustal", "blc", "pfam", "postal", "quorvane", "msf", "pir", "simple",
                                        "ce", "local"}));
    CAlignmentAbstractReader::DestroyStatic();
    // After DestroyStatic the registry pointer is null, and a lookup then returns nullptr.
    EXPECT_EQ(CAlignmentAbstractReader::m_vReaders, nullptr);
    EXPECT_EQ(CAlignmentAbstractReader::GetAlignmentReader("fasta"), nullptr);
}

TEST(ReaderRegistry, GetNameCopiesLikeStrncpy) {
    auto reader = CAlignmentAbstractReader::CreateAlignmentReader("quorvane");
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    reader->GetName(buffer, 4);
    // With size 4 only "quor" is copied and buffer[4] keeps its 'x'; with size 8 the eight letters
    // fill the buffer exactly, again with no terminator.
    EXPECT_EQ(std::string(buffer, 5), "quorx");  // no terminator when the name does not fit
    reader->GetName(buffer, 8);
    EXPECT_EQ(std::string(buffer, 8), "quorvane");
}

TEST(ReaderHelpers, StartsWithStripAndGaps) {
    CProbeReader probe;
    // The match is case sensitive and fails when the text is shorter than the prefix; an empty
    // prefix always matches.
    EXPECT_EQ(probe.StartsWith("CLUSTAL W", "CLUSTAL"), 1);
    EXPECT_EQ(probe.StartsWith("clustal", "CLUSTAL"), 0);
    EXPECT_EQ(probe.StartsWith("CL", "CLUSTAL"), 0);
    EXPECT_EQ(probe.StartsWith("x", ""), 1);
    struct {
        const char* in;
        const char* out;
    } strips[] = {{"  ab  ", "ab"}, {"\tab\t", "\tab\t"}, {"   ", ""}};
    for (const auto& s : strips) {
        char text[16];
        std::strcpy(text, s.in);
        EXPECT_STREQ(probe.StripWhiteSpace(text), s.out);
    }
    EXPECT_EQ(probe.StripWhiteSpace(nullptr), nullptr);
    for (char c : {'~', '.', '-'}) EXPECT_TRUE(probe.IsGapSymbol(c));
    for (char c : {'A', '*', ' ', 'x'}) EXPECT_FALSE(probe.IsGapSymbol(c));
}

TEST(ReaderHelpers, GetNextPosition) {
    const char* delimiters = " \n\t\r\f";
    char words[] = "ab cd";
    // With true the result skips the delimiters to the next word; with false it stops at the
    // delimiter. A lone word has no next position.
    EXPECT_STREQ(CProbeReader::GetNextPosition(words, delimiters, true), "cd");
    EXPECT_STREQ(CProbeReader::GetNextPosition(words, delimiters, false), " cd");
    char one[] = "abc";
    EXPECT_EQ(CProbeReader::GetNextPosition(one, delimiters, true), nullptr);
    char dots[] = "0.  x";
    // The char form skips the run of that character: "0.  x" gives "  x". A run at the very end
    // gives the terminator, not nullptr.
    EXPECT_STREQ(CProbeReader::GetNextPosition(dots, '.'), "  x");
    char trailing[] = "a..";
    char* end = CProbeReader::GetNextPosition(trailing, '.');
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(CProbeReader::GetNextPosition(one, '.'), nullptr);
}

}  // namespace
