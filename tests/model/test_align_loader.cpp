// Reading pairwise structure-alignment result texts into runs: a hand-written result of the format,
// small texts for the column rules, and inputs cut short.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/DataSource.h"
#include "model/align/AlignmentLoader.h"

namespace {

// Hands the given lines to the loader one per ReadLine, returning 1 while lines remain and 0 after
// the last. m_next only grows, so each source is read through once, and IsOpen always reports it
// open.
class CLinesSource : public CDataSource {
public:
    explicit CLinesSource(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    int ReadLine(std::string& line) override {
        if (m_next >= m_lines.size()) return 0;
        line = m_lines[m_next++];
        return 1;
    }
    int IsOpen() override { return 1; }

private:
    std::vector<std::string> m_lines;
    size_t m_next = 0;
};

std::vector<std::string> FixtureLines() {
    // If the fixture cannot be opened, the returned vector is simply empty.
    std::ifstream in(std::string(ZENTRIO_SOURCE_DIR) + "/tests/model/data/ubiquitin_nedd8.align");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Reads IsAlignmentComplete before taking the result, since GetAlignment hands the alignment out
// only once and leaves the loader without it.
std::unique_ptr<CAlignment> Load(const std::vector<std::string>& lines, bool* complete = nullptr) {
    CLinesSource source(lines);
    CAlignmentLoader loader;
    loader.SetSource(&source);
    loader.Parse();
    if (complete) *complete = loader.IsAlignmentComplete();
    return loader.GetAlignment();
}

// Expected run: type, its alignment columns as the half-open range start..end, the 1-based
// positions in both sequences where it begins, and its length (end minus start).
struct SRun {
    int type, start, end, position1, position2, length;
};

void ExpectRuns(const CAlignment& alignment, const std::vector<SRun>& runs, const std::string& what) {
    // Every loaded run is expected in the working list as well, so both sizes must match the
    // expected count.
    ASSERT_EQ(alignment.m_vElements->Size(), static_cast<int>(runs.size())) << what;
    ASSERT_EQ(alignment.m_vLoadedElements->Size(), static_cast<int>(runs.size())) << what;
    for (size_t i = 0; i < runs.size(); ++i) {
        const CAlignmentElement* e = alignment.m_vLoadedElements->Get(static_cast<int>(i));
        const SRun& r = runs[i];
        EXPECT_EQ(e->m_type, r.type) << what << " run " << i;
        EXPECT_EQ(e->m_alignmentStart, r.start) << what << " run " << i;
        EXPECT_EQ(e->m_alignmentEnd, r.end) << what << " run " << i;
        EXPECT_EQ(e->m_position1, r.position1) << what << " run " << i;
        EXPECT_EQ(e->m_position2, r.position2) << what << " run " << i;
        // The loader sets the first index to the position itself, e.g. 3 for the core run, where
        // Init turns a position into position minus one.
        EXPECT_EQ(e->m_index1, r.position1) << what << " run " << i;
        EXPECT_EQ(e->m_length, r.length) << what << " run " << i;
    }
}

constexpr int BLOCK = CAlignmentElement::BLOCK_ELEMENT;
constexpr int FLANK = CAlignmentElement::FLANK_ELEMENT;
constexpr int GAP1 = CAlignmentElement::GAP_FIRST_ELEMENT;
constexpr int GAP2 = CAlignmentElement::GAP_SECOND_ELEMENT;

} // namespace

// Positions advance with the sequences: after the two-column first-sequence gap at 74, the first
// position stays 75 and the second moves to 77, since only the second sequence had residues there.
TEST(AlignmentLoader, ReadsAResultText) {
    bool complete = false;
    auto alignment = Load(FixtureLines(), &complete);
    ASSERT_TRUE(alignment);
    EXPECT_TRUE(complete);
    EXPECT_EQ(alignment->m_fileName1, "/data/pdb/1ubq.pdb");
    EXPECT_EQ(alignment->m_chainName1, "A");
    EXPECT_EQ(alignment->m_size1, 76);
    EXPECT_EQ(alignment->m_fileName2, "/data/pdb/1ndd.pdb");
    EXPECT_EQ(alignment->m_chainName2, "B");
    EXPECT_EQ(alignment->m_size2, 76);
    EXPECT_EQ(alignment->m_columnCount, 78);
    EXPECT_EQ(alignment->m_alignedLength, 78);
    // The core run goes on across the two line pairs.
    ExpectRuns(*alignment,
               {{FLANK, 0, 2, 1, 1, 2}, {BLOCK, 2, 74, 3, 3, 72}, {GAP1, 74, 76, 75, 75, 2}, {GAP2, 76, 78, 75, 77, 2}},
               "fixture");
    EXPECT_TRUE(alignment->m_caption.empty());
}

TEST(AlignmentLoader, ColumnRules) {
    const std::vector<std::string> open = {"ALIGNMENT__"}, close = {"__ALIGNMENT"};
    // In "mixed pair", lowercase def against DEF makes a flank whose second position stays 22
    // after the gap. A gap in both rows counts as a first gap yet still moves the second position
    // from 2 to 3. A pair is read only as far as its shorter stretch, and '.' ends the pair where
    // it stands.
    struct {
        const char* what;
        std::vector<std::string> pairs;
        std::vector<SRun> runs;
    } const cases[] = {
        {"mixed pair", {"10 ABCdef", "20 AB-DEF"}, {{BLOCK, 0, 2, 10, 20, 2}, {GAP2, 2, 3, 12, 22, 1}, {FLANK, 3, 6, 13, 22, 3}}},
        {"gap in both is a first gap", {"1 A-C", "1 A-C"}, {{BLOCK, 0, 1, 1, 1, 1}, {GAP1, 1, 2, 2, 2, 1}, {BLOCK, 2, 3, 2, 3, 1}}},
        {"shorter stretch stops", {"5 ABCDEFG", "7 ABC"}, {{BLOCK, 0, 3, 5, 7, 3}}},
        {"other character ends the pair", {"1 AB.CD", "1 ABXCD", "3 EF", "3 EF"}, {{BLOCK, 0, 2, 1, 1, 2}, {BLOCK, 2, 4, 3, 3, 2}}},
        {"line without blank", {"1ABC", "1 ABC"}, {}},
        {"position beyond any sequence", {"2147483647 ABC", "1 ABC", "4 DE", "99999999 DE"}, {{BLOCK, 0, 2, 4, 99999999, 2}}},
        {"trimmed stretches", {"4   AB  ", "8 \tab"}, {{FLANK, 0, 2, 4, 8, 2}}},
        {"unpaired last line", {"1 AB", "1 AB", "3 CD"}, {{BLOCK, 0, 2, 1, 1, 2}}},
    };
    // A pair whose first position is 2147483647 gives no run, while 99999999 is still read. A pair
    // with no blank after the number, or a last line without a partner, gives none either.
    for (const auto& c : cases) {
        std::vector<std::string> lines = open;
        lines.insert(lines.end(), c.pairs.begin(), c.pairs.end());
        lines.insert(lines.end(), close.begin(), close.end());
        auto alignment = Load(lines);
        ExpectRuns(*alignment, c.runs, c.what);
    }
}

// An input that ends before the alignment's closing mark keeps every run read, the last one too, and
// says that it was cut.
TEST(AlignmentLoader, InputCutBeforeTheEndMark) {
    std::vector<std::string> lines = FixtureLines();
    // Drops everything from the closing mark on, so the input ends right after the last pair.
    lines.resize(static_cast<size_t>(std::find(lines.begin(), lines.end(), "__ALIGNMENT") - lines.begin()));
    bool complete = true;
    auto alignment = Load(lines, &complete);
    EXPECT_FALSE(complete);
    ExpectRuns(*alignment,
               {{FLANK, 0, 2, 1, 1, 2}, {BLOCK, 2, 74, 3, 3, 72}, {GAP1, 74, 76, 75, 75, 2}, {GAP2, 76, 78, 75, 77, 2}},
               "cut");
    EXPECT_EQ(alignment->m_fileName2, "/data/pdb/1ndd.pdb");

    // Cut inside the header: no alignment section at all, nothing was cut there.
    lines.resize(4);
    alignment = Load(lines, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(alignment->m_chainName1, "A");
    EXPECT_EQ(alignment->m_vElements->Size(), 0);
}

TEST(AlignmentLoader, ReuseAndMissingSource) {
    CAlignmentLoader loader;
    EXPECT_EQ(loader.GetAlignment(), nullptr);
    loader.Parse(); // no source: nothing
    EXPECT_EQ(loader.GetAlignment(), nullptr);
    // The second source has no header, so its empty file name shows Parse starts from a fresh
    // alignment rather than keeping the first one's fields.
    CLinesSource first(FixtureLines()), second({"ALIGNMENT__", "1 AB", "1 AB", "__ALIGNMENT"});
    loader.SetSource(&first);
    loader.Parse();
    loader.SetSource(&second);
    loader.Parse(); // the first result, never taken, is released
    auto alignment = loader.GetAlignment();
    ASSERT_TRUE(alignment);
    EXPECT_EQ(alignment->m_columnCount, 2);
    EXPECT_TRUE(alignment->m_fileName1.empty());
    EXPECT_EQ(loader.GetAlignment(), nullptr); // handed out once
}

TEST(AlignmentLoader, ValuesSubsectionSkipsItsFirstLine) {
    // The closing mark right after "VALUES__" is skipped, so the subsection runs on to the next one.
    auto alignment = Load({"HEADER__", "VALUES__", "__VALUES", "SOURCES__", "SIZE1: 9", "__SOURCES", "__VALUES",
                           "SOURCES__", "SIZE2: 12abc", "__SOURCES", "__HEADER"});
    // SIZE1 lies inside the values subsection and is not read, so it stays 0; SIZE2 takes the
    // leading 12 of "12abc".
    EXPECT_EQ(alignment->m_size1, 0);
    EXPECT_EQ(alignment->m_size2, 12);
}

// Print shows the alignment start and end and the two indices, not the positions, which stay unset
// here.
TEST(AlignmentElement, PrintsTypeAndPlace) {
    CAlignmentElement element;
    element.m_type = CAlignmentElement::GAP_SECOND_ELEMENT;
    element.m_alignmentStart = 2;
    element.m_alignmentEnd = 5;
    element.m_index1 = 11;
    element.m_index2 = 21;
    element.m_length = 3;
    std::ostringstream out;
    element.Print(out);
    EXPECT_EQ(out.str(), "Alignment element[type = GAP_SECOND_ELEMENT, alignment positions: 2/5, 1st seq: 11, "
                         "2st seq: 21, length: 3]");
    element.m_type = CAlignmentElement::GAP_ELEMENT;
    std::ostringstream unknown;
    element.Print(unknown);
    // A type that Print does not name ends the text right after the opening bracket, with no
    // fields and no closing bracket.
    EXPECT_EQ(unknown.str(), "Alignment element[Unknoun element type");
}
