// The old contents of a file that is about to be overwritten in place, kept in a synced copy until
// the new contents are safely on the disk: a write that fails part-way (a full disk, a copy-on-write
// file system that needs new blocks for the bytes it overwrites, an I/O error) puts them back, its
// length and holes included, and where even that fails the copy stays for the user to find.
//
// A copy is named NAME.old-XXXXXX (NAME the file's own name, cut where the whole would not fit in a
// folder entry) only once it is complete and synced: until then it has no name (O_TMPFILE), or,
// where the file system cannot make such a file, the name .NAME.old-XXXXXX.partial (beside the file,
// told of by a record in the spare folder while it has it: see UnfinishedFile.h). So that a copy an
// interrupted save left is found at the next start (see KeptCopies.h), a record made before the copy
// is named tells which file it holds: beside a copy in the spare folder, NAME.old-XXXXXX.source with
// the file's full path; for a copy beside the file, NAME.old-XXXXXX.beside in the spare folder with
// the file's full path, the copy's and the copy's identity, as a record of an unfinished file holds
// them (CUnfinishedRecord: the copy takes the record's letters where no file beside it has that
// name, and a file found under that name that is not the copy is not reported). A copy whose record
// cannot be kept is not made: a kill would leave it unreported. While a save holds a copy and its
// record, both are locked (flock), and they go before their locks do, so that no other program run
// takes them for left. Once the save ended, their removals are synced, so that a power cut brings
// neither back. The order of these steps, and what a kill between them leaves, is the table in
// FileReplacement.cpp.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "basekit/FileSystemCalls.h"
#include "basekit/UnfinishedFile.h"

class COldContents {
public:
    // The end of a copy's record and of a copy that was not finished.
    static constexpr const char* SOURCE_END = ".source";
    static constexpr const char* BESIDE_END = ".beside";
    static constexpr const char* PARTIAL_END = ".partial";
    // The most bytes of the file's name that a copy's name keeps: with ".", ".old-", six letters and
    // the longest end, a name fits in a folder entry (255 bytes).
    static constexpr std::size_t LONGEST_NAME = 255 - 1 - 5 - 6 - 8;

    explicit COldContents(CFileSystemCalls& calls) : m_calls(calls) {}
    // The copy goes unless Keep was called; where its name cannot be removed, it stays with its
    // record, for the next start to report.
    ~COldContents();
    COldContents(const COldContents&) = delete;
    COldContents& operator=(const COldContents&) = delete;

    // Opens the file at path (its state old, which names it by device and inode) to read it, and
    // finds where it holds bytes. 0, or the errno (a file the user may not read gives EACCES). An
    // empty file is not opened: it needs no copy.
    int Open(const std::string& path, const struct stat& old);
    // Copies the opened file to a new private file (mode 0600) in the first of folders that has room
    // for it (the file's own folder first, then the spare folder; the copy comes with its record in
    // the spare folder), on the
    // file's own file system (device) room also for the blocks the write over the file still takes.
    // The copy keeps the file's holes, and it is synced, with its folder, before this returns.
    // blocksAnew: the file system writes every block anew (copy on write); there a copy on the
    // file's own file system shares the file's blocks (a reflink) where it can. 0, or the errno of the last folder's failure; WhyNot then tells what stopped the
    // copy in each folder.
    int Make(const std::vector<std::string>& folders, dev_t device, unsigned long long blocksTheWriteTakes,
             bool blocksAnew);
    // What stopped the copy in each folder tried, as "REASON in FOLDER, ...".
    const std::string& WhyNot() const { return m_strWhyNot; }
    // Whether what stopped it last was a record that the spare folder could not keep (made, written
    // or synced), which WhyNot names with that folder: no other folder is tried then.
    bool NoRecord() const { return m_bNoRecord; }
    // The unfinished names that a try left and that no record tells the next start of, as
    // "; the unfinished copy PATH could not be removed (REASON)" each; empty for none.
    const std::string& LeftBehind() const { return m_strLeft; }
    // The ranges [start, end) of the old file that hold bytes, in order; the rest are holes.
    const std::vector<std::pair<off_t, off_t>>& DataRanges() const { return m_data; }
    // Puts the old contents back into file, of which the first changed bytes were overwritten (or
    // cut away): their bytes, the old length and the old holes, then syncs it. blocksAnew: the file
    // system writes every block anew (copy on write); where the copy lies on the file's own file
    // system there, the file is made to share the copy's blocks, its old holes punched again, so that
    // neither the blocks the new text took nor those of the old text stay held. 0, or the errno.
    int PutBack(int file, off_t changed, bool blocksAnew);
    // Puts the old contents back whole into file cut to nothing first, so that the file system maps
    // their blocks anew (see FileReplacement.cpp), and syncs it. Only once the copy is complete and
    // named: while the file is empty, the copy holds its old text. 0, or the errno.
    int PutBackWhole(int file);
    // Whether the last PutBack made the file share the copy's blocks.
    bool SharedBack() const { return m_bSharedBack; }
    // Gives back what a reservation took without changing a byte: the blocks in the old holes and
    // past the old length. Nothing where the file has its old length and holds no more blocks than
    // it held (heldBefore, in st_blocks' units): a cut or a punch sets the modification time, which a
    // user who may write the file but does not own it cannot set back.
    void GiveBack(int file, blkcnt_t heldBefore);
    // Gives back, where putting back failed, the blocks that hold no byte of the file: those reserved
    // past its end and in the old holes past the first changed bytes.
    void GiveBackUnused(int file, off_t changed);
    // Keeps the copy when it is all that holds the old contents.
    void Keep() { m_bKeep = true; }
    // Removes the copy once the file holds its new contents, synced: the copy's name, then its
    // record's, each removal synced with its folder before the next step, so that a power cut after
    // a save that ended brings back no copy for the next start to report. 0, or the errno where a
    // folder could not be synced: the copy, or its record, may come back after a power cut (the
    // copy keeps its record then). A copy whose name cannot be removed stays with its record, as in
    // the destructor.
    int Drop();
    // The copy's full path; empty when none was made.
    const std::string& Path() const { return m_strPath; }

private:
    // The result of copying into one folder: 0, an errno, or TRY_NAMED where the folder's file system
    // makes no unnamed file (or the system no name for one), so the copy is made named.
    static constexpr int TRY_NAMED = -1;
    // One try at the copy in one folder, and what it made there on the way.
    struct CAttempt {
        CAttempt(CFileSystemCalls& calls, const std::string& where, bool isAway, bool isUnnamed, dev_t fileDevice,
                 unsigned long long blocks)
            : folder(where), away(isAway), unnamed(isUnnamed), device(fileDevice), blocksTheWriteTakes(blocks),
              unfinished(calls) {}
        std::string folder;
        bool away;     // the folder is not the file's own: the copy's record lies beside the copy
        bool unnamed;  // the copy is made without a name (O_TMPFILE), else as .NAME.old-XXXXXX.partial
        dev_t device;  // the file's
        unsigned long long blocksTheWriteTakes;
        CUnfinishedFile unfinished;  // the record of the copy's unfinished name
        std::string partial;         // that name
    };
    // The try's steps, in their order (see the table in FileReplacement.cpp): 0, or the errno (or
    // TRY_NAMED) that ends the try.
    int MakeIn(CAttempt& attempt);
    int CheckRoom(CAttempt& attempt);
    int MakeSourceRecord(CAttempt& attempt);
    int OpenCopy(CAttempt& attempt);
    int MakeBesideRecord(CAttempt& attempt);
    int FillCopy(CAttempt& attempt);
    int SyncRecord(CAttempt& attempt);
    int SyncCopy(CAttempt& attempt);
    int NameCopy(CAttempt& attempt);
    int LostRecord(int code);
    int WriteBesideRecord(const std::string& copy);
    std::string RecordedName(const std::string& folder, bool away) const;
    int CreateLocked(const std::string& start, int flags, std::string* name, const char* end);
    void FindData(int from);
    bool RoomFor(const std::string& folder, dev_t device, unsigned long long blocksTheWriteTakes, bool sharing);
    int SendInto(int from, int to, off_t start, off_t end);
    int CopyInto(int from, int to, off_t start, off_t end);
    int Zero(int file, off_t start, off_t end);
    int ShareCopysBlocks(int file);
    // Punches the old holes from the offset from on (the reservation filled them).
    void PunchOldHoles(int file, off_t from);
    void DropRecord();
    // The copy and its record go (see Drop); lasting: each removal synced. 0, or the errno of a sync.
    int Remove(bool lasting = false);

    CFileSystemCalls& m_calls;
    std::string m_strPath;
    std::string m_strSource;  // the file's full path
    std::string m_strName;    // the file's own name (cut to LONGEST_NAME), which the copy's begins with
    std::string m_strSpare;   // the spare folder; empty where the file lies in it
    std::string m_strRecord;  // the copy's record, in the spare folder
    std::string m_strWhyNot;
    std::string m_strLeft;
    CFileIdentity m_copyIdentity;  // beside the file: the copy's, for its record
    std::string m_strCopyFolder;   // the complete copy's folder
    std::string m_strRecordFolder;  // its record's; empty for none
    int m_from = -1;    // the file, open to read
    int m_fd = -1;      // the copy
    int m_record = -1;  // the record, open and locked while the copy is held
    off_t m_nSize = 0;
    std::vector<std::pair<off_t, off_t>> m_data;
    // Taken when the file is opened, so that nothing is allocated once its first byte changed.
    std::vector<char> m_buffer;
    bool m_bKeep = false;
    bool m_bNoRecord = false;
    bool m_bBlocksAnew = false;
    bool m_bSharedBack = false;
};
