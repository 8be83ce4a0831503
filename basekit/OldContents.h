// The old contents of a file that is about to be overwritten in place, kept in a synced copy until
// the new contents are safely on the disk: a write that fails part-way (a full disk, a copy-on-write
// file system that needs new blocks for the bytes it overwrites, an I/O error) puts them back, its
// length and holes included, and where even that fails the copy stays for the user to find.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "basekit/FileSystemCalls.h"

class COldContents {
public:
    explicit COldContents(CFileSystemCalls& calls) : m_calls(calls) {}
    // The copy goes unless Keep was called.
    ~COldContents();
    COldContents(const COldContents&) = delete;
    COldContents& operator=(const COldContents&) = delete;

    // Opens the file at path (its state old, which names it by device and inode) to read it, and
    // finds where it holds bytes. 0, or the errno (a file the user may not read gives EACCES). An
    // empty file is not opened: it needs no copy.
    int Open(const std::string& path, const struct stat& old);
    // Copies the opened file to a new private file (mode 0600) in the first of folders that has room
    // for it, on the file's own file system (device) room also for the blocks the write over the
    // file still takes. The copy keeps the file's holes, and it is synced, with its folder, before
    // this returns. 0, or the errno of the first folder's failure.
    int Make(const std::vector<std::string>& folders, dev_t device, unsigned long long blocksTheWriteTakes);
    // The ranges [start, end) of the old file that hold bytes, in order; the rest are holes.
    const std::vector<std::pair<off_t, off_t>>& DataRanges() const { return m_data; }
    // Puts the old contents back into file, of which the first changed bytes were overwritten (or
    // cut away): their bytes, the old length and the old holes, then syncs it. blocksAnew: the file
    // system writes every block anew (copy on write). 0, or the errno.
    int PutBack(int file, off_t changed, bool blocksAnew);
    // Gives back what a failed reservation took without changing a byte: the blocks in the old holes
    // and past the old length.
    void GiveBack(int file);
    // Keeps the copy when it is all that holds the old contents.
    void Keep() { m_bKeep = true; }
    // The copy's full path; empty when none was made.
    const std::string& Path() const { return m_strPath; }

private:
    int MakeIn(const std::vector<std::string>& folders, dev_t device, unsigned long long blocksTheWriteTakes);
    void FindData(int from);
    bool RoomFor(const std::string& folder, dev_t device, unsigned long long blocksTheWriteTakes);
    int CopyInto(int from, int to, off_t start, off_t end);
    int Zero(int file, off_t start, off_t end);
    void Remove();

    CFileSystemCalls& m_calls;
    std::string m_strPath;
    std::string m_strName;  // the file's own name, which the copy's begins with
    int m_from = -1;        // the file, open to read
    int m_fd = -1;          // the copy
    off_t m_nSize = 0;
    std::vector<std::pair<off_t, off_t>> m_data;
    bool m_bKeep = false;
};
