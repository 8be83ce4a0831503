// The whole-file replacement at the system calls: the order in which it opens, writes, syncs and
// renames, and the flags it opens with (seen through a recording seam), and the files a rename would
// change into something else: another user's file (the owner and group stay), a file with several
// names (written in place, every name sees the new text), a file the user may write in a folder that
// refuses a new file or the rename (written in place; a full disk, the file-size limit or any later
// failure leaves the old text whole, from the copy kept aside while it is overwritten), and a file
// that cannot be looked at (refused, never taken for a new one).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "basekit/FileReplacement.h"
#include "basekit/KeptCopies.h"
#include "basekit/UniqueFile.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/file_identity.h"
#include "tests/basekit/forked_child.h"
#include "tests/basekit/scratch_folder.h"
#include "tests/basekit/private_tmpfs.h"

namespace {

constexpr uid_t NOBODY = 65534;

// A private folder that is the spare folder for copies of old contents while it lives.
struct CSpareFolder : CFolder {
    CSpareFolder() { CFileReplacement::SetSpareFolder(Path()); }
    ~CSpareFolder() { CFileReplacement::SetSpareFolder(""); }
};

// A file holding text in dir, with a second name, so that it is written in place: its path.
std::string LinkedFile(const CFolder& dir, const std::string& text) {
    const std::string path = dir / "file";
    WriteFile(path, text);
    return ::link(path.c_str(), (dir / "second").c_str()) == 0 ? path : std::string();
}

// A file holding text in dir, with a second name where linked (see LinkedFile): its path.
std::string FileToSave(const CFolder& dir, const std::string& text, bool linked) {
    if (linked)
        return LinkedFile(dir, text);
    WriteFile(dir / "file", text);
    return dir / "file";
}

// The whole save: Begin, Write, Commit; empty when it worked, else the reason.
std::string Save(const std::string& path, const std::string& bytes, CFileSystemCalls& calls = CFileSystemCalls::System()) {
    CFileReplacement file(calls);
    if (file.Begin(path) && file.Write(bytes.data(), bytes.size()) && file.Commit())
        return std::string();
    return file.GetError();
}

// Makes the file's first bytes a hole; false where the file system cannot.
bool PunchHole(const std::string& path, off_t end) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool punched = fd >= 0 && ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, end) == 0;
    if (fd >= 0)
        ::close(fd);
    return punched;
}

struct stat Stat(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

// A call of a test's seam that fails as the system's do: -1, errno set to code.
int FailWith(int code) {
    errno = code;
    return -1;
}

// The system's calls, recorded as "call file [argument]" with the file as the target, its folder, the
// temporary file, the copy, the spare folder or the copy's record there, and the flags each file was
// opened with; the sync can be made to fail.
class CRecordingCalls : public CFileSystemCalls {
public:
    explicit CRecordingCalls(const std::string& target, const std::string& spare = std::string())
        : m_target(target), m_spare(spare) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = CFileSystemCalls::Open(path, flags, mode);
        if (fd >= 0) {
            // A file made without a name in the folder is the temporary file (open to write) or the
            // copy (open to read and write) until it is given one.
            const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
            m_names[fd] = !unnamed ? Name(path) : (flags & O_ACCMODE) == O_WRONLY ? "temporary" : "copy";
            m_openFlags[m_names[fd]] = flags;
            m_openModes[m_names[fd]] = mode;
            Record("open " + m_names[fd]);
        }
        return fd;
    }
    int Link(const char* from, const char* to) override {
        Record("link " + Name(from) + " " + Name(to));
        return CFileSystemCalls::Link(from, to);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        Record("write " + m_names[fd] + " " + std::to_string(size));
        if (m_names[fd] == "record")
            m_recordText.assign(static_cast<const char*>(data), size);
        return CFileSystemCalls::Write(fd, data, size);
    }
    ssize_t SendFile(int to, int from, off_t offset, std::size_t size) override {
        Record("send " + m_names[to] + " " + std::to_string(size));
        return CFileSystemCalls::SendFile(to, from, offset, size);
    }
    int Truncate(int fd, off_t size) override {
        Record("truncate " + m_names[fd] + " " + std::to_string(size));
        return CFileSystemCalls::Truncate(fd, size);
    }
    int Allocate(int fd, off_t size) override {
        Record("allocate " + m_names[fd] + " " + std::to_string(size));
        return CFileSystemCalls::Allocate(fd, size);
    }
    int Deallocate(int fd, off_t offset, off_t size) override {
        Record("deallocate " + m_names[fd] + " " + std::to_string(offset) + " " + std::to_string(size));
        return CFileSystemCalls::Deallocate(fd, offset, size);
    }
    int Sync(int fd) override {
        Record("sync " + m_names[fd]);
        if (m_failingSyncs > 0 && (m_names[fd] == "target" || m_names[fd] == "temporary")) {
            --m_failingSyncs;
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
    std::map<std::string, mode_t> m_openModes;
    std::string m_recordText;  // what the last write to a record wrote
    int m_failingSyncs = 0;  // how many syncs of the target or the temporary file fail

private:
    std::string Name(const std::string& path) const {
        const std::string fdEntry = "/proc/self/fd/";
        if (path.rfind(fdEntry, 0) == 0) {
            const auto named = m_names.find(std::atoi(path.c_str() + fdEntry.size()));
            return named == m_names.end() ? "other " + path : named->second;
        }
        if (path == m_target)
            return "target";
        if (!m_spare.empty() && path == m_spare)
            return "spare";
        if (!m_spare.empty() && path.rfind(m_spare + "/", 0) == 0)
            return "record";
        if (path.rfind(m_target + ".old-", 0) == 0)
            return "copy";
        if (m_target.compare(0, path.size() + 1, path + "/") == 0)
            return "folder";
        return path.compare(0, m_target.size() + 1, m_target + ".") == 0 ? "temporary" : "other " + path;
    }
    void Record(const std::string& call) { m_calls.push_back(call); }

    std::string m_target, m_spare;
    std::map<int, std::string> m_names;
};

} // namespace

// The new contents reach the disk before the file takes the old one's place, so that a crash right
// after the rename cannot leave an empty file under the name; a sync that fails keeps the old file.
// The temporary file is a new file the call makes, never one that was there under its name, and
// until it has the old file's mode only its owner may open it; its record in the spare folder (the
// file's path and its own, and once it is made its device and inode; not synced: it serves after a
// kill) comes first and goes last. In place,
// the copy of the old text has no name until it is complete and synced, and a failure puts the old
// text back and syncs it before the copy goes.
TEST(FileReplacement, SyncsTheFileBeforeItTakesTheOldOnesPlace) {
    CFolder dir;
    CSpareFolder spare;
    const std::string target = dir / "target";
    WriteFile(target, "old contents");
    CRecordingCalls calls(target, spare.Path());
    ASSERT_EQ(Save(target, "new text", calls), "");
    // The temporary file, renamed into place, is the target now: its device, inode, birth time and
    // generation, as the system tells them.
    const std::string letters = calls.m_recordText.substr(2 * target.size() + 2, 6);
    EXPECT_EQ(calls.m_recordText, target + '\0' + target + '.' + letters + '\0' + Identity(target));
    const std::string writeRecord = "write record " + std::to_string(calls.m_recordText.size());
    EXPECT_EQ(calls.m_calls, (std::vector<std::string>{"open record", "open temporary", writeRecord,
                                                       "link temporary temporary", "write temporary 8",
                                                       "sync temporary", "close temporary",
                                                       "rename temporary target", "open folder", "sync folder",
                                                       "close folder", "unlink record", "close record"}));
    EXPECT_EQ(calls.m_openFlags["temporary"] & O_TMPFILE, O_TMPFILE) << "made without a name, given one by a link";
    EXPECT_EQ(calls.m_openModes["temporary"], 0600u);
    EXPECT_EQ(ReadFile(target), "new text");
    CRecordingCalls newFile(dir / "new");
    ASSERT_EQ(Save(dir / "new", "a new file", newFile), "");
    EXPECT_EQ(newFile.m_openModes["temporary"], 0666u) << "a new file has the mode any new file gets";
    ASSERT_EQ(::unlink((dir / "new").c_str()), 0);

    // Written in place (the file has a second name): a copy of the old text made beside it (room for
    // the new length would be reserved first, but the shorter text needs none), its record in the
    // spare folder (the file's path, the copy's and the copy's identity) written before the copy's
    // bytes; the record is synced with its name, then the copy, before the copy is named, and the
    // copy's name is synced before the text is written and the file cut to it; once the file is
    // synced, the copy's name goes and its folder is synced, then its record's name goes and the
    // spare folder is synced, each name before its lock is let go, so that a power cut after the
    // save brings back neither.
    ASSERT_EQ(::link(target.c_str(), (dir / "second").c_str()), 0);
    CRecordingCalls inPlace(target, spare.Path());
    ASSERT_EQ(Save(target, "text", inPlace), "");
    const std::string besideRecord = std::to_string(inPlace.m_recordText.size());
    EXPECT_EQ(inPlace.m_calls,
              (std::vector<std::string>{"open target", "open target", "open folder", "close folder",
                                        "open copy", "open record", "write record " + besideRecord,
                                        "truncate record " + besideRecord, "truncate copy 8", "send copy 8",
                                        "sync record", "open spare", "sync spare", "close spare", "sync copy",
                                        "link copy copy", "open folder", "sync folder", "close folder",
                                        "close target", "write target 4", "truncate target 4", "sync target",
                                        "close target", "unlink copy", "open folder", "sync folder",
                                        "close folder", "unlink record", "close record", "open spare",
                                        "sync spare", "close spare", "close copy"}));
    EXPECT_EQ(inPlace.m_openFlags["copy"] & O_TMPFILE, O_TMPFILE);
    // A sync that fails after the bytes went over the old ones: the old text is put back.
    CRecordingCalls failingInPlace(target, spare.Path());
    failingInPlace.m_failingSyncs = 1;
    EXPECT_EQ(Save(target, "unsure", failingInPlace), "Input/output error");
    EXPECT_EQ(ReadFile(target), "text");
    const std::vector<std::string> putBack(failingInPlace.m_calls.end() - std::min<std::size_t>(10, failingInPlace.m_calls.size()),
                                           failingInPlace.m_calls.end());
    EXPECT_EQ(putBack, (std::vector<std::string>{"truncate target 6", "sync target", "write target 4",
                                                 "truncate target 4", "sync target", "close target", "unlink copy",
                                                 "unlink record", "close record", "close copy"}));

    ASSERT_EQ(::unlink((dir / "second").c_str()), 0);
    CRecordingCalls failing(target, spare.Path());
    failing.m_failingSyncs = 1;
    EXPECT_EQ(Save(target, "lost text", failing), "Input/output error");
    EXPECT_EQ(failing.m_calls, (std::vector<std::string>{"open record", "open temporary",
                                                         "write record " + std::to_string(failing.m_recordText.size()),
                                                         "link temporary temporary", "write temporary 9",
                                                         "sync temporary", "close temporary", "unlink temporary",
                                                         "unlink record", "close record"}));
    EXPECT_EQ(ReadFile(target), "text");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"target"});
    EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
}

// A save is reported done only once what it changed lasts, so that a power cut after it undoes
// nothing (see SyncsTheFileBeforeItTakesTheOldOnesPlace for the order): through the rename the
// file's folder is synced after the rename; in place the copy's removal is synced with its folder
// before its record goes, and the record's with the spare folder. Where such a sync fails, the file
// holds the new text, and the save is not reported done: the reason says so and what a power cut
// may undo; a record whose removal did not last (or that stays, its copy's removal unsure) is
// dropped by the next start, which reports nothing. A folder that cannot be synced while the copy
// is made ends the copy there as any failed step does: the copy's own folder (its name would not
// last) sends it to the spare folder, and the spare folder beside the file (the copy's record would
// not last) refuses the save.
TEST(FileReplacement, ASaveIsReportedDoneOnlyOnceWhatItChangedLasts) {
    // The syncs of one folder fail (EIO), from the start or only once the save removes what it made;
    // the file's folder may take no new file (so the copy goes to the spare folder).
    struct CFolderSyncFails : CRecordingCalls {
        using CRecordingCalls::CRecordingCalls;
        std::string folder, failing;
        bool atRemoval = false, refuseBeside = false, removing = false;
        std::map<int, std::string> folders;  // the folders open, by descriptor
        int Open(const char* path, int flags, mode_t mode) override {
            const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
            if (refuseBeside && ((flags & O_CREAT) || unnamed) && (path == folder || FolderOf(path) == folder))
                return FailWith(EACCES);
            const int fd = CRecordingCalls::Open(path, flags, mode);
            if (fd >= 0 && (flags & O_DIRECTORY) && !unnamed)
                folders[fd] = path;
            return fd;
        }
        int Unlink(const char* path) override {
            removing = true;
            return CRecordingCalls::Unlink(path);
        }
        int Sync(int fd) override {
            const auto open = folders.find(fd);
            if (open != folders.end() && open->second == failing && (!atRemoval || removing))
                return FailWith(EIO);
            return CRecordingCalls::Sync(fd);
        }
        int Close(int fd) override {
            folders.erase(fd);
            return CRecordingCalls::Close(fd);
        }
    };
    enum class Failing { FilesFolder, SpareFolder };
    struct Case {
        const char* what;
        bool linked;  // the file has a second name, so it is written in place
        Failing failing;
        bool atRemoval, refuseBeside;
        const char* error;      // {spare} put in
        const char* text;       // what the file holds after
        const char* spareLeft;  // the end of the one record left in the spare folder; empty: none
        bool copyAway = false;  // the copy was given up beside the file and named in the spare folder
    };
    const char* const renameNotLasting =
        "Input/output error; the file holds the new text, but its folder could not be synced: after a power cut it "
        "may hold its old text";
    const char* const removalNotLasting =
        "Input/output error; the file holds the new text, but the removal of the copy of its old contents could "
        "not be synced: after a power cut the next start may report that copy as if the save had not ended";
    const std::vector<Case> cases = {
        {"through the rename, the file's folder", false, Failing::FilesFolder, false, false, renameNotLasting,
         "new text", ""},
        {"in place, the copy's folder as the copy goes", true, Failing::FilesFolder, true, false, removalNotLasting,
         "new text", ".beside"},
        {"in place, the spare folder as the copy's record goes", true, Failing::SpareFolder, true, false,
         removalNotLasting, "new text", ""},
        {"in place, the copy in the spare folder as it goes", true, Failing::SpareFolder, true, true,
         removalNotLasting, "new text", ".source"},
        {"in place, the file's folder as the copy is named", true, Failing::FilesFolder, false, false, "", "new text",
         "", true},
        {"in place, the spare folder as the record of the copy beside the file is synced", true,
         Failing::SpareFolder, false, false,
         "Input/output error in {spare}; no record of the copy could be kept, so the file was left as it was",
         "old text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        CSpareFolder spare;
        const std::string path = FileToSave(dir, "old text", c.linked);
        ASSERT_NE(path, "");
        CFolderSyncFails calls(path, spare.Path());
        calls.folder = dir.Path();
        calls.failing = c.failing == Failing::FilesFolder ? dir.Path() : spare.Path();
        calls.atRemoval = c.atRemoval;
        calls.refuseBeside = c.refuseBeside;
        std::string error = c.error;
        if (error.find("{spare}") != std::string::npos)
            error.replace(error.find("{spare}"), 7, spare.Path());
        EXPECT_EQ(Save(path, "new text", calls), error);
        EXPECT_EQ(ReadFile(path), c.text);
        const std::vector<std::string> left = FolderEntries(spare.Path());
        if (*c.spareLeft) {
            EXPECT_TRUE(left.size() == 1 && left[0].size() > 7 &&
                        left[0].compare(left[0].size() - 7, 7, c.spareLeft) == 0)
                << left.size() << " entries, the first " << (left.empty() ? "" : left[0]);
        } else {
            EXPECT_EQ(left, std::vector<std::string>{});
        }
        const auto named = [&](const std::string& call) {
            return std::find(calls.m_calls.begin(), calls.m_calls.end(), call) != calls.m_calls.end();
        };
        if (c.copyAway) {
            EXPECT_TRUE(named("link copy copy") && named("link copy record"))
                << "the copy named beside the file, given up, and named in the spare folder";
        }
        EXPECT_EQ(FindKeptCopies(spare.Path()).size(), 0u);
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
        EXPECT_EQ(FolderEntries(dir.Path()),
                  c.linked ? (std::vector<std::string>{"file", "second"}) : (std::vector<std::string>{"file"}));
    }
}

// The rename's temporary file is made without a name, and made under its name (where a kill before
// its record tells of it leaves it for good) only where the folder's file system cannot make an
// unnamed file: EOPNOTSUPP (FUSE, NFS, vfat), EISDIR and EINVAL (kernels without O_TMPFILE). Any
// other failure (an input/output error, a full disk) fails the save as any failed step does: the
// file as it was, nothing made beside it.
TEST(FileReplacement, ATemporaryFileIsMadeNamedOnlyWhereNoUnnamedFileCanBe) {
    struct CUnnamedFails : CFileSystemCalls {
        int code = 0;
        std::string folder;
        bool madeNamed = false;
        int Open(const char* path, int flags, mode_t mode) override {
            if ((flags & O_TMPFILE) == O_TMPFILE)
                return FailWith(code);
            if ((flags & O_CREAT) && FolderOf(path) == folder)
                madeNamed = true;
            return CFileSystemCalls::Open(path, flags, mode);
        }
    };
    struct Case {
        int code;
        const char* error;  // empty: saved
    };
    for (const Case& c : {Case{EOPNOTSUPP, ""}, Case{EISDIR, ""}, Case{EINVAL, ""}, Case{EIO, "Input/output error"},
                          Case{ENOSPC, "No space left on device"}}) {
        SCOPED_TRACE(std::strerror(c.code));
        CFolder dir;
        CSpareFolder spare;
        const std::string path = dir / "file";
        WriteFile(path, "old text");
        CUnnamedFails calls;
        calls.code = c.code;
        calls.folder = dir.Path();
        EXPECT_EQ(Save(path, "new text", calls), c.error);
        EXPECT_EQ(calls.madeNamed, !*c.error) << "a temporary file made under its name";
        EXPECT_EQ(ReadFile(path), *c.error ? "old text" : "new text");
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"file"});
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
    }
}

// Every name of the file sees the new text, shorter or longer than the old, also one long enough to
// be written in several pieces, each byte in its place; an abandoned save and a failed write leave
// the file as it was.
TEST(FileReplacement, WritesAFileWithSeveralNamesInPlace) {
    CFolder dir;
    const std::string one = dir / "one", two = dir / "two";
    WriteFile(one, "old contents of the file");
    ASSERT_EQ(::link(one.c_str(), two.c_str()), 0);
    const ino_t inode = Stat(one).st_ino;
    // Five pieces of the long write, the last one short, in which no 4 KiB block repeats another.
    std::string pieces(4 * SYNC_AHEAD + 1000, '\0');
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    for (const std::string& text : {std::string("short"), std::string("a text that is longer than the old contents"),
                                    pieces, std::string("short again")}) {
        SCOPED_TRACE(text.size());
        ASSERT_EQ(Save(two, text), "");
        EXPECT_TRUE(ReadFile(one) == text) << "the text read back differs";
        EXPECT_TRUE(ReadFile(two) == text) << "the text read back differs";
        EXPECT_EQ(Stat(one).st_ino, inode);
        EXPECT_EQ(Stat(one).st_nlink, 2u);
    }
    {
        CFileReplacement file;
        ASSERT_TRUE(file.Begin(one));
        EXPECT_TRUE(file.IsInPlace());
        ASSERT_TRUE(file.Write("abandoned", 9));
    }
    EXPECT_EQ(ReadFile(two), "short again");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"one", "two"}));
}

namespace {

// The system's calls with the failures and the free space of other file systems: no fallocate
// (ext3, NFS before 4.2, many FUSE file systems; EPERM from a seccomp filter), a reservation that
// grows the file before it fails (as the C library's stand-in for a missing fallocate does), a given
// free space and block size, a copy-on-write file system, and the file's own write, cut or sync
// failing, once or also while the old text is put back.
class CFileSystemWithout : public CFileSystemCalls {
public:
    explicit CFileSystemWithout(const std::string& target) : m_target(target) {}
    int Open(const char* path, int flags, mode_t mode) override {
        if (path == m_target && (flags & O_ACCMODE) == O_WRONLY && openError) {
            errno = openError;
            return -1;
        }
        const std::string folder = m_target.substr(0, m_target.find_last_of('/'));
        if (refuseBeside && ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) &&
            (path == folder || std::string(path).rfind(folder + "/", 0) == 0)) {
            errno = EACCES;
            return -1;
        }
        const int fd = CFileSystemCalls::Open(path, flags, mode);
        if (fd >= 0 && path == m_target && (flags & O_ACCMODE) == O_WRONLY)
            m_file = fd;
        return fd;
    }
    int Allocate(int fd, off_t size) override {
        if (fd == m_file && grownMap)
            m_mapGrown = true;
        if (growsAndFails) {
            struct stat info {};
            ::fstat(fd, &info);
            if (info.st_size < size)
                CFileSystemCalls::Truncate(fd, size);
            errno = ENOSPC;
            return -1;
        }
        if (allocateError) {
            errno = allocateError;
            return -1;
        }
        return CFileSystemCalls::Allocate(fd, size);
    }
    int StatFileSystem(int fd, struct statfs* info) override {
        const int result = CFileSystemCalls::StatFileSystem(fd, info);
        if (fd != m_file)
            return result;  // the folders that may take the copy tell the truth
        if (available >= 0) {
            info->f_frsize = blockSize;
            info->f_bsize = bsize ? bsize : blockSize;
            info->f_blocks = blocks;
            info->f_bavail = static_cast<fsblkcnt_t>(available);
            info->f_bfree = static_cast<fsblkcnt_t>(free >= 0 ? free : available);
        }
        if (type)
            info->f_type = type;
        return result;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (fd == m_file && failsAfter >= 0 && !(m_failed && putBackWorks)) {
            if (m_failed || m_landed >= failsAfter) {
                m_failed = true;
                errno = EIO;
                return -1;
            }
            size = std::min(size, static_cast<std::size_t>(failsAfter - m_landed));
        }
        const ssize_t n = CFileSystemCalls::Write(fd, data, size);
        if (fd == m_file && n > 0)
            m_landed += n;
        return n;
    }
    int Truncate(int fd, off_t size) override {
        if (fd == m_file && failingCut) {
            failingCut = false;
            errno = EIO;
            return -1;
        }
        if (fd == m_file && size == 0 && m_mapGrown) {
            m_mapGrown = false;
            const std::string folder = m_target.substr(0, m_target.find_last_of('/'));
            for (const std::string& name : FolderEntries(folder))
                if (name.rfind("file.old-", 0) == 0)
                    copyWhenEmptied += ReadFile(folder + '/' + name);
        }
        return CFileSystemCalls::Truncate(fd, size);
    }
    int Stat(int fd, struct stat* info) override {
        const int result = CFileSystemCalls::Stat(fd, info);
        if (result == 0 && fd == m_file && m_mapGrown)
            info->st_blocks += grownMap;
        return result;
    }
    int Close(int fd) override {
        const int result = CFileSystemCalls::Close(fd);
        if (fd == m_file && failingClose) {
            errno = EIO;
            return -1;
        }
        return result;
    }
    int Sync(int fd) override {
        if (fd == m_file && failingSync) {
            failingSync = false;
            errno = EIO;
            return -1;
        }
        const int result = CFileSystemCalls::Sync(fd);
        if (fd == m_file && result == 0)
            unsyncedClone = false;
        return result;
    }
    // As a reflink would, to takes what from holds; the bytes are copied, as the test's file system
    // may share no blocks.
    int Clone(int to, int from) override {
        if (!clones)
            return CFileSystemCalls::Clone(to, from);
        std::vector<char> bytes(1 << 16);
        off_t at = 0;
        for (ssize_t n; (n = ::pread(from, bytes.data(), bytes.size(), at)) > 0; at += n)
            if (::pwrite(to, bytes.data(), static_cast<std::size_t>(n), at) != n)
                return -1;
        if (::ftruncate(to, at) != 0)
            return -1;
        if (to == m_file)
            unsyncedClone = true;
        return 0;
    }

    int openError = 0;      // the errno of opening the file to write it in place
    bool refuseBeside = false;  // the file's folder takes no new file (so the copy goes to the spare folder)
    int allocateError = 0;  // the errno of fallocate (EOPNOTSUPP, ENOSYS, EPERM)
    bool growsAndFails = false;
    long available = -1;   // the blocks any user may take (f_bavail); -1: what the file system has
    long free = -1;        // the blocks free in all (f_bfree); -1: as many as available
    unsigned long blockSize = 4096, bsize = 0, blocks = 1000;  // f_frsize, f_bsize (0: f_frsize), f_blocks
    long type = 0;                // f_type; 0: the file system's own
    long failsAfter = -1;         // the file's writes fail (EIO) once this many bytes landed; -1: never
    bool putBackWorks = true;     // false: the writes that put the old text back fail too
    bool failingCut = false, failingSync = false;  // the file's first cut or sync fails
    bool failingClose = false;                     // the file's close fails (as NFS may report a write)
    // From its reservation on the file holds this many more blocks (512 bytes) until it is cut to
    // nothing, as ext4's extent tree that a reservation in pieces grew keeps its blocks.
    blkcnt_t grownMap = 0;
    std::string copyWhenEmptied;  // what the copy beside the file held when the file was cut to nothing
    bool clones = false;          // Clone works (a copy-on-write file system with reflinks)
    bool unsyncedClone = false;   // the file took another file's blocks and was not synced since

private:
    std::string m_target;
    int m_file = -1;
    long m_landed = 0;
    bool m_failed = false;
    bool m_mapGrown = false;
};

constexpr long BTRFS = 0x9123683E;

} // namespace

// A file written in place (it has a second name) is saved when there is room for the new text, and
// otherwise refused, its old text whole, length, holes, blocks and modification time included, with
// no zeros behind it and no copy left:
// the free space any user may take, in the file system's allocation unit, where fallocate is missing
// (also through a filter: EPERM, ENOSYS) or where the file system writes every block anew; and every
// failure after the first byte changed (a write part-way, the cut, the sync, an empty text's sync);
// a file that takes its copy's blocks back (a reflink) is synced after.
TEST(FileReplacement, InPlaceTheOldTextStaysWholeWhateverFails) {
    const std::string old8k(8192, 'o');
    struct Case {
        const char* what;
        std::string old;
        std::size_t newLength;
        void (*set)(CFileSystemWithout&);
        const char* error;  // empty when it is saved
        off_t hole = 0;     // the old file is a hole up to here
    };
    using C = CFileSystemWithout;
    std::string sparse8k = old8k;
    std::fill(sparse8k.begin(), sparse8k.begin() + 4096, '\0');
    const std::vector<Case> cases = {
        {"no fallocate, 8192 to 24000 bytes", old8k, 24000, [](C& c) { c.allocateError = EOPNOTSUPP; }, ""},
        {"no fallocate, 5000 to 100 bytes", std::string(5000, 'o'), 100, [](C& c) { c.allocateError = EOPNOTSUPP; },
         ""},
        // 24000 bytes need six 4 KiB blocks and a map block; the old file holds two.
        {"no fallocate, five blocks free", old8k, 24000, [](C& c) { c.allocateError = EOPNOTSUPP, c.available = 5; },
         ""},
        {"no fallocate, four blocks free", old8k, 24000, [](C& c) { c.allocateError = EOPNOTSUPP, c.available = 4; },
         "No space left on device"},
        {"no fallocate, no block free, shorter text", old8k, 100,
         [](C& c) { c.allocateError = EOPNOTSUPP, c.available = 0; }, ""},
        {"no fallocate, the free blocks kept back for root", old8k, 24000,
         [](C& c) { c.allocateError = EOPNOTSUPP, c.available = 0, c.free = 900; }, "No space left on device"},
        // In 1 KiB units 24000 bytes need 24 blocks and a map block; the file holds 8.
        {"no fallocate, free counted in 1 KiB units, 17 free", old8k, 24000,
         [](C& c) { c.allocateError = EOPNOTSUPP, c.blockSize = 1024, c.bsize = 65536, c.available = 17; }, ""},
        {"no fallocate, free counted in 1 KiB units, 16 free", old8k, 24000,
         [](C& c) { c.allocateError = EOPNOTSUPP, c.blockSize = 1024, c.bsize = 65536, c.available = 16; },
         "No space left on device"},
        {"no fallocate, a file system that tells no sizes", old8k, 24000,
         [](C& c) { c.allocateError = EOPNOTSUPP, c.blocks = 0, c.available = 0; }, ""},
        {"fallocate refused by a filter (EPERM), room", old8k, 24000,
         [](C& c) { c.allocateError = EPERM, c.available = 5; }, ""},
        {"fallocate refused by a filter (EPERM), no room", old8k, 24000,
         [](C& c) { c.allocateError = EPERM, c.available = 4; }, "No space left on device"},
        {"no fallocate call (ENOSYS), room", old8k, 24000, [](C& c) { c.allocateError = ENOSYS, c.available = 5; }, ""},
        {"no fallocate call (ENOSYS), no room", old8k, 24000, [](C& c) { c.allocateError = ENOSYS, c.available = 4; },
         "No space left on device"},
        // Copy on write: the reservation covers only the growth; the two overwritten blocks need new ones.
        {"copy on write, two blocks free", old8k, 24000, [](C& c) { c.type = BTRFS, c.available = 2; }, ""},
        {"copy on write, one block free", old8k, 24000, [](C& c) { c.type = BTRFS, c.available = 1; },
         "No space left on device"},
        {"copy on write without fallocate, seven blocks free", old8k, 24000,
         [](C& c) { c.type = BTRFS, c.allocateError = EOPNOTSUPP, c.available = 7; }, ""},
        {"copy on write without fallocate, six blocks free", old8k, 24000,
         [](C& c) { c.type = BTRFS, c.allocateError = EOPNOTSUPP, c.available = 6; }, "No space left on device"},
        // The copy could not share the file's blocks (here no file system lets it): the old text's blocks
        // that the 5000 changed bytes were in may stay held beside those they were written back to.
        {"copy on write, a write fails after 5000 bytes landed", old8k, 24000,
         [](C& c) { c.type = BTRFS, c.failsAfter = 5000; },
         "Input/output error; the old contents were put back, but the disk keeps up to 8 KiB more in use until the "
         "file is saved again"},
        // The file takes the blocks of its copy beside it back, and is synced then.
        {"copy on write with reflinks, a write fails after 5000 bytes landed", old8k, 24000,
         [](C& c) { c.type = BTRFS, c.clones = true, c.failsAfter = 5000; }, "Input/output error"},
        {"a reservation that grows the file, then fails", old8k, 24000, [](C& c) { c.growsAndFails = true; },
         "No space left on device"},
        {"the first write fails after the reservation", old8k, 24000, [](C& c) { c.failsAfter = 0; },
         "Input/output error"},
        {"the first write fails without fallocate", old8k, 24000,
         [](C& c) { c.allocateError = EOPNOTSUPP, c.failsAfter = 0; }, "Input/output error"},
        {"a write fails after 5000 bytes landed", old8k, 24000, [](C& c) { c.failsAfter = 5000; },
         "Input/output error"},
        {"a write fails after 12000 bytes landed, past the old end", old8k, 24000, [](C& c) { c.failsAfter = 12000; },
         "Input/output error"},
        {"the cut fails after a shorter text landed", old8k, 100, [](C& c) { c.failingCut = true; },
         "Input/output error"},
        {"the sync fails after the whole text landed", old8k, 24000, [](C& c) { c.failingSync = true; },
         "Input/output error"},
        {"the sync fails after a shorter text landed", old8k, 100, [](C& c) { c.failingSync = true; },
         "Input/output error"},
        {"an empty text whose sync fails", old8k, 0, [](C& c) { c.failingSync = true; }, "Input/output error"},
        // The new text went over an old hole: it is a hole again, not bytes of the new text.
        {"a sparse old file, a write fails after 6000 bytes landed", sparse8k, 24000, [](C& c) { c.failsAfter = 6000; },
         "Input/output error", 4096},
        {"a sparse old file, the sync fails after the whole text landed", sparse8k, 24000,
         [](C& c) { c.failingSync = true; }, "Input/output error", 4096},
        // The copy was cloned once the reservation had filled the old hole: the file, taking the
        // copy's blocks back, has its hole punched again.
        {"copy on write with reflinks, a sparse old file, a write fails after 6000 bytes landed", sparse8k, 24000,
         [](C& c) { c.type = BTRFS, c.clones = true, c.failsAfter = 6000; }, "Input/output error", 4096},
        {"a sparse old file, no room", sparse8k, 24000, [](C& c) { c.allocateError = EOPNOTSUPP, c.available = 4; },
         "No space left on device", 4096},
        {"an empty text", old8k, 0, [](C&) {}, ""},
        {"an empty text without fallocate", old8k, 0, [](C& c) { c.allocateError = EOPNOTSUPP; }, ""},
        // Another program holds a lease on the file (an NFS server's delegation, Samba's oplock): a
        // rename would leave the second name the old text.
        {"the file is leased to another program", old8k, 100, [](C& c) { c.openError = EAGAIN; },
         "Resource temporarily unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        CSpareFolder spare;
        const std::string path = LinkedFile(dir, c.old);
        ASSERT_NE(path, "");
        if (c.hole) {
            ASSERT_TRUE(PunchHole(path, c.hole));
        }
        const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), longAgo, 0), 0);
        const struct stat before = Stat(path);
        CFileSystemWithout calls(path);
        c.set(calls);
        const std::string text(c.newLength, 'n');
        EXPECT_EQ(Save(path, text, calls), c.error);
        EXPECT_EQ(Runs(ReadFile(path)), Runs(*c.error ? c.old : text));
        EXPECT_FALSE(calls.unsyncedClone) << "the file took its copy's blocks but was not synced after";
        if (*c.error) {
            EXPECT_EQ(Stat(path).st_blocks, before.st_blocks) << "the file's blocks (512 bytes)";
            EXPECT_EQ(Stat(path).st_mtim.tv_sec, before.st_mtim.tv_sec) << "the modification time";
        }
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"file", "second"}));
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
    }
}

// Where the reservation grew the file's map of its blocks (ext4's extent tree, which keeps its
// blocks until the file is cut to nothing), a failed save that changed a byte puts the old contents
// back whole into the file cut to nothing, and only while its copy, named and complete, holds the
// old text: a kill then loses nothing. A failed save that changed no byte leaves the file's bytes
// alone (on a disk that fails every write, rewriting them would leave the file empty), and a refused
// save has no copy to put them back from: the reason says what the file takes more.
TEST(FileReplacement, InPlaceAMapTheSaveGrewGoesWithTheFileCutToNothing) {
    struct Case {
        const char* what;
        void (*set)(CFileSystemWithout&);
        const char* error;
        bool emptied;  // the file was cut to nothing and its old contents put back
    };
    const char* const untouched = "Input/output error; the file now takes 2 KiB more of the disk than before";
    const std::vector<Case> cases = {
        {"the first write fails", [](CFileSystemWithout& c) { c.failsAfter = 0; }, untouched, false},
        {"every write fails", [](CFileSystemWithout& c) { c.failsAfter = 0, c.putBackWorks = false; }, untouched,
         false},
        {"a write fails after 1 byte landed", [](CFileSystemWithout& c) { c.failsAfter = 1; }, "Input/output error",
         true},
        {"a write fails after 5000 bytes landed", [](CFileSystemWithout& c) { c.failsAfter = 5000; },
         "Input/output error", true},
        {"the reservation fails part-way", [](CFileSystemWithout& c) { c.allocateError = ENOSPC; },
         "No space left on device; the file now takes 2 KiB more of the disk than before", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        CSpareFolder spare;
        const std::string old = std::string(4096, 'o') + std::string(4096, 'p');
        const std::string path = LinkedFile(dir, old);
        ASSERT_NE(path, "");
        const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), longAgo, 0), 0);
        const struct stat before = Stat(path);
        CFileSystemWithout calls(path);
        calls.grownMap = 4;
        c.set(calls);
        EXPECT_EQ(Save(path, std::string(24000, 'n'), calls), c.error);
        EXPECT_EQ(Runs(calls.copyWhenEmptied), c.emptied ? "4096 o, 4096 p" : "");
        EXPECT_EQ(Runs(ReadFile(path)), "4096 o, 4096 p");
        EXPECT_EQ(Stat(path).st_blocks, before.st_blocks) << "the file's blocks (512 bytes)";
        EXPECT_EQ(Stat(path).st_mtim.tv_sec, before.st_mtim.tv_sec) << "the modification time";
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"file", "second"}));
    }
}

// Where even putting the old text back fails, or the close reports a failure once nothing can be put
// back any more, the copy that holds the old text stays, synced, and the reason names it (or says
// that the file was empty, where there was nothing to copy); beside the file or in the spare folder,
// the copy keeps its record, so that the next start reports it with the file it held. The blocks
// reserved for the new text that hold none of it are given back.
TEST(FileReplacement, InPlaceTheCopyStaysWherePuttingTheOldTextBackFails) {
    struct Case {
        const char* what;
        void (*set)(CFileSystemWithout&);
        const char* lead;  // the reason up to the copy's path
        bool blocksAsBefore;  // the file holds as many blocks as before
    };
    const std::vector<Case> cases = {
        {"the write fails part-way, and so does putting back",
         [](CFileSystemWithout& c) { c.failsAfter = 4096, c.putBackWorks = false; },
         "Input/output error; putting the old contents back failed too (Input/output error): they are kept in ", true},
        {"the close fails", [](CFileSystemWithout& c) { c.failingClose = true; },
         "Input/output error; the old contents are kept in ", false},
        {"the write fails part-way, and so does putting back; the copy in the spare folder",
         [](CFileSystemWithout& c) { c.failsAfter = 4096, c.putBackWorks = false, c.refuseBeside = true; },
         "Input/output error; putting the old contents back failed too (Input/output error): they are kept in ", true},
        {"the close fails; the copy in the spare folder",
         [](CFileSystemWithout& c) { c.failingClose = true, c.refuseBeside = true; },
         "Input/output error; the old contents are kept in ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        CSpareFolder spare;
        const std::string path = LinkedFile(dir, std::string(8192, 'o'));
        ASSERT_NE(path, "");
        const blkcnt_t blocksBefore = Stat(path).st_blocks;
        CFileSystemWithout calls(path);
        c.set(calls);
        const std::string error = Save(path, std::string(24000, 'n'), calls);
        if (c.blocksAsBefore) {
            EXPECT_EQ(Stat(path).st_blocks, blocksBefore) << "the file's blocks (512 bytes)";
        }
        const std::string lead = c.lead + (calls.refuseBeside ? spare / "file.old-" : dir / "file.old-");
        ASSERT_EQ(error.substr(0, lead.size()), lead);
        const std::string copy = error.substr(std::string(c.lead).size());
        EXPECT_EQ(Runs(ReadFile(copy)), "8192 o");
        EXPECT_EQ(Stat(copy).st_mode & 0777, 0600u);
        const std::string copyName = copy.substr(copy.find_last_of('/') + 1);
        EXPECT_EQ(FolderEntries(dir.Path()),
                  calls.refuseBeside ? (std::vector<std::string>{"file", "second"})
                                     : (std::vector<std::string>{"file", copyName, "second"}));
        const std::vector<CKeptCopy> kept = FindKeptCopies(spare.Path());
        EXPECT_EQ(kept.size(), 1u);
        if (kept.size() != 1)
            continue;
        EXPECT_EQ(kept[0].path, copy);
        EXPECT_EQ(kept[0].source, path);
    }
    // An empty file has no copy: the reason says what the file held, and, where the close failed
    // once the new text was written and synced (as NFS reports a write-back that failed), that the
    // file may hold the new text: it was not left as it was.
    struct EmptyCase {
        const char* what;
        void (*set)(CFileSystemWithout&);
        const char* error;
    };
    for (const EmptyCase& c :
         {EmptyCase{"the write fails part-way, and so does putting back",
                    [](CFileSystemWithout& calls) { calls.failsAfter = 10, calls.failingCut = true; },
                    "Input/output error; putting the old contents back failed too (Input/output error): the file "
                    "was empty"},
          EmptyCase{"the close fails", [](CFileSystemWithout& calls) { calls.failingClose = true; },
                    "Input/output error; the file was empty, and may hold the new text now, or part of it"}}) {
        SCOPED_TRACE(std::string("an empty file: ") + c.what);
        CFolder dir;
        CSpareFolder spare;
        const std::string path = LinkedFile(dir, "");
        CFileSystemWithout calls(path);
        c.set(calls);
        EXPECT_EQ(Save(path, std::string(100, 'n'), calls), c.error);
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"file", "second"}));
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
    }
}

// The copy goes beside the file where its folder takes a new file with room for it, else to the
// spare folder (the program's private work folder).
TEST(FileReplacement, InPlaceTheCopyGoesBesideTheFileOrToTheSpareFolder) {
    CFolder dir;
    CSpareFolder spare;
    const std::string path = LinkedFile(dir, std::string(8192, 'o'));
    ASSERT_NE(path, "");
    CRecordingCalls beside(path);
    ASSERT_EQ(Save(path, "new", beside), "");
    EXPECT_NE(std::find(beside.m_calls.begin(), beside.m_calls.end(), "open copy"), beside.m_calls.end());
    // No room beside the file: its file system tells of no block free.
    struct CNoRoomBeside : CFileSystemCalls {
        std::string folder;
        int folderFd = -1;
        std::vector<std::string> made;
        int Open(const char* name, int flags, mode_t mode) override {
            const int fd = CFileSystemCalls::Open(name, flags, mode);
            if (name == folder)
                folderFd = fd;
            if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
                made.push_back(name);
            return fd;
        }
        int StatFileSystem(int fd, struct statfs* info) override {
            const int result = CFileSystemCalls::StatFileSystem(fd, info);
            if (fd == folderFd)
                info->f_bavail = 0;
            return result;
        }
        int Close(int fd) override {
            if (fd == folderFd)
                folderFd = -1;
            return CFileSystemCalls::Close(fd);
        }
    } noRoom;
    noRoom.folder = dir.Path();
    ASSERT_EQ(Save(path, "newer", noRoom), "");
    // There the copy comes with the record of the file it holds, made first; both go after the save.
    ASSERT_EQ(noRoom.made.size(), 2u);
    EXPECT_EQ(noRoom.made[0].rfind(spare / "file.old-", 0), 0u) << noRoom.made[0];
    EXPECT_EQ(noRoom.made[0].substr(noRoom.made[0].size() - 7), ".source") << noRoom.made[0];
    EXPECT_EQ(noRoom.made[1], spare.Path()) << "the copy, without a name until it is complete";
    EXPECT_EQ(ReadFile(path), "newer");
    EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
}

// A copy in the spare folder comes with the record of the file it holds, synced before the copy takes
// its name: a record that the disk lost would leave the copy reported without its file.
TEST(FileReplacement, InPlaceTheRecordOfACopyAwayIsSyncedBeforeTheCopyIsNamed) {
    struct CNoCopyBeside : CRecordingCalls {
        using CRecordingCalls::CRecordingCalls;
        std::string folder;
        int Open(const char* path, int flags, mode_t mode) override {
            if (((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) &&
                (path == folder || std::string(path).rfind(folder + "/", 0) == 0)) {
                errno = EACCES;
                return -1;
            }
            return CRecordingCalls::Open(path, flags, mode);
        }
    };
    CFolder dir;
    CSpareFolder spare;
    const std::string path = LinkedFile(dir, "old text");
    ASSERT_NE(path, "");
    CNoCopyBeside calls(path, spare.Path());
    calls.folder = dir.Path();
    ASSERT_EQ(Save(path, "new text", calls), "");
    // The first call from `from` on that starts with start: its place, or the number of calls.
    const auto at = [&](const std::string& start, std::size_t from) {
        for (std::size_t i = from; i < calls.m_calls.size(); ++i)
            if (calls.m_calls[i].rfind(start, 0) == 0)
                return i;
        return calls.m_calls.size();
    };
    const std::size_t written = at("write record", 0), synced = at("sync record", written),
                      named = at("link copy record", 0);
    EXPECT_LT(written, synced);
    EXPECT_LT(synced, named);
    EXPECT_LT(named, calls.m_calls.size());
    EXPECT_EQ(ReadFile(path), "new text");
}

// A record that cannot be made, written or synced (a spare folder that refuses new files, is full or
// fails): through the rename the save goes on, costing only the removal of the temporary file that
// a kill would leave. In place, a kill would leave the file half written with its old text in a copy
// no start reports, or an unfinished copy's name no start removes: the save is refused before the
// file's first byte changes, and leaves the file as any refused save does (its bytes, length, holes,
// modification time and mode), with the reason: the record's, in the spare folder, for a copy beside
// the file (where the spare folder takes no copy, so that the copy goes nowhere else), also where
// only the record of the copy's unfinished name fails (which is never synced); for a copy in the
// spare folder, whose record lies beside it, the copy's there. No copy or record is left.
TEST(FileReplacement, ARecordThatCannotBeKeptRefusesASaveInPlace) {
    enum class Fails { Made, Written, Synced };
    struct CRecordsFail : CFileSystemCalls {
        Fails fails = Fails::Made;
        std::string folder, spare;
        bool refuseBeside = false, refuseCopyInSpare = false, noUnnamed = false;
        bool onlyUnfinished = false;  // only the record of an unfinished name fails
        std::set<int> records;
        int Open(const char* path, int flags, mode_t mode) override {
            const std::string name = path;
            const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
            const bool inFolder = name == folder || name.rfind(folder + "/", 0) == 0;
            const bool inSpare = name == spare || name.rfind(spare + "/", 0) == 0;
            const bool copy = unnamed || name.find(".partial") != std::string::npos;
            const bool record = inSpare && (flags & O_CREAT) && !copy &&
                                (!onlyUnfinished || name.find(".unfinished") != std::string::npos);
            if ((unnamed && noUnnamed) || (refuseBeside && inFolder && ((flags & O_CREAT) || unnamed)) ||
                (refuseCopyInSpare && inSpare && copy) || (record && fails == Fails::Made)) {
                errno = unnamed && noUnnamed ? EOPNOTSUPP : EACCES;
                return -1;
            }
            const int fd = CFileSystemCalls::Open(path, flags, mode);
            if (fd >= 0 && record)
                records.insert(fd);
            return fd;
        }
        ssize_t Write(int fd, const void* data, std::size_t size) override {
            if (records.count(fd) && fails == Fails::Written) {
                errno = ENOSPC;
                return -1;
            }
            return CFileSystemCalls::Write(fd, data, size);
        }
        int Sync(int fd) override {
            if (records.count(fd) && fails == Fails::Synced) {
                errno = EIO;
                return -1;
            }
            return CFileSystemCalls::Sync(fd);
        }
        int Close(int fd) override {
            records.erase(fd);
            return CFileSystemCalls::Close(fd);
        }
    };
    struct Case {
        const char* what;
        bool linked;  // the file has a second name, so it is written in place
        void (*set)(CRecordsFail&);
        const char* error;  // {dir}, {spare} and {reason} put in
        bool unsynced = false;  // the record is never synced: a sync that fails costs nothing
    };
    const char* const noRecord = "{reason} in {spare}; no record of the copy could be kept, so the file was left as it was";
    const std::vector<Case> cases = {
        {"through the rename", false, [](CRecordsFail&) {}, ""},
        {"in place, the copy beside the file", true, [](CRecordsFail& c) { c.refuseCopyInSpare = true; }, noRecord},
        {"in place, the copy beside the file, no unnamed files", true,
         [](CRecordsFail& c) { c.refuseCopyInSpare = true, c.noUnnamed = true; }, noRecord},
        {"in place, the copy in the spare folder", true, [](CRecordsFail& c) { c.refuseBeside = true; },
         "Permission denied in {dir}, {reason} in {spare}; no copy of the old contents could be kept, so the file was "
         "left as it was"},
        {"in place, the copy beside the file, no unnamed files, the record of its unfinished name alone", true,
         [](CRecordsFail& c) { c.noUnnamed = true, c.onlyUnfinished = true; }, noRecord, true},
    };
    for (const Case& c : cases) {
        for (const Fails fails : {Fails::Made, Fails::Written, Fails::Synced}) {
            SCOPED_TRACE(std::string(c.what) + (fails == Fails::Made      ? ", the record cannot be made"
                                                : fails == Fails::Written ? ", the record cannot be written"
                                                                          : ", the record cannot be synced"));
            CFolder dir;
            CSpareFolder spare;
            // 8 KiB, the first 4 KiB a hole.
            const std::string old = std::string(4096, '\0') + std::string(4096, 'o');
            const std::string path = c.linked ? LinkedFile(dir, old) : dir / "file";
            ASSERT_NE(path, "");
            if (!c.linked)
                WriteFile(path, old);
            const bool sparse = PunchHole(path, 4096);
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
            const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), longAgo, 0), 0);
            const struct stat before = Stat(path);
            CRecordsFail calls;
            calls.fails = fails;
            calls.folder = dir.Path();
            calls.spare = spare.Path();
            c.set(calls);
            std::string error = c.unsynced && fails == Fails::Synced ? "" : c.error;
            for (const auto& [mark, text] : {std::pair<std::string, std::string>{"{dir}", dir.Path()},
                                             {"{spare}", spare.Path()},
                                             {"{reason}", std::strerror(fails == Fails::Made      ? EACCES
                                                                        : fails == Fails::Written ? ENOSPC
                                                                                                  : EIO)}})
                for (std::size_t at; (at = error.find(mark)) != std::string::npos;)
                    error.replace(at, mark.size(), text);
            EXPECT_EQ(Save(path, "new text", calls), error);
            const struct stat after = Stat(path);
            if (error.empty()) {
                EXPECT_EQ(ReadFile(path), "new text");
                EXPECT_EQ(after.st_ino != before.st_ino, !c.linked) << "replaced through the rename";
            } else {
                EXPECT_EQ(Runs(ReadFile(path)), Runs(old));
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_blocks, before.st_blocks) << (sparse ? "the hole" : "the blocks");
                EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << "the modification time";
            }
            EXPECT_EQ(after.st_mode & 07777, 0640u);
            EXPECT_EQ(FolderEntries(dir.Path()),
                      c.linked ? (std::vector<std::string>{"file", "second"}) : (std::vector<std::string>{"file"}));
            EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
        }
    }
}

// A refused save whose temporary file or unfinished copy cannot be removed (the system refuses the
// name's removal) names it in the reason where no record tells the next start of it, the spare
// folder having kept none: the rename's temporary file, where the save failed after all (its sync),
// and an unfinished copy's name, where its record could not be kept. A file that its record tells of
// is not named: the next start removes it.
TEST(FileReplacement, ARefusalNamesAFileItLeftThatNoRecordTellsOf) {
    // The spare folder may keep no record; nothing beside the file can be removed, and what the save
    // makes there cannot be synced. The copy is made under an unfinished name.
    struct CNothingGoes : CFileSystemCalls {
        std::string folder, spare;
        bool noRecord = false;
        std::set<int> made;
        int Open(const char* path, int flags, mode_t mode) override {
            const std::string name = path;
            const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
            if (unnamed && (flags & O_ACCMODE) == O_RDWR)
                return FailWith(EOPNOTSUPP);
            if (noRecord && name.rfind(spare + "/", 0) == 0 && (flags & O_CREAT))
                return FailWith(EACCES);
            const int fd = CFileSystemCalls::Open(path, flags, mode);
            if (fd >= 0 && (unnamed || (flags & O_CREAT)) && (name == folder || FolderOf(name) == folder))
                made.insert(fd);
            return fd;
        }
        int Sync(int fd) override { return made.count(fd) ? FailWith(EIO) : CFileSystemCalls::Sync(fd); }
        int Unlink(const char* path) override {
            return FolderOf(path) == folder ? FailWith(EIO) : CFileSystemCalls::Unlink(path);
        }
    };
    struct Case {
        const char* what;
        bool linked;  // the file has a second name, so it is written in place
        bool noRecord;
        const char* error;  // {left} and {spare} put in
    };
    const std::vector<Case> cases = {
        {"through the rename, no record kept", false, true,
         "Input/output error; the temporary file {left} could not be removed (Input/output error)"},
        {"in place, no record kept", true, true,
         "Permission denied in {spare}; no record of the copy could be kept, so the file was left as it was; the "
         "unfinished copy {left} could not be removed (Input/output error)"},
        {"through the rename, its record kept", false, false, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        CSpareFolder spare;
        const std::string path = FileToSave(dir, "old text", c.linked);
        ASSERT_NE(path, "");
        CNothingGoes calls;
        calls.folder = dir.Path();
        calls.spare = spare.Path();
        calls.noRecord = c.noRecord;
        const std::string reason = Save(path, "new text", calls);
        std::vector<std::string> entries = FolderEntries(dir.Path());
        const auto left = std::find_if(entries.begin(), entries.end(),
                                       [](const std::string& name) { return name != "file" && name != "second"; });
        ASSERT_NE(left, entries.end()) << "the file the save could not remove";
        std::string error = c.error;
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"{left}", dir / *left},
                                         {"{spare}", spare.Path()}})
            for (std::size_t at; (at = error.find(mark)) != std::string::npos;)
                error.replace(at, mark.size(), text);
        EXPECT_EQ(reason, error);
        EXPECT_EQ(ReadFile(path), "old text");
        // Only a file its record tells of goes at the next start.
        FindKeptCopies(spare.Path());
        if (!c.noRecord)
            entries.erase(left);
        EXPECT_EQ(FolderEntries(dir.Path()), entries);
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
    }
}

// The copy beside the file takes the name its record, synced with the spare folder, already holds;
// where another file has that name, the copy takes another, and its record is written anew and
// synced first: whenever the copy gets a name, its record names it. Where the record cannot be
// written anew or synced, the copy takes no name (its record would name the other file), and the
// save is refused as for any record that cannot be kept, the file and the other file as they were.
TEST(FileReplacement, InPlaceTheCopyIsNamedAsItsSyncedRecordNamesIt) {
    enum class Rewrite { Works, WriteFails, SyncFails };
    // The first name given to the copy may be another file's already, and at each name given, what
    // the copy's record holds then; once a name was tried, the record's write or sync may fail.
    struct CNaming : CRecordingCalls {
        using CRecordingCalls::CRecordingCalls;
        std::string spare;
        bool firstNameTaken = false, named = false;
        Rewrite rewrite = Rewrite::Works;
        std::set<int> records;
        std::vector<std::string> recorded;  // at each name given: the record's text, then the name
        int Open(const char* path, int flags, mode_t mode) override {
            const int fd = CRecordingCalls::Open(path, flags, mode);
            if (fd >= 0 && std::string(path).rfind(spare + "/", 0) == 0)
                records.insert(fd);
            return fd;
        }
        int Link(const char* from, const char* to) override {
            if (firstNameTaken) {
                firstNameTaken = false;
                WriteFile(to, "another file");
            }
            named = true;
            std::vector<std::string> texts;
            for (const std::string& name : FolderEntries(spare))
                texts.push_back(ReadFile(spare + '/' + name));
            const int result = CRecordingCalls::Link(from, to);
            // The copy's identity, once the name holds it.
            for (const std::string& text : texts)
                recorded.push_back(text + " | " + to + " | " + (result == 0 ? Identity(to) : "taken"));
            return result;
        }
        ssize_t Write(int fd, const void* data, std::size_t size) override {
            if (named && rewrite == Rewrite::WriteFails && records.count(fd))
                return FailWith(ENOSPC);
            return CRecordingCalls::Write(fd, data, size);
        }
        int Sync(int fd) override {
            if (named && rewrite == Rewrite::SyncFails && records.count(fd))
                return FailWith(EIO);
            return CRecordingCalls::Sync(fd);
        }
    };
    struct Case {
        const char* what;
        bool taken;
        Rewrite rewrite;
        int error;  // in the spare folder; 0: saved
    };
    for (const Case& c : {Case{"the first name free", false, Rewrite::Works, 0},
                          Case{"the first name taken", true, Rewrite::Works, 0},
                          Case{"the first name taken, the record cannot be written anew", true, Rewrite::WriteFails,
                               ENOSPC},
                          Case{"the first name taken, the record written anew cannot be synced", true,
                               Rewrite::SyncFails, EIO}}) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        CSpareFolder spare;
        const std::string path = LinkedFile(dir, "old text");
        ASSERT_NE(path, "");
        CNaming calls(path, spare.Path());
        calls.spare = spare.Path();
        calls.firstNameTaken = c.taken;
        calls.rewrite = c.rewrite;
        const std::string reason = Save(path, "new text", calls);
        const std::vector<std::string> left = FolderEntries(dir.Path());
        ASSERT_EQ(left.size(), c.taken ? 3u : 2u);
        if (c.taken) {
            EXPECT_EQ(ReadFile(dir / left[1]), "another file") << left[1];
        }
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
        if (c.error) {
            EXPECT_EQ(reason, std::string(std::strerror(c.error)) + " in " + spare.Path() +
                                  "; no record of the copy could be kept, so the file was left as it was");
            EXPECT_EQ(ReadFile(path), "old text");
            EXPECT_EQ(calls.recorded.size(), 1u) << "the copy took no other name";
            continue;
        }
        ASSERT_EQ(reason, "");
        const auto synced = std::find(calls.m_calls.begin(), calls.m_calls.end(), "sync copy");
        ASSERT_NE(synced, calls.m_calls.end());
        const std::vector<std::string> named(synced, synced + (c.taken ? 8 : 4));
        std::vector<std::string> expected{"sync copy", "link copy copy"};
        // The file's path, a zero byte, the copy's path (the file's and ".old-XXXXXX") and the copy's
        // identity after a zero byte.
        const std::string length = std::to_string(calls.m_recordText.size());
        EXPECT_EQ(calls.m_recordText.substr(0, 2 * path.size() + 13),
                  path + '\0' + path + ".old-" + calls.m_recordText.substr(2 * path.size() + 6, 6) + '\0');
        if (c.taken)
            expected.insert(expected.end(),
                            {"write record " + length, "truncate record " + length, "sync record", "link copy copy"});
        expected.insert(expected.end(), {"open folder", "sync folder"});
        EXPECT_EQ(named, expected);
        ASSERT_EQ(calls.recorded.size(), c.taken ? 2u : 1u);
        // Whenever the copy is given a name, its record names it by that name and its identity.
        const std::string copyIdentity = calls.recorded.back().substr(calls.recorded.back().rfind(" | ") + 3);
        EXPECT_NE(copyIdentity, "taken");
        for (const std::string& record : calls.recorded) {
            const std::size_t bar = record.find(" | ");
            const std::string name = record.substr(bar + 3, record.find(" | ", bar + 3) - bar - 3);
            EXPECT_EQ(record.substr(0, bar), path + '\0' + name + '\0' + copyIdentity);
        }
        EXPECT_EQ(ReadFile(path), "new text");
    }
}

// The copy's bytes go inside the kernel; where it cannot send them, at once or part-way (another file
// system, a seccomp filter: EINVAL, ENOSYS), or stops short, the rest goes through the program, each
// byte to its place: the old text put back from the copy after a failed sync is whole. The file's
// own write goes in pieces, and one that fails in a later piece puts back every byte that changed.
TEST(FileReplacement, InPlaceTheCopyIsWholeHoweverItsBytesAreSent) {
    // As CFileSystemWithout, but the kernel sends the copy's bytes only sendsThatWork times: then -1
    // with sendError set, or 0 where sendError is 0 (as at the file's end).
    struct CSendingStops : CFileSystemWithout {
        using CFileSystemWithout::CFileSystemWithout;
        int sendsThatWork = 1 << 30;
        int sendError = 0;
        ssize_t SendFile(int to, int from, off_t offset, std::size_t size) override {
            if (sendsThatWork-- > 0)
                return CFileSystemWithout::SendFile(to, from, offset, size);
            errno = sendError;
            return sendError ? -1 : 0;
        }
    };
    struct Case {
        const char* what;
        int sendsThatWork, sendError;
        long failsAfter;  // the file's writes fail after this many bytes; -1: its sync fails instead
    };
    const std::vector<Case> cases = {
        {"no send works (EINVAL)", 0, EINVAL, -1},
        {"sends stop after the first (ENOSYS)", 1, ENOSYS, -1},
        {"a send stops short after the first", 1, 0, -1},
        {"the file's write fails in its second piece", 1 << 30, 0, 3 * 1000 * 1000 + 5},
    };
    // 5 MB in which each 4 KiB block differs from the next and every byte from its neighbours.
    std::string old(5 * 1000 * 1000, '\0');
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        CSpareFolder spare;
        const std::string path = LinkedFile(dir, old);
        ASSERT_NE(path, "");
        CSendingStops calls(path);
        calls.sendsThatWork = c.sendsThatWork;
        calls.sendError = c.sendError;
        calls.failsAfter = c.failsAfter;
        calls.failingSync = c.failsAfter < 0;
        EXPECT_EQ(Save(path, std::string(6 * 1000 * 1000, 'n'), calls), "Input/output error");
        EXPECT_TRUE(ReadFile(path) == old) << "the old text is not whole";
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"file", "second"}));
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
    }
}

// Another program holds a lease on a file with two names (as an NFS server's delegation or Samba's
// oplock does), so that it may not be opened to be written now: a rename would give the new text to
// one name only, so the save is refused with the reason, and both names keep the old text.
TEST(FileReplacement, AFileWithSeveralNamesLeasedToAnotherProgramIsNotSaved) {
    CFolder dir;
    const std::string path = LinkedFile(dir, "old text");
    ASSERT_NE(path, "");
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGIO, SIG_IGN);  // the signal that tells the holder its lease is wanted
        ::close(ready[0]);
        ::close(done[1]);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const char leased = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
        if (::write(ready[1], &leased, 1) == 1) {
            char end;
            while (::read(done[0], &end, 1) < 0 && errno == EINTR) {
            }
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char leased = 'n';
    while (::read(ready[0], &leased, 1) < 0 && errno == EINTR) {
    }
    const std::string error = leased == 'y' ? Save(path, "new text") : std::string();
    ::close(done[1]);
    ::close(ready[0]);
    ::waitpid(child, nullptr, 0);
    if (leased != 'y')
        GTEST_SKIP() << "no file leases here (/proc/sys/fs/leases-enable)";
    EXPECT_EQ(error, "Resource temporarily unavailable");
    EXPECT_EQ(ReadFile(path), "old text");
    EXPECT_EQ(ReadFile(dir / "second"), "old text");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"file", "second"}));
}

// The old contents are read through a descriptor of their own, checked to be the file being written:
// where its name came to another file in between (another program renamed one over it), no copy of
// the right file can be made, so the save is refused and neither file changes.
TEST(FileReplacement, InPlaceTheCopyIsReadFromTheFileBeingWritten) {
    CFolder dir;
    CSpareFolder spare;
    const std::string path = LinkedFile(dir, "old text");
    ASSERT_NE(path, "");
    WriteFile(dir / "other", "another file");
    struct CRenamedOver : CFileSystemCalls {
        std::string path, other;
        int Open(const char* name, int flags, mode_t mode) override {
            if (name == path && (flags & O_ACCMODE) == O_RDONLY && !other.empty()) {
                std::rename(other.c_str(), path.c_str());
                other.clear();
            }
            return CFileSystemCalls::Open(name, flags, mode);
        }
    } calls;
    calls.path = path;
    calls.other = dir / "other";
    EXPECT_EQ(Save(path, "new text", calls),
              "Stale file handle; no copy of the old contents could be kept, so the file was left as it was");
    EXPECT_EQ(ReadFile(dir / "second"), "old text");
    EXPECT_EQ(ReadFile(path), "another file");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"file", "second"}));
    EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
}

// The system's fallocate reserves blocks without changing the file's length (so a failed write leaves
// no zeros behind the old text), and punching a hole gives them back.
TEST(FileSystemCalls, AllocateKeepsTheLengthAndDeallocateMakesAHole) {
    CFolder dir;
    const std::string path = dir / "file";
    WriteFile(path, std::string(8192, 'o'));
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    CFileSystemCalls& calls = CFileSystemCalls::System();
    if (calls.Allocate(fd, 1 << 20) != 0) {
        ::close(fd);
        GTEST_SKIP() << "the test folder's file system has no fallocate: " << std::strerror(errno);
    }
    EXPECT_EQ(Stat(path).st_size, 8192);
    EXPECT_GE(Stat(path).st_blocks, 2048);
    ASSERT_EQ(calls.Deallocate(fd, 0, 4096), 0) << std::strerror(errno);
    ::close(fd);
    EXPECT_EQ(Runs(ReadFile(path)), "4096 \\0, 4096 o");
}

// As root, saving another user's file leaves it that user's, with its group and mode.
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

// A user who may not give the file away still keeps its group, one the user is in: another user's
// file in a folder their group shares, saved by "nobody" (a child process of root) as a member of
// that group, keeps the group rather than taking the saver's.
TEST(FileReplacement, KeepsTheGroupOfAnotherUsersFileInASharedFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user in a child process";
    constexpr gid_t SHARED = 4242;
    CFolder dir;
    const std::string folder = dir / "shared", path = folder + "/file";
    ASSERT_EQ(::mkdir(folder.c_str(), 0770), 0);
    ASSERT_EQ(::chown(folder.c_str(), 0, SHARED), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
    WriteFile(path, "old text");
    ASSERT_EQ(::chown(path.c_str(), 0, SHARED), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    const CChildResult result = RunInChild([&](int pipe) {
        const gid_t groups[] = {SHARED};
        if (::setgroups(1, groups) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
            ::setresuid(NOBODY, NOBODY, NOBODY) != 0)
            return Tell(pipe, "cannot become nobody");
        Tell(pipe, Save(path, "new text"));
    });
    ASSERT_TRUE(result.Exited()) << result.How();
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(ReadFile(path), "new text");
    const struct stat info = Stat(path);
    EXPECT_EQ(info.st_uid, NOBODY) << "only root may give the file away";
    EXPECT_EQ(info.st_gid, SHARED);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"file"});
}

// A name as long as a folder entry takes (255 bytes) is saved through the rename: the temporary
// name beside it is cut to leave room for its six letters.
TEST(FileReplacement, SavesTheLongestNamesThroughTheRename) {
    for (const std::size_t length : {249u, 254u, 255u}) {
        SCOPED_TRACE(length);
        CFolder dir;
        const std::string name(length, 'n');
        WriteFile(dir / name, "old text");
        const ino_t before = Stat(dir / name).st_ino;
        EXPECT_EQ(Save(dir / name, "new text"), "");
        EXPECT_EQ(ReadFile(dir / name), "new text");
        EXPECT_NE(Stat(dir / name).st_ino, before) << "a new file renamed into place";
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{name});
    }
}

// Through the rename, the new file takes the old one's mode after its last byte: a write by a user
// other than root takes the set-user-ID and set-group-ID bits away (the test's child is "nobody"
// where the tests run as root).
TEST(FileReplacement, ASetUserIdFileKeepsItsBitsThroughTheRename) {
    CFolder dir;
    const std::string folder = dir / "folder", path = folder + "/file";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    WriteFile(path, "old");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(folder.c_str(), NOBODY, NOBODY), 0);
        ASSERT_EQ(::chown(path.c_str(), NOBODY, NOBODY), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), 06755), 0);
    const CChildResult result = RunInChild([&](int pipe) {
        if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
                     ::setresuid(NOBODY, NOBODY, NOBODY) != 0))
            return Tell(pipe, "cannot become nobody");
        Tell(pipe, Save(path, "new text"));
    });
    ASSERT_TRUE(result.Exited()) << result.How();
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(ReadFile(path), "new text");
    EXPECT_EQ(Stat(path).st_mode & 07777, 06755u);
}

// Where the new file cannot take the old one's mode (a file system or a seccomp filter refuses the
// change), a rename would leave the file its owner's alone: the save is refused with the reason and
// the old file stays, unless the new file has that mode anyway.
TEST(FileReplacement, ANewFileThatCannotTakeTheModeDoesNotReplaceTheOld) {
    struct CModeRefused : CFileSystemCalls {
        int ChangeMode(int, mode_t) override {
            errno = EPERM;
            return -1;
        }
    } calls;
    struct Case {
        mode_t mode;
        const char* error;
        const char* after;
    };
    for (const Case& c : {Case{0644, "Operation not permitted; the file's mode could not be kept, so the file was left "
                                     "as it was", "old"},
                          Case{0600, "", "new"}}) {
        SCOPED_TRACE(c.mode);
        CFolder dir;
        const std::string path = dir / "file";
        WriteFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(Save(path, "new", calls), c.error);
        EXPECT_EQ(ReadFile(path), c.after);
        EXPECT_EQ(Stat(path).st_mode & 07777, c.mode);
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"file"});
    }
}

// The first look at the path fails (an input/output error; a stale handle or an interrupted call, as
// NFS and FUSE give them; no memory): only a name that is not there is a new file, so the save is
// refused with the system's reason and changes nothing. Taken for a new file, the file would lose its
// mode 0600, its second name and its owner (a save by root), and a link to it would become a file.
TEST(FileReplacement, ASaveThatCannotLookAtTheFileIsRefused) {
    struct CLookFails : CFileSystemCalls {
        bool linkStat = false;  // lstat fails, else stat
        int code = 0;
        int StatPath(const char* path, struct stat* info) override {
            return linkStat ? CFileSystemCalls::StatPath(path, info) : FailWith(code);
        }
        int LinkStatPath(const char* path, struct stat* info) override {
            return linkStat ? FailWith(code) : CFileSystemCalls::LinkStatPath(path, info);
        }
    };
    struct Case {
        const char* what;
        bool linkStat;
        int code;
        const char* error;
        const char* saved;  // the name saved to: "file", or "link" (a symbolic link to it)
        bool secondName;    // the file has the name "second" too
    };
    const std::vector<Case> cases = {
        {"stat: input/output error, a file with two names", false, EIO, "Input/output error", "file", true},
        {"stat: stale handle, through a link", false, ESTALE, "Stale file handle", "link", false},
        {"stat: interrupted", false, EINTR, "Interrupted system call", "file", false},
        {"stat: no memory, through a link to a file with two names", false, ENOMEM, "Cannot allocate memory", "link",
         true},
        {"lstat: input/output error, through a link", true, EIO, "Input/output error", "link", false},
        {"lstat: stale handle, through a link to a file with two names", true, ESTALE, "Stale file handle", "link",
         true},
        {"lstat: interrupted, through a link", true, EINTR, "Interrupted system call", "link", false},
        {"lstat: no memory", true, ENOMEM, "Cannot allocate memory", "file", false},
    };
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        const std::string path = dir / "file";
        WriteFile(path, "old text");
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        if (root) {
            ASSERT_EQ(::chown(path.c_str(), NOBODY, NOBODY), 0);
        }
        if (c.secondName) {
            ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        }
        ASSERT_EQ(::symlink("file", (dir / "link").c_str()), 0);
        const struct stat before = Stat(path);
        CLookFails calls;
        calls.linkStat = c.linkStat;
        calls.code = c.code;
        EXPECT_EQ(Save(dir / c.saved, "new text", calls), c.error);
        EXPECT_EQ(ReadFile(path), "old text");
        const struct stat after = Stat(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(after.st_mode & 07777, 0600u);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        struct stat link {};
        EXPECT_TRUE(::lstat((dir / "link").c_str(), &link) == 0 && S_ISLNK(link.st_mode)) << "the link stays a link";
        const std::vector<std::string> names{"file", "link", "second"};
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>(names.begin(), names.end() - !c.secondName));
    }
}

// The file, once open, cannot be looked at (fstat gives an input/output error): whether it is the
// file opened to be written in place (a file with two names, a folder that takes no new file or
// refuses the rename) or the one opened to copy its old contents, the save is refused with the
// system's reason and the file keeps its text.
TEST(FileReplacement, InPlaceAFileThatCannotBeLookedAtIsRefusedWithTheReason) {
    struct CFileStatFails : CFileSystemCalls {
        std::string path;
        int access = O_WRONLY;  // the target opened so is the one whose first look fails
        bool createRefused = false, renameRefused = false;
        int failing = -1;
        int Open(const char* name, int flags, mode_t mode) override {
            if (createRefused && ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE))
                return FailWith(EACCES);
            const int fd = CFileSystemCalls::Open(name, flags, mode);
            if (fd >= 0 && name == path && (flags & O_ACCMODE) == access)
                failing = fd;
            return fd;
        }
        int Stat(int fd, struct stat* info) override {
            if (fd != failing)
                return CFileSystemCalls::Stat(fd, info);
            failing = -1;
            return FailWith(EIO);
        }
        int Rename(const char* from, const char* to) override {
            return renameRefused ? FailWith(EPERM) : CFileSystemCalls::Rename(from, to);
        }
    };
    struct Case {
        const char* what;
        int access;
        bool secondName, createRefused, renameRefused;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a file with two names, opened to be written", O_WRONLY, true, false, false, "Input/output error"},
        {"a folder that takes no new file", O_WRONLY, false, true, false, "Input/output error"},
        {"a folder that refuses the rename", O_WRONLY, false, false, true, "Input/output error"},
        {"a file with two names, opened to copy its old contents", O_RDONLY, true, false, false,
         "Input/output error; no copy of the old contents could be kept, so the file was left as it was"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        CSpareFolder spare;
        const std::string path = dir / "file";
        WriteFile(path, "old text");
        if (c.secondName) {
            ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        }
        CFileStatFails calls;
        calls.path = path;
        calls.access = c.access;
        calls.createRefused = c.createRefused;
        calls.renameRefused = c.renameRefused;
        EXPECT_EQ(Save(path, "new text", calls), c.error);
        EXPECT_EQ(ReadFile(path), "old text");
        const std::vector<std::string> names{"file", "second"};
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>(names.begin(), names.end() - !c.secondName));
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
    }
}

namespace {

const char* const OLD_TEXT = "old text of the file";

// Where the folder lies: on the disk the tests use, on a file system filled to its last block, or on
// one that has no fallocate.
enum class Disk { Own, Full, WithoutFallocate };
// The spare folder, where a copy goes that cannot go beside the file: the saver's, one the saver
// may not write, or one on a file system filled to its last block.
enum class Spare { Writable, Unwritable, Full };

// A file written in place by a user other than root (root may write anywhere): "nobody" in a child
// process when the tests run as root, else the user running them, in a child process.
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
    Spare spare = Spare::Writable;
};

// The expected reason with {folder} and {spare} put in for the case's folders.
std::string ExpectedReason(const char* error, const std::string& dir) {
    std::string reason = error;
    for (const auto& [mark, folder] : {std::pair<std::string, std::string>{"{folder}", dir + "/folder"},
                                       std::pair<std::string, std::string>{"{spare}", dir + "/spare"}})
        for (std::size_t at; (at = reason.find(mark)) != std::string::npos;)
            reason.replace(at, mark.size(), folder);
    return reason;
}

// In a child process: makes the folder (on a private file system for a full disk or one without
// fallocate) with the old file, becomes the saving user, saves, and tells what came of it: the
// reason, the file's contents, its owner, the folder's entries and the spare folder's, the file's
// mode (octal), whether its modification time is what it was, its blocks before and after,
// separated by NUL bytes; or "skip: " and why the case cannot be made here.
void SaveInPlaceInChild(const CInPlaceCase& c, const std::string& dir, int pipe) {
    const std::string disk = dir + "/disk";
    std::string folder = dir + "/folder";
    if (c.disk != Disk::Own && c.spare == Spare::Full)
        return Tell(pipe, "one private file system a case");
    if (c.disk != Disk::Own) {
        const char* type = c.disk == Disk::Full ? "tmpfs" : "ramfs";
        const std::string problem =
            ::mkdir(disk.c_str(), 0755) == 0 ? privatetmpfs::Mount(disk, type) : std::strerror(errno);
        if (!problem.empty())
            return Tell(pipe, "skip: " + problem);
        folder = disk + "/folder";
    }
    const std::string path = folder + "/file", spare = dir + "/spare";
    const bool root = ::geteuid() == 0;
    if (::mkdir(folder.c_str(), 0700) != 0 || ::mkdir(spare.c_str(), 0700) != 0)
        return Tell(pipe, "cannot make the folders");
    if (c.spare == Spare::Full) {
        const std::string problem = privatetmpfs::Mount(spare);
        if (!problem.empty())
            return Tell(pipe, "skip: " + problem);
        if (!privatetmpfs::Fill(spare))
            return Tell(pipe, "cannot fill the spare folder");
    }
    std::string old;
    for (std::size_t i = 0; i < c.oldRepeats; ++i)
        old += OLD_TEXT;
    WriteFile(path, old);
    if (root && ((!c.rootsFile && ::chown(path.c_str(), NOBODY, NOBODY) != 0) ||
                 ::chown(spare.c_str(), NOBODY, NOBODY) != 0))
        return Tell(pipe, "cannot give the file to nobody");
    CFileReplacement::SetSpareFolder(spare);
    if (c.disk == Disk::Full && !privatetmpfs::Fill(disk))
        return Tell(pipe, "cannot fill the disk");
    if (::chmod(path.c_str(), c.fileMode) != 0 || ::chmod(folder.c_str(), c.folderMode) != 0 ||
        (c.spare == Spare::Unwritable && ::chmod(spare.c_str(), 0500) != 0))
        return Tell(pipe, "cannot set the modes");
    const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), longAgo, 0) != 0)
        return Tell(pipe, "cannot set the modification time");
    const struct stat before = Stat(path);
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
    const struct stat after = Stat(path);
    // A file the user may write but not read is the user's to read after.
    if (!c.rootsFile && !(c.fileMode & S_IRUSR))
        ::chmod(path.c_str(), c.fileMode | S_IRUSR);
    report += ReadFile(path) + '\0' + std::to_string(Stat(path).st_uid) + '\0';
    for (const std::string& name : FolderEntries(folder))
        report += name + ' ';
    report += '\0';
    for (const std::string& name : FolderEntries(spare))
        if (name != "filler")
            report += name + ' ';
    char mode[16];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(after.st_mode & 07777));
    report += '\0' + std::string(mode) + '\0' +
              (after.st_mtim.tv_sec == before.st_mtim.tv_sec ? "same" : "changed") + '\0' +
              std::to_string(before.st_blocks) + '\0' + std::to_string(after.st_blocks);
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
        const std::vector<std::string> fields = result.Parts('\0');
        ASSERT_EQ(fields.size(), 9u) << result.text;
        EXPECT_EQ(fields[0], ExpectedReason(c.error, dir.Path()));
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
        EXPECT_EQ(fields[4], "") << "copies left in the spare folder";
        if (*c.error) {
            // A refused save leaves the file as it was.
            char mode[16];
            std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(c.fileMode));
            EXPECT_EQ(fields[5], mode) << "the file's mode";
            EXPECT_EQ(fields[6], "same") << "the file's modification time";
            EXPECT_EQ(fields[8], fields[7]) << "the file's blocks (512 bytes)";
        }
    }
    if (!skipped.empty())
        GTEST_SKIP() << "not made here: " << skipped;
}

} // namespace

// A file the user may write, in a folder that lets the user make no new file there, is written in
// place; where the disk is full or the new text is past the user's file-size limit, nothing of it is
// written. A file the user may write but not read cannot have its old text copied aside first: it is
// not written, unless it is empty; nor is a file whose copy neither its folder nor the spare folder
// takes, and the reason says what stopped the copy in each. A refused save leaves the file as it
// was: a set-user-ID bit, the modification time and the blocks stay.
TEST(FileReplacement, WritesInPlaceWhereTheFolderRefusesANewFile) {
    ExpectInPlace({
        {"read-only folder, the user's file", 0555, false, 0644, 0, Disk::Own, 1, "", "new contents"},
        {"read-only folder, the user's file that the user may not write", 0555, false, 0444, 0, Disk::Own, 1,
         "Permission denied", OLD_TEXT},
        {"read-only folder, the user's file that the user may write but not read", 0555, false, 0200, 0, Disk::Own, 1,
         "Permission denied; no copy of the old contents could be kept, so the file was left as it was", OLD_TEXT},
        {"read-only folder, an empty file that the user may write but not read", 0555, false, 0200, 0, Disk::Own, 1,
         "", "new contents", 0},
        {"read-only folder, past the file-size limit", 0555, false, 0644, 4, Disk::Own, 1, "File too large", OLD_TEXT},
        // The limit holds for the copy's record in the spare folder too (the file's full path).
        {"read-only folder, exactly at the file-size limit", 0555, false, 0644, 120, Disk::Own, 10, "", nullptr},
        {"read-only folder, an empty text", 0555, false, 0644, 0, Disk::Own, 0, "", ""},
        {"read-only folder on a full disk", 0555, false, 0644, 0, Disk::Full, 2048, "No space left on device",
         OLD_TEXT},
        // An old file of several blocks, a shorter and a longer text; the file system tells no sizes.
        {"read-only folder without fallocate, shorter", 0555, false, 0644, 0, Disk::WithoutFallocate, 1, "",
         "new contents", 500},
        {"read-only folder without fallocate, longer", 0555, false, 0644, 0, Disk::WithoutFallocate, 1000, "",
         nullptr, 500},
        // A new text of 1 MiB, for which the blocks were reserved before the copy was found impossible.
        {"read-only folder, a spare folder the user may not write, a set-user-ID file", 0555, false, 04755, 0,
         Disk::Own, 87382,
         "Permission denied in {folder}, Permission denied in {spare}; no copy of the old contents could be kept, "
         "so the file was left as it was",
         OLD_TEXT, 1, Spare::Unwritable},
        {"read-only folder, a full spare folder, a set-user-ID file", 0555, false, 04755, 0, Disk::Own, 87382,
         "Permission denied in {folder}, No space left on device in {spare}; no copy of the old contents could be "
         "kept, so the file was left as it was",
         OLD_TEXT, 1, Spare::Full},
        {"read-only folder on a full disk, a set-user-ID file", 0555, false, 04755, 0, Disk::Full, 2048,
         "No space left on device", OLD_TEXT},
    });
}

// As the user "nobody" (a child process of root): root's file in root's folder, where that user may
// make no new file or put nothing in the file's place, is written in place when that user may write it.
TEST(FileReplacement, WritesInPlaceAnotherUsersFileInTheirFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user in a child process";
    ExpectInPlace({
        {"sticky folder of root's, root's file open to all", 01777, true, 0666, 0, Disk::Own, 1, "", "new contents"},
        {"read-only folder, root's file that the user may not write", 0755, true, 0644, 0, Disk::Own, 1, "Permission denied",
         OLD_TEXT},
        // Nothing was reserved for the shorter text, nor for one of the old length (60 bytes over
        // 60), as a reservation sets the modification time (ext4), which that user could not set
        // back: nothing is given back, and the time stays.
        {"read-only folder, root's file open to all, no copy can be kept", 0755, true, 0666, 0, Disk::Own, 1,
         "Permission denied in {folder}, Permission denied in {spare}; no copy of the old contents could be kept, "
         "so the file was left as it was",
         OLD_TEXT, 1, Spare::Unwritable},
        {"read-only folder, root's file open to all, a text of the old length, no copy can be kept", 0755, true, 0666,
         0, Disk::Own, 5,
         "Permission denied in {folder}, Permission denied in {spare}; no copy of the old contents could be kept, "
         "so the file was left as it was",
         "old text of the fileold text of the fileold text of the file", 3, Spare::Unwritable},
    });
}

namespace {

// The process's address space now, in bytes (the first field of /proc/self/statm is in pages).
[[maybe_unused]] unsigned long long AddressSpace() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
}

} // namespace

// Under a limit of the address space, a save in place that cannot get the memory it asks for is
// refused with the reason and the file left as it was; memory it would only like to have (room for
// a text as long as the old one) is not asked for at all. Nothing ends the program.
TEST(FileReplacement, ASaveThatCannotGetMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory takes more address space than any limit leaves";
#else
    struct Case {
        const char* what;
        std::size_t newLength;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"1,000 bytes over a 2 GB file with two names", 1000, ""},
        {"a text that the limit leaves no room to gather", 300u << 20, "Cannot allocate memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        const std::string path = LinkedFile(dir, "old text");
        ASSERT_NE(path, "");
        ASSERT_EQ(::truncate(path.c_str(), 2000000000), 0);
        const CChildResult result = RunInChild([&](int pipe) {
            const std::string text(c.newLength, 'n');
            // Room for what runs now and a little more, not for a second copy of the text.
            const rlim_t limit = AddressSpace() + (200u << 20);
            const rlimit space{limit, limit};
            if (::setrlimit(RLIMIT_AS, &space) != 0)
                return Tell(pipe, "no limit");
            Tell(pipe, Save(path, text));
        });
        ASSERT_TRUE(result.Exited()) << result.How() << ": " << result.text;
        EXPECT_EQ(result.text, c.error);
        if (*c.error) {
            EXPECT_EQ(Stat(path).st_size, 2000000000);
            std::ifstream file(path);
            std::string start(8, '\0');
            file.read(start.data(), 8);
            EXPECT_EQ(start, "old text");
        } else {
            EXPECT_EQ(ReadFile(path), std::string(1000, 'n'));
        }
    }
#endif
}
