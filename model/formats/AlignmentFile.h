// Reads and writes alignment files by format name: the line source and sink over a file, with
// failures (a missing file, no permission, a full disk) reported as a message.
#pragma once

#include <string>

class CAlignmentStore;
class CDataSource;
struct SAlignmentKnownFile;
struct SAlignmentSourceFile;
struct SFileState;

class CAlignmentFile {
public:
    // Reads path in the named format (any case) into store, which is emptied first, and records path as
    // the store's source file (IdentifyRead). On failure the store is empty, without a source file,
    // and error (when given) says why.
    static bool Read(const char* format, const char* path, CAlignmentStore& store, std::string* error = nullptr);
    // Writes store to path in the named format. A link is followed to the file it names, which is
    // replaced only once the new text is completely on disk, so a failed write never destroys it.
    // Anything but a regular file (a FIFO, a device, a directory) is refused, as is an alignment the
    // format cannot hold (error names the row and the character). Once written, the file is the newest
    // of the store's known files, with what the writer put in it beyond the rows and its stamp; the
    // file the name held before is known no more where the write freed its inode (a rename over its
    // only name), which another file may take next. With expected, the file is replaced only while it
    // is still in that state (see basekit/AskedReplacement.h); where it is not, false with changed set.
    static bool Write(const char* format, const char* path, CAlignmentStore& store, std::string* error = nullptr,
                      const SFileState* expected = nullptr, bool* changed = nullptr);

    // The file at path as the source of an alignment read from it: the path made absolute (against the
    // current folder, links kept as named) and the device, inode and stamp the name leads to now. An
    // empty path when the file cannot be looked at.
    static SAlignmentSourceFile IdentifySource(const std::string& path);
    // The file source read an alignment from, as its source: the path made absolute, and the device,
    // inode and stamp the file had when source opened it (so that a change during the read, or after
    // it, shows as a stamp that no longer matches). A source that opened no file gives the file path
    // names now, without a stamp.
    static SAlignmentSourceFile IdentifyRead(const std::string& path, const CDataSource& source);
    // Whether path names the file source was read from: the same device and inode as at the reading,
    // through any link or second name. A file that replaced it since (a save through a rename makes a
    // new one) is another file.
    static bool IsSourceFile(const SAlignmentSourceFile& source, const std::string& path);
    // The file of store's known files (GetKnownFiles) that path names now, in known; false when path
    // names none of them. changed (when given) tells whether the file's stamp differs from the one
    // noted when it was read or written: what was noted of it then no longer tells what it holds.
    static bool FindKnownFile(const CAlignmentStore& store, const std::string& path, SAlignmentKnownFile* known,
                              bool* changed = nullptr);
};
