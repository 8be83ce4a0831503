// The free blocks a write in place is counted to need: data blocks not held where the new bytes go,
// and map blocks beyond those the file holds; and what counts as free.
#include <gtest/gtest.h>

#include <sys/statfs.h>

#include <string>
#include <utility>
#include <vector>

#include "basekit/DiskRoom.h"

// Each expected count is the blocks the text spans that the held ranges do not cover, plus map
// blocks: 46,090 bytes at 4 KiB span 12 blocks, none held, and 13 are expected.
TEST(DiskRoom, BlocksToWriteCountsDataAndMapBlocksNotHeld) {
    using Ranges = std::vector<std::pair<off_t, off_t>>;
    struct Case {
        const char* what;
        off_t size;
        Ranges held;
        unsigned long long blockSize, allocatedBytes, blocks;
    };
    // In the sparse rows, 51,200 bytes at 1 KiB span 50 blocks; nothing held below 102,400 gives
    // 51, and the first 10 held gives 41.
    const std::vector<Case> cases = {
        {"a shorter text over a whole file", 5000, {{0, 12288}}, 1024, 12288, 0},
        {"12 blocks to 13 (1 KiB): a data block and the first map block", 13312, {{0, 12288}}, 1024, 12288, 2},
        {"16 blocks and their map block to 17: a data block", 17408, {{0, 16384}}, 1024, 17408, 1},
        {"2 blocks to 6 (4 KiB): four data blocks and a map block", 24000, {{0, 8192}}, 4096, 8192, 5},
        {"a new file of 100 blocks (1 KiB): two map blocks and one above them", 102400, {}, 1024, 0, 103},
        {"a sparse file holds nothing where the text goes", 51200, {{102400, 204800}}, 1024, 103424, 51},
        {"a sparse file's data within the text counts", 51200, {{0, 10240}, {102400, 204800}}, 1024, 113664, 41},
        {"copy on write: nothing held, 46,090 bytes", 46090, {}, 4096, 0, 13},
        {"an empty text", 0, {{0, 8192}}, 4096, 8192, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlocksToWrite(c.size, c.held, c.blockSize, c.allocatedBytes), c.blocks) << c.what;
}

TEST(DiskRoom, FreeIsWhatAnyUserMayTakeInTheAllocationUnit) {
    struct statfs disk {};
    // The two sizes differ so that the test shows which one BlockSizeOf picks: f_frsize, unless it
    // is zero.
    disk.f_bsize = 65536;
    disk.f_frsize = 1024;
    disk.f_blocks = 1000;
    disk.f_bfree = 900;
    // f_bfree is far above f_bavail, yet only f_bavail's 10 blocks pass HasFreeBlocks.
    disk.f_bavail = 10;
    EXPECT_EQ(BlockSizeOf(disk), 1024u);
    EXPECT_TRUE(HasFreeBlocks(disk, 10));
    EXPECT_FALSE(HasFreeBlocks(disk, 11)) << "the blocks kept back for root are not free";
    disk.f_frsize = 0;
    EXPECT_EQ(BlockSizeOf(disk), 65536u);
    // With every count zero, any request passes, here 1000 blocks.
    disk.f_blocks = disk.f_bfree = disk.f_bavail = 0;
    EXPECT_TRUE(HasFreeBlocks(disk, 1000)) << "a file system that tells no sizes";
    // This is the value the replacement tests name BTRFS; the other type is not taken to write
    // blocks anew.
    disk.f_type = 0x9123683E;
    EXPECT_TRUE(WritesBlocksAnew(disk));
    disk.f_type = 0xEF53;
    EXPECT_FALSE(WritesBlocksAnew(disk));
}
