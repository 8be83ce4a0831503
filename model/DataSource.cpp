// The limited and fixed-buffer forms of reading a line, for sources that only deliver whole lines.
#include "model/DataSource.h"

#include <cstring>

int CDataSource::ReadLine(std::string& line, size_t limit) {
    if (!ReadLine(line)) return 0;
    if (line.size() <= limit) return 1;
    line.resize(limit);
    return 2;
}

int CDataSource::ReadLine(char* buffer, int size) {
    std::string line;
    if (!ReadLine(line, size > 0 ? static_cast<size_t>(size - 1) : 0)) return 0;
    if (!buffer || size <= 0) return 1;
    std::memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\0';
    return 1;
}
