// Counting the free blocks a write in place needs.
#include "basekit/DiskRoom.h"

#include <algorithm>

namespace {

// File system magic numbers (fstatfs's f_type).
constexpr long BTRFS_MAGIC = 0x9123683E;
constexpr long BCACHEFS_MAGIC = 0xCA451A4E;
constexpr long ZFS_MAGIC = 0x2FC12FC1;

// The map blocks of a file of n data blocks. A map block holds at least blockSize / 12 entries (an
// extent entry is 12 bytes, an indirect block's pointer 4), an entry finds at least one block, and
// the inode itself finds the first four (ext4 holds four extents there, ext2 and ext3 twelve
// blocks); each level above needs its own blocks up to a single one.
unsigned long long MapBlocks(unsigned long long n, unsigned long long blockSize) {
    const unsigned long long perBlock = std::max<unsigned long long>(blockSize / 12, 2);
    if (n <= 4)
        return 0;
    unsigned long long total = 0;
    do {
        n = (n + perBlock - 1) / perBlock;
        total += n;
    } while (n > 1);
    return total;
}

// The blocks a range of bytes lies in (a range starts on a block; only a file's last range may end
// inside one).
unsigned long long RangeBlocks(unsigned long long start, unsigned long long end, unsigned long long blockSize) {
    return start < end ? (end + blockSize - 1) / blockSize - start / blockSize : 0;
}

}  // namespace

bool WritesBlocksAnew(const struct statfs& disk) {
    const long type = static_cast<long>(disk.f_type);
    return type == BTRFS_MAGIC || type == BCACHEFS_MAGIC || type == ZFS_MAGIC;
}

unsigned long long BlockSizeOf(const struct statfs& disk) {
    return disk.f_frsize ? static_cast<unsigned long long>(disk.f_frsize) : static_cast<unsigned long long>(disk.f_bsize);
}

unsigned long long BlocksToWrite(off_t size, const std::vector<std::pair<off_t, off_t>>& held,
                                 unsigned long long blockSize, unsigned long long allocatedBytes) {
    if (size <= 0 || blockSize == 0)
        return 0;
    const unsigned long long length = static_cast<unsigned long long>(size);
    const unsigned long long needed = (length + blockSize - 1) / blockSize;
    // The blocks the write covers that a range holds.
    unsigned long long kept = 0;
    for (const auto& [start, end] : held)
        kept += RangeBlocks(static_cast<unsigned long long>(start),
                            std::min(static_cast<unsigned long long>(end), length), blockSize);
    if (kept >= needed)
        return 0;
    // A file in one range from its start holds its data blocks and, beyond them, its map blocks.
    unsigned long long mapHeld = 0;
    if (held.size() == 1 && held.front().first == 0) {
        const unsigned long long data = RangeBlocks(0, static_cast<unsigned long long>(held.front().second), blockSize);
        const unsigned long long all = allocatedBytes / blockSize;
        mapHeld = all > data ? all - data : 0;
    }
    const unsigned long long map = MapBlocks(needed, blockSize);
    return needed - kept + (map > mapHeld ? map - mapHeld : 0);
}

unsigned long long BlocksToCopy(const std::vector<std::pair<off_t, off_t>>& data, unsigned long long blockSize) {
    if (blockSize == 0)
        return 0;
    unsigned long long blocks = 0;
    for (const auto& [start, end] : data)
        blocks += RangeBlocks(static_cast<unsigned long long>(start), static_cast<unsigned long long>(end), blockSize);
    // Each range after the first may start a path of its own through the map's three levels.
    return blocks + MapBlocks(blocks, blockSize) + 3 * (data.empty() ? 0 : data.size() - 1);
}

bool HasFreeBlocks(const struct statfs& disk, unsigned long long blocks) {
    if (blocks == 0 || disk.f_blocks == 0 || BlockSizeOf(disk) == 0)
        return true;
    return blocks <= static_cast<unsigned long long>(disk.f_bavail);
}
