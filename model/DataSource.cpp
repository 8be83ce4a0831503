#include "model/DataSource.h"

#include <cstring>

int CDataSource::ReadLine(char* buffer, int size) {
    std::string line;
    if (!ReadLine(line)) return 0;
    if (!buffer || size <= 0) return 1;
    size_t n = line.size();
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    std::memcpy(buffer, line.data(), n);
    buffer[n] = '\0';
    return 1;
}
