// The whole-file replacement at the system calls: the order in which it opens, writes, syncs and
// renames (seen through a recording seam), and the files a rename would change into something else:
// another user's file (the owner stays), a file with several names (written in place, every name
// sees the new text), and a file the user may write in a folder that refuses a new file or the
// rename (written in place, as another user).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "basekit/FileReplacement.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/forked_child.h"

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
// the temporary file; one call can be made to fail.
class CRecordingCalls : public CFileSystemCalls {
public:
    explicit CRecordingCalls(const std::string& target) : m_target(target) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = CFileSystemCalls::Open(path, flags, mode);
        if (fd >= 0) {
            m_names[fd] = Name(path);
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
TEST(FileReplacement, SyncsTheFileBeforeItTakesTheOldOnesPlace) {
    CFolder dir;
    const std::string target = dir / "target";
    WriteFile(target, "old contents");
    CRecordingCalls calls(target);
    ASSERT_EQ(Save(target, "new text", calls), "");
    EXPECT_EQ(calls.m_calls, (std::vector<std::string>{"open temporary", "write temporary 8", "sync temporary",
                                                       "close temporary", "rename temporary target", "open folder",
                                                       "sync folder", "close folder"}));
    EXPECT_EQ(ReadFile(target), "new text");

    // Written in place (the file has a second name): the same, the file cut to its new length.
    ASSERT_EQ(::link(target.c_str(), (dir / "second").c_str()), 0);
    CRecordingCalls inPlace(target);
    ASSERT_EQ(Save(target, "text", inPlace), "");
    EXPECT_EQ(inPlace.m_calls, (std::vector<std::string>{"open target", "write target 4", "truncate target 4",
                                                         "sync target", "close target"}));

    ASSERT_EQ(::unlink((dir / "second").c_str()), 0);
    CRecordingCalls failing(target);
    failing.m_failingSync = true;
    EXPECT_EQ(Save(target, "lost text", failing), "Input/output error");
    EXPECT_EQ(failing.m_calls, (std::vector<std::string>{"open temporary", "write temporary 9", "sync temporary",
                                                         "close temporary", "unlink temporary"}));
    EXPECT_EQ(ReadFile(target), "text");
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

// As the unprivileged user "nobody" (a child process of root): a file nobody may write, in a folder
// that lets him make no new file there or put nothing in the file's place, is written in place.
TEST(FileReplacement, WritesInPlaceWhereTheFolderRefusesANewFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user in a child process";
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t fileOwner;
        mode_t fileMode;
        std::size_t limit;  // file-size limit in bytes, 0 for none
        const char* error;  // expected reason, empty when the save works
        const char* after;  // the file's contents afterwards
    } cases[] = {
        {"read-only folder, his file", 0755, NOBODY, 0644, 0, "", "new contents"},
        {"sticky folder of root's, root's file open to all", 01777, 0, 0666, 0, "", "new contents"},
        {"read-only folder, a file he may not write", 0755, 0, 0644, 0, "Permission denied", "old text of the file"},
        {"read-only folder, past the file-size limit", 0755, NOBODY, 0644, 4,
         "File too large; the file was written in place and may be incomplete", "new text of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir;
        const std::string folder = dir / "folder", path = folder + "/file";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        WriteFile(path, "old text of the file");
        ASSERT_EQ(::chown(path.c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const CChildResult result = RunInChild([&](int pipe) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 || ::setresuid(NOBODY, NOBODY, NOBODY) != 0)
                return Tell(pipe, "cannot become nobody");
            if (c.limit) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{c.limit, c.limit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            Tell(pipe, Save(path, "new contents"));
        });
        ASSERT_TRUE(result.Exited()) << result.How();
        EXPECT_EQ(result.text, c.error);
        EXPECT_EQ(ReadFile(path), c.after);
        EXPECT_EQ(Stat(path).st_uid, c.fileOwner);
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"file"});
    }
}
