// Lines of a local text file as a line source for the loading tasks. LF, CR LF and a lone CR each
// end a line; only regular files open, so a FIFO or a device named as a structure never blocks.
#pragma once

#include <string>

#include "model/FileLineSource.h"

class CFileDataReader : public CFileLineSource {
public:
    // Closes any open file, then opens path for reading; nonzero when it was opened. Otherwise
    // GetErrorText says why ("not a regular file", "Is a directory", "No such file or directory").
    int Open(const char* path);
    const std::string& GetErrorText() const { return m_strError; }

private:
    std::string m_strError;
};

// What the user is told of a file that did not open, in one form wherever it happens:
// "Cannot open file: PATH (REASON)", the reason as GetErrorText gives it.
std::string CannotOpenFileMessage(const std::string& path, const std::string& reason);
// The same for a file that opened but whose reading failed part way (a failing disk, a network file
// system): "Cannot read file: PATH (REASON)", the reason as GetReadError gives it.
std::string CannotReadFileMessage(const std::string& path, const std::string& reason);
