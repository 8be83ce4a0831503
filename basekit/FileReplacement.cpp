// Whole-file replacement through a synced temporary file beside the target, on the name's bytes;
// in place where a rename would not keep the file what it is.
//
// The order that keeps a save safe: a record before the name it tells of, a record synced before
// the copy it tells of is named, the copy synced before the file's first byte changes, each name
// removed before its lock is let go, a copy's removal synced before its record goes, and a save
// reported done only once what it changed lasts (a power cut then undoes none of it). Records lie
// in the spare folder (UnfinishedFile.h, OldContents.h); each file and record is locked (flock) as
// soon as it is made, so that a start while the save runs takes nothing of it for left. The next
// start is FindKeptCopies (KeptCopies.h); what it finds where the program was killed:
//
// step                              | on the disk after it          | killed there: the next start
// ----------------------------------+-------------------------------+------------------------------
// Through the rename (Begin, Commit):
// R1  The record made, empty, and   | NAME.new-XXXXXX.unfinished in | drops the empty record;
//     locked                        | the spare folder.             | nothing is told.
//     (CUnfinishedFile::Create).    |                               |
// R2  The temporary file made       | no new file, or NAME.XXXXXX   | removes NAME.XXXXXX (that
//     without a name (O_TMPFILE)    | beside the file, empty; the   | file only: its device, inode
//     and locked; the record        | file as it was.               | and birth time or generation
//     written: both full paths, the |                               | as recorded) and its record;
//     file's device, inode, birth   |                               | a record naming no such file
//     time and generation (those    |                               | (a name found taken, a file
//     the file system keeps); then  |                               | made since under its inode)
//     the file named NAME.XXXXXX    |                               | goes alone; nothing is told.
//     (linkat; a name found taken:  |                               | See below for a file system
//     another, written into the     |                               | without unnamed files, or
//     record first).                |                               | one that keeps neither.
// R3  The new text written, the     | NAME.XXXXXX complete.         | as R2.
//     mode set, the file synced and |                               |
//     closed.                       |                               |
// R4  Renamed over the file; its    | the file holds the new text;  | drops the record and removes
//     folder synced (where that     | the record names a free name. | nothing (no file of its inode
//     fails, the save is not        |                               | has the name).
//     reported done: the reason     |                               |
//     says that the file holds the  |                               |
//     new text and that a power cut |                               |
//     may undo the rename).         |                               |
// R5  The record's name removed,    | the file alone.               | nothing to do.
//     then its lock let go.         |                               |
// ----------------------------------+-------------------------------+------------------------------
// In place (WriteInPlace; I2 to I8 in COldContents::MakeIn, in each folder with room for the copy):
// I1  Reserve: room for the new     | the file as it was, blocks    | nothing to do; the file as it
//     length reserved, or found     | reserved past its end or in   | was.
//     free.                         | its holes.                    |
// I2  MakeSourceRecord: away from   | the record, in the spare      | drops the record, whose copy
//     the file only, the copy's     | folder.                       | is not there.
//     record NAME.old-XXXXXX.source |                               |
//     (the file's full path) made,  |                               |
//     locked, written.              |                               |
// I3  OpenCopy: the copy opened and | an empty copy, unnamed or     | an unnamed copy went with the
//     locked: without a name        | under its unfinished name.    | program; removes the .partial
//     (O_TMPFILE), or as            |                               | (through its record, as R2,
//     .NAME.old-XXXXXX.partial      |                               | or by its name in the spare
//     after its .unfinished record  |                               | folder).
//     (as R1, and R2 where no       |                               |
//     unnamed file can be made).    |                               |
// I4  MakeBesideRecord: beside the  | the record names a copy not   | as I3, and drops the record.
//     file only, the copy's record  | there yet.                    |
//     NAME.old-XXXXXX.beside (the   |                               |
//     file's full path, the copy's  |                               |
//     name to be and the copy's     |                               |
//     identity, as R2's) made in    |                               |
//     the spare folder, locked,     |                               |
//     written.                      |                               |
// I5  FillCopy: the copy filled:    | part of the old text in the   | as I3; drops the record of I2
//     its length, then its bytes    | copy.                         | or I4.
//     (shared, sent or written).    |                               |
// I6  SyncRecord: the record synced | as I5.                        | as I5.
//     (beside the file: with the    |                               |
//     spare folder; where that      |                               |
//     fails, the record is lost, as |                               |
//     in I4).                       |                               |
// I7  SyncCopy: the copy synced.    | the whole old text in the     | as I5.
//                                   | copy, which has no name of    |
//                                   | its own yet.                  |
// I8  NameCopy: the copy named      | the complete copy under its   | reports the copy with the
//     NAME.old-XXXXXX as its record | name, with its record; the    | file it holds ("A save over
//     says (where that name is      | file as it was.               | this file did not end ... Its
//     taken, another, written into  |                               | old contents were kept"); a
//     the record and synced first); |                               | file another program put
//     the .partial's name removed   |                               | under the copy's name is not
//     with its record; the copy's   |                               | the copy the record
//     folder synced (where that     |                               | identifies, and is not
//     fails, the copy goes as in a  |                               | reported.
//     failed step).                 |                               |
// I9  The new text written over the | the file holds part of the    | as I8: the user learns where
//     file, the file cut to its     | new text and part of the old. | the old text is.
//     length and synced.            |                               |
// I10 Drop: the copy's name         | the file with its new text,   | drops a record whose copy is
//     removed, its folder synced;   | for good.                     | gone; nothing is told. A
//     then its record's name        |                               | power cut after it brings
//     removed, the spare folder     |                               | back neither the copy nor its
//     synced (where a sync fails,   |                               | record.
//     the save is not reported      |                               |
//     done: the reason says that    |                               |
//     the file holds the new text   |                               |
//     and that a power cut may      |                               |
//     bring the copy back); then    |                               |
//     their locks let go.           |                               |
//
// Where a step fails, what the steps made goes, names before their locks. Through the rename the
// file stays as it was. In place, a failure in I2 to I8 tries the copy in the next folder (but for
// a record that could not be kept), and where no folder takes it the save is refused with the file
// as it was; from I9 on, the old text is put back from the copy before I10, and where even that
// fails the copy stays with its record and the reason names it. Where the spare folder cannot keep
// a record, the rename goes on without it (killed in R2 or R3, it leaves NAME.XXXXXX for good),
// while a save in place is refused; where removing the temporary file or the .partial fails too,
// the reason names it. A file that was empty needs no copy, so its save in place skips I2 to I8 and
// I10 and takes no record (a spare folder that cannot keep one refuses nothing); killed in I9, it
// leaves part of the new text in the file, and the next start tells nothing.
//
// Where the file's folder makes no unnamed file (FUSE, NFS, vfat: EOPNOTSUPP, EISDIR, EINVAL), the
// temporary file of R2 is made under its name (O_EXCL) and its record written after, as the .partial
// of I3 always is: killed in between, NAME.XXXXXX or .NAME.old-XXXXXX.partial stays for good. Any
// other failure to make the unnamed file (an input/output error) fails the step. Where the file system keeps
// neither a birth time nor a generation, nor does a record: the next start cannot tell the file
// from one made since under its inode, so it drops the record and removes nothing, and a kill in R2
// or R3 (or while the .partial has its name) leaves that file for good. A record of an earlier
// program, without them, is dropped so too.
//
// A save that asked the user about the file (ExpectTarget) looks at it once more right before R4, and
// in place before I1: where another program changed it since the answer (its identity, stamp or
// bytes), the save fails as one that failed before R4 or I1 does, and the file stays as that program
// left it.
#include "basekit/FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include "basekit/DiskRoom.h"
#include "basekit/OldContents.h"
#include "basekit/UniqueFile.h"

namespace {

// Follows symbolic links from path to the file they name, a relative link read from the link's
// folder; a name that does not exist (a new file, or a dangling link's target) ends the walk. False
// with errno set when a name cannot be looked at (an input/output error, a stale handle): taken for
// no file, a link there would be replaced by a file. False too when a link cannot be read or the
// chain loops.
bool ResolveLinks(CFileSystemCalls& calls, std::string& path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info;
        if (calls.LinkStatPath(path.c_str(), &info) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(info.st_mode))
            return true;
        // The system follows no link longer than PATH_MAX either.
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = calls.ReadLink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) >= buffer.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::string target(buffer.data(), static_cast<size_t>(n));
        if (target.empty()) {
            errno = ENOENT;
            return false;
        }
        if (target[0] != '/') {
            const size_t slash = path.find_last_of('/');
            if (slash != std::string::npos)
                target.insert(0, path, 0, slash + 1);
        }
        path = target;
    }
    errno = ELOOP;
    return false;
}

// The folder refuses what a rename needs (a new entry, or replacing another user's entry in a sticky
// folder), or the target is a mount point: the file itself may still be writable in place.
bool RefusedByFolder(int code) { return code == EACCES || code == EPERM || code == EROFS || code == EBUSY; }

// The reason of a save that the folder refused (folderCode) and that could not be written in place
// either (inPlaceCode): where the file may not be written, the folder's refusal says why; any other
// failure of the write in place (a file that cannot be looked at, another program's lease) is it.
int InPlaceRefusal(int folderCode, int inPlaceCode) {
    return RefusedByFolder(inPlaceCode) ? folderCode : inPlaceCode;
}


// A fallocate that the file system does not have (ext3, NFS before 4.2, many FUSE file systems) or
// that a seccomp filter refuses: nothing is reserved, and the free space decides.
bool NoReservation(int code) { return code == EOPNOTSUPP || code == ENOSYS || code == EPERM; }

const char* const NO_COPY = "; no copy of the old contents could be kept, so the file was left as it was";
const char* const NO_RECORD = "; no record of the copy could be kept, so the file was left as it was";
const char* const NO_MODE = "; the file's mode could not be kept, so the file was left as it was";
// A save whose last step did not last: the file holds the new text now, but a power cut may undo
// the rename, or bring back the copy of the old contents with its record.
const char* const RENAME_NOT_LASTING =
    "; the file holds the new text, but its folder could not be synced: after a power cut it may hold its old text";
const char* const REMOVAL_NOT_LASTING =
    "; the file holds the new text, but the removal of the copy of its old contents could not be synced: after a "
    "power cut the next start may report that copy as if the save had not ended";

std::mutex& SpareFolderLock() {
    static std::mutex lock;
    return lock;
}

std::string& SpareFolderSetting() {
    static std::string folder;
    return folder;
}

// Where a copy of old contents goes when the file's own folder takes no new file.
std::string SpareFolder() {
    std::lock_guard<std::mutex> hold(SpareFolderLock());
    if (!SpareFolderSetting().empty())
        return SpareFolderSetting();
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp == '/' ? tmp : "/tmp";
}

}  // namespace

void CFileReplacement::SetSpareFolder(const std::string& folder) {
    std::lock_guard<std::mutex> hold(SpareFolderLock());
    SpareFolderSetting() = folder;
    while (SpareFolderSetting().size() > 1 && SpareFolderSetting().back() == '/')
        SpareFolderSetting().pop_back();
}

bool CFileReplacement::Fail(int code) { return Fail(std::strerror(code)); }

// The reason names a temporary file that could not be removed and that no record tells the next
// start of.
bool CFileReplacement::Fail(const std::string& reason) {
    Abandon();
    m_strError = reason + m_strLeft;
    return false;
}

bool CFileReplacement::Begin(const std::string& path) {
    Abandon();
    m_strError.clear();
    m_strLeft.clear();
    m_nWriteError = 0;
    m_bKeepMode = false;
    m_bExpectTarget = false;
    m_bTargetChanged = false;
    if (path.empty())
        return Fail("no file name");
    m_strTarget = path;
    if (!ResolveLinks(m_calls, m_strTarget))
        return Fail(errno);
    // Only a name that is not there is a new file: a file that cannot be looked at (an input/output
    // error, a stale handle or an interrupted call on NFS and FUSE, no memory) would lose its mode,
    // owner and other names to a new one. A path through a file that is no folder (ENOTDIR) names
    // no file either; it is refused here with the reason its create would give.
    struct stat old;
    const bool exists = m_calls.StatPath(m_strTarget.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return Fail(errno);
    if (exists && S_ISDIR(old.st_mode))
        return Fail("is a directory");
    if (exists && !S_ISREG(old.st_mode))
        return Fail("not a regular file");
    // A rename would give the new text to this name only and leave the file's other names the old
    // one. A file the user may not write is replaced as any other, its other names keeping the old
    // text; any other refusal (another program's lease, a read-only file system) refuses the save.
    if (exists && old.st_nlink > 1) {
        if (OpenInPlace())
            return true;
        if (errno != EACCES && errno != EPERM)
            return Fail(errno);
    }
    // A file that is there is replaced by one for its owner alone until it has the old one's owner
    // and mode, so that no other user opens it in between and reads what it is given; a new file
    // gets the mode any new file gets.
    m_fd = m_temporaryRecord.Create(SpareFolder(), m_strTarget, m_strTarget + '.', O_WRONLY, exists ? 0600 : 0666,
                                    &m_strTemporary);
    if (m_fd < 0) {
        int code = errno;
        if (exists && RefusedByFolder(code)) {
            if (OpenInPlace())
                return true;
            code = InPlaceRefusal(code, errno);
        }
        return Fail(code);
    }
    if (exists) {
        KeepOwner(old);
        m_nOldMode = old.st_mode & 07777;
        m_bKeepMode = true;
    }
    return true;
}

bool CFileReplacement::OpenInPlace() {
    // Not truncated here: the old contents stay until Commit writes the new ones over them.
    m_fd = m_calls.Open(m_strTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (m_fd < 0)
        return false;
    // A file that cannot be looked at (an input/output error) is refused with that reason.
    struct stat info;
    const int looked = m_calls.Stat(m_fd, &info) == 0 ? 0 : errno;
    if (looked != 0 || !S_ISREG(info.st_mode)) {
        m_calls.Close(m_fd);
        m_fd = -1;
        errno = looked != 0 ? looked : EINVAL;
        return false;
    }
    m_bInPlace = true;
    // The new text is most often about as long as the old: room for it at once spares the copies
    // and the fresh pages of a buffer that doubles as it grows.
    // Where the memory is not there, the buffer grows as the bytes come.
    constexpr off_t MOST_RESERVED = off_t(1) << 30;
    try {
        m_strInPlace.reserve(static_cast<std::size_t>(std::min(info.st_size + info.st_size / 8 + 4096, MOST_RESERVED)));
    } catch (const std::bad_alloc&) {
    }
    return true;
}

// As root the temporary file is root's: give it the old owner and group. A user who may not give
// the file away may still give it a group the user is in. The mode comes after the last write (see
// KeepMode), as a change of owner clears a set-user-ID bit.
void CFileReplacement::KeepOwner(const struct stat& old) {
    if (m_calls.ChangeOwner(m_fd, old.st_uid, old.st_gid) != 0 &&
        m_calls.ChangeOwner(m_fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Best effort: the file becomes the user's, as any new file would.
    }
}

// The temporary file takes the old file's mode once its last byte is written: a write by a user
// other than root takes a set-user-ID bit away. Where the mode cannot be set (a file system or a
// seccomp filter that refuses it) and the file does not have it anyway, the rename would leave the
// file its owner's alone: 0, or the errno.
int CFileReplacement::KeepMode() {
    if (!m_bKeepMode || m_calls.ChangeMode(m_fd, m_nOldMode) == 0)
        return 0;
    const int code = errno;
    struct stat now;
    return m_calls.Stat(m_fd, &now) == 0 && (now.st_mode & 07777) == m_nOldMode ? 0 : code;
}

bool CFileReplacement::Write(const char* data, std::size_t size) {
    if (m_fd < 0 || m_nWriteError != 0)
        return false;
    if (m_bInPlace) {
        try {
            m_strInPlace.append(data, size);
            return true;
        } catch (const std::bad_alloc&) {
            // Gathering the bytes for the write in place needs memory that is not there: refused.
            m_nWriteError = ENOMEM;
        } catch (const std::length_error&) {
            m_nWriteError = ENOMEM;
        }
        m_strError = std::strerror(m_nWriteError);
        return false;
    }
    m_nWriteError = WriteFully(m_calls, m_fd, data, size);
    if (m_nWriteError == 0)
        return true;
    m_strError = std::strerror(m_nWriteError);
    return false;
}

bool CFileReplacement::Commit() {
    if (m_fd < 0) {
        // Begin failed (its reason stays) or was never called.
        if (m_strError.empty())
            m_strError = "no file was begun";
        Abandon();
        return false;
    }
    if (m_bInPlace && m_nWriteError != 0)
        return FailInPlace(m_nWriteError);
    if (m_bInPlace) {
        const std::string bytes = std::move(m_strInPlace);
        try {
            return WriteInPlace(bytes);
        } catch (const std::bad_alloc&) {
            // Nothing allocates once the file's first byte changed but a message: the file is either
            // untouched or put back (or its copy kept and named before the message was made).
            return FailInPlace(ENOMEM);
        }
    }
    int code = m_nWriteError;
    if (code == 0 && (code = KeepMode()) != 0)
        return Fail(std::string(std::strerror(code)) + NO_MODE);
    // A full disk shows at the write or, on file systems that allocate late, at the sync or close.
    if (code == 0)
        code = SyncFully(m_calls, m_fd);
    if (m_calls.Close(m_fd) != 0 && errno != EINTR && code == 0)
        code = errno;
    m_fd = -1;
    // As late as can be: the file the rename replaces is the one the user was asked about.
    if (code == 0 && !TargetAsExpected())
        return false;
    if (code == 0 && m_calls.Rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0) {
        code = errno;
        // A sticky folder lets the user make the temporary file but not put it in another user's
        // file's place: write that file in place when the user may.
        std::string bytes;
        if (RefusedByFolder(code) && ReadTemporary(&bytes)) {
            Abandon();
            if (OpenInPlace())
                return WriteInPlace(bytes);
            code = InPlaceRefusal(code, errno);
        }
    }
    if (code != 0)
        return Fail(code);
    m_strTemporary.clear();
    code = SyncFolderOf(m_calls, m_strTarget);
    m_temporaryRecord.DropRecord();
    if (code != 0)
        return Fail(std::string(std::strerror(code)) + RENAME_NOT_LASTING);
    return true;
}

void CFileReplacement::ExpectTarget(const SFileState& state) {
    m_expectedTarget = state;
    m_bExpectTarget = true;
}

bool CFileReplacement::TargetAsExpected() {
    if (!m_bExpectTarget)
        return true;
    // In place, the bytes go to the file opened at Begin, which must be the one the name leads to.
    struct stat open;
    const SFileState now = LookAtFile(m_strTarget, m_calls);
    if (SameFileState(now, m_expectedTarget) &&
        !(m_fd >= 0 && (m_calls.Stat(m_fd, &open) != 0 || static_cast<uint64_t>(open.st_dev) != now.device ||
                        static_cast<uint64_t>(open.st_ino) != now.inode)))
        return true;
    m_bTargetChanged = true;
    const std::string reason = "the file was changed by another program since the question about it; it was left as it is";
    return m_bInPlace ? FailInPlace(reason) : Fail(reason);
}

bool CFileReplacement::ReadTemporary(std::string* bytes) {
    const int fd = m_calls.Open(m_strTemporary.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    char buffer[65536];
    ssize_t n;
    try {
        while ((n = m_calls.Read(fd, buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            bytes->append(buffer, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        n = -1;
        errno = ENOMEM;
    }
    m_calls.Close(fd);
    return n == 0;
}

// Steps I1 to I10 of the table above. Room comes first, so that a full disk or the file-size limit
// usually refuses before anything is written, and before the copy, so that a copy beside the file
// cannot take the blocks the write needs. A refused save gives back what the reservation took (all
// but a map of the file's blocks that it grew, which the reason then names: see DropGrownMap) and
// leaves the file's modification time and mode as they were; so does a failure before the first new
// byte landed. Any failure after that (a disk that filled anyway, an I/O error, a cut or sync that
// failed) puts the old contents back from the copy and gives back the blocks the save took.
bool CFileReplacement::WriteInPlace(const std::string& bytes) {
    if (!TargetAsExpected())
        return false;
    const off_t size = static_cast<off_t>(bytes.size());
    struct stat old;
    if (m_calls.Stat(m_fd, &old) != 0)
        return FailInPlace(errno);
    if (!WithinSizeLimit(size))
        return FailInPlace(EFBIG);
    COldContents copy(m_calls);
    int code = copy.Open(m_strTarget, old);
    if (code != 0)
        return FailInPlace(std::string(std::strerror(code)) + NO_COPY);
    unsigned long long blocksTheWriteTakes = 0;
    m_bBlocksAnew = false;
    if ((code = Reserve(size, old, copy.DataRanges(), &blocksTheWriteTakes)) == 0) {
        std::vector<std::string> folders{FolderOf(m_strTarget)};
        if (folders.front() != SpareFolder())
            folders.push_back(SpareFolder());
        if (copy.Make(folders, old.st_dev, blocksTheWriteTakes, m_bBlocksAnew) != 0) {
            copy.GiveBack(m_fd, old.st_blocks);
            KeepTimesAndMode(old);
            return FailInPlace(copy.WhyNot() + (copy.NoRecord() ? NO_RECORD : NO_COPY) + copy.LeftBehind() +
                               BlocksStillHeld(old, 0, false));
        }
    }
    std::size_t written = 0;
    bool cut = false;
    if (code == 0)
        code = WriteStartingSync(m_calls, m_fd, bytes.data(), bytes.size(), &written);
    // The old contents may be longer than the new.
    if (code == 0) {
        cut = true;
        if (m_calls.Truncate(m_fd, size) != 0)
            code = errno;
    }
    if (code == 0)
        code = SyncFully(m_calls, m_fd);
    int putBack = 0;
    std::string held;
    if (code != 0) {
        // The file changed only where the system took bytes: written counts those of every write
        // that returned, a short one before the failure included, and a write that failed took none.
        // Where no byte changed, the file keeps its bytes: rewriting them only to drop a map the
        // reservation grew would, on a disk that fails every write, fail as the write did and leave
        // the file empty.
        const bool changedAny = written > 0 || cut;
        const off_t changed = cut ? std::max(old.st_size, size) : static_cast<off_t>(written);
        if (changedAny)
            putBack = copy.PutBack(m_fd, changed, m_bBlocksAnew);
        else
            copy.GiveBack(m_fd, old.st_blocks);
        if (changedAny && putBack == 0)
            putBack = DropGrownMap(copy, old);
        if (putBack != 0) {
            copy.Keep();
            copy.GiveBackUnused(m_fd, changed);
        } else {
            KeepTimesAndMode(old);
            held = BlocksStillHeld(old, copy.SharedBack() ? 0 : changed, changedAny && !copy.Path().empty());
        }
    }
    // A file system that writes at the close (NFS) may report there that the new bytes did not land,
    // when nothing can be put back any more: the copy stays.
    const bool closed = m_calls.Close(m_fd) == 0 || errno == EINTR;
    const int closeCode = errno;
    m_fd = -1;
    if (code == 0 && closed) {
        if (const int lasting = copy.Drop())
            return FailInPlace(std::string(std::strerror(lasting)) + REMOVAL_NOT_LASTING);
        return true;
    }
    if (code == 0 && !copy.Path().empty()) {
        copy.Keep();
        return FailInPlace(std::string(std::strerror(closeCode)) + "; the old contents are kept in " + copy.Path());
    }
    if (code == 0 && old.st_size == 0)
        return FailInPlace(std::string(std::strerror(closeCode)) + "; the file was empty, and may hold the new text "
                                                                    "now, or part of it");
    if (code == 0 || putBack == 0)
        return FailInPlace(std::string(std::strerror(code ? code : closeCode)) + held);
    const std::string reason = std::string(std::strerror(code)) + "; putting the old contents back failed too (" +
                               std::strerror(putBack) + ")";
    if (copy.Path().empty())
        return FailInPlace(reason + ": the file was empty");
    return FailInPlace(reason + ": they are kept in " + copy.Path());
}

// Where the reservation grew the file's map of its blocks, cutting the file back to its old length
// gives back the blocks the map found but not the map's own: ext4's extent tree leaves the inode for
// a file in more than four pieces (a reservation where the free space lies in pieces), and keeps its
// depth until the file is cut to nothing. So where the file holds more blocks than before and the
// complete copy is there, the old contents are put back whole into the file cut to nothing. A kill
// in between leaves the file empty and its old text in the copy, named and synced, as a kill while
// the new text is written leaves part of it. Only for a file whose bytes the failed save changed:
// one it left as it was is not rewritten for the map's sake (on a failing disk the rewrite fails as
// the write did, and leaves the file empty), and the reason names the map's blocks instead. 0, or
// the errno of that put-back.
int CFileReplacement::DropGrownMap(COldContents& copy, const struct stat& old) {
    struct stat now;
    if (m_bBlocksAnew || copy.Path().empty() || m_calls.Stat(m_fd, &now) != 0 || now.st_blocks <= old.st_blocks)
        return 0;
    return copy.PutBackWhole(m_fd);
}

// The file's contents are as they were: so are its modification time and, where writing took away
// a set-user-ID or set-group-ID bit, its mode (as far as the user may set them).
void CFileReplacement::KeepTimesAndMode(const struct stat& old) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
    m_calls.SetTimes(m_fd, times);
    struct stat now;
    if (m_calls.Stat(m_fd, &now) == 0 && (now.st_mode & 07777) != (old.st_mode & 07777))
        m_calls.ChangeMode(m_fd, old.st_mode & 07777);
}

// Where the disk holds more of the file than before, the reason says how much, as the user finds the
// disk fuller than before the save. On a copy-on-write file system whose file could not share its
// copy's blocks (the copy lay on another file system), the blocks of the old text that the changed
// bytes were in stay held beside those they were written back to, for as long as the rest of the
// old text refers to them: at most the changed range. Else the file may hold blocks where it had
// holes, where the file system cannot punch them again, or the blocks of a map that a reservation
// grew where the old contents were not put back whole (a refused save, no copy, or a failure before
// the first byte changed).
std::string CFileReplacement::BlocksStillHeld(const struct stat& old, off_t rewritten, bool putBack) const {
    struct stat now;
    if (m_calls.Stat(m_fd, &now) != 0)
        return std::string();
    const long long block = now.st_blksize > 0 ? now.st_blksize : 4096;
    if (m_bBlocksAnew && rewritten > 0) {
        const long long bytes = (std::min(rewritten, old.st_size) + block - 1) / block * block;
        return "; the old contents were put back, but the disk keeps up to " + std::to_string((bytes + 1023) / 1024) +
               " KiB more in use until the file is saved again";
    }
    if (now.st_blocks <= old.st_blocks)
        return std::string();
    const long long kib = (static_cast<long long>(now.st_blocks - old.st_blocks) * 512 + 1023) / 1024;
    return std::string(putBack ? "; the old contents were put back, but the file" : "; the file") + " now takes " +
           std::to_string(kib) + " KiB more of the disk than before";
}

bool CFileReplacement::FailInPlace(int code) { return FailInPlace(std::strerror(code)); }

bool CFileReplacement::FailInPlace(const std::string& reason) {
    m_bInPlace = false;
    return Fail(reason);
}

// The limit stops a write at its offset whatever the file's length, so a file that need not grow is
// no exception.
bool CFileReplacement::WithinSizeLimit(off_t size) const {
    rlimit limit;
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           static_cast<rlim_t>(size) <= limit.rlim_cur;
}

// The blocks for the new length are reserved without changing the file's length. Where the file
// system cannot reserve, its free space must hold the blocks the write needs beyond those the file
// holds where the new bytes go. A copy-on-write file system reserves only where the file held
// nothing, so the bytes it overwrites need free blocks as well.
int CFileReplacement::Reserve(off_t size, const struct stat& old, const std::vector<std::pair<off_t, off_t>>& held,
                              unsigned long long* blocksTheWriteTakes) {
    const off_t oldSize = old.st_size;
    const unsigned long long allocatedBytes = static_cast<unsigned long long>(old.st_blocks) * 512;
    *blocksTheWriteTakes = 0;
    // Nothing to reserve for an empty text (the call refuses a length of 0).
    if (size == 0)
        return 0;
    // Nor where the file holds every byte the new text goes over (a text no longer than the old one,
    // over no hole): the call would still set the modification time and take a set-user-ID bit away
    // (ext4), which a user who may write the file but does not own it cannot set back.
    off_t heldTo = 0;
    for (const auto& [start, end] : held)
        if (start <= heldTo)
            heldTo = std::max(heldTo, end);
    const bool reserved = heldTo >= size || m_calls.Allocate(m_fd, size) == 0;
    const int code = errno;
    if (!reserved && !NoReservation(code))
        return code;
    struct statfs disk;
    if (m_calls.StatFileSystem(m_fd, &disk) != 0)
        return 0;  // unknown: let the write tell (a failure puts the old contents back)
    const unsigned long long block = BlockSizeOf(disk);
    m_bBlocksAnew = WritesBlocksAnew(disk);
    if (!m_bBlocksAnew)
        *blocksTheWriteTakes = reserved ? 0 : BlocksToWrite(size, held, block, allocatedBytes);
    else
        *blocksTheWriteTakes = BlocksToWrite(reserved ? std::min(size, oldSize) : size, {}, block);
    return HasFreeBlocks(disk, *blocksTheWriteTakes) ? 0 : ENOSPC;
}

void CFileReplacement::Abandon() {
    if (m_fd >= 0) {
        m_calls.Close(m_fd);
        m_fd = -1;
    }
    m_bInPlace = false;
    m_strInPlace.clear();
    if (!m_strTemporary.empty()) {
        if (!m_temporaryRecord.Remove(m_strTemporary)) {
            const std::string why = std::strerror(errno);
            m_strLeft += "; the temporary file " + FullPath(m_strTemporary) + " could not be removed (" + why + ")";
        }
        m_strTemporary.clear();
    }
}
