// The limited and fixed-buffer forms of reading a line, for sources that only deliver whole lines.
#include "model/DataSource.h"

#include <cstring>

// The whole line is read first and then cut. For example, limit 80 on a 100-character line leaves
// 80 characters and returns 2.
int CDataSource::ReadLine(std::string& line, size_t limit) {
    if (!ReadLine(line)) return 0;
    if (line.size() <= limit) return 1;
    line.resize(limit);
    return 2;
}

int CDataSource::ReadLine(std::string& line, size_t limit, CLineScreen& screen) {
    const int got = ReadLine(line, limit);
    if (!got) return 0;
    const char* end = line.data() + line.size();
    const char* stop = screen.FindStop(line.data(), end);
    // When the screen stops nowhere, 1 or 2 stands. On a stop, line keeps the characters before
    // the stop byte plus that byte.
    if (stop == end) return got;
    line.resize(static_cast<size_t>(stop - line.data()) + 1);
    return 3;
}

int CDataSource::ReadLine(char* buffer, int size) {
    std::string line;
    // size - 1 leaves room for the terminator. A null buffer or a size of 0 or less still uses up
    // one line and returns 1.
    if (!ReadLine(line, size > 0 ? static_cast<size_t>(size - 1) : 0)) return 0;
    if (!buffer || size <= 0) return 1;
    std::memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\0';
    return 1;
}
