// A file with two names written in place on real file systems filled to the block: ext2 and ext3
// (no fallocate, map blocks), ext4 with fallocate refused (a file from before an ext3 conversion, a
// seccomp filter), btrfs (copy on write), a sparse old file, and root in a user namespace (the blocks
// kept back for root are not the saver's). Each case is saved once on an image made for it, in a
// child process with a mount namespace of its own; on ext the free blocks it leaves lie where the
// case says (in one run, or in pieces of a few blocks), so that every run sees the same disk. A save
// either writes the new text or leaves the old one whole, its length included, and gives back every
// block it took; a save with room to spare is made.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "basekit/FileReplacement.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/forked_child.h"
#include "tests/basekit/loop_disk.h"
#include "tests/basekit/private_tmpfs.h"
#include "tests/basekit/scratch_folder.h"

namespace {

constexpr uid_t NOBODY = 65534;

// Who saves: root, another user, or root in a user namespace of its own (a rootless container: the
// file system sees the user outside).
enum class Saver { Root, Nobody, RootInUserNamespace };

struct CDiskCase {
    const char* what;
    const char* type;        // the file system mkfs makes
    unsigned blockSize;      // ext only
    Saver saver;
    std::size_t oldSize;
    std::size_t newSize;
    unsigned long long free;  // the blocks any user may take once the disk is filled
    const char* error;        // the save's reason; empty: saved
    // The rest only where a case needs it.
    unsigned long long total = 0;  // at least this many free blocks in all (reserved ones among them)
    const char* reserve = "5";     // the percentage of blocks kept back for root (mkfs -m)
    bool convertToExt4 = false;    // the file is made on ext3, the image turned to ext4 after
    bool refuseFallocate = false;  // a seccomp filter refuses fallocate (EPERM)
    off_t hole = 0;                // the old file is a hole up to here
    bool unlimited = false;        // the saver is told of more room than there is, and no fallocate
    bool failingWrite = false;     // a write of the file fails (after its reservation)...
    std::size_t landsFirst = 0;    // ... once this many bytes of the new text landed (a short write)
    bool everyWriteFails = false;  // from then on every write of the file fails too (a failing disk)
    unsigned long long imageMB = 8;
    bool fill = true;              // false: the disk has all its room
    // ext: the free blocks lie in runs of this many blocks between blocks in use; 0: in one run.
    unsigned long long piece = 0;
    // btrfs: filled, then free files of one block removed (its counts follow no block one to one, so
    // neither the fill nor the blocks given back are exact).
    bool roughly = false;
    bool folderReadOnly = false;   // the saver may make no file beside the file: its copy goes elsewhere
    const char* more = "";         // what the reason says after the error, up to a figure of KiB
};

// The system's calls, but for what a case asks: free space without end and no fallocate (so that
// the write itself meets the full disk), or a write that fails, once or from then on.
class CCaseCalls : public CFileSystemCalls {
public:
    CCaseCalls(const CDiskCase& c, const std::string& target) : m_case(c), m_target(target) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = CFileSystemCalls::Open(path, flags, mode);
        if (fd >= 0 && path == m_target && (flags & O_ACCMODE) == O_WRONLY)
            m_file = fd;
        return fd;
    }
    int Allocate(int fd, off_t size) override {
        if (m_case.unlimited) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return CFileSystemCalls::Allocate(fd, size);
    }
    int StatFileSystem(int fd, struct statfs* info) override {
        const int result = CFileSystemCalls::StatFileSystem(fd, info);
        if (m_case.unlimited)
            info->f_bavail = info->f_bfree = info->f_blocks;
        return result;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (m_case.failingWrite && fd == m_file && (!m_failed || m_case.everyWriteFails)) {
            if (m_landed >= m_case.landsFirst) {
                m_failed = true;
                errno = EIO;
                return -1;
            }
            size = std::min(size, m_case.landsFirst - m_landed);
        }
        const ssize_t n = CFileSystemCalls::Write(fd, data, size);
        if (fd == m_file && n > 0)
            m_landed += static_cast<std::size_t>(n);
        return n;
    }

private:
    const CDiskCase& m_case;
    std::string m_target;
    int m_file = -1;
    std::size_t m_landed = 0;
    bool m_failed = false;
};

// Refuses fallocate in this process as a seccomp filter of a container would (EPERM).
bool RefuseFallocate() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool BecomeSaver(Saver saver) {
    if (saver == Saver::Root)
        return true;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
        ::setresuid(NOBODY, NOBODY, NOBODY) != 0)
        return false;
    if (saver == Saver::Nobody)
        return true;
    // A change of user leaves the process's /proc files root's, and the maps below are written there.
    if (::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0)
        return false;
    // Root of a user namespace of its own: uid 0 inside, nobody to the file system.
    return ::unshare(CLONE_NEWUSER) == 0 && privatetmpfs::WriteProcFile("/proc/self/setgroups", "deny") &&
           privatetmpfs::WriteProcFile("/proc/self/uid_map", "0 65534 1") &&
           privatetmpfs::WriteProcFile("/proc/self/gid_map", "0 65534 1") && ::geteuid() == 0;
}

std::string Text(std::size_t size, char fill) { return std::string(size, fill); }

long long Blocks(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_blocks) : -1;
}

bool WriteAll(const std::string& path, const std::string& text, off_t at = 0) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::pwrite(fd, text.data(), text.size(), at) == static_cast<ssize_t>(text.size()) &&
                         ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return written;
}

// The old file: bytes 'o', or a hole up to c.hole and bytes 'o' after it.
std::string OldText(const CDiskCase& c) {
    std::string text = Text(c.oldSize, 'o');
    std::fill(text.begin(), text.begin() + std::min<std::size_t>(static_cast<std::size_t>(c.hole), text.size()), '\0');
    return text;
}

struct CReport {
    std::string skip;  // why the case cannot be made here
    std::string error, runs, entries, spare;
    long long blocksBefore = 0, blocksAfter = 0, freeBefore = 0, freeAfter = 0, available = 0;
};

std::string Field(const std::string& text, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i)
        start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// In a child process: makes the disk, the file with its two names, fills the disk, becomes the saver
// and saves; tells what came of it, a line a field.
void SaveOnDiskInChild(const CDiskCase& c, const std::string& dir, int pipe) {
    const std::string image = dir + "/image", disk = dir + "/disk", spare = dir + "/spare";
    const std::string folder = disk + "/folder", path = folder + "/file";
    const std::string made = loopdisk::MakeImage(image, c.type, c.blockSize, c.imageMB << 20);
    if (!made.empty())
        return Tell(pipe, "skip: " + made);
    if (std::string(c.type) != "btrfs") {
        const std::string tuned = loopdisk::Run({loopdisk::FindTool("tune2fs"), "-m", c.reserve, image});
        if (!tuned.empty())
            return Tell(pipe, "skip: " + tuned);
    }
    std::string problem = loopdisk::PrivateMounts();
    if (problem.empty() && ::mkdir(disk.c_str(), 0755) != 0)
        problem = "no mount point";
    if (problem.empty())
        problem = loopdisk::Mount(image, disk, c.type);
    if (!problem.empty())
        return Tell(pipe, "skip: " + problem);
    if (::mkdir(folder.c_str(), 0755) != 0 || ::mkdir(spare.c_str(), 0700) != 0 || !WriteAll(path, Text(0, 'o')))
        return Tell(pipe, "cannot make the folders");
    if (!WriteAll(path, OldText(c).substr(static_cast<std::size_t>(c.hole)), c.hole) ||
        ::truncate(path.c_str(), static_cast<off_t>(c.oldSize)) != 0 ||
        ::link(path.c_str(), (folder + "/second").c_str()) != 0)
        return Tell(pipe, "cannot make the old file");
    if (c.convertToExt4) {
        // A file made on ext3 keeps its block map once the file system is turned to ext4.
        if (::umount(disk.c_str()) != 0)
            return Tell(pipe, "cannot unmount the ext3 image");
        problem = loopdisk::Run({loopdisk::FindTool("tune2fs"), "-O", "extents", image});
        if (problem.empty())
            problem = loopdisk::Mount(image, disk, "ext4");
        if (!problem.empty())
            return Tell(pipe, "skip: " + problem);
    }
    if (c.saver != Saver::Root &&
        (::chown(folder.c_str(), NOBODY, NOBODY) != 0 || ::chown(path.c_str(), NOBODY, NOBODY) != 0 ||
         ::chown(spare.c_str(), NOBODY, NOBODY) != 0))
        return Tell(pipe, "cannot give the files to nobody");
    if (c.folderReadOnly && ::chmod(folder.c_str(), 0555) != 0)
        return Tell(pipe, "cannot make the folder read-only");
    const bool btrfs = std::string(c.type) == "btrfs";
    const long long available = !c.fill ? 0
                                : btrfs  ? loopdisk::FillLeaving(disk, c.free, c.total, !c.roughly)
                                         : loopdisk::FillLeavingInRuns(disk, c.free, c.total, c.piece);
    if (available < 0)
        return Tell(pipe, "cannot fill the disk");
    const long long blocksBefore = Blocks(path);
    const long long freeBefore = static_cast<long long>(loopdisk::Disk(disk).f_bfree);
    if (!BecomeSaver(c.saver))
        return Tell(pipe, "skip: cannot become the saver: " + std::string(std::strerror(errno)));
    if (c.refuseFallocate && !RefuseFallocate())
        return Tell(pipe, "skip: no seccomp filter: " + std::string(std::strerror(errno)));
    CFileReplacement::SetSpareFolder(spare);
    CCaseCalls calls(c, path);
    CFileReplacement file(calls);
    const std::string text = Text(c.newSize, 'n');
    const bool saved = file.Begin(path) && file.Write(text.data(), text.size()) && file.Commit();
    loopdisk::SyncDisk(disk);
    std::string report = (saved ? std::string() : file.GetError()) + '\n' + Runs(ReadFile(path)) + '\n';
    for (const std::string& name : FolderEntries(folder))
        report += name + ' ';
    report += '\n';
    for (const std::string& name : FolderEntries(spare))
        report += name + ' ';
    report += '\n' + std::to_string(blocksBefore) + '\n' + std::to_string(Blocks(path)) + '\n' +
              std::to_string(freeBefore) + '\n' + std::to_string(loopdisk::Disk(disk).f_bfree) + '\n' +
              std::to_string(available) + '\n';
    Tell(pipe, report);
}

CReport SaveOnDisk(const CDiskCase& c) {
    CFolder dir("zentrio-disk");
    const CChildResult result = RunInChild([&](int pipe) { SaveOnDiskInChild(c, dir.Path(), pipe); });
    CReport report;
    if (result.text.rfind("skip: ", 0) == 0) {
        report.skip = result.text.substr(6);
        return report;
    }
    if (!result.Exited() || std::count(result.text.begin(), result.text.end(), '\n') != 9) {
        report.error = "the child failed (" + result.How() + "): " + result.text;
        return report;
    }
    report.error = Field(result.text, 0);
    report.runs = Field(result.text, 1);
    report.entries = Field(result.text, 2);
    report.spare = Field(result.text, 3);
    report.blocksBefore = std::stoll(Field(result.text, 4));
    report.blocksAfter = std::stoll(Field(result.text, 5));
    report.freeBefore = std::stoll(Field(result.text, 6));
    report.freeAfter = std::stoll(Field(result.text, 7));
    report.available = std::stoll(Field(result.text, 8));
    return report;
}

void ExpectOnDisks(const std::vector<CDiskCase>& cases) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "loop devices and the mounts of ext2, ext3, ext4 and btrfs need root";
    std::string skipped;
    for (const CDiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CReport report = SaveOnDisk(c);
        if (!report.skip.empty()) {
            skipped += std::string(c.what) + ": " + report.skip + "; ";
            continue;
        }
        if (*c.more) {
            // The figure named is at least what the disk lost (its free blocks), and on ext what the
            // file holds more than before.
            const std::string lead = std::string(c.error) + c.more;
            ASSERT_EQ(report.error.substr(0, lead.size()), lead);
            const long long named = std::atoll(report.error.c_str() + lead.size());
            EXPECT_GE(named * 1024, (report.freeBefore - report.freeAfter) * static_cast<long long>(c.blockSize))
                << report.error;
            EXPECT_GT(report.freeBefore, report.freeAfter) << "the disk lost nothing: nothing to name";
            if (!c.roughly) {
                EXPECT_EQ(named * 2, report.blocksAfter - report.blocksBefore) << "the file's blocks (512 bytes)";
            }
        } else {
            EXPECT_EQ(report.error, c.error);
        }
        EXPECT_EQ(report.runs, Runs(*c.error ? OldText(c) : Text(c.newSize, 'n')));
        EXPECT_EQ(report.entries, "file second ");
        EXPECT_EQ(report.spare, "");
        if (*c.error && !c.roughly && !*c.more) {
            EXPECT_EQ(report.blocksAfter, report.blocksBefore) << "the file's blocks (512 bytes)";
            // btrfs's free count on a disk with room moves with its own trees: exact once filled.
            if (c.fill || std::string(c.type) != "btrfs") {
                EXPECT_EQ(report.freeAfter, report.freeBefore) << "the disk's free blocks";
            }
        }
        // On btrfs the file holds no block more than before, those of its old text included.
        if (*c.error && c.roughly) {
            EXPECT_LE(report.blocksAfter, report.blocksBefore) << "the file's blocks (512 bytes)";
        }
        if (c.fill && !c.roughly) {
            EXPECT_EQ(report.available, static_cast<long long>(c.free)) << "the free blocks the fill left";
        }
    }
    if (!skipped.empty())
        GTEST_SKIP() << "not made here: " << skipped;
}

const char* const FULL = "No space left on device";

} // namespace

// ext2 and ext3 have no fallocate: the free space must hold the new data blocks and the indirect
// block a file past twelve blocks needs (1 KiB blocks: 13,312 bytes need 13 data blocks and one
// indirect block; the old file holds 12). The copy of the old text does not fit beside it, so it goes
// to the spare folder.
TEST(FileReplacementOnDisks, ExtWithoutFallocateCountsTheMapBlocks) {
    std::vector<CDiskCase> cases = {
        {"ext2, one block free", "ext2", 1024, Saver::Root, 12288, 13312, 1, FULL},
        {"ext2, two blocks free", "ext2", 1024, Saver::Root, 12288, 13312, 2, ""},
        {"ext3, one block free", "ext3", 1024, Saver::Root, 12288, 13312, 1, FULL},
        {"ext3, two blocks free", "ext3", 1024, Saver::Root, 12288, 13312, 2, ""},
        {"ext3, a shorter text on a full disk", "ext3", 1024, Saver::Root, 12288, 5000, 0, ""},
        // Sixteen data blocks and the map block that finds them; the seventeenth needs no other.
        {"ext3, 16,384 to 17,408 bytes, one block free", "ext3", 1024, Saver::Root, 16384, 17408, 1, ""},
    };
    for (CDiskCase& c : cases)
        c.reserve = "0";  // no blocks kept back, which root could take
    // Six data blocks, of which the file holds two, and one map block counted for a file in pieces.
    cases.push_back({"ext3 as nobody, 4 KiB blocks, 8192 to 24000 bytes, four free", "ext3", 4096, Saver::Nobody, 8192,
                     24000, 4, FULL});
    cases.push_back({"ext3 as nobody, 4 KiB blocks, 8192 to 24000 bytes, five free", "ext3", 4096, Saver::Nobody, 8192,
                     24000, 5, ""});
    ExpectOnDisks(cases);
}

// Where fallocate is refused, the blocks ext4 keeps back (the extent tree's reserve, counted among
// the free blocks but usable by no write) and root's blocks in a user namespace are not counted.
TEST(FileReplacementOnDisks, NoBlockKeptBackIsCountedAsFree) {
    CDiskCase converted{"ext3 turned ext4, root, its reserve left", "ext3", 1024, Saver::Root, 12288, 13312, 0, FULL};
    converted.total = 40;
    converted.reserve = "0";
    converted.convertToExt4 = true;
    CDiskCase filtered{"ext4, fallocate refused by a filter, nobody", "ext4", 1024, Saver::Nobody, 12288, 13312, 1,
                       FULL};
    filtered.refuseFallocate = true;
    CDiskCase filteredRoom = filtered;
    filteredRoom.what = "ext4, fallocate refused by a filter, nobody, room";
    filteredRoom.free = 3;
    filteredRoom.error = "";
    CDiskCase userNamespace{"ext3, root in a user namespace, root's blocks left", "ext3", 1024,
                            Saver::RootInUserNamespace, 12288, 13312, 1, FULL};
    userNamespace.total = 40;
    ExpectOnDisks({converted, filtered, filteredRoom, userNamespace});
}

// A sparse old file holds its blocks where the new text does not go: they count for nothing. On
// ext4 the reservation fails part-way, and the blocks it got are given back.
TEST(FileReplacementOnDisks, ASparseFilesBlocksAreNotWhereTheNewTextGoes) {
    CDiskCase ext3{"ext3, 204,800 bytes with a hole to 102,400, 51,200 bytes, 40 free", "ext3", 1024, Saver::Root,
                   204800, 51200, 40, FULL};
    ext3.hole = 102400;
    // Root may take the blocks kept back for root, which fallocate gives: as another user.
    CDiskCase ext4 = ext3;
    ext4.what = "ext4 as nobody, the same";
    ext4.type = "ext4";
    ext4.saver = Saver::Nobody;
    CDiskCase ext4Room = ext4;
    ext4Room.what = "ext4 as nobody, the same with room";
    ext4Room.free = 60;
    ext4Room.error = "";
    ExpectOnDisks({ext3, ext4, ext4Room});
}

// A reservation that fails part-way, and a first write that fails after a reservation, give back
// every block they took. Where the free space lies in 2 KiB pieces, the reservation grows ext4's map
// of the file's blocks out of the inode (for 6 MiB, a tree two levels deep), which keeps its blocks
// when the file is cut back: a failed save that changed bytes drops it with the file cut to nothing
// and the old text put back from the copy; a failed save that changed none, and a refused save,
// which has no copy, leave the file's bytes alone and name what the map keeps. On a disk that fails
// every write, rewriting the file would leave it empty.
TEST(FileReplacementOnDisks, AFailedSaveGivesBackTheBlocksItTook) {
    CDiskCase partWay{"ext4, 8192 to 200,000 bytes, 100 free", "ext4", 1024, Saver::Nobody, 8192, 200000, 100, FULL};
    CDiskCase failingWrite{"ext4, the first write fails after 10 MiB were reserved", "ext4", 1024, Saver::Root, 8192,
                           10 << 20, 12000, "Input/output error"};
    failingWrite.failingWrite = true;
    failingWrite.imageMB = 24;
    CDiskCase pieces{"ext4, 8 KiB saved as 6 MiB, the free space in 2 KiB pieces, the first write fails", "ext4", 1024,
                     Saver::Root, 8192, 6 << 20, 6400, "Input/output error"};
    pieces.failingWrite = true;
    pieces.imageMB = 24;
    pieces.reserve = "0";
    pieces.piece = 2;
    pieces.more = "; the file now takes ";
    CDiskCase failingDisk = pieces;
    failingDisk.what = "ext4, 8 KiB saved as 6 MiB, the free space in 2 KiB pieces, every write fails";
    failingDisk.everyWriteFails = true;
    CDiskCase changed = pieces;
    changed.what = "ext4, 8 KiB saved as 6 MiB, the free space in 2 KiB pieces, a write fails after 5000 bytes";
    changed.landsFirst = 5000;
    changed.more = "";
    CDiskCase partWayInPieces = partWay;
    partWayInPieces.what = "ext4, 8192 to 200,000 bytes, 100 free in 2 KiB pieces";
    partWayInPieces.piece = 2;
    partWayInPieces.more = "; the file now takes ";
    ExpectOnDisks({partWay, failingWrite, pieces, failingDisk, changed, partWayInPieces});
}

// btrfs writes every block anew, so overwriting the old text needs as many free blocks as the new
// text has (a reservation gives none for bytes the file holds): a file of 1 MiB rewritten with 40
// blocks of 4 KiB free, and 81,338 bytes saved as 46,090 with four free, keep their old text; with
// room the save is made. Where the early count is fooled, the write meets the full disk part-way,
// and the old text is put back: the file shares the blocks of its copy beside it, so that neither
// the blocks the new text took nor the old ones stay held. Where the copy lies on another file
// system, the changed range is dropped first, so that the blocks the new text took are free again
// for the old, and the reason names the most that the old text's blocks keep held. A sparse file's
// copy, cloned after the reservation filled the old holes, shares those blocks too: put back, the
// file has its old holes again.
TEST(FileReplacementOnDisks, CopyOnWriteNeedsBlocksForTheOverwrittenText) {
    CDiskCase rewrite{"btrfs, nobody, 1 MiB rewritten, 40 free", "btrfs", 4096, Saver::Nobody, 1 << 20, 1 << 20, 40,
                      FULL};
    rewrite.imageMB = 64;
    rewrite.roughly = true;
    CDiskCase shorter = rewrite;
    shorter.what = "btrfs, nobody, 81,338 bytes to 46,090, four free";
    shorter.oldSize = 81338;
    shorter.newSize = 46090;
    shorter.free = 4;
    CDiskCase room = shorter;
    room.what = "btrfs, nobody, room";
    room.fill = false;
    room.error = "";
    CDiskCase fooled = rewrite;
    fooled.what = "btrfs, nobody, 1 MiB rewritten, 40 free, the early count fooled";
    fooled.unlimited = true;
    fooled.roughly = false;  // every block is given back
    CDiskCase elsewhere = fooled;
    elsewhere.what = "btrfs, nobody, 1 MiB rewritten, 40 free, the early count fooled, the copy elsewhere";
    elsewhere.folderReadOnly = true;
    elsewhere.roughly = true;
    elsewhere.more = "; the old contents were put back, but the disk keeps up to ";
    CDiskCase sparse{"btrfs, nobody, 192 KiB with a hole to 64 KiB saved as 256 KiB, a write fails after 5000 bytes",
                     "btrfs", 4096, Saver::Nobody, 196608, 262144, 0, "Input/output error"};
    sparse.hole = 65536;
    sparse.imageMB = 64;
    sparse.fill = false;
    sparse.failingWrite = true;
    sparse.landsFirst = 5000;
    ExpectOnDisks({rewrite, shorter, room, fooled, elsewhere, sparse});
}

// Where the early count is fooled (told of room there is not), the write meets the full disk part-way
// and the old text is put back from its copy, its blocks and length as they were.
TEST(FileReplacementOnDisks, AWriteThatMeetsAFullDiskPutsTheOldTextBack) {
    CDiskCase ext3{"ext3, one block free", "ext3", 1024, Saver::Root, 12288, 13312, 1, FULL};
    ext3.unlimited = true;
    ext3.reserve = "0";  // root would take the blocks kept back for root
    CDiskCase longer{"ext3, 8192 to 40,000 bytes, ten blocks free", "ext3", 1024, Saver::Nobody, 8192, 40000, 10, FULL};
    longer.unlimited = true;
    ExpectOnDisks({ext3, longer});
}
