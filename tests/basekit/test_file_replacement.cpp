// The whole-file replacement at the system calls: the order in which it opens, writes, syncs and
// renames, and the flags it opens with (seen through a recording seam), and the files a rename would
// change into something else: another user's file (the owner stays), a file with several names
// (written in place, every name sees the new text), and a file the user may write in a folder that
// refuses a new file or the rename (written in place; a full disk or the file-size limit leaves it
// whole).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "basekit/FileReplacement.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/forked_child.h"
#include "tests/basekit/private_tmpfs.h"

namespace {

constexpr uid_t NOBODY = 65534;

// A private folder that any user may enter (the tests that act as another user reach into it).
class CFolder {
public:
    CFolder() {
        char name[] = "/tmp/zentrio-replace.XXXXXX";
        m_path = ::mkdtemp(name) ? name : "";
        ::chmod(m_path.c_str(), 0755);
    }
    ~CFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The whole save: Begin, Write, Commit; empty when it worked, else the reason.
std::string Save(const std::string& path, const std::string& bytes, CFileSystemCalls& calls = CFileSystemCalls::System()) {
    CFileReplacement file(calls);
    if (file.Begin(path) && file.Write(bytes.data(), bytes.size()) && file.Commit())
        return std::string();
    return file.GetError();
}

struct stat Stat(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

// The system's calls, recorded as "call file [argument]" with the file as the target, its folder or
// the temporary file, and the flags each file was opened with; the sync can be made to fail.
class CRecordingCalls : public CFileSystemCalls {
public:
    explicit CRecordingCalls(const std::string& target) : m_target(target) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = CFileSystemCalls::Open(path, flags, mode);
        if (fd >= 0) {
            m_names[fd] = Name(path);
            m_openFlags[m_names[fd]] = flags;
            Record("open " + m_names[fd]);
        }
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        Record("write " + m_names[fd] + " " + std::to_string(size));
        return CFileSystemCalls::Write(fd, data, size);
    }
    int Truncate(int fd, off_t size) override {
        Record("truncate " + m_names[fd] + " " + std::to_string(size));
        return CFileSystemCalls::Truncate(fd, size);
    }
    int Allocate(int fd, off_t size) override {
        Record("allocate " + m_names[fd] + " " + std::to_string(size));
        return CFileSystemCalls::Allocate(fd, size);
    }
    int Sync(int fd) override {
        Record("sync " + m_names[fd]);
        if (m_failingSync) {
            errno = EIO;
            return -1;
        }
        return CFileSystemCalls::Sync(fd);
    }
    int Close(int fd) override {
        Record("close " + m_names[fd]);
        return CFileSystemCalls::Close(fd);
    }
    int Rename(const char* from, const char* to) override {
        Record("rename " + Name(from) + " " + Name(to));
        return CFileSystemCalls::Rename(from, to);
    }
    int Unlink(const char* path) override {
        Record("unlink " + Name(path));
        return CFileSystemCalls::Unlink(path);
    }

    std::vector<std::string> m_calls;
    std::map<std::string, int> m_openFlags;  // by the file's name as recorded
    bool m_failingSync = false;

private:
    std::string Name(const std::string& path) const {
        if (path == m_target)
            return "target";
        if (m_target.compare(0, path.size() + 1, path + "/") == 0)
            return "folder";
        return path.compare(0, m_target.size() + 1, m_target + ".") == 0 ? "temporary" : "other " + path;
    }
    void Record(const std::string& call) { m_calls.push_back(call); }

    std::string m_target;
    std::map<int, std::string> m_names;
};

} // namespace

// The new contents reach the disk before the file takes the old one's place, so that a crash right
// after the rename cannot leave an empty file under the name; a sync that fails keeps the old file.
// The temporary file is a new file the call makes, never one that was there under its name.
TEST(FileReplacement, SyncsTheFileBeforeItTakesTheOldOnesPlace) {
    CFolder dir;
    const std::string target = dir / "target";
    WriteFile(target, "old contents");
    CRecordingCalls calls(target);
    ASSERT_EQ(Save(target, "new text", calls), "");
    EXPECT_EQ(calls.m_calls, (std::vector<std::string>{"open temporary", "write temporary 8", "sync temporary",
                                                       "close temporary", "rename temporary target", "open folder",
                                                       "sync folder", "close folder"}));
    EXPECT_EQ(calls.m_openFlags["temporary"] & (O_CREAT | O_EXCL), O_CREAT | O_EXCL);
    EXPECT_EQ(ReadFile(target), "new text");

    // Written in place (the file has a second name): the same, room for the new length reserved
    // first and the file cut to it at the end.
    ASSERT_EQ(::link(target.c_str(), (dir / "second").c_str()), 0);
    CRecordingCalls inPlace(target);
    ASSERT_EQ(Save(target, "text", inPlace), "");
    EXPECT_EQ(inPlace.m_calls, (std::vector<std::string>{"open target", "allocate target 4", "write target 4",
                                                         "truncate target 4", "sync target", "close target"}));
    // A sync that fails after the bytes went over the old ones: the save failed and says how.
    CRecordingCalls failingInPlace(target);
    failingInPlace.m_failingSync = true;
    EXPECT_EQ(Save(target, "unsure", failingInPlace),
              "Input/output error; the file was written in place and may be incomplete");

    ASSERT_EQ(::unlink((dir / "second").c_str()), 0);
    CRecordingCalls failing(target);
    failing.m_failingSync = true;
    EXPECT_EQ(Save(target, "lost text", failing), "Input/output error");
    EXPECT_EQ(failing.m_calls, (std::vector<std::string>{"open temporary", "write temporary 9", "sync temporary",
                                                         "close temporary", "unlink temporary"}));
    EXPECT_EQ(ReadFile(target), "unsure");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"target"});
}

// Every name of the file sees the new text, shorter or longer than the old; an abandoned save and a
// failed write leave the file as it was.
TEST(FileReplacement, WritesAFileWithSeveralNamesInPlace) {
    CFolder dir;
    const std::string one = dir / "one", two = dir / "two";
    WriteFile(one, "old contents of the file");
    ASSERT_EQ(::link(one.c_str(), two.c_str()), 0);
    const ino_t inode = Stat(one).st_ino;
    for (const std::string text : {"short", "a text that is longer than the old contents"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(Save(two, text), "");
        EXPECT_EQ(ReadFile(one), text);
        EXPECT_EQ(ReadFile(two), text);
        EXPECT_EQ(Stat(one).st_ino, inode);
        EXPECT_EQ(Stat(one).st_nlink, 2u);
    }
    {
        CFileReplacement file;
        ASSERT_TRUE(file.Begin(one));
        EXPECT_TRUE(file.IsInPlace());
        ASSERT_TRUE(file.Write("abandoned", 9));
    }
    EXPECT_EQ(ReadFile(two), "a text that is longer than the old contents");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"one", "two"}));
}

namespace {

// The system's calls with the failures of other file systems: no fallocate (ext3, NFS before 4.2,
// many FUSE file systems), a given free space, a reservation that grows the file before it fails
// (as the C library's stand-in for a missing fallocate does), and a write that fails.
class CFileSystemWithout : public CFileSystemCalls {
public:
    int Allocate(int fd, off_t size) override {
        if (growsAndFails) {
            struct stat info {};
            ::fstat(fd, &info);
            if (info.st_size < size)
                CFileSystemCalls::Truncate(fd, size);
            errno = ENOSPC;
            return -1;
        }
        if (noFallocate) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return CFileSystemCalls::Allocate(fd, size);
    }
    int StatFileSystem(int fd, struct statvfs* info) override {
        const int result = CFileSystemCalls::StatFileSystem(fd, info);
        if (freeBlocks >= 0) {
            info->f_frsize = 4096;
            info->f_blocks = 1000;
            info->f_bavail = info->f_bfree = static_cast<fsblkcnt_t>(freeBlocks);
        }
        return result;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (failingWrites) {
            errno = EIO;
            return -1;
        }
        return CFileSystemCalls::Write(fd, data, size);
    }

    bool noFallocate = false;
    bool growsAndFails = false;
    long freeBlocks = -1;  // the free 4 KiB blocks the file system reports; -1: what it has
    bool failingWrites = false;
};

// A long text told as its runs ("8192 o, 15808 \0"), so that a failure shows zeros behind the old text
// without printing it.
std::string Runs(const std::string& text) {
    std::string runs;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = std::min(text.find_first_not_of(text[i], i), text.size());
        const std::string byte = text[i] ? std::string(1, text[i]) : "\\0";
        runs += (runs.empty() ? "" : ", ") + std::to_string(end - i) + ' ' + byte;
        i = end;
    }
    return runs;
}

} // namespace

// A file written in place (it has a second name) on a file system that cannot reserve room is saved
// when its free space holds the new length, and refused, whole, when it does not; any failure before
// the first new byte lands leaves the old length and bytes, with no zeros behind them.
TEST(FileReplacement, InPlaceWithoutAReservationOrAfterAFailedOneKeepsTheOldFileWhole) {
    const std::string old8k(8192, 'o');
    struct Case {
        const char* what;
        std::string old;
        std::size_t newLength;
        void (*set)(CFileSystemWithout&);
        const char* error;  // empty when it is saved
    };
    const std::vector<Case> cases = {
        {"no fallocate, 8192 to 24000 bytes", old8k, 24000, [](CFileSystemWithout& c) { c.noFallocate = true; }, ""},
        {"no fallocate, 5000 to 100 bytes", std::string(5000, 'o'), 100,
         [](CFileSystemWithout& c) { c.noFallocate = true; }, ""},
        // 24000 bytes need six 4 KiB blocks; the old file holds two.
        {"no fallocate, four blocks free", old8k, 24000,
         [](CFileSystemWithout& c) { c.noFallocate = true, c.freeBlocks = 4; }, ""},
        {"no fallocate, three blocks free", old8k, 24000,
         [](CFileSystemWithout& c) { c.noFallocate = true, c.freeBlocks = 3; }, "No space left on device"},
        {"no fallocate, no block free, shorter text", old8k, 100,
         [](CFileSystemWithout& c) { c.noFallocate = true, c.freeBlocks = 0; }, ""},
        {"a reservation that grows the file, then fails", old8k, 24000,
         [](CFileSystemWithout& c) { c.growsAndFails = true; }, "No space left on device"},
        {"the first write fails after the reservation", old8k, 24000,
         [](CFileSystemWithout& c) { c.failingWrites = true; }, "Input/output error"},
        {"the first write fails without fallocate", old8k, 24000,
         [](CFileSystemWithout& c) { c.noFallocate = true, c.failingWrites = true; }, "Input/output error"},
        {"an empty text", old8k, 0, [](CFileSystemWithout&) {}, ""},
        {"an empty text without fallocate", old8k, 0, [](CFileSystemWithout& c) { c.noFallocate = true; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        const std::string path = dir / "file";
        WriteFile(path, c.old);
        ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        CFileSystemWithout calls;
        c.set(calls);
        const std::string text(c.newLength, 'n');
        EXPECT_EQ(Save(path, text, calls), c.error);
        EXPECT_EQ(Runs(ReadFile(path)), Runs(*c.error ? c.old : text));
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"file", "second"}));
    }
}

// As root, saving another user's file leaves it his, with its group and mode.
TEST(FileReplacement, KeepsTheOwnerAndGroupOfAnotherUsersFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may save a file as another user's";
    CFolder dir;
    const std::string path = dir / "theirs";
    WriteFile(path, "old");
    ASSERT_EQ(::chown(path.c_str(), NOBODY, NOBODY), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(Save(path, "new"), "");
    EXPECT_EQ(ReadFile(path), "new");
    const struct stat info = Stat(path);
    EXPECT_EQ(info.st_uid, NOBODY);
    EXPECT_EQ(info.st_gid, NOBODY);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

namespace {

const char* const OLD_TEXT = "old text of the file";

// Where the folder lies: on the disk the tests use, on a file system filled to its last block, or on
// one that has no fallocate.
enum class Disk { Own, Full, WithoutFallocate };

// A file written in place by a user other than root (root may write anywhere): "nobody" in a child
// process when the tests run as root, else the user himself in a child process.
struct CInPlaceCase {
    const char* what;
    mode_t folderMode;
    bool rootsFile;       // the file is root's rather than the saving user's (the tests run as root)
    mode_t fileMode;
    rlim_t limit;         // the file-size limit in bytes, 0 for none
    Disk disk;
    std::size_t repeats;  // the new text is "new contents" this many times
    const char* error;    // the expected reason, empty when the save works
    const char* after;    // the file's contents afterwards; null: the new text
    std::size_t oldRepeats = 1;  // the old text is OLD_TEXT this many times
};

// In a child process: makes the folder (on a private file system for a full disk or one without
// fallocate) with the old file, becomes the saving user, saves, and tells what came of it: the
// reason, the file's contents, its owner and the folder's entries, separated by NUL bytes; or
// "skip: " and why the case cannot be made here.
void SaveInPlaceInChild(const CInPlaceCase& c, const std::string& dir, int pipe) {
    const std::string disk = dir + "/disk";
    std::string folder = dir + "/folder";
    if (c.disk != Disk::Own) {
        const char* type = c.disk == Disk::Full ? "tmpfs" : "ramfs";
        const std::string problem =
            ::mkdir(disk.c_str(), 0755) == 0 ? privatetmpfs::Mount(disk, type) : std::strerror(errno);
        if (!problem.empty())
            return Tell(pipe, "skip: " + problem);
        folder = disk + "/folder";
    }
    const std::string path = folder + "/file";
    const bool root = ::geteuid() == 0;
    if (::mkdir(folder.c_str(), 0700) != 0)
        return Tell(pipe, "cannot make the folder");
    std::string old;
    for (std::size_t i = 0; i < c.oldRepeats; ++i)
        old += OLD_TEXT;
    WriteFile(path, old);
    if (root && !c.rootsFile && ::chown(path.c_str(), NOBODY, NOBODY) != 0)
        return Tell(pipe, "cannot give the file to nobody");
    if (c.disk == Disk::Full && !privatetmpfs::Fill(disk))
        return Tell(pipe, "cannot fill the disk");
    if (::chmod(path.c_str(), c.fileMode) != 0 || ::chmod(folder.c_str(), c.folderMode) != 0)
        return Tell(pipe, "cannot set the modes");
    if (root) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
            ::setresuid(NOBODY, NOBODY, NOBODY) != 0)
            return Tell(pipe, "cannot become nobody");
    } else if (c.disk != Disk::Own && !privatetmpfs::DropCapabilities()) {
        return Tell(pipe, "cannot give up the capabilities");
    }
    if (c.limit) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{c.limit, c.limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::string text;
    for (std::size_t i = 0; i < c.repeats; ++i)
        text += "new contents";
    std::string report = Save(path, text) + '\0';
    report += ReadFile(path) + '\0' + std::to_string(Stat(path).st_uid) + '\0';
    for (const std::string& name : FolderEntries(folder))
        report += name + ' ';
    Tell(pipe, report);
}

// Runs each case in a child process and checks what it saw. Cases that cannot be made here are
// skipped, the others checked.
void ExpectInPlace(const std::vector<CInPlaceCase>& cases) {
    std::string skipped;
    for (const CInPlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        const CChildResult result = RunInChild([&](int pipe) { SaveInPlaceInChild(c, dir.Path(), pipe); });
        ASSERT_TRUE(result.Exited()) << result.How();
        if (result.text.rfind("skip: ", 0) == 0) {
            skipped += std::string(c.what) + ": " + result.text.substr(6) + "; ";
            continue;
        }
        std::vector<std::string> fields(1);
        for (const char ch : result.text) {
            if (ch == '\0')
                fields.emplace_back();
            else
                fields.back() += ch;
        }
        ASSERT_EQ(fields.size(), 4u) << result.text;
        EXPECT_EQ(fields[0], c.error);
        std::string after;
        for (std::size_t i = 0; !c.after && i < c.repeats; ++i)
            after += "new contents";
        if (c.after)
            EXPECT_EQ(fields[1], c.after);
        else
            EXPECT_TRUE(fields[1] == after) << fields[1].size() << " bytes: " << fields[1].substr(0, 80);
        const uid_t saver = ::geteuid() == 0 ? NOBODY : ::geteuid();
        EXPECT_EQ(fields[2], std::to_string(c.rootsFile ? 0 : saver));
        EXPECT_EQ(fields[3], "file ");
    }
    if (!skipped.empty())
        GTEST_SKIP() << "not made here: " << skipped;
}

} // namespace

// A file the user may write, in a folder that lets him make no new file there, is written in place;
// where the disk is full or the new text is past his file-size limit, nothing of it is written.
TEST(FileReplacement, WritesInPlaceWhereTheFolderRefusesANewFile) {
    ExpectInPlace({
        {"read-only folder, his file", 0555, false, 0644, 0, Disk::Own, 1, "", "new contents"},
        {"read-only folder, his file that he may not write", 0555, false, 0444, 0, Disk::Own, 1, "Permission denied",
         OLD_TEXT},
        {"read-only folder, past the file-size limit", 0555, false, 0644, 4, Disk::Own, 1, "File too large", OLD_TEXT},
        {"read-only folder, exactly at the file-size limit", 0555, false, 0644, 24, Disk::Own, 2, "",
         "new contentsnew contents"},
        {"read-only folder, an empty text", 0555, false, 0644, 0, Disk::Own, 0, "", ""},
        {"read-only folder on a full disk", 0555, false, 0644, 0, Disk::Full, 2048, "No space left on device",
         OLD_TEXT},
        // An old file of several blocks, a shorter and a longer text; the file system tells no sizes.
        {"read-only folder without fallocate, shorter", 0555, false, 0644, 0, Disk::WithoutFallocate, 1, "",
         "new contents", 500},
        {"read-only folder without fallocate, longer", 0555, false, 0644, 0, Disk::WithoutFallocate, 1000, "",
         nullptr, 500},
    });
}

// As "nobody" (a child process of root): root's file in root's folder, which he may make no new
// file in or put nothing in the file's place, is written in place when he may write it.
TEST(FileReplacement, WritesInPlaceAnotherUsersFileInHisFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user in a child process";
    ExpectInPlace({
        {"sticky folder of root's, root's file open to all", 01777, true, 0666, 0, Disk::Own, 1, "", "new contents"},
        {"read-only folder, root's file he may not write", 0755, true, 0644, 0, Disk::Own, 1, "Permission denied",
         OLD_TEXT},
    });
}
