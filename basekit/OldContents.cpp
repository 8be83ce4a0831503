// A synced, sparse copy of a file's old contents, and putting them back into the file.
#include "basekit/OldContents.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "basekit/DiskRoom.h"
#include "basekit/UniqueFile.h"

namespace {

constexpr std::size_t CHUNK = 1 << 16;

}  // namespace

COldContents::~COldContents() {
    if (m_from >= 0)
        m_calls.Close(m_from);
    if (!m_bKeep)
        Remove();
    else if (m_fd >= 0)
        m_calls.Close(m_fd);
}

int COldContents::Open(const std::string& path, const struct stat& old) {
    m_nSize = old.st_size;
    m_strName = LastNameOf(path);
    m_data.clear();
    if (m_nSize == 0)
        return 0;
    // Read through a descriptor of its own (the file is open for writing only), checked to be the
    // same file, so that a name that changed in between never gives another file's bytes.
    m_from = m_calls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (m_from < 0)
        return errno;
    struct stat same;
    if (::fstat(m_from, &same) != 0 || same.st_dev != old.st_dev || same.st_ino != old.st_ino)
        return ESTALE;
    FindData(m_from);
    return 0;
}

int COldContents::Make(const std::vector<std::string>& folders, dev_t device, unsigned long long blocksTheWriteTakes) {
    const int code = MakeIn(folders, device, blocksTheWriteTakes);
    if (m_from >= 0)
        m_calls.Close(m_from);
    m_from = -1;
    return code;
}

int COldContents::MakeIn(const std::vector<std::string>& folders, dev_t device, unsigned long long blocksTheWriteTakes) {
    if (m_nSize == 0)
        return 0;
    int first = 0;
    for (const std::string& folder : folders) {
        // A copy that cannot fit is not begun: filling the disk to its last block, even for a
        // moment, would make other programs' writes fail.
        int code = RoomFor(folder, device, blocksTheWriteTakes) ? 0 : ENOSPC;
        if (code == 0) {
            m_fd = CreateUniqueFile(m_calls, folder + '/' + m_strName + ".old-", O_RDWR, 0600, &m_strPath);
            code = m_fd < 0 ? errno : 0;
        }
        for (const auto& [start, end] : m_data)
            if (code == 0)
                code = CopyInto(m_from, m_fd, start, end);
        if (code == 0 && m_calls.Truncate(m_fd, m_nSize) != 0)
            code = errno;
        if (code == 0)
            code = SyncFully(m_calls, m_fd);
        if (code == 0) {
            SyncFolderOf(m_calls, m_strPath);
            return 0;
        }
        Remove();
        if (first == 0)
            first = code;
    }
    return first ? first : ENOENT;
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

// Whether the file system of folder has the blocks the copy needs, and on the file's own file system
// those the write still takes as well; true where it does not tell.
bool COldContents::RoomFor(const std::string& folder, dev_t device, unsigned long long blocksTheWriteTakes) {
    const int fd = m_calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return true;  // the copy's creation tells why not
    struct statfs disk;
    struct stat info;
    const bool known = m_calls.StatFileSystem(fd, &disk) == 0;
    const bool sameDisk = ::fstat(fd, &info) == 0 && info.st_dev == device;
    m_calls.Close(fd);
    return !known ||
           HasFreeBlocks(disk, BlocksToCopy(m_data, BlockSizeOf(disk)) + (sameDisk ? blocksTheWriteTakes : 0));
}

int COldContents::CopyInto(int from, int to, off_t start, off_t end) {
    if (m_calls.Seek(from, start, SEEK_SET) != start || m_calls.Seek(to, start, SEEK_SET) != start)
        return errno ? errno : EIO;
    std::vector<char> buffer(CHUNK);
    while (start < end) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(end - start, CHUNK));
        const ssize_t n = m_calls.Read(from, buffer.data(), want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;  // the file grew shorter than it was
        if (const int code = WriteFully(m_calls, to, buffer.data(), static_cast<std::size_t>(n)))
            return code;
        start += n;
    }
    return 0;
}

int COldContents::Zero(int file, off_t start, off_t end) {
    if (m_calls.Seek(file, start, SEEK_SET) != start)
        return errno ? errno : EIO;
    const std::vector<char> zeros(CHUNK, '\0');
    while (start < end) {
        const std::size_t size = static_cast<std::size_t>(std::min<off_t>(end - start, CHUNK));
        if (const int code = WriteFully(m_calls, file, zeros.data(), size))
            return code;
        start += static_cast<off_t>(size);
    }
    return 0;
}

// Only the changed bytes are written back: on a copy-on-write file system every block written needs a
// free one, and the disk may be full. An old hole becomes a hole again (blocks given back), or reads
// as zeros where the file system cannot punch one.
int COldContents::PutBack(int file, off_t changed, bool blocksAnew) {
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

// A reservation fills the old holes and the room past the old length; cutting the file to its old
// length gives back the latter (ext4, btrfs), punching the holes the former.
void COldContents::GiveBack(int file) {
    off_t position = 0;
    for (const auto& [start, stop] : m_data) {
        if (position < start)
            m_calls.Deallocate(file, position, start - position);
        position = stop;
    }
    if (position < m_nSize)
        m_calls.Deallocate(file, position, m_nSize - position);
    m_calls.Truncate(file, m_nSize);
}

void COldContents::Remove() {
    if (m_fd >= 0) {
        m_calls.Close(m_fd);
        m_fd = -1;
    }
    if (!m_strPath.empty()) {
        m_calls.Unlink(m_strPath.c_str());
        m_strPath.clear();
    }
}
