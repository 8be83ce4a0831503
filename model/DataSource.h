// The line source every text parser of the model reads through: a local file, an HTTP reply or a
// string in memory all look the same to a parser.
#pragma once

#include <string>

class CDataSource {
public:
    virtual ~CDataSource() = default;

    // Puts the next whole line, without its line end (CR and LF removed), into line.
    // Returns nonzero when a line was delivered (an empty one included), 0 at the end of the
    // data or when the source is not open.
    virtual int ReadLine(std::string& line) = 0;

    // The fixed-buffer form: the next line, zero-terminated, cut to at most size - 1 characters
    // (the rest of that line is dropped). Parsers that must see whole lines use the form above.
    virtual int ReadLine(char* buffer, int size);

    // Nonzero while the source can deliver lines.
    virtual int IsOpen() = 0;

    // Releases what the source reads from; the parsers never call it.
    virtual void Close() {}
};
