// Finding a typed residue sequence in a line of one-letter symbols: every occurrence, left to right,
// without overlaps, as a plain substring search (a restart after a partial match does not lose the
// symbols already read, so "AAB" is found in "AAAB").
#pragma once

#include <string>
#include <vector>

// Start positions of the matches of text in symbols. An empty text matches nothing.
std::vector<size_t> FindSymbolMatches(const std::string& symbols, const std::string& text);
