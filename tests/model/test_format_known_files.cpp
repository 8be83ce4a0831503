// The files an alignment stands for, as its store knows them: the file read and those its saves wrote,
// each by device and inode with the stamp it had then, so that a file another program changed since is
// told from one as it was; a save through a rename forgets the file whose inode it freed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "model/FileLineSource.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentFile.h"
#include "basekit/FileState.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/other_program.h"

namespace {

class KnownFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zentrio_known_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_removed = std::make_unique<CFolderRemovedAtScopeEnd>(m_dir);
        m_sto = m_dir + "/fab.sto";
        WriteFile(m_sto, ReadFile(testdata::Aln("1a0q_LH.sto")));
    }
    static struct stat Status(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }
    // Whether the file path names is known to store, and then whether it changed since.
    static std::pair<bool, bool> Known(const CAlignmentStore& store, const std::string& path) {
        SAlignmentKnownFile known;
        bool changed = false;
        const bool found = CAlignmentFile::FindKnownFile(store, path, &known, &changed);
        return {found, found && changed};
    }

    std::string m_dir, m_sto;
    std::unique_ptr<CFolderRemovedAtScopeEnd> m_removed;
};

// Another program's write shows in the size or the modification time, also one that keeps the size,
// the inode and the name; any field of the stamp that differs (the status-change time among them,
// which a chmod or a new link changes) makes the file a changed one.
TEST_F(KnownFiles, AFileWrittenSinceItWasReadIsAChangedOne) {
    const std::string text = ReadFile(m_sto);
    enum EChange { NONE, APPEND, SAME_SIZE_EARLIER_TIME };
    for (EChange change : {NONE, APPEND, SAME_SIZE_EARLIER_TIME}) {
        SCOPED_TRACE(change);
        WriteFile(m_sto, text);
        CAlignmentStore store;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Read("pfam", m_sto.c_str(), store, &error)) << error;
        const ino_t inode = Status(m_sto).st_ino;
        if (change == APPEND)
            std::ofstream(m_sto, std::ios::app) << "#=GF CC added by another program\n";
        if (change == SAME_SIZE_EARLIER_TIME) {
            std::string other = text;
            other[other.find("1a0q_L ")] = 'X';
            WriteFile(m_sto, other);  // in place: the same inode
            const struct timespec times[2] = {{0, UTIME_OMIT}, {Status(m_sto).st_mtim.tv_sec - 10, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, m_sto.c_str(), times, 0), 0);
        }
        ASSERT_EQ(Status(m_sto).st_ino, inode);
        EXPECT_EQ(Known(store, m_sto), std::make_pair(true, change != NONE));
    }
    CAlignmentStore store;
    ASSERT_TRUE(CAlignmentFile::Read("pfam", m_sto.c_str(), store));
    const SAlignmentSourceFile read = store.GetSourceFile();
    for (int64_t SAlignmentFileStamp::*field :
         {&SAlignmentFileStamp::size, &SAlignmentFileStamp::modifiedSeconds, &SAlignmentFileStamp::modifiedNanoseconds,
          &SAlignmentFileStamp::changedSeconds, &SAlignmentFileStamp::changedNanoseconds}) {
        SAlignmentSourceFile noted = read;
        noted.stamp.*field += 1;
        store.SetSourceFile(noted);
        EXPECT_EQ(Known(store, m_sto), std::make_pair(true, true));
    }
    store.SetSourceFile(read);
    EXPECT_EQ(Known(store, m_sto), std::make_pair(true, false));
}

// The stamp is the one the file had when it was opened for the read: a write between the open and the
// end of the read leaves a file that is not what was read.
TEST_F(KnownFiles, TheStampIsTheOneAtTheOpen) {
    CFileLineSource source;
    ASSERT_TRUE(source.Open(m_sto.c_str()));
    CAlignmentStore store;
    ASSERT_TRUE(CAlignmentFile::Read("pfam", m_sto.c_str(), store));
    std::ofstream(m_sto, std::ios::app) << "#=GF CC added while it was read\n";
    store.SetSourceFile(CAlignmentFile::IdentifyRead(m_sto, source));
    EXPECT_EQ(store.GetSourceFile().stamp.size, static_cast<int64_t>(source.GetFileSize()));
    EXPECT_EQ(Known(store, m_sto), std::make_pair(true, true));
}

// Whatever way another program changes the file read, or puts another file at its name, the file the
// name leads to is a changed one; a change through a shared memory mapping, which keeps the size and
// the times, shows in the bytes. A file saved since is known so too, under its name and a link's, with
// the fingerprint of the bytes the save wrote.
TEST_F(KnownFiles, EveryWayAnotherProgramChangesTheFileShows) {
    const std::string text = ReadFile(m_sto);
    const std::string link = m_dir + "/link.sto";
    ASSERT_EQ(::symlink("fab.sto", link.c_str()), 0);
    for (bool saved : {false, true}) {
        for (EOtherChange change : ALL_OTHER_CHANGES) {
            // A mapping's writes go unseen in the times only until the file's pages are written to the
            // disk, as a save that syncs does: after one, they show in the times.
            if (change == EOtherChange::REMOVED || (saved && change == EOtherChange::MAPPED_WRITE))
                continue;
            SCOPED_TRACE(std::string(saved ? "saved, " : "read, ") + Name(change));
            WriteFile(m_sto, text);
            auto other = std::make_unique<COtherProgram>(m_sto, change);
            ASSERT_NO_FATAL_FAILURE(other->Prepare());
            CAlignmentStore store;
            ASSERT_TRUE(CAlignmentFile::Read("pfam", m_sto.c_str(), store));
            if (saved) {
                std::string error;
                ASSERT_TRUE(CAlignmentFile::Write("pfam", m_sto.c_str(), store, &error)) << error;
                // Noted with the fingerprint of the bytes written.
                const SAlignmentFileStamp noted = store.GetKnownFiles().front().file.stamp;
                const SFileState now = LookAtFile(m_sto);
                ASSERT_TRUE(noted.fingerprinted && now.fingerprinted);
                EXPECT_EQ(noted.fingerprint, now.fingerprint);
            }
            EXPECT_EQ(Known(store, m_sto), std::make_pair(true, false));
            ASSERT_NO_FATAL_FAILURE(other->Make());
            const bool changed = change != EOtherChange::NONE;
            EXPECT_EQ(Known(store, m_sto), std::make_pair(true, changed));
            EXPECT_EQ(Known(store, link), std::make_pair(true, changed));
        }
    }
    // A name the alignment never had is no known file, whatever file it holds.
    const std::string copy = m_dir + "/copy.sto";
    WriteFile(copy, text);
    CAlignmentStore store;
    ASSERT_TRUE(CAlignmentFile::Read("pfam", m_sto.c_str(), store));
    EXPECT_EQ(Known(store, copy), std::make_pair(false, false));
}

// The stamp alone tells the changes that keep the size: the status-change time where the modification
// time was put back, and the nanoseconds of a change within the same second (files too large for a
// fingerprint have nothing else).
TEST_F(KnownFiles, TheStampTellsChangesThatKeepTheSize) {
    {
        const SAlignmentFileStamp before = CAlignmentFile::IdentifySource(m_sto).stamp;
        COtherProgram other(m_sto, EOtherChange::SAME_SIZE_TIME_PUT_BACK);
        ASSERT_NO_FATAL_FAILURE(other.Make());
        const SAlignmentFileStamp after = CAlignmentFile::IdentifySource(m_sto).stamp;
        ASSERT_EQ(after.modifiedSeconds, before.modifiedSeconds);
        ASSERT_EQ(after.modifiedNanoseconds, before.modifiedNanoseconds);
        EXPECT_NE(after, before);
    }
    // Rewritten with the same size until the clock the times come from ticks, within one second.
    std::string text = ReadFile(m_sto);
    for (;;) {
        const struct stat first = Status(m_sto);
        const SAlignmentFileStamp before = CAlignmentFile::IdentifySource(m_sto).stamp;
        struct stat now = first;
        while (now.st_mtim.tv_sec == first.st_mtim.tv_sec && now.st_mtim.tv_nsec == first.st_mtim.tv_nsec) {
            text[1] ^= 0x20;
            WriteFile(m_sto, text);
            now = Status(m_sto);
        }
        if (now.st_mtim.tv_sec != first.st_mtim.tv_sec || now.st_ctim.tv_sec != first.st_ctim.tv_sec)
            continue;
        const SAlignmentFileStamp after = CAlignmentFile::IdentifySource(m_sto).stamp;
        ASSERT_EQ(after.size, before.size);
        EXPECT_NE(after, before);
        break;
    }
}

// The stamp is the one at the open, whoever reads: a line another program adds while the alignment is
// read (Edit alignment reads through its own source) leaves a file that is not what was read.
TEST_F(KnownFiles, ALineAddedDuringTheReadShows) {
    // A source over the file that lets another program append a line once the first line was read.
    class CAppendedWhileRead : public CFileLineSource {
    public:
        explicit CAppendedWhileRead(std::string path) : m_path(std::move(path)) {}
        using CFileLineSource::ReadLine;
        int ReadLine(std::string& line, size_t limit, CLineScreen& screen) override {
            const int result = CFileLineSource::ReadLine(line, limit, screen);
            if (!m_appended) {
                std::ofstream(m_path, std::ios::app) << "#=GF CC added while it was read\n";
                m_appended = true;
            }
            return result;
        }

    private:
        std::string m_path;
        bool m_appended = false;
    };
    CAppendedWhileRead source(m_sto);
    ASSERT_TRUE(source.Open(m_sto.c_str()));
    CAlignmentStore store;
    const auto reader = CAlignmentAbstractReader::CreateAlignmentReader("pfam");
    CAlignmentFile::ReadFrom(*reader, source, m_sto, store);
    ASSERT_TRUE(reader->GetErrorText().empty()) << reader->GetErrorText();
    ASSERT_GT(store.GetRowsNum(), 0);
    EXPECT_EQ(Known(store, m_sto), std::make_pair(true, true));
}

// A save through a rename over the file's only name frees its inode, which the next new file may take:
// the file is known by its new inode alone. A save in place (the file has a second name) keeps the
// inode, known once, as written.
TEST_F(KnownFiles, ASaveThroughARenameForgetsTheInodeItFreed) {
    for (bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "in place" : "through a rename");
        const std::string second = m_dir + "/second.sto";
        if (secondName) {
            ASSERT_EQ(::link(m_sto.c_str(), second.c_str()), 0);
        }
        CAlignmentStore store;
        ASSERT_TRUE(CAlignmentFile::Read("pfam", m_sto.c_str(), store));
        store.SetFormat("pfam");
        const ino_t read = Status(m_sto).st_ino;
        std::string error;
        ASSERT_TRUE(CAlignmentFile::Write("fasta", m_sto.c_str(), store, &error)) << error;
        const ino_t written = Status(m_sto).st_ino;
        EXPECT_EQ(written == read, secondName);
        const std::vector<SAlignmentKnownFile> files = store.GetKnownFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].file.inode, static_cast<uint64_t>(written));
        EXPECT_TRUE(files[0].written);
        EXPECT_EQ(files[0].format, "fasta");
        EXPECT_EQ(Known(store, m_sto), std::make_pair(true, false));
        // A save to another name adds that file; one over it through a rename forgets its first inode.
        const std::string copy = m_dir + "/copy.msf";
        ASSERT_TRUE(CAlignmentFile::Write("msf", copy.c_str(), store, &error)) << error;
        const ino_t firstCopy = Status(copy).st_ino;
        ASSERT_TRUE(CAlignmentFile::Write("msf", copy.c_str(), store, &error)) << error;
        std::vector<uint64_t> inodes;
        for (const SAlignmentKnownFile& file : store.GetKnownFiles())
            inodes.push_back(file.file.inode);
        EXPECT_EQ(inodes, (std::vector<uint64_t>{Status(copy).st_ino, written}));
        EXPECT_NE(Status(copy).st_ino, firstCopy);
        ::unlink(second.c_str());
        ::unlink(copy.c_str());
        WriteFile(m_sto, ReadFile(testdata::Aln("1a0q_LH.sto")));
    }
}

}  // namespace
