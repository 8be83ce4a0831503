// The copies of old contents that saves in place leave when they do not end: a save killed while it
// made its copy leaves nothing under a copy's name, one killed while it wrote the file leaves a
// complete copy that names the file it held; and what the program finds and clears in its own folder
// for such copies at the next start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "basekit/FileReplacement.h"
#include "basekit/KeptCopies.h"
#include "basekit/UniqueFile.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/file_identity.h"
#include "tests/basekit/forked_child.h"
#include "tests/basekit/loop_disk.h"
#include "tests/basekit/scratch_folder.h"

namespace {

// What a folder holds, each entry with a copy's or a temporary file's six random letters as XXXXXX.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> entries;
    for (const std::string& name : FolderEntries(folder)) {
        const std::string copy = std::regex_replace(name, std::regex("\\.old-[A-Za-z0-9]{6}"), ".old-XXXXXX");
        entries.push_back(std::regex_replace(copy, std::regex("\\.(?!source$|beside$)[A-Za-z0-9]{6}$"), ".XXXXXX"));
    }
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

// A record's text: two full paths, a zero byte between them.
std::string Names(const std::string& first, const std::string& second) { return first + '\0' + second; }

// The text of a save's record of a file it made beside the saved file: the two full paths and the
// file's identity (made up where it is not there).
std::string MadeFile(const std::string& saved, const std::string& file) {
    const std::string identity = Identity(file);
    return Names(saved, file) + '\0' + (identity.empty() ? std::string("1\0" "1\0" "1.0\0" "1", 9) : identity);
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

namespace {

// The locks of the file systems the search may meet: the system's own; flock as NFS emulates it with
// byte-range locks, where an exclusive lock needs a descriptor open to write and a shared one a
// descriptor open to read (EBADF); none at all (a mount without a lock service: ENOLCK).
enum class Locks { System, ByteRange, None };

class CLocksOf : public CFileSystemCalls {
public:
    explicit CLocksOf(Locks locks) : m_locks(locks) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = CFileSystemCalls::Open(path, flags, mode);
        if (fd >= 0)
            m_access[fd] = flags & O_ACCMODE;
        return fd;
    }
    int Lock(int fd, int operation) override {
        const int access = m_access[fd];
        if (m_locks == Locks::None ||
            (m_locks == Locks::ByteRange && (((operation & LOCK_EX) && access == O_RDONLY) ||
                                             ((operation & LOCK_SH) && access == O_WRONLY)))) {
            errno = m_locks == Locks::None ? ENOLCK : EBADF;
            return -1;
        }
        return CFileSystemCalls::Lock(fd, operation);
    }

private:
    Locks m_locks;
    std::map<int, int> m_access;
};

} // namespace

// In its folder the program reports each complete copy no running save holds, with the file its
// record names (or only that file's name, where the record is missing or holds no path), and each
// copy beside its file that a record there names with the file, never a file of another name or a
// link in a copy's place; it removes what interrupted copies left: an unfinished copy, a record
// without its copy, and a record that names no file and copy. A file that a save left unfinished
// beside its file (a rename's temporary file, an unfinished copy's name) goes with its record, never
// a file of another name or folder than such a save gives. Anything a running save holds, the record
// of a copy or file whose folder is not there now, and anything else in the folder stay. Only a lock
// someone holds tells of a running save: where the file system emulates flock with byte-range locks
// the search still tells, and where it has no locks nothing is taken for held.
TEST(KeptCopies, FindsTheCopiesLeftAndClearsWhatUnfinishedCopiesLeft) {
    const std::string allReported = "a.aln.old-Ab12Cd holds /home/u/data/a.aln; b.old-Zz99zz holds (b); "
                                    "c.old-Qq11qq holds (c); h.old-Ww77ww holds (h); i.old-Jj22jj holds /home/u/i; "
                                    "n.old-Nn66nn holds /home/u/n; ";
    const std::vector<std::string> allLeft = {"a.aln.old-Ab12Cd", "a.aln.old-Ab12Cd.source", "b.old-Zz99zz",
                                              "c.old-Qq11qq", "folder.old-Yy88yy", "h.old-Ww77ww",
                                              "h.old-Ww77ww.source", "i.old-Ii11ii.beside", "link.old-Vv66vv",
                                              "m.old-Mm44mm.beside", "n.old-Nn55nn.beside", "notes.txt",
                                              "notes.unfinished", "r.old-Rr22rr.beside", "short.old-abc",
                                              "z.new-Zz34cd.unfinished"};
    // Beside the files: the copies, the user's files, and what a running save holds there.
    const std::vector<std::string> besideLeft = {"i.old-Jj22jj", "n.old-Nn66nn", "notes.txt", "r.old-Rr33rr",
                                                 "y.Yy12ab"};
    struct Case {
        const char* what;
        Locks locks;
        bool tells;  // the search tells what a running save holds
    };
    for (const Case& c : {Case{"the system's locks", Locks::System, true},
                          Case{"byte-range locks (NFS)", Locks::ByteRange, true},
                          Case{"no locks (ENOLCK)", Locks::None, false}}) {
        SCOPED_TRACE(c.what);
        CFolder dir("zentrio-kept"), beside("zentrio-beside");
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
        Make(beside / "i.old-Jj22jj", "old i");
        Make(dir / "i.old-Ii11ii.beside", std::string("/home/u/i\0", 10) + beside / "i.old-Jj22jj");
        Make(dir / "k.old-Kk33kk.beside", std::string("/home/u/k\0", 10) + beside / "k.old-Kk44kk");
        Make(dir / "m.old-Mm44mm.beside", std::string("/home/u/m\0", 10) + beside / "unmounted/m.old-Mm55mm");
        Make(beside / "n.old-Nn66nn", "old n");
        Make(dir / "n.old-Nn55nn.beside", std::string("/home/u/n\0", 10) + beside / "n.old-Nn66nn", &held);
        Make(dir / "p.old-Pp66pp.beside", "not a record");
        Make(beside / "notes.txt", "the user's");
        Make(dir / "q.old-Qq22qq.beside", Names("/home/u/q", beside / "notes.txt"));
        ASSERT_EQ(::symlink((beside / "notes.txt").c_str(), (beside / "r.old-Rr33rr").c_str()), 0);
        Make(dir / "r.old-Rr22rr.beside", Names("/home/u/r", beside / "r.old-Rr33rr"));
        // Records of files that saves left unfinished: a rename's temporary file, an unfinished copy's
        // name, one a running save holds (the record, or the file), one that is gone, one in a folder
        // not there now; and records that name a file of another name, or of another folder than the
        // saved file's.
        Make(beside / "s.pdb.Ss12ab", "part of a new text");
        Make(dir / "s.pdb.new-Ss34cd.unfinished", MadeFile(beside / "s.pdb", beside / "s.pdb.Ss12ab"));
        Make(beside / ".t.old-Tt12ab.partial", "part of a copy");
        Make(dir / "t.new-Tt34cd.unfinished", MadeFile(beside / "t", beside / ".t.old-Tt12ab.partial"));
        Make(beside / "u.Uu12ab", "a new text being written");
        Make(dir / "u.new-Uu34cd.unfinished", MadeFile(beside / "u", beside / "u.Uu12ab"), &held);
        Make(dir / "v.new-Vv34cd.unfinished", MadeFile(beside / "v", beside / "v.Vv12ab"));
        Make(beside / "x.Xx12ab", "a new text a running save writes", &held);
        Make(dir / "x.new-Xx34cd.unfinished", MadeFile(beside / "x", beside / "x.Xx12ab"));
        Make(dir / "w.new-Ww34cd.unfinished", MadeFile(beside / "notes", beside / "notes.txt"));
        Make(beside / "y.Yy12ab", "the user's");
        Make(dir / "y.new-Yy34cd.unfinished", MadeFile("/home/u/y", beside / "y.Yy12ab"));
        Make(dir / "z.new-Zz34cd.unfinished", MadeFile(beside / "unmounted/z", beside / "unmounted/z.Zz12ab"));
        Make(dir / "notes.txt", "the user's");
        Make(dir / "notes.unfinished", "the user's");
        Make(dir / "short.old-abc", "not a copy's name");
        ASSERT_EQ(::symlink("/etc/passwd", (dir / "link.old-Vv66vv").c_str()), 0);
        ASSERT_EQ(::mkdir((dir / "folder.old-Yy88yy").c_str(), 0700), 0);

        CLocksOf calls(c.locks);
        EXPECT_EQ(Report(FindKeptCopies(d, calls)),
                  c.tells ? "a.aln.old-Ab12Cd holds /home/u/data/a.aln; b.old-Zz99zz holds (b); h.old-Ww77ww holds "
                            "(h); i.old-Jj22jj holds /home/u/i; "
                          : allReported);
        const std::vector<std::string> heldLeft = {
            ".g.old-Uu55uu.partial", "a.aln.old-Ab12Cd", "a.aln.old-Ab12Cd.source", "b.old-Zz99zz",
            "c.old-Qq11qq", "e.old-Ss33ss.source", "folder.old-Yy88yy", "h.old-Ww77ww", "h.old-Ww77ww.source",
            "i.old-Ii11ii.beside", "link.old-Vv66vv", "m.old-Mm44mm.beside", "n.old-Nn55nn.beside", "notes.txt",
            "notes.unfinished", "r.old-Rr22rr.beside", "short.old-abc", "u.new-Uu34cd.unfinished",
            "x.new-Xx34cd.unfinished", "z.new-Zz34cd.unfinished"};
        std::vector<std::string> besideHeld = besideLeft;
        besideHeld.insert(besideHeld.begin() + 4, {"u.Uu12ab", "x.Xx12ab"});
        EXPECT_EQ(FolderEntries(d), c.tells ? heldLeft : allLeft);
        EXPECT_EQ(FolderEntries(beside.Path()), c.tells ? besideHeld : besideLeft);
        for (const int fd : held)
            ::close(fd);
        // Once no save holds them, the copies are reported and what was being made is cleared.
        EXPECT_EQ(Report(FindKeptCopies(d, calls)), allReported);
        EXPECT_EQ(FolderEntries(d), allLeft);
        EXPECT_EQ(FolderEntries(beside.Path()), besideLeft);
    }
    EXPECT_EQ(FindKeptCopies("/nonexistent-zentrio-folder").size(), 0u);
}

namespace {

enum class Where { Beside, Spare };
// The save is killed writing its copy, the file in place, or (for a file with one name, saved through
// the rename) its temporary file, or the record of a file it makes beside the file: of the temporary
// file, or of the copy's unfinished name; or it is not killed.
enum class When {
    MakingTheCopy,
    WritingTheFile,
    WritingTheTemporary,
    WritingTheTemporarysRecord,
    WritingTheCopysRecord,
    Never
};
// A search of the spare folder (another program starting) as each kind of name is made there: just
// after it is made, before the save took its lock, or holding the name's lock as the save takes it;
// or before each write of the file, each removal and each close, what it finds kept in Found.
enum class Search { None, BeforeTheLock, HoldingTheLock, Throughout };

// The system's calls of a save that is killed (SIGKILL) at its first write or send of the copy, at
// its first write of the file, of the temporary file or of the record of a file it makes beside the
// file, or never; the file's folder may refuse every new file (so the copy goes to the spare
// folder), the file system may have no unnamed files (so the temporary file and the copy are made
// under names of their own kinds) or no locks (ENOLCK, a mount without a lock service), and another
// program may search the spare folder as the save goes.
class CKilledSave : public CFileSystemCalls {
public:
    CKilledSave(const std::string& target, const std::string& spare, When when, bool refuseBeside, bool noUnnamed,
                Search search, bool noLocks = false)
        : m_target(target), m_folder(FolderOf(target)), m_spare(spare), m_when(when), m_refuseBeside(refuseBeside),
          m_noUnnamed(noUnnamed), m_noLocks(noLocks), m_search(search) {}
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
        const bool writeOnly = (flags & O_ACCMODE) == O_WRONLY;
        if (fd >= 0 && name == m_target && writeOnly)
            m_file = fd;
        // The copy is made to be read back, the temporary file of a rename to be written only.
        if (fd >= 0 && ((unnamed && !writeOnly) || name.find(".partial") != std::string::npos))
            m_copy = fd;
        if (fd >= 0 && inFolder && ((flags & O_CREAT) || unnamed) && writeOnly) {
            m_temporary = fd;
            if (!unnamed)
                LeaveStaleRecordFor(name);
        }
        if (fd >= 0 && name.rfind(m_spare + "/", 0) == 0 && name.find(".unfinished") != std::string::npos)
            m_record = fd;
        if (fd >= 0 && (flags & O_CREAT) && name.rfind(m_spare + "/", 0) == 0 &&
            m_searched.insert(name.substr(name.find_last_of('.'))).second) {
            if (m_search == Search::BeforeTheLock)
                FindKeptCopies(m_spare);
            else if (m_search == Search::HoldingTheLock)
                m_made[fd] = name;
        }
        return fd;
    }
    int Lock(int fd, int operation) override {
        if (m_noLocks) {
            errno = ENOLCK;
            return -1;
        }
        const auto made = m_made.find(fd);
        if (made == m_made.end())
            return CFileSystemCalls::Lock(fd, operation);
        // The search has the name's lock, takes it for left and removes it, and lets go of it only
        // once the save tried to take the lock.
        const int searching = ::open(made->second.c_str(), O_RDONLY | O_CLOEXEC);
        ::flock(searching, LOCK_SH);
        FindKeptCopies(m_spare);
        m_made.erase(made);
        const int result = CFileSystemCalls::Lock(fd, operation);
        const int code = errno;
        ::close(searching);
        errno = code;
        return result;
    }
    int Link(const char* from, const char* to) override {
        if (FolderOf(to) == m_folder)
            LeaveStaleRecordFor(to);
        return CFileSystemCalls::Link(from, to);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (fd == m_file || fd == m_temporary)
            SearchNow();
        if ((m_when == When::MakingTheCopy && fd == m_copy) || (m_when == When::WritingTheFile && fd == m_file) ||
            (m_when == When::WritingTheTemporary && fd == m_temporary) ||
            ((m_when == When::WritingTheTemporarysRecord || m_when == When::WritingTheCopysRecord) &&
             fd == m_record)) {
            // Some bytes land, then the save ends as a kill or a power cut ends it.
            CFileSystemCalls::Write(fd, data, std::min<std::size_t>(size, 100));
            ::kill(::getpid(), SIGKILL);
        }
        return CFileSystemCalls::Write(fd, data, size);
    }
    ssize_t SendFile(int to, int from, off_t offset, std::size_t size) override {
        if (m_when == When::MakingTheCopy && to == m_copy) {
            CFileSystemCalls::SendFile(to, from, offset, std::min<std::size_t>(size, 100));
            ::kill(::getpid(), SIGKILL);
        }
        return CFileSystemCalls::SendFile(to, from, offset, size);
    }
    int Unlink(const char* path) override {
        SearchNow();
        return CFileSystemCalls::Unlink(path);
    }
    int Close(int fd) override {
        SearchNow();
        return CFileSystemCalls::Close(fd);
    }
    const std::string& Found() const { return m_found; }
    // The spare folder holds a record left by an earlier save that names the temporary file.
    void LeaveStaleRecord() { m_staleRecord = true; }

private:
    std::string m_target, m_folder, m_spare;
    When m_when;
    bool m_refuseBeside, m_noUnnamed, m_noLocks, m_staleRecord = false;
    Search m_search;
    int m_file = -1, m_copy = -1, m_temporary = -1, m_record = -1;
    std::set<std::string> m_searched;  // the ends of the names made in the spare folder
    std::map<int, std::string> m_made;  // the names a search holds as the save locks them
    std::string m_found;

    void SearchNow() {
        if (m_search == Search::Throughout)
            m_found += Report(FindKeptCopies(m_spare));
    }
    // A record that an earlier save left, naming the name this save's file takes now.
    void LeaveStaleRecordFor(const std::string& name) {
        if (m_staleRecord)
            WriteFile(m_spare + "/earlier.new-Ab12Cd.unfinished", Names(m_target, name));
    }
};

// Saves path with spare as the spare folder through calls in a child process, which tells "saved"
// or the reason, unless calls end it first.
CChildResult SaveInChild(const std::string& path, const std::string& spare, CFileSystemCalls& calls) {
    return RunInChild([&](int pipe) {
        CFileReplacement::SetSpareFolder(spare);
        CFileReplacement file(calls);
        const std::string text(200000, 'n');
        const bool saved = file.Begin(path) && file.Write(text.data(), text.size()) && file.Commit();
        Tell(pipe, saved ? "saved" : file.GetError());
    });
}

// The names expected in a folder, FILE standing for the file's name and CUT for what a copy's name
// keeps of it, sorted as a folder's listing is.
std::vector<std::string> Named(std::vector<std::string> names, const std::string& file, const std::string& cut) {
    for (std::string& name : names) {
        name = std::regex_replace(name, std::regex("FILE"), file);
        name = std::regex_replace(name, std::regex("CUT"), cut);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

} // namespace

// A save killed while it makes its copy leaves the file whole and nothing under a copy's name: the
// copy has no name yet, or one of another kind where the file system makes no unnamed file, which
// the next start removes. Killed while it writes the file, it leaves a complete copy under its name,
// beside the file or in the program's folder, and there a record of the file it holds, so that the
// next start finds it; a name of another kind goes once the copy has its name. Killed while it
// writes the temporary file of a rename, it leaves the file as it was, and the next start removes
// the temporary file. Killed before the record of the temporary file or of the copy's unfinished
// name told of it, it leaves nothing where the file system makes unnamed files (the file is given
// its name only after its record); where it makes none, the file under its name stays, as no
// record tells of it. A name too long to take the copy's mark and letters is cut (on a character's
// boundary), not the mark; a search that another program makes as the names are made costs neither
// the copy nor its record; a file system without locks costs no record; a file named by a relative
// name is reported by its full path, and one named from a current folder that was removed by its
// name alone.
TEST(KeptCopies, ASaveKilledMidwayLeavesOnlyCompleteCopiesUnderACopysName) {
    // How the save names the file: by its full path, by its name from its own folder, as "../FILE"
    // from a current folder that was removed, or by a full path through "sub/..".
    enum class Naming { Full, FromItsFolder, FromRemovedFolder, ThroughDotDot };
    struct Case {
        const char* what;
        Where where;
        When when;
        bool noUnnamed;
        std::vector<std::string> folder;  // the file's folder afterwards, once the program looked (see Named)
        std::vector<std::string> spare;   // the spare folder afterwards, once the program looked
        bool reported;                    // the copy is reported at the next start
        std::string name = "file";        // the file's name
        std::string cut = "file";         // what the copy's name keeps of it
        Search search = Search::None;
        Naming naming = Naming::Full;
        bool noLocks = false;
    };
    const std::vector<std::string> whole = {"FILE", "second"};
    const std::vector<std::string> besideLeft = {"CUT.old-XXXXXX", "FILE", "second"};
    const std::vector<std::string> besideRecord = {"CUT.old-XXXXXX.beside"};
    const std::vector<std::string> spareLeft = {"CUT.old-XXXXXX", "CUT.old-XXXXXX.source"};
    const std::string longName(245, 'a'), longCut(235, 'a'), longestName(252, 'a');
    // 240 bytes, of which 235 would end inside the 79th character.
    const std::string wideName = Repeat("\u8a9e", 80), wideCut = Repeat("\u8a9e", 78);
    const std::vector<Case> cases = {
        {"beside, killed making the copy", Where::Beside, When::MakingTheCopy, false, whole, {}, false},
        {"beside, killed making the copy, no unnamed files", Where::Beside, When::MakingTheCopy, true, whole, {},
         false},
        {"beside, killed writing the file", Where::Beside, When::WritingTheFile, false, besideLeft, besideRecord,
         true},
        {"beside, killed writing the file, no unnamed files", Where::Beside, When::WritingTheFile, true, besideLeft,
         besideRecord, true},
        {"spare folder, killed making the copy", Where::Spare, When::MakingTheCopy, false, whole, {}, false},
        {"spare folder, killed making the copy, no unnamed files", Where::Spare, When::MakingTheCopy, true, whole, {},
         false},
        {"spare folder, killed writing the file", Where::Spare, When::WritingTheFile, false, whole, spareLeft, true},
        {"spare folder, killed writing the file, no unnamed files", Where::Spare, When::WritingTheFile, true, whole,
         spareLeft, true},
        {"a 245-byte name, beside, killed making the copy, no unnamed files", Where::Beside, When::MakingTheCopy,
         true, whole, {}, false, longName, longCut},
        {"a 245-byte name, beside, killed writing the file", Where::Beside, When::WritingTheFile, false, besideLeft,
         besideRecord, true, longName, longCut},
        {"a 245-byte name, spare folder, killed writing the file", Where::Spare, When::WritingTheFile, false, whole,
         spareLeft, true, longName, longCut},
        {"a name of three-byte characters, spare folder, killed writing the file, no unnamed files", Where::Spare,
         When::WritingTheFile, true, whole, spareLeft, true, wideName, wideCut},
        {"a name of three-byte characters, beside, killed writing the file", Where::Beside, When::WritingTheFile,
         false, besideLeft, besideRecord, true, wideName, wideCut},
        {"beside, killed writing the file, a search before each lock", Where::Beside, When::WritingTheFile, false,
         besideLeft, besideRecord, true, "file", "file", Search::BeforeTheLock},
        {"beside, killed writing the file, a search holding each lock", Where::Beside, When::WritingTheFile, false,
         besideLeft, besideRecord, true, "file", "file", Search::HoldingTheLock},
        {"beside, killed making the copy, no unnamed files, a search holding each lock", Where::Beside,
         When::MakingTheCopy, true, whole, {}, false, "file", "file", Search::HoldingTheLock},
        {"spare folder, killed writing the file, no unnamed files, a search before each lock", Where::Spare,
         When::WritingTheFile, true, whole, spareLeft, true, "file", "file", Search::BeforeTheLock},
        {"spare folder, killed writing the file, no unnamed files, a search holding each lock", Where::Spare,
         When::WritingTheFile, true, whole, spareLeft, true, "file", "file", Search::HoldingTheLock},
        {"beside, killed writing the file, named from its folder", Where::Beside, When::WritingTheFile, false,
         besideLeft, besideRecord, true, "file", "file", Search::None, Naming::FromItsFolder},
        {"spare folder, killed writing the file, named from a removed current folder", Where::Spare,
         When::WritingTheFile, false, whole, {"CUT.old-XXXXXX"}, true, "file", "file", Search::None,
         Naming::FromRemovedFolder},
        {"beside, killed writing the file, no locks (ENOLCK)", Where::Beside, When::WritingTheFile, false, besideLeft,
         besideRecord, true, "file", "file", Search::None, Naming::Full, true},
        {"spare folder, killed writing the file, no locks (ENOLCK)", Where::Spare, When::WritingTheFile, false, whole,
         spareLeft, true, "file", "file", Search::None, Naming::Full, true},
        {"beside, killed making the copy, no unnamed files, no locks (ENOLCK)", Where::Beside, When::MakingTheCopy,
         true, whole, {}, false, "file", "file", Search::None, Naming::Full, true},
        // A file with one name, saved through the rename.
        {"killed writing the temporary file", Where::Beside, When::WritingTheTemporary, false, {"FILE"}, {}, false},
        {"a 252-byte name, killed writing the temporary file", Where::Beside, When::WritingTheTemporary, false,
         {"FILE"}, {}, false, longestName, longestName},
        {"killed writing the temporary file, a search before each lock", Where::Beside, When::WritingTheTemporary,
         false, {"FILE"}, {}, false, "file", "file", Search::BeforeTheLock},
        {"killed writing the temporary file, a search holding each lock", Where::Beside, When::WritingTheTemporary,
         false, {"FILE"}, {}, false, "file", "file", Search::HoldingTheLock},
        {"killed writing the temporary file, a search as it goes", Where::Beside, When::WritingTheTemporary, false,
         {"FILE"}, {}, false, "file", "file", Search::Throughout},
        {"killed writing the temporary file, no locks (ENOLCK)", Where::Beside, When::WritingTheTemporary, false,
         {"FILE"}, {}, false, "file", "file", Search::None, Naming::Full, true},
        {"killed writing the temporary file, named through ..", Where::Beside, When::WritingTheTemporary, false,
         {"FILE", "sub"}, {}, false, "file", "file", Search::None, Naming::ThroughDotDot},
        // Killed once a file beside the file was made but before its record told of it: a file
        // without a name goes with the program; one made under its name stays.
        {"killed writing the temporary file's record", Where::Beside, When::WritingTheTemporarysRecord, false,
         {"FILE"}, {}, false},
        {"killed writing the temporary file's record, no unnamed files", Where::Beside,
         When::WritingTheTemporarysRecord, true, {"FILE", "FILE.XXXXXX"}, {}, false},
        {"beside, killed writing the unfinished copy's record, no unnamed files", Where::Beside,
         When::WritingTheCopysRecord, true, {".CUT.old-XXXXXX.partial", "FILE", "second"}, {}, false},
    };
    const std::string old(100000, 'o');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir, spare("zentrio-spare");
        const std::string path = dir / c.name;
        WriteFile(path, old);
        if (c.when != When::WritingTheTemporary && c.when != When::WritingTheTemporarysRecord) {
            ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        }
        const CChildResult result = RunInChild([&](int pipe) {
            CFileReplacement::SetSpareFolder(spare.Path());
            std::string name = path;
            if (c.naming == Naming::FromRemovedFolder) {
                const std::string removed = dir / "removed";
                if (::mkdir(removed.c_str(), 0700) != 0 || ::chdir(removed.c_str()) != 0 || ::rmdir(removed.c_str()) != 0)
                    return Tell(pipe, "no removed current folder");
                name = "../" + c.name;
            } else if (c.naming == Naming::FromItsFolder) {
                if (::chdir(dir.Path().c_str()) != 0)
                    return Tell(pipe, "no current folder");
                name = c.name;
            } else if (c.naming == Naming::ThroughDotDot) {
                if (::mkdir((dir / "sub").c_str(), 0700) != 0)
                    return Tell(pipe, "no folder sub");
                name = dir / "sub/../" + c.name;
            }
            CKilledSave calls(name, spare.Path(), c.when, c.where == Where::Spare, c.noUnnamed, c.search, c.noLocks);
            CFileReplacement file(calls);
            const std::string text(200000, 'n');
            const bool saved = file.Begin(name) && file.Write(text.data(), text.size()) && file.Commit();
            Tell(pipe, saved ? "saved" : file.GetError());
        });
        EXPECT_TRUE(WIFSIGNALED(result.status)) << result.How() << ": " << result.text;
        if (!WIFSIGNALED(result.status))
            continue;
        if (c.when != When::WritingTheFile) {
            EXPECT_EQ(ReadFile(path), old);
        }
        const std::vector<CKeptCopy> kept = FindKeptCopies(spare.Path());
        EXPECT_EQ(Entries(dir.Path()), Named(c.folder, c.name, c.cut));
        EXPECT_EQ(Entries(spare.Path()), Named(c.spare, c.name, c.cut));
        EXPECT_EQ(kept.size(), c.reported ? 1u : 0u);
        if (c.reported && kept.size() == 1) {
            EXPECT_EQ(kept[0].source, c.naming == Naming::FromRemovedFolder ? "" : path);
            EXPECT_EQ(kept[0].name, c.cut);
            EXPECT_EQ(kept[0].path.substr(0, kept[0].path.find_last_of('/')),
                      c.where == Where::Beside ? dir.Path() : spare.Path());
            EXPECT_EQ(ReadFile(kept[0].path), old);
        }
        for (const std::string& name : FolderEntries(dir.Path())) {
            if (std::regex_match(name, std::regex(".*\\.old-[A-Za-z0-9]{6}"))) {
                EXPECT_EQ(ReadFile(dir / name), old) << "a copy under a copy's name is complete";
            }
        }
    }
}

// While a save runs, a search of the spare folder that another program makes finds nothing of it,
// whenever it looks, and takes nothing from it: the copy, the temporary file of a rename and their
// records are locked from before they have their names, and each goes before its lock does; a
// record that an earlier save left, naming the name the temporary file has now, costs it nothing.
TEST(KeptCopies, ASearchWhileASaveRunsFindsNothingOfIt) {
    struct Case {
        const char* what;
        Where where;
        bool noUnnamed;
        bool linked;  // the file has a second name, so it is written in place
        bool staleRecord = false;
    };
    for (const Case& c : {Case{"beside", Where::Beside, false, true}, Case{"beside, no unnamed files", Where::Beside, true, true},
                          Case{"spare folder", Where::Spare, false, true},
                          Case{"spare folder, no unnamed files", Where::Spare, true, true},
                          Case{"through the rename", Where::Beside, false, false},
                          Case{"through the rename, an earlier save's record", Where::Beside, false, false, true}}) {
        SCOPED_TRACE(c.what);
        CFolder dir, spare("zentrio-spare");
        const std::string path = dir / "file";
        WriteFile(path, "old text");
        if (c.linked) {
            ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        }
        CFileReplacement::SetSpareFolder(spare.Path());
        CKilledSave calls(path, spare.Path(), When::Never, c.where == Where::Spare, c.noUnnamed, Search::Throughout);
        if (c.staleRecord)
            calls.LeaveStaleRecord();
        CFileReplacement file(calls);
        EXPECT_TRUE(file.Begin(path) && file.Write("new text", 8) && file.Commit()) << file.GetError();
        CFileReplacement::SetSpareFolder("");
        EXPECT_EQ(calls.Found(), "");
        // The next start clears what the earlier save left.
        FindKeptCopies(spare.Path());
        EXPECT_EQ(ReadFile(path), "new text");
        EXPECT_EQ(FolderEntries(dir.Path()),
                  c.linked ? (std::vector<std::string>{"file", "second"}) : (std::vector<std::string>{"file"}));
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
    }
}

// A save that ended but could not remove its copy (the system refused the name's removal) keeps the
// copy's record, so that the next start reports the copy with the file it held, beside the file or
// in the program's folder.
TEST(KeptCopies, ACopyThatCannotBeRemovedIsReportedAtTheNextStart) {
    struct CCopyStays : CFileSystemCalls {
        bool refuseBeside = false;
        std::string folder;
        int Open(const char* path, int flags, mode_t mode) override {
            const bool making = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
            if (refuseBeside && making && (path == folder || std::string(path).rfind(folder + "/", 0) == 0)) {
                errno = EACCES;
                return -1;
            }
            return CFileSystemCalls::Open(path, flags, mode);
        }
        int Unlink(const char* path) override {
            if (std::regex_match(LastNameOf(path), std::regex(".*\\.old-[A-Za-z0-9]{6}"))) {
                errno = EIO;
                return -1;
            }
            return CFileSystemCalls::Unlink(path);
        }
    };
    for (const Where where : {Where::Beside, Where::Spare}) {
        SCOPED_TRACE(where == Where::Beside ? "beside" : "spare folder");
        CFolder dir, spare("zentrio-spare");
        const std::string path = dir / "file";
        WriteFile(path, "old text");
        ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        CFileReplacement::SetSpareFolder(spare.Path());
        CCopyStays calls;
        calls.refuseBeside = where == Where::Spare;
        calls.folder = dir.Path();
        CFileReplacement file(calls);
        EXPECT_TRUE(file.Begin(path) && file.Write("new text", 8) && file.Commit()) << file.GetError();
        CFileReplacement::SetSpareFolder("");
        EXPECT_EQ(ReadFile(dir / "second"), "new text");
        const std::vector<CKeptCopy> kept = FindKeptCopies(spare.Path());
        EXPECT_EQ(kept.size(), 1u);
        if (kept.size() != 1)
            continue;
        EXPECT_EQ(kept[0].source, path);
        EXPECT_EQ(FolderOf(kept[0].path), where == Where::Beside ? dir.Path() : spare.Path());
        EXPECT_EQ(ReadFile(kept[0].path), "old text");
    }
}

// A file that a save makes beside the file it saves and could not remove (the system refused the
// name's removal): the temporary file of a rename that was abandoned, or the name of an unfinished
// copy that the complete copy no longer needs. It keeps its record, so that the next start removes it.
TEST(KeptCopies, AFileASaveCouldNotRemoveIsRemovedAtTheNextStart) {
    struct CStays : CFileSystemCalls {
        std::string folder;
        int Open(const char* path, int flags, mode_t mode) override {
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;  // so that the copy is made under a name of its own kind
                return -1;
            }
            return CFileSystemCalls::Open(path, flags, mode);
        }
        // Every name beside the file but a copy's.
        int Unlink(const char* path) override {
            if (FolderOf(path) == folder && !std::regex_match(LastNameOf(path), std::regex(".*\\.old-[A-Za-z0-9]{6}"))) {
                errno = EIO;
                return -1;
            }
            return CFileSystemCalls::Unlink(path);
        }
    };
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place, the unfinished copy's name" : "through the rename, abandoned");
        CFolder dir, spare("zentrio-spare");
        const std::string path = dir / "file";
        WriteFile(path, "old text");
        if (inPlace) {
            ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        }
        CFileReplacement::SetSpareFolder(spare.Path());
        CStays calls;
        calls.folder = dir.Path();
        {
            CFileReplacement file(calls);
            ASSERT_TRUE(file.Begin(path) && file.Write("new text", 8)) << file.GetError();
            if (inPlace) {
                EXPECT_TRUE(file.Commit()) << file.GetError();
            }
        }
        CFileReplacement::SetSpareFolder("");
        const std::vector<std::string> names = inPlace ? std::vector<std::string>{"file", "second"}
                                                       : std::vector<std::string>{"file"};
        EXPECT_EQ(FolderEntries(dir.Path()).size(), names.size() + 1) << "a file the save could not remove";
        EXPECT_EQ(FindKeptCopies(spare.Path()).size(), 0u);
        EXPECT_EQ(FolderEntries(dir.Path()), names);
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{});
        EXPECT_EQ(ReadFile(path), inPlace ? "new text" : "old text");
    }
}

// A look that fails at a start (the record cannot be read, or the birth time or generation of the
// file it names cannot be had: an input/output error) tells nothing of that file, and is no file
// system that keeps neither: the record stays for a later start, which removes the temporary file
// a killed save left, or reports the copy of old contents it kept beside the file.
TEST(KeptCopies, ALookThatFailsAtAStartLeavesTheRecordForALaterStart) {
    enum class Fails { RecordRead, BirthTime, Generation };
    // The first start's calls: a record's read, or every look at a birth time or generation, fails.
    struct CLookFails : CFileSystemCalls {
        Fails fails = Fails::RecordRead;
        std::set<int> records;
        int Open(const char* path, int flags, mode_t mode) override {
            const int fd = CFileSystemCalls::Open(path, flags, mode);
            if (fd >= 0 && std::regex_match(path, std::regex(".*\\.(unfinished|beside)")))
                records.insert(fd);
            return fd;
        }
        ssize_t Read(int fd, void* data, std::size_t size) override {
            if (fails == Fails::RecordRead && records.count(fd)) {
                errno = EIO;
                return -1;
            }
            return CFileSystemCalls::Read(fd, data, size);
        }
        int BirthTime(int fd, struct timespec* time) override {
            if (fails != Fails::BirthTime)
                return CFileSystemCalls::BirthTime(fd, time);
            errno = EIO;
            return -1;
        }
        int Generation(int fd, unsigned* generation) override {
            if (fails != Fails::Generation)
                return CFileSystemCalls::Generation(fd, generation);
            errno = EIO;
            return -1;
        }
        int Close(int fd) override {
            records.erase(fd);
            return CFileSystemCalls::Close(fd);
        }
    };
    struct Case {
        const char* what;
        bool inPlace;  // killed writing the file in place (a copy beside it), else its temporary file
        Fails fails;
    };
    const std::vector<Case> cases = {
        {"a temporary file, its record's read fails", false, Fails::RecordRead},
        {"a temporary file, the look at its birth time fails", false, Fails::BirthTime},
        {"a temporary file, the look at its generation fails", false, Fails::Generation},
        {"a copy beside the file, its record's read fails", true, Fails::RecordRead},
        {"a copy beside the file, the look at its birth time fails", true, Fails::BirthTime},
        {"a copy beside the file, the look at its generation fails", true, Fails::Generation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir, spare("zentrio-spare");
        const std::string path = dir / "file";
        WriteFile(path, std::string(100000, 'o'));
        if (c.inPlace) {
            ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        }
        CKilledSave killed(path, spare.Path(), c.inPlace ? When::WritingTheFile : When::WritingTheTemporary, false,
                           false, Search::None);
        const CChildResult result = SaveInChild(path, spare.Path(), killed);
        ASSERT_TRUE(WIFSIGNALED(result.status)) << result.How() << ": " << result.text;
        const std::vector<std::string> folderLeft = Entries(dir.Path()), spareLeft = Entries(spare.Path());
        EXPECT_EQ(folderLeft, c.inPlace ? (std::vector<std::string>{"file", "file.old-XXXXXX", "second"})
                                        : (std::vector<std::string>{"file", "file.XXXXXX"}));
        EXPECT_EQ(spareLeft.size(), 1u) << "the record";
        CLookFails failing;
        failing.fails = c.fails;
        EXPECT_EQ(FindKeptCopies(spare.Path(), failing).size(), 0u);
        EXPECT_EQ(Entries(dir.Path()), folderLeft);
        EXPECT_EQ(Entries(spare.Path()), spareLeft) << "the record stays";
        // A start that can look.
        const std::vector<CKeptCopy> kept = FindKeptCopies(spare.Path());
        EXPECT_EQ(Report(kept), c.inPlace ? "file.old-" + kept.at(0).path.substr(kept.at(0).path.size() - 6) +
                                                " holds " + path + "; "
                                          : "");
        EXPECT_EQ(Entries(dir.Path()), c.inPlace ? folderLeft : std::vector<std::string>{"file"});
        EXPECT_EQ(Entries(spare.Path()), c.inPlace ? spareLeft : std::vector<std::string>{});
    }
}

// A file put under the name that the copy of old contents beside the file is to take, while the
// copy had none yet (another program took the name the copy's record holds), is not the copy: where
// the save is killed before the copy had its name (at the first name tried, or at the second where
// the first was found taken and the record written anew), the next start does not report that file
// as the old contents; it drops the record, which tells of no copy, and the file stays.
TEST(KeptCopies, AFileUnderTheCopysNameThatIsNotTheCopyIsNotReported) {
    // The copy's name is taken by another file just before the save gives it to the copy, at the
    // first name or at the first two; the save is killed at the last of them.
    struct CNameTaken : CFileSystemCalls {
        int names = 1;
        std::string folder;
        int Link(const char* from, const char* to) override {
            if (FolderOf(to) == folder && std::regex_match(LastNameOf(to), std::regex(".*\\.old-[A-Za-z0-9]{6}"))) {
                WriteFile(to, "another program's");
                if (--names == 0)
                    ::kill(::getpid(), SIGKILL);
            }
            return CFileSystemCalls::Link(from, to);
        }
    };
    for (const int names : {1, 2}) {
        SCOPED_TRACE(names == 1 ? "killed at the first name" : "killed at the second name");
        CFolder dir, spare("zentrio-spare");
        const std::string path = dir / "file";
        WriteFile(path, std::string(100000, 'o'));
        ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        CNameTaken calls;
        calls.names = names;
        calls.folder = dir.Path();
        const CChildResult result = SaveInChild(path, spare.Path(), calls);
        ASSERT_TRUE(WIFSIGNALED(result.status)) << result.How() << ": " << result.text;
        ASSERT_EQ(Entries(spare.Path()), std::vector<std::string>{"file.old-XXXXXX.beside"});
        EXPECT_EQ(Report(FindKeptCopies(spare.Path())), "");
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{}) << "the record goes";
        const std::vector<std::string> left = FolderEntries(dir.Path());
        EXPECT_EQ(left.size(), 2u + names);
        for (const std::string& name : left)
            EXPECT_EQ(ReadFile(dir / name), name == "file" || name == "second" ? std::string(100000, 'o')
                                                                                : "another program's")
                << name;
    }
}

// A record of a file left unfinished removes that file only where it is the one a save made: named
// by a normal full path, beside the saved file under a name a save gives, with the identity the save
// wrote once it had made the file (its device and inode, birth time and generation). A record from
// before the device and inode were kept, or one written by hand, that names a user's file of such a
// name (a saved path ending in "/" names ".bashrc" in that folder; "thesis" names "thesis.backup"),
// removes nothing; nor does one that names the file through ".", ".." or an empty part, even with its
// identity; nor one of the version before, which held the device and inode alone, as an inode that a
// file system gives again makes them name a file made since. The record goes.
TEST(KeptCopies, ARecordRemovesNoFileButTheOneItsSaveMade) {
    // What the record holds besides the two paths: nothing, the file's device and inode, or its
    // whole identity.
    enum class Holds { Paths, DeviceAndInode, Identity };
    struct Case {
        const char* what;
        std::string saved, file;  // in the user's folder
        Holds holds;
    };
    const std::vector<Case> cases = {
        {"a saved path ending in /", "/", "/.bashrc", Holds::Paths},
        {"a backup of the saved file", "/thesis", "/thesis.backup", Holds::Paths},
        {"a name like an unfinished copy's", "/notes", "/.notes.old-keep01.partial", Holds::Paths},
        {"a file reached through ..", "/sub/../x", "/sub/../x.abcdef", Holds::Paths},
        {"a saved path ending in /, identified", "/", "/.bashrc", Holds::Identity},
        {"a file reached through .., identified", "/sub/../x", "/sub/../x.abcdef", Holds::Identity},
        {"a file reached through ., identified", "/./x", "/./x.abcdef", Holds::Identity},
        {"a file reached through an empty part, identified", "//x", "//x.abcdef", Holds::Identity},
        {"a temporary file's name, its device and inode alone", "/x", "/x.abcdef", Holds::DeviceAndInode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder home("zentrio-home"), spare("zentrio-spare");
        ASSERT_EQ(::mkdir((home / "sub").c_str(), 0700), 0);
        const std::string file = home.Path() + c.file;
        WriteFile(file, "the user's");
        struct stat info {};
        ASSERT_EQ(::lstat(file.c_str(), &info), 0);
        const std::string names = Names(home.Path() + c.saved, file);
        WriteFile(spare / "file.new-Ab12Cd.unfinished",
                  c.holds == Holds::Identity ? MadeFile(home.Path() + c.saved, file)
                  : c.holds == Holds::Paths  ? names
                                             : names + '\0' + std::to_string(info.st_dev) + '\0' +
                                                  std::to_string(info.st_ino));
        EXPECT_EQ(FindKeptCopies(spare.Path()).size(), 0u);
        EXPECT_EQ(ReadFile(file), "the user's");
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{}) << "the record goes";
    }
}

// Where the program is killed just as a name changes hands, its record names a name that a user's
// file may have: one the save tried and found taken (EEXIST), or one the save's file left (the rename's
// temporary file renamed into place, an unfinished copy's name removed once the copy had its own) and
// a user's file took after. The next start removes neither, and drops the record, which tells of no
// file of the save's.
TEST(KeptCopies, AUsersFileUnderANameASaveTriedOrLeftStays) {
    enum class Kill { AfterANameWasTaken, AfterTheRename, AfterTheUnfinishedNameWent };
    // The save's calls: a user's file takes a name in the file's folder just before the save's
    // O_EXCL open of it or link to it, or just after the save's file left it; the program is killed
    // at the call that follows. The file system may make no unnamed files.
    struct CNameChangesHands : CFileSystemCalls {
        Kill kill = Kill::AfterANameWasTaken;
        std::string folder, userFile;
        bool killNext = false, noUnnamed = true;
        void TakeName(const std::string& name) {
            WriteFile(name, "the user's");
            userFile = name;
            killNext = true;
        }
        void KillIfNext() {
            if (killNext)
                ::kill(::getpid(), SIGKILL);
        }
        int Open(const char* path, int flags, mode_t mode) override {
            KillIfNext();
            if (noUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            if (kill == Kill::AfterANameWasTaken && userFile.empty() && (flags & O_EXCL) && FolderOf(path) == folder)
                TakeName(path);
            return CFileSystemCalls::Open(path, flags, mode);
        }
        int Link(const char* from, const char* to) override {
            if (kill == Kill::AfterANameWasTaken && userFile.empty() && FolderOf(to) == folder)
                TakeName(to);
            return CFileSystemCalls::Link(from, to);
        }
        off_t Seek(int fd, off_t offset, int whence) override {
            KillIfNext();
            return CFileSystemCalls::Seek(fd, offset, whence);
        }
        ssize_t Write(int fd, const void* data, std::size_t size) override {
            KillIfNext();
            return CFileSystemCalls::Write(fd, data, size);
        }
        int Rename(const char* from, const char* to) override {
            const int result = CFileSystemCalls::Rename(from, to);
            if (kill == Kill::AfterTheRename)
                TakeName(from);
            return result;
        }
        int Unlink(const char* path) override {
            KillIfNext();
            const int result = CFileSystemCalls::Unlink(path);
            if (kill == Kill::AfterTheUnfinishedNameWent && std::string(path).find(".partial") != std::string::npos)
                TakeName(path);
            return result;
        }
        int Close(int fd) override {
            KillIfNext();
            return CFileSystemCalls::Close(fd);
        }
    };
    struct Case {
        const char* what;
        Kill kill;
        bool inPlace;
        bool noUnnamed = true;  // so that the copy is made under an unfinished name
    };
    for (const Case& c : {Case{"a name the rename's temporary file tried", Kill::AfterANameWasTaken, false},
                          Case{"a name the rename's unnamed temporary file tried", Kill::AfterANameWasTaken, false,
                               false},
                          Case{"a name an unfinished copy tried", Kill::AfterANameWasTaken, true},
                          Case{"the name the rename's temporary file left", Kill::AfterTheRename, false},
                          Case{"the name an unfinished copy left", Kill::AfterTheUnfinishedNameWent, true}}) {
        SCOPED_TRACE(c.what);
        CFolder dir, spare("zentrio-spare");
        const std::string path = dir / "file";
        WriteFile(path, "old text");
        if (c.inPlace) {
            ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
        }
        const CChildResult result = RunInChild([&](int pipe) {
            CFileReplacement::SetSpareFolder(spare.Path());
            CNameChangesHands calls;
            calls.kill = c.kill;
            calls.folder = dir.Path();
            calls.noUnnamed = c.noUnnamed;
            CFileReplacement file(calls);
            const bool saved = file.Begin(path) && file.Write("new text", 8) && file.Commit();
            Tell(pipe, saved ? "saved" : file.GetError());
        });
        ASSERT_TRUE(WIFSIGNALED(result.status)) << result.How() << ": " << result.text;
        const std::vector<std::string> before = FolderEntries(dir.Path());
        FindKeptCopies(spare.Path());
        EXPECT_EQ(FolderEntries(dir.Path()), before);
        for (const std::string& name : before) {
            if (name != "file" && name != "second" && !std::regex_match(name, std::regex("file\\.old-[A-Za-z0-9]{6}"))) {
                EXPECT_EQ(ReadFile(dir / name), "the user's") << name;
            }
        }
        EXPECT_EQ(before.size(), (c.inPlace ? 3u : 2u) + (c.kill == Kill::AfterTheUnfinishedNameWent))
            << "the file, its second name, a copy, and the user's file";
        for (const std::string& name : FolderEntries(spare.Path())) {
            EXPECT_FALSE(std::regex_match(name, std::regex(".*\\.unfinished"))) << name << " stays for every start";
        }
    }
}

// A file that takes the name of a file a killed save left, just as the next start removes that one,
// stays: the start checks the file it opened under the name to be the one the save made, and, once
// it holds its lock, the name to hold it still. The record goes: its name holds another file now.
TEST(KeptCopies, AFileThatTakesTheNameOfALeftFileAsItIsRemovedStays) {
    // The search's calls: a user's file is renamed over the left file's name just before the search
    // opens that name, or once the search holds the file's lock and saw that it still has a name.
    struct CNameTaken : CFileSystemCalls {
        std::string left, user;
        bool atTheLock = false, locked = false, taken = false;
        int opened = -1;
        void Take() {
            ::rename(user.c_str(), left.c_str());
            taken = true;
        }
        int Open(const char* path, int flags, mode_t mode) override {
            if (!atTheLock && !taken && path == left)
                Take();
            const int fd = CFileSystemCalls::Open(path, flags, mode);
            if (path == left)
                opened = fd;
            return fd;
        }
        int Lock(int fd, int operation) override {
            locked = locked || fd == opened;
            return CFileSystemCalls::Lock(fd, operation);
        }
        int Stat(int fd, struct stat* info) override {
            const int result = CFileSystemCalls::Stat(fd, info);
            if (atTheLock && locked && fd == opened && !taken)
                Take();
            return result;
        }
    };
    for (const bool atTheLock : {false, true}) {
        SCOPED_TRACE(atTheLock ? "once the search holds the left file's lock" : "as the search opens the left file");
        CFolder dir, spare("zentrio-spare");
        const std::string path = dir / "file";
        WriteFile(path, "old text");
        CKilledSave killed(path, spare.Path(), When::WritingTheTemporary, false, false, Search::None);
        const CChildResult result = SaveInChild(path, spare.Path(), killed);
        ASSERT_TRUE(WIFSIGNALED(result.status)) << result.How() << ": " << result.text;
        const std::vector<std::string> left = FolderEntries(dir.Path());
        ASSERT_EQ(left.size(), 2u) << "the file and the temporary file the save left";
        CNameTaken calls;
        calls.left = dir / left[1];
        calls.user = dir / "user's";
        calls.atTheLock = atTheLock;
        WriteFile(calls.user, "the user's");
        FindKeptCopies(spare.Path(), calls);
        EXPECT_EQ(FolderEntries(dir.Path()), left);
        EXPECT_EQ(ReadFile(calls.left), "the user's");
        EXPECT_EQ(FolderEntries(spare.Path()), std::vector<std::string>{}) << "the record goes";
    }
}

// A kill left the rename's temporary file and its record; the user removed that file and made one of
// the same name (from a backup, or a sync). ext4 gives the new file the inode of the removed one: the
// next start tells them apart by the birth time or the generation, either of which is enough alone,
// and removes only the file the save made, also on an ext4 whose 128-byte inodes keep no birth time
// (the generation alone tells there). Where the file system keeps neither, no record can tell a
// file made since from the save's, so the start removes nothing. The record goes in every case.
TEST(KeptCopies, AFileMadeSinceUnderTheInodeOfALeftFileStays) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a loop device and its mount need root";
    // The system's calls on a file system that may keep no birth time or no generation; a save
    // through them is killed as it writes its temporary file.
    struct CKeeping : CKilledSave {
        CKeeping(const std::string& target, const std::string& spare, bool birth, bool generation)
            : CKilledSave(target, spare, When::WritingTheTemporary, false, false, Search::None), keepsBirth(birth),
              keepsGeneration(generation) {}
        bool keepsBirth, keepsGeneration;
        int BirthTime(int fd, struct timespec* time) override {
            if (keepsBirth)
                return CFileSystemCalls::BirthTime(fd, time);
            errno = ENODATA;
            return -1;
        }
        int Generation(int fd, unsigned* generation) override {
            if (keepsGeneration)
                return CFileSystemCalls::Generation(fd, generation);
            errno = ENOTTY;
            return -1;
        }
    };
    struct Case {
        const char* what;
        bool birth, generation;  // what the file system keeps (as far as the calls tell)
        bool replaced;           // the user made a file under the temporary file's name
        bool removed;            // the start removes the file under that name
        unsigned inodeSize = 0;  // the size of the disk's inodes; 0: mkfs's own choice
    };
    const std::vector<Case> cases = {
        {"a file made since", true, true, true, false},
        {"a file made since, the generation alone kept", false, true, true, false},
        {"a file made since, the birth time alone kept", true, false, true, false},
        {"the save's own file", true, true, false, true},
        {"the save's own file, the generation alone kept", false, true, false, true},
        {"the save's own file, neither kept", false, false, false, false},
        {"the save's own file, 128-byte inodes", true, true, false, true, 128},
        {"a file made since, 128-byte inodes", true, true, true, false, 128},
    };
    // The birth time of the file at path, in nanoseconds; -1 where it is not known.
    const auto birth = [](const std::string& path) {
        struct statx info {};
        if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &info) != 0 ||
            !(info.stx_mask & STATX_BTIME))
            return -1LL;
        return static_cast<long long>(info.stx_btime.tv_sec) * 1000000000LL + info.stx_btime.tv_nsec;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder dir("zentrio-disk");
        // In a child with a mount namespace of its own: the inode the temporary file had, the one its
        // name has once the user's file was made, that name, the folder's entries and the text under
        // the name after the start, and the spare folder's entries, a line each; or "skip: " and why
        // the disk cannot be made here.
        const CChildResult result = RunInChild([&](int pipe) {
            const std::string image = dir / "image", disk = dir / "disk";
            std::string problem = loopdisk::MakeImage(image, "ext4", 4096, 8 << 20, c.inodeSize);
            if (problem.empty())
                problem = loopdisk::PrivateMounts();
            if (problem.empty() && ::mkdir(disk.c_str(), 0755) != 0)
                problem = "no mount point";
            if (problem.empty())
                problem = loopdisk::Mount(image, disk, "ext4");
            if (!problem.empty())
                return Tell(pipe, "skip: " + problem);
            const std::string folder = disk + "/folder", spare = disk + "/spare", path = folder + "/r.aln";
            if (::mkdir(folder.c_str(), 0755) != 0 || ::mkdir(spare.c_str(), 0700) != 0)
                return Tell(pipe, "no folders");
            WriteFile(path, "old text");
            CKeeping saving(path, spare, c.birth, c.generation);
            const CChildResult killed = SaveInChild(path, spare, saving);
            const std::vector<std::string> left = FolderEntries(folder);
            if (!WIFSIGNALED(killed.status) || left.size() != 2)
                return Tell(pipe, "the save was not killed with its temporary file left: " + killed.text);
            const std::string temporary = folder + '/' + left[1];
            if (c.inodeSize == 128 && birth(temporary) >= 0)
                return Tell(pipe, "128-byte inodes that keep a birth time");
            struct stat made {}, now {};
            ::lstat(temporary.c_str(), &made);
            if (c.replaced) {
                ::unlink(temporary.c_str());
                // Where the birth time alone tells the files apart, the user's is made once the file
                // system's clock moved past the temporary file's birth (it moves by the tick).
                const std::string probe = folder + "/probe";
                for (int i = 0; !c.generation && i < 1000000; ++i) {
                    WriteFile(probe, "");
                    const bool moved = birth(probe) != birth(temporary) && birth(probe) > 0;
                    ::unlink(probe.c_str());
                    if (moved)
                        break;
                }
                WriteFile(temporary, "the user's");
            }
            ::lstat(temporary.c_str(), &now);
            CKeeping searching(path, spare, c.birth, c.generation);
            FindKeptCopies(spare, searching);
            std::string report =
                std::to_string(made.st_ino) + '\n' + std::to_string(now.st_ino) + '\n' + left[1] + '\n';
            for (const std::string& name : FolderEntries(folder))
                report += name + ' ';
            report += '\n' + (::access(temporary.c_str(), F_OK) == 0 ? ReadFile(temporary) : "(none)") + '\n';
            for (const std::string& name : FolderEntries(spare))
                report += name + ' ';
            Tell(pipe, report + '\n');
        });
        ASSERT_TRUE(result.Exited()) << result.How() << ": " << result.text;
        if (result.text.rfind("skip: ", 0) == 0)
            GTEST_SKIP() << result.text.substr(6);
        const std::vector<std::string> fields = result.Parts('\n');
        ASSERT_EQ(fields.size(), 7u) << result.text;
        EXPECT_EQ(fields[0], fields[1]) << "the user's file took the inode of the temporary file";
        EXPECT_EQ(fields[3], "r.aln " + (c.removed ? std::string() : fields[2] + ' '));
        EXPECT_EQ(fields[4], c.replaced ? "the user's" : c.removed ? "(none)" : std::string(100, 'n'));
        EXPECT_EQ(fields[5], "") << "the record goes";
    }
}
