// A synced, sparse copy of a file's old contents, named only once complete, and putting them back
// into the file.
#include "basekit/OldContents.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "basekit/DiskRoom.h"
#include "basekit/UnfinishedFile.h"
#include "basekit/UniqueFile.h"

namespace {

constexpr std::size_t CHUNK = 1 << 16;

}  // namespace

COldContents::~COldContents() {
    if (m_from >= 0)
        m_calls.Close(m_from);
    if (!m_bKeep) {
        Remove();
        return;
    }
    // The copy and its record stay for the next start to report.
    if (m_record >= 0)
        m_calls.Close(m_record);
    if (m_fd >= 0)
        m_calls.Close(m_fd);
}

int COldContents::Open(const std::string& path, const struct stat& old) {
    m_nSize = old.st_size;
    m_strName = CutName(LastNameOf(path), LONGEST_NAME);
    m_data.clear();
    if (m_nSize == 0)
        return 0;
    try {
        m_strSource = FullPath(path);
        m_buffer.resize(CHUNK);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    // Read through a descriptor of its own (the file is open for writing only), checked to be the
    // same file, so that a name that changed in between never gives another file's bytes.
    m_from = m_calls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (m_from < 0)
        return errno;
    struct stat same;
    if (m_calls.Stat(m_from, &same) != 0)
        return errno;
    if (same.st_dev != old.st_dev || same.st_ino != old.st_ino)
        return ESTALE;
    FindData(m_from);
    return 0;
}

int COldContents::Make(const std::vector<std::string>& folders, dev_t device, unsigned long long blocksTheWriteTakes,
                       bool blocksAnew) {
    m_strWhyNot.clear();
    m_strLeft.clear();
    m_bNoRecord = false;
    m_bBlocksAnew = blocksAnew;
    m_strSpare = folders.size() > 1 ? folders[1] : std::string();
    int code = m_nSize == 0 ? 0 : ENOENT;
    for (std::size_t i = 0; m_nSize != 0 && i < folders.size(); ++i) {
        for (const bool unnamed : {true, false}) {
            CAttempt attempt(m_calls, folders[i], i > 0, unnamed, device, blocksTheWriteTakes);
            if ((code = MakeIn(attempt)) != TRY_NAMED)
                break;
        }
        if (code == 0)
            break;
        // A copy without its record is no copy to rely on, and the next folder's would need one too.
        m_strWhyNot += (m_strWhyNot.empty() ? "" : ", ") + std::string(std::strerror(code)) + " in " +
                       (m_bNoRecord ? m_strSpare : folders[i]);
        if (m_bNoRecord)
            break;
    }
    if (m_from >= 0)
        m_calls.Close(m_from);
    m_from = -1;
    return code;
}

// The steps run in order until one fails; what they made goes then.
int COldContents::MakeIn(CAttempt& attempt) {
    using Step = int (COldContents::*)(CAttempt&);
    static constexpr Step STEPS[] = {&COldContents::CheckRoom, &COldContents::MakeSourceRecord,
                                     &COldContents::OpenCopy,  &COldContents::MakeBesideRecord,
                                     &COldContents::FillCopy,  &COldContents::SyncRecord,
                                     &COldContents::SyncCopy,  &COldContents::NameCopy};
    int code = 0;
    for (const Step step : STEPS)
        if ((code = (this->*step)(attempt)) != 0)
            break;
    // Removed while the copy is locked: a search that finds the name finds it held. Where it stays
    // and no record tells of it, the reason names it.
    if (!attempt.partial.empty() && !attempt.unfinished.Remove(attempt.partial)) {
        const std::string why = std::strerror(errno);
        m_strLeft += "; the unfinished copy " + FullPath(attempt.partial) + " could not be removed (" + why + ")";
    }
    // The copy's name lasts before the file's first byte changes: where its folder cannot be synced,
    // a power cut while the file is written could take the name, and with it the old text. The
    // folders are kept for the removals at the end, which must not allocate once the file changed.
    if (code == 0) {
        m_strCopyFolder = FolderOf(m_strPath);
        m_strRecordFolder = m_strRecord.empty() ? std::string() : FolderOf(m_strRecord);
        code = SyncFolder(m_calls, m_strCopyFolder);
    }
    if (code != 0)
        Remove();
    return code;
}

// A copy that cannot fit is not begun: filling the disk to its last block, even for a moment, would
// make other programs' writes fail. Where every block is written anew, a copy on the file's own file
// system shares the file's blocks and needs none of its own.
int COldContents::CheckRoom(CAttempt& attempt) {
    return RoomFor(attempt.folder, attempt.device, attempt.blocksTheWriteTakes, m_bBlocksAnew) ? 0 : ENOSPC;
}

// A new private file under a unique name, locked before anything is written to it.
int COldContents::CreateLocked(const std::string& start, int flags, std::string* name, const char* end) {
    return CreateLockedFile(m_calls, start, flags, 0600, name, end);
}

// A record that could not be kept (code an errno; 0: none lost) ends the copy, and so the save.
int COldContents::LostRecord(int code) {
    if (code != 0)
        m_bNoRecord = true;
    return code;
}

// Away from the file, the record of the file the copy holds, in the copy's folder: its full path,
// open and locked while the copy is held. It lies beside the copy, so a folder that cannot keep it
// cannot keep the copy either: its failure is the folder's. Where the file's full path is not known
// (the current folder of a relative name was removed), none is made: the copy is reported by the
// file's name alone.
int COldContents::MakeSourceRecord(CAttempt& attempt) {
    if (!attempt.away || m_strSource.empty())
        return 0;
    m_record = CreateLocked(attempt.folder + '/' + m_strName + ".old-", O_WRONLY, &m_strRecord, SOURCE_END);
    if (m_record < 0)
        return errno;
    return WriteFully(m_calls, m_record, m_strSource.data(), m_strSource.size());
}

// Beside the file, the name of an unfinished copy is told of by a record in the spare folder, so
// that the next start removes what a kill left; in the spare folder the search knows the name.
int COldContents::OpenCopy(CAttempt& attempt) {
    if (attempt.unnamed) {
        m_fd = m_calls.Open(attempt.folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return NoUnnamedFile(errno) ? TRY_NAMED : errno;
        // No one else sees a file without a name, so its lock is free; the copy's name will share it.
        m_calls.Lock(m_fd, LOCK_EX | LOCK_NB);
        return 0;
    }
    m_fd = attempt.unfinished.Create(attempt.away ? std::string() : m_strSpare, m_strSource,
                                     attempt.folder + "/." + m_strName + ".old-", O_RDWR, 0600, &attempt.partial,
                                     PARTIAL_END, false);
    if (m_fd < 0)
        return errno;
    return LostRecord(attempt.unfinished.RecordError());
}

// Beside the file, the copy's record in the spare folder, open and locked while the copy is held,
// naming the copy's name to be (the record's own, without its end, in the copy's folder) and the
// copy by its identity, so that a file another program put under that name is never reported for
// it. None where the file lies in the spare folder (the search finds the copy there by its name) or
// its full path is not known (the copy is then not reported).
int COldContents::MakeBesideRecord(CAttempt& attempt) {
    if (attempt.away || m_strSpare.empty() || m_strSource.empty())
        return 0;
    if (const int code = m_copyIdentity.Read(m_calls, m_fd))
        return LostRecord(code);
    m_record = CreateLocked(m_strSpare + '/' + m_strName + ".old-", O_WRONLY, &m_strRecord, BESIDE_END);
    if (m_record < 0)
        return LostRecord(errno);
    return LostRecord(WriteBesideRecord(RecordedName(attempt.folder, false)));
}

// The copy takes its length first: a hole at its end needs no byte, and no cut after the bytes waits
// for the last of them on its way to the disk. Where every block is written anew, it shares the
// file's blocks where it can; bytes it is sent need blocks of their own.
int COldContents::FillCopy(CAttempt& attempt) {
    if (m_calls.Truncate(m_fd, m_nSize) != 0)
        return errno;
    if (m_bBlocksAnew && m_calls.Clone(m_fd, m_from) == 0)
        return 0;
    if (m_bBlocksAnew && !RoomFor(attempt.folder, attempt.device, attempt.blocksTheWriteTakes, false))
        return ENOSPC;
    for (const auto& [start, end] : m_data)
        if (const int code = SendInto(m_from, m_fd, start, end))
            return code;
    return 0;
}

// Synced while the copy's bytes are on their way to the disk already, so that the copy's own sync
// waits for little more. Beside the file the spare folder is synced with the record's name; the
// copy's own folder is synced once the copy has its name.
int COldContents::SyncRecord(CAttempt& attempt) {
    if (m_record < 0)
        return 0;
    int code = SyncFully(m_calls, m_record);
    if (attempt.away)
        return code;
    if (code == 0)
        code = SyncFolderOf(m_calls, m_strRecord);
    return LostRecord(code);
}

int COldContents::SyncCopy(CAttempt&) { return SyncFully(m_calls, m_fd); }

// The name a copy in folder takes where it is free: its record's, without the record's end.
std::string COldContents::RecordedName(const std::string& folder, bool away) const {
    const std::size_t end = std::strlen(away ? SOURCE_END : BESIDE_END);
    return folder + '/' + LastNameOf(m_strRecord.substr(0, m_strRecord.size() - end));
}

// The record of a copy beside the file: the file's full path, the copy's and the copy's identity.
// 0, or the errno.
int COldContents::WriteBesideRecord(const std::string& copy) {
    std::string text;
    try {
        CUnfinishedRecord record;
        record.saved = m_strSource;
        record.file = FullPath(copy);
        record.made = m_copyIdentity;
        if (record.file.empty())
            return ENOENT;
        text = record.Text();
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    if (m_calls.Seek(m_record, 0, SEEK_SET) != 0)
        return errno;
    int code = WriteFully(m_calls, m_record, text.data(), text.size());
    if (code == 0 && m_calls.Truncate(m_record, static_cast<off_t>(text.size())) != 0)
        code = errno;
    return code;
}

// Gives the complete copy the name its record holds. Beside the file another file may have that
// name: the copy then takes a new one, written into its record and synced first. Without a record
// the copy takes a new name. An unnamed copy is named through its /proc entry; where there is no
// /proc, it is made again named.
int COldContents::NameCopy(CAttempt& attempt) {
    const bool unnamed = attempt.unnamed;
    const std::string from = unnamed ? "/proc/self/fd/" + std::to_string(m_fd) : attempt.partial;
    std::string name = m_strRecord.empty() ? std::string() : RecordedName(attempt.folder, attempt.away);
    if (!name.empty() && m_calls.Link(from.c_str(), name.c_str()) != 0) {
        const bool taken = !attempt.away && errno == EEXIST;
        name.clear();
        if (!taken)
            return unnamed && errno == ENOENT ? TRY_NAMED : errno;
    }
    if (name.empty()) {
        name = TakeUniqueName(attempt.folder + '/' + m_strName + ".old-", "", [&](const std::string& candidate) {
            int code = m_strRecord.empty() ? 0 : WriteBesideRecord(candidate);
            if (code == 0 && !m_strRecord.empty())
                code = SyncFully(m_calls, m_record);
            if (LostRecord(code) != 0) {
                errno = code;
                return false;
            }
            return m_calls.Link(from.c_str(), candidate.c_str()) == 0;
        });
    }
    if (name.empty())
        return unnamed && errno == ENOENT ? TRY_NAMED : errno;
    m_strPath = name;
    return 0;
}

// The old file's ranges that hold bytes, found with SEEK_DATA and SEEK_HOLE; a file system that
// cannot tell has one range, the whole file.
void COldContents::FindData(int from) {
    off_t position = 0;
    while (position < m_nSize) {
        off_t start = m_calls.Seek(from, position, SEEK_DATA);
        off_t end = m_nSize;
        if (start < 0 && errno == ENXIO)
            break;  // the rest is a hole
        if (start < 0)
            start = position;
        else if ((end = m_calls.Seek(from, start, SEEK_HOLE)) < 0 || end > m_nSize)
            end = m_nSize;
        if (start >= end)
            break;
        m_data.emplace_back(start, end);
        position = end;
    }
}

// Whether the file system of folder has the blocks the copy needs (none for a copy that shares the
// file's blocks, on its own file system), and on the file's own file system those the write still
// takes as well; true where it does not tell.
bool COldContents::RoomFor(const std::string& folder, dev_t device, unsigned long long blocksTheWriteTakes,
                           bool sharing) {
    const int fd = m_calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return true;  // the copy's creation tells why not
    struct statfs disk;
    struct stat info;
    const bool known = m_calls.StatFileSystem(fd, &disk) == 0;
    const bool sameDisk = m_calls.Stat(fd, &info) == 0 && info.st_dev == device;
    m_calls.Close(fd);
    const unsigned long long copy = sharing && sameDisk ? 0 : BlocksToCopy(m_data, BlockSizeOf(disk));
    return !known || HasFreeBlocks(disk, copy + (sameDisk ? blocksTheWriteTakes : 0));
}

// The copy's bytes go inside the kernel, each SYNC_AHEAD of them started on its way to the disk as
// the next are sent, so that the copy's sync finds most of them written. Where the kernel cannot
// send them (a file system without the means, a seccomp filter) or the file ends early, the rest
// goes through the buffer, which tells the error.
int COldContents::SendInto(int from, int to, off_t start, off_t end) {
    if (m_calls.Seek(to, start, SEEK_SET) != start)
        return errno ? errno : EIO;
    while (start < end) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(end - start, SYNC_AHEAD));
        const ssize_t n = m_calls.SendFile(to, from, start, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return CopyInto(from, to, start, end);
        m_calls.StartSync(to, start, n);
        start += n;
    }
    return 0;
}

int COldContents::CopyInto(int from, int to, off_t start, off_t end) {
    if (m_calls.Seek(from, start, SEEK_SET) != start || m_calls.Seek(to, start, SEEK_SET) != start)
        return errno ? errno : EIO;
    while (start < end) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(end - start, CHUNK));
        const ssize_t n = m_calls.Read(from, m_buffer.data(), want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;  // the file grew shorter than it was
        if (const int code = WriteFully(m_calls, to, m_buffer.data(), static_cast<std::size_t>(n)))
            return code;
        start += n;
    }
    return 0;
}

int COldContents::Zero(int file, off_t start, off_t end) {
    if (m_calls.Seek(file, start, SEEK_SET) != start)
        return errno ? errno : EIO;
    std::fill(m_buffer.begin(), m_buffer.end(), '\0');
    while (start < end) {
        const std::size_t size = static_cast<std::size_t>(std::min<off_t>(end - start, CHUNK));
        if (const int code = WriteFully(m_calls, file, m_buffer.data(), size))
            return code;
        start += static_cast<off_t>(size);
    }
    return 0;
}

// Only the changed bytes are written back: on a copy-on-write file system every block written needs a
// free one, and the disk may be full. An old hole becomes a hole again (blocks given back), or reads
// as zeros where the file system cannot punch one.
int COldContents::PutBack(int file, off_t changed, bool blocksAnew) {
    m_bSharedBack = blocksAnew && ShareCopysBlocks(file) == 0;
    if (m_bSharedBack)
        return 0;
    const off_t end = std::min(changed, m_nSize);
    // Where every block is written anew, the disk that filled holds no block for the old bytes
    // either: dropping the changed range first frees the blocks the new bytes took.
    if (blocksAnew && changed > 0)
        m_calls.Deallocate(file, 0, changed);
    off_t position = 0;
    auto holeBack = [&](off_t start, off_t stop) {
        if (start >= stop || m_calls.Deallocate(file, start, stop - start) == 0 || start >= end)
            return 0;
        return Zero(file, start, std::min(stop, end));
    };
    for (const auto& [start, stop] : m_data) {
        if (const int code = holeBack(position, start))
            return code;
        if (start < end)
            if (const int code = CopyInto(m_fd, file, start, std::min(stop, end)))
                return code;
        position = stop;
    }
    if (const int code = holeBack(position, m_nSize))
        return code;
    if (m_calls.Truncate(file, m_nSize) != 0)
        return errno;
    return SyncFully(m_calls, file);
}

int COldContents::PutBackWhole(int file) {
    if (m_nSize != 0 && m_strPath.empty())
        return EINVAL;  // no complete copy: the file's bytes are all there is
    if (m_calls.Truncate(file, 0) != 0)
        return errno;
    return PutBack(file, m_nSize, false);
}

// On a copy-on-write file system the file is made to share the copy's blocks, holes included, when
// both lie on it: the blocks the failed write took and those of the old text it overwrote, which
// the rest of the old text would otherwise keep held, go once nothing refers to them. The copy was
// cloned from the file after the reservation had filled its old holes, so it shares those blocks
// too (they read as zeros): the old holes are punched again, or the file would take them back. 0,
// or the errno where the file system cannot (the copy lies elsewhere, no reflinks).
int COldContents::ShareCopysBlocks(int file) {
    if (m_fd < 0)
        return EINVAL;  // an empty old file: nothing to share
    if (m_calls.Clone(file, m_fd) != 0)
        return errno;
    if (m_calls.Truncate(file, m_nSize) != 0)
        return errno;
    PunchOldHoles(file, 0);
    return SyncFully(m_calls, file);
}

// A reservation fills the old holes and the room past the old length; cutting the file to its old
// length gives back the latter (ext4, btrfs), punching the holes the former.
void COldContents::GiveBack(int file, blkcnt_t heldBefore) {
    struct stat now;
    if (m_calls.Stat(file, &now) == 0 && now.st_blocks <= heldBefore && now.st_size == m_nSize)
        return;
    PunchOldHoles(file, 0);
    m_calls.Truncate(file, m_nSize);
}

// A cut to the length the file has now drops the blocks reserved past its end.
void COldContents::GiveBackUnused(int file, off_t changed) {
    PunchOldHoles(file, changed);
    struct stat info;
    if (m_calls.Stat(file, &info) == 0)
        m_calls.Truncate(file, info.st_size);
}

void COldContents::PunchOldHoles(int file, off_t from) {
    auto punch = [&](off_t start, off_t stop) {
        start = std::max(start, from);
        if (start < stop)
            m_calls.Deallocate(file, start, stop - start);
    };
    off_t position = 0;
    for (const auto& [start, stop] : m_data) {
        punch(position, start);
        position = stop;
    }
    punch(position, m_nSize);
}

// Removes the record, then lets go of its lock.
void COldContents::DropRecord() {
    if (!m_strRecord.empty())
        m_calls.Unlink(m_strRecord.c_str());
    m_strRecord.clear();
    if (m_record >= 0) {
        m_calls.Close(m_record);
        m_record = -1;
    }
}

int COldContents::Drop() { return Remove(true); }

// The copy's name goes first, then its record (a record without its copy tells of nothing), and
// the locks only after both: a search that found either sees it held until it is gone. A copy whose
// name cannot be removed keeps its record, so that the next start reports it with its file. Where
// the removals must last (a save that ended), each folder is synced right after its removal: a
// power cut would otherwise bring back the copy and its record, and the next start report the old
// text of a save that ended. The record goes only once the copy's removal lasts, so that no power
// cut leaves a copy without its record; where that sync fails, the record stays for the next start
// to drop (its copy gone) or to report the copy with (the copy back after a power cut).
int COldContents::Remove(bool lasting) {
    int code = 0;
    if (!m_strPath.empty()) {
        if (m_calls.Unlink(m_strPath.c_str()) != 0 && errno != ENOENT)
            m_strRecord.clear();
        else if (lasting && (code = SyncFolder(m_calls, m_strCopyFolder)) != 0)
            m_strRecord.clear();
    }
    m_strPath.clear();
    const bool recorded = !m_strRecord.empty();
    DropRecord();
    if (lasting && code == 0 && recorded)
        code = SyncFolder(m_calls, m_strRecordFolder);
    if (m_fd >= 0) {
        m_calls.Close(m_fd);
        m_fd = -1;
    }
    return code;
}
