// Scans over the text of a line for the alignment readers (and the writers' check of their cells):
// finding the next delimiter and copying the characters between delimiters, sixteen bytes at a time
// where the processor allows.
#pragma once

#include <cstddef>

namespace AlignmentText {
// The first of the five word delimiters (blank, line feed, tab, carriage return, form feed) in
// [p, end), or end.
const char* FindDelimiter(const char* p, const char* end);
// The first blank or tab in [p, end), or end.
const char* FindBlankOrTab(const char* p, const char* end);
// The first byte in [p, end) that is no printable ASCII character (a control, the tab included,
// DEL or a byte of 0x80 or above), or end.
const char* FindUnusual(const char* p, const char* end);
// The first byte in [p, end) that is no printable ASCII character other than the blank (the blank,
// a control, DEL or a byte of 0x80 or above), or end.
const char* FindNonGraphic(const char* p, const char* end);
// The first byte of 0x80 or above in [p, end), or end.
const char* FindHighByte(const char* p, const char* end);
// The first character in [p, end) that is no word delimiter, or end.
const char* SkipDelimiters(const char* p, const char* end);
// Room the copies below need at their destination beyond the length of the text: they store whole
// chunks past the last character they keep.
constexpr size_t kCopySlack = 16;
// Copies the characters of [p, end) other than the word delimiters to to, which has room for
// end - p + kCopySlack characters; returns the end of the copy.
char* CopyWords(char* to, const char* p, const char* end);
// The same, leaving out the blanks and tabs only.
char* CopyWithoutBlanks(char* to, const char* p, const char* end);
}  // namespace AlignmentText
