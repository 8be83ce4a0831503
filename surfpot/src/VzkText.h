// Fixed-column text of the calculator: 80-character records in, right-justified fields out.
#pragma once

#include <istream>
#include <string>

// Reads the next line as an 80-character record: LF, CR LF and a lone CR end a line; short lines are
// padded with blanks, long lines cut while reading. Returns false at end of file.
bool ReadRecord(std::istream& in, std::string& record);

// Characters c1..c2 (1-based, inclusive) of a record.
std::string Field(const std::string& record, int c1, int c2);

// Fixed-column numbers: an all-blank field is 0; a real without decimal point has `implied` decimals.
// A field that is not a number throws CVzkStop (diagnostic names `where`).
int ReadFixedInt(const std::string& record, int c1, int c2, const std::string& where);
double ReadFixedReal(const std::string& record, int c1, int c2, int implied, const std::string& where);

// Right-justified integer of width w; asterisks when it does not fit.
std::string FormatInt(long long value, int w);
// Right-justified fixed-point number of width w with d decimals (no "-0.000"; asterisks when too wide).
std::string FormatFixed(double value, int w, int d);
// The same fields appended to `out`, for lines built in one reused buffer.
void AppendInt(std::string& out, long long value, int w);
void AppendFixed(std::string& out, double value, int w, int d);
// Text in a field of width w: cut to the leftmost w characters, or padded on the left.
std::string FormatText(const std::string& text, int w);
// Text padded on the right with blanks to at least w characters (never cut).
std::string PadRight(const std::string& text, size_t w);
// A 4-character name (cut or padded with blanks on the right).
std::string Name4(const std::string& text);
// Text without trailing blanks.
std::string TrimRight(const std::string& text);
