// Replaces a file's contents as a whole, so that the file appears complete or not at all: the new
// bytes go to a temporary file beside the file the path names, are synced to the disk and only then
// renamed over it. Any failure (a full disk, a file-size limit, an unwritable folder) removes the
// temporary file and leaves the old file as it was. Names are taken byte for byte, whatever their
// encoding. Every writer of the program goes through it (alignments, settings, images, PDB text).
#pragma once

#include <cstddef>
#include <string>

class CFileReplacement {
public:
    CFileReplacement() = default;
    // A replacement that was not committed is abandoned: the temporary file goes, the old file stays.
    ~CFileReplacement() { Abandon(); }
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // Starts replacing path. A symbolic link is followed to the file it names (also when that file
    // does not exist yet), which is replaced and keeps its permission bits; the link stays. Only a
    // regular file or a new name is replaced: a FIFO or a device at the path is refused ("not a
    // regular file", without opening it, so nothing waits), as is a folder ("is a directory").
    // False with the reason in GetError when no temporary file can be made.
    bool Begin(const std::string& path);
    // Appends bytes, going on after short writes and interruptions. False once a write failed, with
    // the reason in GetError (Commit then fails with it too).
    bool Write(const char* data, std::size_t size);
    // Syncs and closes the temporary file and renames it over the target. False with the reason
    // when any step (or an earlier write) failed; the old file is then untouched.
    bool Commit();
    // Drops the temporary file, if any.
    void Abandon();

    // The reason of the last failure, without the path (callers name the file in their message).
    const std::string& GetError() const { return m_strError; }
    // The file the path named once its links were followed.
    const std::string& GetTarget() const { return m_strTarget; }

private:
    bool Fail(int code);
    bool Fail(const char* reason);

    std::string m_strTarget;
    std::string m_strTemporary;
    std::string m_strError;
    int m_fd = -1;
    int m_nWriteError = 0;
};
