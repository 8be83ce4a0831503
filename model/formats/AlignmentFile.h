// Reads and writes alignment files by format name: the line source and sink over a file, with
// failures (a missing file, no permission, a full disk) reported as a message.
#pragma once

#include <string>

class CAlignmentStore;

class CAlignmentFile {
public:
    // Reads path in the named format (any case) into store, which is emptied first. On failure the
    // store is empty and error (when given) says why.
    static bool Read(const char* format, const char* path, CAlignmentStore& store, std::string* error = nullptr);
    // Writes store to path in the named format. An existing regular file is replaced only once the
    // new text is completely on disk, so a failed write never destroys it.
    static bool Write(const char* format, const char* path, CAlignmentStore& store, std::string* error = nullptr);
};
