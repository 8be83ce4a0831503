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
    // Writes store to path in the named format. A link is followed to the file it names, which is
    // replaced only once the new text is completely on disk, so a failed write never destroys it.
    // Anything but a regular file (a FIFO, a device, a directory) is refused, as is an alignment the
    // format cannot hold (error names the row and the character).
    static bool Write(const char* format, const char* path, CAlignmentStore& store, std::string* error = nullptr);
};
