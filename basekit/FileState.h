// What the file a name leads to is at one moment: which file (device and inode), its stamp (size,
// modification and status-change times to the nanosecond) and, for a file small enough to read again
// at once, a fingerprint of its bytes. A save that asked about a file writes only while the file is
// still in the state the answer saw: another program may replace it (a rename over the name), write
// it in place (the stamp changes), or write it through a shared memory mapping, which leaves the size
// and both times as they were and shows only in the bytes.
#pragma once

#include <time.h>

#include <cstdint>
#include <string>

#include "basekit/FileSystemCalls.h"

struct SFileState {
    // Files up to this size are read for their fingerprint; a larger one is known by its stamp alone.
    static constexpr int64_t FINGERPRINT_LIMIT = int64_t(64) << 20;

    bool exists = false;  // the name leads to a file; else there is no such name (or error says why not)
    int error = 0;        // the errno of a look that failed other than for a missing name
    uint64_t device = 0, inode = 0;
    int64_t size = 0;
    struct timespec modified {};
    struct timespec changed {};
    bool fingerprinted = false;  // the bytes were read: no larger than the limit, and readable
    uint64_t fingerprint = 0;
};

// The state of the file path leads to, its links followed.
SFileState LookAtFile(const std::string& path, CFileSystemCalls& calls = CFileSystemCalls::System());
// Whether two looks saw the same state: the same file with the same stamp and, where both read its
// bytes, the same fingerprint; or both no file.
bool SameFileState(const SFileState& a, const SFileState& b);
