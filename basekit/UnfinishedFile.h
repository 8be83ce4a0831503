// A file that a save makes beside the file it saves and that must not outlive the save under the
// name it is made with: the rename's temporary file NAME.XXXXXX (FileReplacement.h), and an
// unfinished copy of old contents named .NAME.old-XXXXXX.partial where the file system makes no
// unnamed file (OldContents.h). A record NAME.new-XXXXXX.unfinished in the spare folder, made before
// the file, tells of it once it is made (see CUnfinishedRecord) until the file is gone or renamed,
// so that the search at the next start (KeptCopies.h) removes what a killed save left, and only
// that: the record names the file by its device and inode, and by its birth time and generation
// where the file system keeps them, which tell it from a later file that is given the same inode
// (ext4 gives a freed inode to the next file made in its folder). Where the file system makes
// unnamed files (O_TMPFILE), the file is made without a name and its record written before it is
// given one, so that a kill at any moment leaves no file that its record does not tell of. The
// record and the file are locked (flock) while the save holds them, so that no other program run
// takes them for left. The record is not synced: it serves after the program is killed or crashes,
// which loses no page it wrote, and costs an ordinary save no wait for the disk; a power cut may
// lose it, and with it the removal of the file.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <string>

#include "basekit/FileSystemCalls.h"

// What tells one file from every other: its device and inode while it is there, and, as a file
// system gives an inode again once its file is removed, its birth time and generation where the
// file system keeps them.
struct CFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool hasBirth = false;
    struct timespec birth {};
    bool hasGeneration = false;
    unsigned generation = 0;

    // Reads the open file's: 0, or the errno of a look at it that failed (an input/output error, no
    // memory), its birth time's and generation's included; a birth time or generation that the file
    // system does not keep (see KeepsNone) is only left out.
    int Read(CFileSystemCalls& calls, int fd);
    // Whether it tells the file from a later one given the same inode: a birth time or generation.
    bool IsLasting() const { return hasBirth || hasGeneration; }
    // Whether now, the identity of a file there now, is this file's: the same device and inode, and
    // each of the birth time and generation that this one holds the same; never where this one holds
    // neither (its inode may have gone to another file).
    bool IsSameFile(const CFileIdentity& now) const;
};

// What a record tells: the full path of the saved file, that of the file made beside it (each with
// its folder's links, "." and ".." resolved), and that file's identity. A copy of old contents beside
// the file has such a record too (see OldContents.h).
struct CUnfinishedRecord {
    std::string saved, file;
    CFileIdentity made;

    // The record's text: six parts, a zero byte between each two: the two paths, the device and the
    // inode in decimal, the birth time as SECONDS.NANOSECONDS and the generation in decimal (each of
    // the last two empty where the file system does not keep it).
    std::string Text() const;
    // Takes a record's text apart; false where it is not six such parts (a record of an earlier
    // program, which named the two files alone or with the device and inode only, or one cut short).
    bool Read(const std::string& text);
};

// Whether an unnamed file (O_TMPFILE) that could not be made (code) is one the folder's file system
// cannot make (FUSE, NFS, vfat) or the kernel does not know (EISDIR from kernels before 3.11): only
// then is the file made under its name instead, which a kill before its record leaves for good. Any
// other failure (an input/output error, a full disk) is the step's.
bool NoUnnamedFile(int code);

class CUnfinishedFile {
public:
    // The end of the record's name, and the mark before its six letters.
    static constexpr const char* RECORD_END = ".unfinished";
    static constexpr const char* RECORD_MARK = ".new-";

    explicit CUnfinishedFile(CFileSystemCalls& calls) : m_calls(calls) {}
    // The record goes.
    ~CUnfinishedFile() { DropRecord(); }
    CUnfinishedFile(const CUnfinishedFile&) = delete;
    CUnfinishedFile& operator=(const CUnfinishedFile&) = delete;

    // Creates start + six random letters + end in the folder of saved (the file being saved), open
    // with flags (O_WRONLY or O_RDWR) and mode, and locked, its record in recordFolder first, written
    // with the file's identity before the file has its name: made without a name (O_TMPFILE) where
    // unnamedFirst, and given one through its /proc entry after its record; made under its name
    // (O_EXCL, O_CLOEXEC added) and recorded after where not unnamedFirst, or where the file system
    // cannot make an unnamed file (NoUnnamedFile) or there is no /proc to name it through. Where no record is asked
    // for (recordFolder empty: the file lies in the spare folder, whose search knows it by its name)
    // or none can name the file (the current folder of a relative name removed), or the record cannot
    // be made or written (RecordError tells why), the file is made all the same: only its removal
    // after a kill is lost. The descriptor with the file's name in *name, or -1 with errno set.
    int Create(const std::string& recordFolder, const std::string& saved, const std::string& start, int flags,
               mode_t mode, std::string* name, const std::string& end = std::string(), bool unnamedFirst = true);
    // Removes the file at path, then its record; where the name cannot be removed, the record stays
    // for the next start to try again. False, errno set, where the name stays and no record that
    // tells the file apart stays with it: no start removes it then, so the caller names it.
    bool Remove(const std::string& path);
    // Removes the record, the file being gone or renamed.
    void DropRecord();
    // Why the last Create's record could not be made or written (an errno); 0 where it was, or where
    // none was asked for or could name the file.
    int RecordError() const { return m_nRecordError; }

private:
    // The file made without a name, then named after its record: the descriptor, or -1 with errno
    // set; *named then tells whether the file is to be made under its name instead (see Create).
    int CreateUnnamed(const std::string& start, int flags, mode_t mode, std::string* name, const std::string& end,
                      bool* named);
    // Reads the identity of the file made (fd) into the record, which goes where it cannot: whether
    // the record is still kept.
    bool Identify(int fd);
    // Writes the record, naming the file by name (over what it held: its text may change).
    void WriteRecord(const std::string& name);

    CFileSystemCalls& m_calls;
    CUnfinishedRecord m_made;
    std::string m_strRecord;
    int m_record = -1;  // open and locked while the file is held
    int m_nRecordError = 0;
    bool m_bWritten = false;      // the record holds a text already
    bool m_bRecordAsked = false;  // the last Create asked for a record
};
