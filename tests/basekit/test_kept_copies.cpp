// The copies of old contents that saves in place leave when they do not end: a save killed while it
// made its copy leaves nothing under a copy's name, one killed while it wrote the file leaves a
// complete copy that names the file it held; and what the program finds and clears in its own folder
// for such copies at the next start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "basekit/FileReplacement.h"
#include "basekit/KeptCopies.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/forked_child.h"
#include "tests/basekit/scratch_folder.h"

namespace {

// What a folder holds, each entry with a copy's six random letters as XXXXXX.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> entries;
    for (const std::string& name : FolderEntries(folder))
        entries.push_back(std::regex_replace(name, std::regex("\\.old-[A-Za-z0-9]{6}"), ".old-XXXXXX"));
    return entries;
}

// The copies found, each as "COPY holds SOURCE" (the copy by its own name; "(NAME)" where only the
// file's name is known).
std::string Report(const std::vector<CKeptCopy>& copies) {
    std::string report;
    for (const CKeptCopy& copy : copies)
        report += copy.path.substr(copy.path.find_last_of('/') + 1) + " holds " +
                  (copy.source.empty() ? "(" + copy.name + ")" : copy.source) + "; ";
    return report;
}

// Writes a file in folder, optionally held by a lock as a running save holds its copy.
void Make(const std::string& path, const std::string& text, std::vector<int>* held = nullptr) {
    WriteFile(path, text);
    if (held) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        held->push_back(fd);
    }
}

} // namespace

// In its folder the program reports each complete copy no running save holds, with the file its
// record names (or only that file's name, where the record is missing or holds no path), and
// removes what interrupted copies left: an unfinished copy, and a record without its copy. Anything
// a running save holds, and anything else in the folder, stays.
TEST(KeptCopies, FindsTheCopiesLeftAndClearsWhatUnfinishedCopiesLeft) {
    CFolder dir("zentrio-kept");
    const std::string d = dir.Path();
    std::vector<int> held;
    Make(dir / "a.aln.old-Ab12Cd", "old a");
    Make(dir / "a.aln.old-Ab12Cd.source", "/home/u/data/a.aln");
    Make(dir / "b.old-Zz99zz", "old b");
    Make(dir / "c.old-Qq11qq", "a copy a running save holds", &held);
    Make(dir / "d.old-Rr22rr.source", "/home/u/d");
    Make(dir / "e.old-Ss33ss.source", "/home/u/e", &held);
    Make(dir / ".f.old-Tt44tt.partial", "part of a copy");
    Make(dir / ".g.old-Uu55uu.partial", "part of a copy being made", &held);
    Make(dir / "h.old-Ww77ww", "old h");
    Make(dir / "h.old-Ww77ww.source", "not a path");
    Make(dir / "notes.txt", "the user's");
    Make(dir / "short.old-abc", "not a copy's name");
    ASSERT_EQ(::symlink("/etc/passwd", (dir / "link.old-Vv66vv").c_str()), 0);
    ASSERT_EQ(::mkdir((dir / "folder.old-Yy88yy").c_str(), 0700), 0);

    EXPECT_EQ(Report(FindKeptCopies(d)),
              "a.aln.old-Ab12Cd holds /home/u/data/a.aln; b.old-Zz99zz holds (b); h.old-Ww77ww holds (h); ");
    EXPECT_EQ(FolderEntries(d),
              (std::vector<std::string>{".g.old-Uu55uu.partial", "a.aln.old-Ab12Cd", "a.aln.old-Ab12Cd.source",
                                        "b.old-Zz99zz", "c.old-Qq11qq", "e.old-Ss33ss.source", "folder.old-Yy88yy",
                                        "h.old-Ww77ww", "h.old-Ww77ww.source", "link.old-Vv66vv", "notes.txt",
                                        "short.old-abc"}));
    for (const int fd : held)
        ::close(fd);
    // Once no save holds them, the copy is reported and what was being made is cleared.
    EXPECT_EQ(Report(FindKeptCopies(d)), "a.aln.old-Ab12Cd holds /home/u/data/a.aln; b.old-Zz99zz holds (b); "
                                         "c.old-Qq11qq holds (c); h.old-Ww77ww holds (h); ");
    EXPECT_EQ(Entries(d).size(), 10u);
    EXPECT_EQ(FindKeptCopies(dir / "missing").size(), 0u);
}

namespace {

enum class Where { Beside, Spare };
enum class When { MakingTheCopy, WritingTheFile };

// The system's calls of a save that is killed (SIGKILL) at its first write of the copy or of the
// file; the file's folder may refuse every new file (so the copy goes to the spare folder), and
// the file system may have no unnamed files (so the copy is made under a name of its own kind).
class CKilledSave : public CFileSystemCalls {
public:
    CKilledSave(const std::string& target, When when, bool refuseBeside, bool noUnnamed)
        : m_target(target), m_folder(target.substr(0, target.find_last_of('/'))), m_when(when),
          m_refuseBeside(refuseBeside), m_noUnnamed(noUnnamed) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const std::string name = path;
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        if (unnamed && m_noUnnamed) {
            errno = EOPNOTSUPP;
            return -1;
        }
        const bool inFolder = name == m_folder || name.rfind(m_folder + "/", 0) == 0;
        if (m_refuseBeside && inFolder && (unnamed || (flags & O_CREAT))) {
            errno = EACCES;
            return -1;
        }
        const int fd = CFileSystemCalls::Open(path, flags, mode);
        if (fd >= 0 && name == m_target && (flags & O_ACCMODE) == O_WRONLY)
            m_file = fd;
        if (fd >= 0 && (unnamed || name.find(".partial") != std::string::npos))
            m_copy = fd;
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if ((m_when == When::MakingTheCopy && fd == m_copy) || (m_when == When::WritingTheFile && fd == m_file)) {
            // Some bytes land, then the save ends as a kill or a power cut ends it.
            CFileSystemCalls::Write(fd, data, std::min<std::size_t>(size, 100));
            ::kill(::getpid(), SIGKILL);
        }
        return CFileSystemCalls::Write(fd, data, size);
    }

private:
    std::string m_target, m_folder;
    When m_when;
    bool m_refuseBeside, m_noUnnamed;
    int m_file = -1, m_copy = -1;
};

} // namespace

// A save killed while it makes its copy leaves the file whole and nothing under a copy's name: the
// copy has no name yet, or one of another kind where the file system makes no unnamed file. Killed
// while it writes the file, it leaves a complete copy under its name: beside the file, or in the
// program's folder with the record of the file, where the next start finds it.
TEST(KeptCopies, ASaveKilledMidwayLeavesOnlyCompleteCopiesUnderACopysName) {
    struct Case {
        const char* what;
        Where where;
        When when;
        bool noUnnamed;
        std::vector<std::string> folder;  // the file's folder afterwards
        std::vector<std::string> spare;   // the spare folder afterwards, once the program looked
        bool reported;                    // the copy is reported at the next start
    };
    const std::vector<std::string> whole = {"file", "second"};
    const std::vector<Case> cases = {
        {"beside, killed making the copy", Where::Beside, When::MakingTheCopy, false, whole, {}, false},
        {"beside, killed making the copy, no unnamed files", Where::Beside, When::MakingTheCopy, true,
         {".file.old-XXXXXX.partial", "file", "second"}, {}, false},
        {"beside, killed writing the file", Where::Beside, When::WritingTheFile, false,
         {"file", "file.old-XXXXXX", "second"}, {}, false},
        {"spare folder, killed making the copy", Where::Spare, When::MakingTheCopy, false, whole, {}, false},
        {"spare folder, killed making the copy, no unnamed files", Where::Spare, When::MakingTheCopy, true, whole, {},
         false},
        {"spare folder, killed writing the file", Where::Spare, When::WritingTheFile, false, whole,
         {"file.old-XXXXXX", "file.old-XXXXXX.source"}, true},
        {"spare folder, killed writing the file, no unnamed files", Where::Spare, When::WritingTheFile, true, whole,
         {"file.old-XXXXXX", "file.old-XXXXXX.source"}, true},
    };
    const std::string old(100000, 'o');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir, spare("zentrio-spare");
        const std::string path = dir / "file";
        WriteFile(path, old);
        ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        const CChildResult result = RunInChild([&](int pipe) {
            CFileReplacement::SetSpareFolder(spare.Path());
            CKilledSave calls(path, c.when, c.where == Where::Spare, c.noUnnamed);
            CFileReplacement file(calls);
            const std::string text(200000, 'n');
            const bool saved = file.Begin(path) && file.Write(text.data(), text.size()) && file.Commit();
            Tell(pipe, saved ? "saved" : file.GetError());
        });
        ASSERT_TRUE(WIFSIGNALED(result.status)) << result.How() << ": " << result.text;
        if (c.when == When::MakingTheCopy) {
            EXPECT_EQ(ReadFile(path), old);
        }
        EXPECT_EQ(Entries(dir.Path()), c.folder);
        const std::vector<CKeptCopy> kept = FindKeptCopies(spare.Path());
        EXPECT_EQ(Entries(spare.Path()), c.spare);
        ASSERT_EQ(kept.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(kept[0].source, path);
            EXPECT_EQ(kept[0].name, "file");
            EXPECT_EQ(ReadFile(kept[0].path), old);
        }
        for (const std::string& name : FolderEntries(dir.Path())) {
            if (std::regex_match(name, std::regex("file\\.old-[A-Za-z0-9]{6}"))) {
                EXPECT_EQ(ReadFile(dir / name), old) << "a copy under a copy's name is complete";
            }
        }
    }
}
