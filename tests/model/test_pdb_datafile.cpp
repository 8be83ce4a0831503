// The server's result list, the blank trimming it shares with the loaders, and the in-memory line source.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "model/pdb/DataFileParser.h"
#include "model/pdb/MemoryDataSource.h"

namespace {

// Copies the text into a 64-byte buffer, so inputs must stay under 64 characters; it runs both
// TrimString forms, checks that they agree and returns the buffer result.
std::string Trimmed(const char* text) {
    char buffer[64];
    std::strcpy(buffer, text);
    TrimString(buffer);
    std::string viaString(text);
    TrimString(viaString);
    EXPECT_EQ(viaString, buffer);
    return buffer;
}

TEST(TrimString, KeepsTrailingTabsAndEmptiesBlankText) {
    // Trimming from the end stops at the tab, so the blank before it stays too, while the leading
    // tab goes with the blanks.
    EXPECT_EQ(Trimmed(" \t ab c \t"), "ab c \t");
    EXPECT_EQ(Trimmed("   "), "");
    EXPECT_EQ(Trimmed(""), "");
    EXPECT_EQ(Trimmed("x  "), "x");
}

TEST(MemoryDataSource, StripsLineEndsAndDeliversEmptyLines) {
    // CR LF and bare LF both end a line, the blank line between them comes back as "", and the
    // final line is delivered without any line end.
    CMemoryDataSource source("a\r\n\nlast");
    std::string line;
    ASSERT_TRUE(source.ReadLine(line));
    EXPECT_EQ(line, "a");
    ASSERT_TRUE(source.ReadLine(line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(source.ReadLine(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(source.ReadLine(line));
    // The buffer form cuts a long line to size - 1 characters and drops its rest.
    source.SetText("abcdef\nxy\n");
    char buffer[4];
    ASSERT_TRUE(source.ReadLine(buffer, 4));
    EXPECT_STREQ(buffer, "abc");
    // The next read starts at the following line, and "xy" fits whole in the four bytes.
    ASSERT_TRUE(source.ReadLine(buffer, 4));
    EXPECT_STREQ(buffer, "xy");
    source.Close();
    EXPECT_FALSE(source.IsOpen());
    EXPECT_FALSE(source.ReadLine(line));
}

TEST(DataFileParser, ReadsBothSectionsInAnyOrder) {
    // Only lines between the markers count; quotes keep blanks inside an ID, tabs separate like
    // blanks, fields after the fifth are dropped, and a line with too few fields is skipped.
    CMemoryDataSource source(
        "header text\n"
        "ALIGNMENT__\n"
        "1abc A 2xyz B r123.align\n"
        "\"model one\" A 1abc B r9.align\n"
        "1abc \tA \"two words\"\tB\tr10.align trailing\n"
        "broken-line-without-fields\n"
        "__ALIGNMENT\n"
        "ignored between sections\n"
        "STRUCTURE__\n"
        "r123_1.pdb 1abc\n"
        "  r123_2.pdb \"model one\"  \n"
        "r5.pdb model one\n"
        "no-blank\n"
        "__STRUCTURE\n");
    CDataFileParser parser;
    parser.SetSource(&source);
    parser.Parse();

    // Three of the four structure lines count: "no-blank" has no ID, and "r5.pdb model one" takes
    // the unquoted rest of the line as its ID.
    ASSERT_EQ(parser.CountStructures(), 3);
    struct { const char* file; const char* id; } structures[] = {
        {"r123_1.pdb", "1abc"}, {"r123_2.pdb", "model one"}, {"r5.pdb", "model one"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(parser.GetStructure(i)->GetSourceFileName(), structures[i].file);
        EXPECT_STREQ(parser.GetStructure(i)->GetID(), structures[i].id);
    }

    ASSERT_EQ(parser.CountAlignments(), 3);
    struct { const char* first; const char* c1; const char* second; const char* c2; const char* file; } alignments[] = {
        {"1abc", "A", "2xyz", "B", "r123.align"},
        {"model one", "A", "1abc", "B", "r9.align"},
        {"1abc", "A", "two words", "B", "r10.align"}};
    for (int i = 0; i < 3; ++i) {
        CAlignmentDataEntity* a = parser.GetAlignment(i);
        EXPECT_STREQ(a->GetFirstStructure(), alignments[i].first);
        EXPECT_STREQ(a->GetChainID1(), alignments[i].c1);
        EXPECT_STREQ(a->GetSecondStructure(), alignments[i].second);
        EXPECT_STREQ(a->GetChainID2(), alignments[i].c2);
        EXPECT_STREQ(a->GetSourceFileName(), alignments[i].file);
        EXPECT_EQ(a->GetResult(), nullptr);
    }

    // Indexes outside the list, negative ones included, give null.
    EXPECT_EQ(parser.GetStructure(-1), nullptr);
    EXPECT_EQ(parser.GetStructure(3), nullptr);
    EXPECT_EQ(parser.GetAlignment(3), nullptr);

    // A second Parse adds; Clear empties.
    source.Rewind();
    // Rewind restarts the same text, and the second Parse appends the same three structures,
    // giving six.
    parser.Parse();
    EXPECT_EQ(parser.CountStructures(), 6);
    parser.Clear();
    EXPECT_EQ(parser.CountStructures(), 0);
    EXPECT_EQ(parser.CountAlignments(), 0);
}

TEST(DataFileParser, MissingEndMarkerAndNoSource) {
    CDataFileParser parser;
    parser.Parse();  // no source: nothing happens
    // The last line has no line end and no closing marker, yet its structure is still kept.
    CMemoryDataSource source("STRUCTURE__\nr1.pdb 1abc");
    parser.SetSource(&source);
    parser.Parse();
    EXPECT_EQ(parser.CountStructures(), 1);
}

// A source that asks the parser to stop from another thread while it is being read.
class CStoppingSource : public CDataSource {
public:
    explicit CStoppingSource(CDataFileParser& parser) : m_parser(parser) {}
    int ReadLine(std::string& line) override {
        // On the 50th call Stop runs on another thread and is joined, so the stop is in place
        // before that line is returned; the 60th call closes the section and calls from the 100th
        // on report the end.
        if (m_count == 50) std::thread([this] { m_parser.Stop(); }).join();
        if (m_count >= 100) return 0;
        line = m_count++ == 0 ? "STRUCTURE__" : "r.pdb 1abc";
        if (m_count == 60) line = "__STRUCTURE";
        return 1;
    }
    int IsOpen() override { return 1; }

private:
    CDataFileParser& m_parser;
    int m_count = 0;
};

// About 49 structure lines have been read when Stop arrives, and none of them may remain.
TEST(DataFileParser, StopLeavesBothListsEmpty) {
    CDataFileParser parser;
    CStoppingSource source(parser);
    parser.SetSource(&source);
    parser.Parse();
    EXPECT_EQ(parser.CountStructures(), 0);
    EXPECT_EQ(parser.CountAlignments(), 0);
}

}  // namespace
