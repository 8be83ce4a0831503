// A file that a save makes beside the file it saves and that must not outlive the save under the
// name it is made with: the rename's temporary file NAME.XXXXXX (FileReplacement.h), and an
// unfinished copy of old contents named .NAME.old-XXXXXX.partial where the file system makes no
// unnamed file (OldContents.h). A record NAME.new-XXXXXX.unfinished in the spare folder, made before
// the file, tells of it once it is made (see CUnfinishedRecord) until the file is gone or renamed,
// so that the search at the next start (KeptCopies.h) removes what a killed save left, and only
// that: the record names the file by its device and inode as well, which no other file has while
// it is there. The record and the file are locked (flock) while the save holds them, so that no
// other program run takes them for left. The record is not synced: it serves after the program is
// killed or crashes, which loses no page it wrote, and costs an ordinary save no wait for the disk;
// a power cut may lose it, and with it the removal of the file.
#pragma once

#include <sys/types.h>

#include <string>

#include "basekit/FileSystemCalls.h"

// What a record tells: the full path of the saved file, that of the file made beside it (each with
// its folder's links, "." and ".." resolved), and that file's device and inode.
struct CUnfinishedRecord {
    std::string saved, file;
    dev_t device = 0;
    ino_t inode = 0;

    // The record's text: the four, a zero byte between each two, the numbers in decimal.
    std::string Text() const;
    // Takes a record's text apart; false where it is not four such parts (a record of an earlier
    // program, which named the two files alone, or one cut short).
    bool Read(const std::string& text);
};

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
    // with flags (O_CREAT | O_EXCL | O_CLOEXEC added) and mode, and locked, its record in
    // recordFolder first, written once the file is made. Where no record is asked for (recordFolder
    // empty) or none can name the file (the current folder of a relative name removed), or the
    // record cannot be made or written (RecordError tells why), the file is made all the same: only
    // its removal after a kill is lost. The descriptor with the file's name in *name, or -1 with
    // errno set.
    int Create(const std::string& recordFolder, const std::string& saved, const std::string& start, int flags,
               mode_t mode, std::string* name, const std::string& end = std::string());
    // Removes the file at path, then its record; where the name cannot be removed, the record stays
    // for the next start to try again.
    void Remove(const std::string& path);
    // Removes the record, the file being gone or renamed.
    void DropRecord();
    // Why the last Create's record could not be made or written (an errno); 0 where it was, or where
    // none was asked for or could name the file.
    int RecordError() const { return m_nRecordError; }

private:
    CFileSystemCalls& m_calls;
    std::string m_strRecord;
    int m_record = -1;  // open and locked while the file is held
    int m_nRecordError = 0;
};
