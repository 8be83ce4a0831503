// Scans over the text of a line for the alignment readers: finding the next delimiter and copying
// the characters between delimiters, sixteen bytes at a time where the processor allows.
#pragma once

#include <string>

namespace AlignmentText {
// The first of the five word delimiters (blank, line feed, tab, carriage return, form feed) in
// [p, end), or end.
const char* FindDelimiter(const char* p, const char* end);
// The first blank or tab in [p, end), or end.
const char* FindBlankOrTab(const char* p, const char* end);
// The first character in [p, end) that is no word delimiter, or end.
const char* SkipDelimiters(const char* p, const char* end);
// Appends the characters of [p, end) other than the word delimiters to out.
void AppendWords(std::string& out, const char* p, const char* end);
// Appends the characters of [p, end) other than drop to out.
void AppendWithout(std::string& out, const char* p, const char* end, char drop);
}  // namespace AlignmentText
