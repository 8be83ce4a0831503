// A file that a save makes beside the file it saves and that must not outlive the save under the
// name it is made with: the rename's temporary file NAME.XXXXXX (FileReplacement.h), and an
// unfinished copy of old contents named .NAME.old-XXXXXX.partial where the file system makes no
// unnamed file (OldContents.h). A record NAME.new-XXXXXX.unfinished in the spare folder, made before
// the file, holds the saved file's full path and the file's, a zero byte between them, until the
// file is gone or renamed, so that the search at the next start (KeptCopies.h) removes what a killed
// save left. The record and the file are locked (flock) while the save holds them, so that no other
// program run takes them for left. The record is not synced: it serves after the program is killed
// or crashes, which loses no page it wrote, and costs an ordinary save no wait for the disk; a power
// cut may lose it, and with it the removal of the file.
#pragma once

#include <sys/types.h>

#include <string>

#include "basekit/FileSystemCalls.h"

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
    // recordFolder first. Where no record can be made (recordFolder empty or not writable, the
    // current folder of a relative name removed), the file is made all the same: only its removal
    // after a kill is lost. The descriptor with the file's name in *name, or -1 with errno set.
    int Create(const std::string& recordFolder, const std::string& saved, const std::string& start, int flags,
               mode_t mode, std::string* name, const std::string& end = std::string());
    // Removes the file at path, then its record; where the name cannot be removed, the record stays
    // for the next start to try again.
    void Remove(const std::string& path);
    // Removes the record, the file being gone or renamed.
    void DropRecord();

private:
    int WriteRecord(const std::string& text);

    CFileSystemCalls& m_calls;
    std::string m_strRecord;
    int m_record = -1;  // open and locked while the file is held
};
