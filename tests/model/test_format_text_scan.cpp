// The chunked delimiter scans against plain character loops, over every length around the chunk
// sizes and every place of the delimiters; the texts are exact-size allocations, so a read past
// their end shows under the address sanitizer.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentTextScan.h"

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Reference for the copy scans: the text in order, without each character for which drop is true.
std::string Kept(const std::string& text, bool (*drop)(char)) {
    std::string kept;
    for (char c : text)
        if (!drop(c)) kept += c;
    return kept;
}

// Reference for the find scans: the index of the first matching character, or text.size() when
// none matches, so a scan that finds nothing must return end.
size_t FirstOf(const std::string& text, bool (*match)(char)) {
    size_t p = 0;
    while (p < text.size() && !match(text[p])) ++p;
    return p;
}

TEST(TextScan, MatchesCharacterLoops) {
    std::mt19937 random(3);
    // The length is passed so that the embedded bytes are kept, and NUL is appended. Indices 0–9
    // hold the ordinary symbols and 10–19 hold blanks, controls and high bytes.
    const std::string alphabet = std::string("ACGT-.~*:0 \t\n\r\f\v\x7f\x80\xff", 19) + '\0';
    for (size_t length = 0; length <= 100; ++length) {
        for (int trial = 0; trial < 40; ++trial) {
            // From no delimiters at all to mostly delimiters.
            const unsigned share = static_cast<unsigned>(trial % 5) * 25;
            std::string text(length, 'A');
            // With share 0, every character comes from the first ten. With share 100 (trial 4),
            // every character comes from the last ten, since random() % 100 is always below 100.
            for (char& c : text)
                c = random() % 100 < share ? alphabet[10 + random() % 10] : alphabet[random() % 10];
            std::unique_ptr<char[]> exact(new char[length]);
            text.copy(exact.get(), length);
            const char* begin = exact.get();
            const char* end = begin + length;
            // The output has kCopySlack bytes beyond the longest possible result, the room the
            // copy scans are given. Reads are still bounded by the exact input.
            std::unique_ptr<char[]> out(new char[length + AlignmentText::kCopySlack]);
            const std::string where = "length " + std::to_string(length) + " text '" + text + "'";

            const char* copy = out.get();
            // The returned pointer is one past the last kept character, so the result is the range
            // [copy, last).
            const char* last = AlignmentText::CopyWords(out.get(), begin, end);
            ASSERT_EQ(std::string(copy, last), Kept(text, AlignmentText::IsDelimiter)) << where;
            last = AlignmentText::CopyWithoutBlanks(out.get(), begin, end);
            ASSERT_EQ(std::string(copy, last), Kept(text, IsBlankOrTab)) << where;
            ASSERT_EQ(AlignmentText::FindDelimiter(begin, end) - begin,
                      static_cast<long>(FirstOf(text, AlignmentText::IsDelimiter))) << where;
            ASSERT_EQ(AlignmentText::FindBlankOrTab(begin, end) - begin, static_cast<long>(FirstOf(text, IsBlankOrTab)))
                << where;
            // Compared as unsigned, so 0x80 and 0xff count as high bytes rather than negative
            // ones.
            const auto unusual = [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F;
            };
            ASSERT_EQ(AlignmentText::FindUnusual(begin, end) - begin, static_cast<long>(FirstOf(text, unusual))) << where;
            // Differs from the unusual test only in also matching the blank, 0x20.
            const auto nonGraphic = [](char c) {
                return static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F;
            };
            ASSERT_EQ(AlignmentText::FindNonGraphic(begin, end) - begin, static_cast<long>(FirstOf(text, nonGraphic)))
                << where;
            ASSERT_EQ(AlignmentText::FindHighByte(begin, end) - begin,
                      static_cast<long>(FirstOf(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })))
                << where;
            // On an empty text or one of delimiters only, the reference gives the length, so
            // SkipDelimiters must return end.
            ASSERT_EQ(AlignmentText::SkipDelimiters(begin, end) - begin,
                      static_cast<long>(FirstOf(text, [](char c) { return !AlignmentText::IsDelimiter(c); })))
                << where;
        }
    }
}

}  // namespace
