// Fixed-column fields of PDB records: integers, decimals and texts read in place from one line.
// Columns past the end of a short line read as blanks.
#pragma once

#include <cstddef>
#include <string>

namespace pdbcolumns {

// 1 when text is at least as long as prefix and begins with it, else 0.
int StartsWith(const char* text, const char* prefix);

// An integer from length characters at offset start: digits accumulate, a '-' anywhere makes it
// negative, everything else (blanks, '.', an insertion code) is skipped.
int ReadInt(const char* line, size_t lineLength, unsigned start, unsigned length);

// A decimal from length characters at offset start: digits accumulate in single precision, a '.'
// starts counting decimals, a '-' anywhere makes it negative, everything else is skipped. 0 when
// the line ends before start.
float ReadFloat(const char* line, size_t lineLength, unsigned start, unsigned length);

// The characters at offset start as they stand, cut or padded with blanks to length.
std::string ReadText(const char* line, size_t lineLength, unsigned start, unsigned length);

// The non-blank characters at offset start, in order.
std::string ReadPacked(const char* line, size_t lineLength, unsigned start, unsigned length);

// The character at offset pos, a blank past the end of the line.
inline char CharAt(const char* line, size_t lineLength, size_t pos) { return pos < lineLength ? line[pos] : ' '; }

}  // namespace pdbcolumns
