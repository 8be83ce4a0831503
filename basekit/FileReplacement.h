// Replaces a file's contents as a whole, so that the file appears complete or not at all: the new
// bytes go to a temporary file beside the file the path names, are synced to the disk and only then
// renamed over it. Any failure (a full disk, a file-size limit, an unwritable folder) removes the
// temporary file and leaves the old file as it was; one that a killed program left is removed at
// the next start, through its record in the spare folder (see UnfinishedFile.h). Names are taken byte for byte, whatever their
// encoding. Every writer of the program goes through it (alignments, settings, images, PDB text).
//
// A replaced file keeps its owner and group where the system allows it (as root, or a group the
// user is in), and its mode: where the new file cannot be given it, the save is refused. Where a
// rename cannot keep the file what it is, a file the user may write is written in place instead, as
// text editors do: a file with more than one name (a rename would give only this name the new
// text), and a file in a folder that refuses a new file or the rename (a read-only folder, a sticky
// folder owned by someone else). The new bytes are then gathered and written over the file only at
// Commit, so an abandoned save changes nothing. Commit first reserves the disk blocks for the new
// length without changing the file's length (where the file system cannot reserve, or writes every
// block anew, it counts the free space instead), so that a full disk or the file-size limit refuses
// before an old byte is overwritten; then it keeps a synced copy of the old contents (in the file's
// folder, or else in the spare folder; where none can be made, a file the user may not read among
// them, or the spare folder cannot keep the copy's record, the save is refused; an empty file needs
// neither copy nor record). A refused save leaves the file as it was: its bytes, length, blocks
// (but for those of a map of them that the reservation grew, which the reason then names),
// modification time and mode; so does a failure before the first byte of the file changed. A failure
// after that puts the old contents back, their length included, and gives back the blocks the save
// took, its map's included; where even that fails, the reason names the copy that holds them. A
// file with several names whose in-place open is refused for a reason other than permission
// (another program's lease) is not saved at all. Gathering the bytes takes memory: where it is not
// there, the save is refused ("Cannot allocate memory").
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "basekit/FileState.h"
#include "basekit/FileSystemCalls.h"
#include "basekit/UnfinishedFile.h"

class COldContents;

class CFileReplacement {
public:
    // calls: the seam through which the file is opened, written, synced and renamed.
    explicit CFileReplacement(CFileSystemCalls& calls = CFileSystemCalls::System())
        : m_calls(calls), m_temporaryRecord(calls) {}
    // A replacement that was not committed is abandoned: the temporary file goes, the old file stays.
    ~CFileReplacement() { Abandon(); }
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // Starts replacing path. A symbolic link is followed to the file it names (also when that file
    // does not exist yet), which is replaced and keeps its permission bits; the link stays. Only a
    // regular file or a new name is replaced: a FIFO or a device at the path is refused ("not a
    // regular file", without opening it, so nothing waits), as is a folder ("is a directory").
    // Only a name that is not there (ENOENT) is a new one: a path that cannot be looked at (an
    // input/output error, a stale handle) is refused with the system's reason. False with the
    // reason in GetError then, or when neither a temporary file can be made nor the file be written
    // in place.
    bool Begin(const std::string& path);
    // Appends bytes, going on after short writes and interruptions. False once a write failed, with
    // the reason in GetError (Commit then fails with it too).
    bool Write(const char* data, std::size_t size);
    // Syncs and closes the temporary file and renames it over the target, then syncs its folder (or
    // writes the file in place, see above, and removes the copy of its old contents, each removal
    // synced). True only once the new text lasts: false with the reason when any step (or an
    // earlier write) failed; the old file then holds its old contents, or, where putting them back
    // failed, the reason names the copy that holds them. Where only the last sync failed, the file
    // holds the new text, and the reason says so and what a power cut may undo.
    bool Commit();
    // Drops the temporary file, if any; the old file stays as it was. Where the temporary file cannot
    // be removed and no record tells the next start of it, GetLeftBehind names it.
    void Abandon();
    // The save goes ahead only while the file the path names is still in state (LookAtFile of the path,
    // taken when the user was asked about the file, or found none there): Commit looks again right
    // before the rename, or before a write in place reserves its first block, and where the file was
    // changed, replaced, made or removed since, fails and leaves it as it is, IsTargetChanged then
    // true. Set after Begin; the next Begin drops it.
    void ExpectTarget(const SFileState& state);
    bool IsTargetChanged() const { return m_bTargetChanged; }

    // The reason of the last failure, without the path (callers name the file in their message).
    const std::string& GetError() const { return m_strError; }
    // What this save left beside the file that no record tells the next start of, for a caller's
    // reason of its own (a save it gave up: GetError holds it already for a failure of the save):
    // "; the temporary file PATH could not be removed (REASON)", or empty for nothing.
    const std::string& GetLeftBehind() const { return m_strLeft; }
    // The file the path named once its links were followed.
    const std::string& GetTarget() const { return m_strTarget; }
    // Whether the file is being written in place rather than replaced.
    bool IsInPlace() const { return m_bInPlace; }

    // The folder for the copy of a file's old contents written in place where the file's own folder
    // takes no new file: a private folder of the program's that outlives it (a copy left by a save
    // that did not end is found there, see KeptCopies.h), set before the first save. Until it is set,
    // $TMPDIR or /tmp.
    static void SetSpareFolder(const std::string& folder);

private:
    bool Fail(int code);
    bool Fail(const std::string& reason);
    // A failure of the write in place, which ends it.
    bool FailInPlace(int code);
    bool FailInPlace(const std::string& reason);
    // Opens the target for writing in place; false with errno set when it may not be written, or
    // the reason it cannot be looked at once open.
    bool OpenInPlace();
    // Keeps a copy of the old contents, reserves room for the bytes, writes them over the open
    // target, cuts it to their length, syncs and closes it; puts the old contents back on a failure.
    bool WriteInPlace(const std::string& bytes);
    // Whether size bytes are within the file-size limit.
    bool WithinSizeLimit(off_t size) const;
    // Gives the open target (its state old, its bytes in the ranges held) disk blocks for size bytes
    // without changing its length, or finds them free: 0, or the errno (ENOSPC). The blocks the
    // write still takes from the free space go to *blocksTheWriteTakes.
    int Reserve(off_t size, const struct stat& old, const std::vector<std::pair<off_t, off_t>>& held,
                unsigned long long* blocksTheWriteTakes);
    // Where an expected state was set and the target is no longer in it: fails the save (false).
    bool TargetAsExpected();
    // The temporary file's contents, once it could not be renamed into place.
    bool ReadTemporary(std::string* bytes);
    void KeepOwner(const struct stat& old);
    int KeepMode();
    // The open target's modification time and mode as they were (old), its contents being so.
    void KeepTimesAndMode(const struct stat& old);
    // Once the old contents were put back, puts them back whole again where the save grew the file's
    // map of its blocks: 0, or the errno.
    int DropGrownMap(COldContents& copy, const struct stat& old);
    // The reason's words for the blocks the file holds beyond its old ones (rewritten: the bytes
    // written back without sharing the copy's blocks; putBack: the old contents were put back from
    // the copy); empty for none.
    std::string BlocksStillHeld(const struct stat& old, off_t rewritten, bool putBack) const;

    CFileSystemCalls& m_calls;
    std::string m_strTarget;
    std::string m_strTemporary;
    CUnfinishedFile m_temporaryRecord;  // the temporary file's record
    std::string m_strError;
    // What this save left beside the file and no record tells of, for the reason: empty for nothing.
    std::string m_strLeft;
    // In place: the bytes waiting for Commit.
    std::string m_strInPlace;
    int m_fd = -1;
    int m_nWriteError = 0;
    // Through the rename: the old file's mode, which the new one takes after its last write.
    mode_t m_nOldMode = 0;
    bool m_bKeepMode = false;
    bool m_bInPlace = false;
    // In place: the file system writes every block anew (copy on write).
    bool m_bBlocksAnew = false;
    bool m_bExpectTarget = false;
    SFileState m_expectedTarget;
    bool m_bTargetChanged = false;
};
