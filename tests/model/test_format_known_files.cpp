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
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"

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
