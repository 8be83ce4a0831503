// A line sink: writers hand it finished lines one at a time (a file, a buffer, a test's list).
#pragma once

class CDataDestination {
public:
    virtual ~CDataDestination() = default;
    // Writes text as one line. Callers never add a line break; an empty text is an empty line.
    virtual void WriteLine(const char* text) = 0;
    // Ends writing; no line follows.
    virtual void Close() = 0;
};
