// The line source every text parser of the model reads through: a local file, an HTTP reply or a
// string in memory all look the same to a parser. LF, CR LF and a lone CR each end a line.
#pragma once

#include <cstddef>
#include <string>

// Looks at the bytes of a line as a source reads them and says where the line must be given up (a
// byte no text holds), so that a long line of binary data is left at its first bad byte.
class CLineScreen {
public:
    virtual ~CLineScreen() = default;
    // The first byte of [p, end) at which the line is given up, or end. A line may be shown in
    // several parts, in order.
    virtual const char* FindStop(const char* p, const char* end) = 0;
};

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

    // The same, with every byte of the line shown to screen: at the first one it stops at, reading
    // ends and the result is 3; line then holds the line's characters up to that byte (at most
    // limit of them) followed by the byte itself. A file source screens each part as it reads it
    // and leaves the rest of the line unread; the others screen the whole line and drop its rest.
    virtual int ReadLine(std::string& line, size_t limit, CLineScreen& screen);

    // Whether a read that stopped (result 3) left the rest of its line, line end included, to the
    // next read, as a file source does.
    virtual bool LeavesRestOfStoppedLine() const { return false; }

    // The fixed-buffer form: the next line, zero-terminated, cut to at most size - 1 characters
    // (the rest of that line is dropped). Parsers that must see whole lines use the forms above.
    virtual int ReadLine(char* buffer, int size);

    // Nonzero while the source can deliver lines.
    virtual int IsOpen() = 0;

    // Why the lines ended before the end of the data, as the system says it ("Input/output error");
    // empty while they did not. A reader asks after its last line: a read that failed ends the lines
    // as the end of the data does.
    virtual std::string GetReadError() const { return std::string(); }

    // Releases what the source reads from; the parsers never call it.
    virtual void Close() {}
};
