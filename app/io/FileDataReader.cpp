// Opens a local file as a line source and keeps the reason when it cannot.
#include "app/io/FileDataReader.h"

int CFileDataReader::Open(const char* path) {
    m_strError.clear();
    return CFileLineSource::Open(path, &m_strError) ? 1 : 0;
}

std::string CannotOpenFileMessage(const std::string& path, const std::string& reason) {
    return "Cannot open file: " + path + " (" + reason + ")";
}

std::string CannotReadFileMessage(const std::string& path, const std::string& reason) {
    return "Cannot read file: " + path + " (" + reason + ")";
}
