// The line source every text parser of the model reads through: a local file, an HTTP reply or a
// string in memory all look the same to a parser. LF, CR LF and a lone CR each end a line.
#pragma once

#include <cstddef>
#include <string>

class CDataSource {
public:
    virtual ~CDataSource() = default;

    // Puts the next whole line, without its line end, into line.
    // Returns nonzero when a line was delivered (an empty one included), 0 at the end of the
    // data or when the source is not open.
    virtual int ReadLine(std::string& line) = 0;

    // The next line cut to at most limit characters: the rest of a longer line is skipped, and
    // sources that read a file never hold it. Returns 1 for a whole line, 2 for a cut one, 0 at
    // the end of the data.
    virtual int ReadLine(std::string& line, size_t limit);

    // The fixed-buffer form: the next line, zero-terminated, cut to at most size - 1 characters
    // (the rest of that line is dropped). Parsers that must see whole lines use the forms above.
    virtual int ReadLine(char* buffer, int size);

    // Nonzero while the source can deliver lines.
    virtual int IsOpen() = 0;

    // Releases what the source reads from; the parsers never call it.
    virtual void Close() {}
};
