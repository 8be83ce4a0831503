// Reads the lines of an HTTP response.
#include "app/HttpDataReader.h"

#include "app/HttpFile.h"

int CHttpDataReader::ReadLine(std::string& line) {
    if (!m_pFile || !m_pFile->ReadString(line)) return 0;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return 1;
}
