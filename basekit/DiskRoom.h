// Whether a file system has room for a file's new contents written over its old ones, told from what
// fstatfs reports before a byte is written. The count errs on the side of too many blocks: it is
// the early refusal of a write in place, and a save it lets through that still finds the disk full
// puts the old contents back (see OldContents.h).
#pragma once

#include <sys/statfs.h>
#include <sys/types.h>

#include <utility>
#include <vector>

// Whether the file system writes each block anew rather than over the old one (copy on write:
// btrfs, bcachefs, ZFS), so that overwriting bytes the file holds needs free blocks too.
bool WritesBlocksAnew(const struct statfs& disk);

// The allocation unit the free counts are in (f_frsize; f_bsize where a file system leaves it 0).
unsigned long long BlockSizeOf(const struct statfs& disk);

// The free blocks of blockSize bytes that writing the first size bytes of a file needs: the data
// blocks that the file does not hold yet where the bytes go (held: the ranges [start, end) that hold
// bytes; none are held on a file system that writes blocks anew), and the map blocks that find them
// (indirect blocks on ext2 and ext3, extent-tree blocks on ext4), counted as for a file in the most
// pieces, less those a file without holes holds already (allocatedBytes: all it holds, st_blocks
// times 512, map blocks included). An old file's blocks past the new length or a sparse file's
// blocks elsewhere do not count.
unsigned long long BlocksToWrite(off_t size, const std::vector<std::pair<off_t, off_t>>& held,
                                 unsigned long long blockSize, unsigned long long allocatedBytes = 0);

// The free blocks of blockSize bytes that a new file holding bytes in the ranges data needs, with
// its map blocks.
unsigned long long BlocksToCopy(const std::vector<std::pair<off_t, off_t>>& data, unsigned long long blockSize);

// Whether blocks free blocks are there for any user (f_bavail: the blocks a file system keeps back
// for root are not taken to be this process's, as root in a user namespace may not use them). True
// where the file system reports no sizes (ramfs, some FUSE file systems): the write tells.
bool HasFreeBlocks(const struct statfs& disk, unsigned long long blocks);
