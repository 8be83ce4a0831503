// A file's state at one moment (which file, its stamp, a fingerprint of its bytes), and a replacement
// that goes ahead only while the file is still in the state the user was asked about: another
// program's change made in between, however it was made, leaves the file as that program left it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/FileReplacement.h"
#include "basekit/FileState.h"
#include "basekit/Fingerprint.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/scratch_folder.h"

namespace {

uint64_t FingerprintInPieces(const std::string& bytes, std::size_t piece) {
    CFingerprint fingerprint;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        fingerprint.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
    return fingerprint.Value();
}

TEST(Fingerprint, TheSameBytesInAnyPiecesAndOnlyThem) {
    const std::string text = ReadFile(testdata::Aln("1a0q_LH.sto"));
    ASSERT_GT(text.size(), 1000u);
    const uint64_t whole = FingerprintInPieces(text, text.size());
    for (std::size_t piece : {1, 7, 31, 32, 33, 4096})
        EXPECT_EQ(FingerprintInPieces(text, piece), whole) << piece;
    // One byte changed anywhere (in a whole stripe, in the last bytes short of one), a byte more or
    // less, or two bytes swapped.
    std::vector<std::string> others;
    for (std::size_t at : {std::size_t(0), text.size() / 2, text.size() - 40, text.size() - 1}) {
        others.push_back(text);
        others.back()[at] ^= 0x20;
    }
    others.push_back(text + "\n");
    others.push_back(text.substr(0, text.size() - 1));
    others.push_back(text);
    std::swap(others.back()[100], others.back()[101]);
    ASSERT_NE(text[100], text[101]);
    for (const std::string& other : others)
        EXPECT_NE(FingerprintInPieces(other, 4096), whole);
    EXPECT_NE(FingerprintInPieces(std::string(), 1), FingerprintInPieces(std::string(1, '\0'), 1));
}

// The ways another program changes a file: none; an append; a rewrite in place of the same size with
// its modification time put back (touch -r, rsync --inplace -t), which leaves the status-change time
// to tell; the same bytes in a new file renamed over the name (sed -i, most editors); the name
// removed; a write through a shared memory mapping, which keeps the size and both times.
enum class EChange { NONE, APPEND, SAME_SIZE_TIME_PUT_BACK, RENAMED_OVER, REMOVED, MAPPED_WRITE };

const char* Name(EChange change) {
    static const char* names[] = {"none", "append", "same size, time put back", "renamed over", "removed",
                                  "mapped write"};
    return names[static_cast<int>(change)];
}

// A file another program changes: Prepare before the look that the change must show against, Make
// after it.
class COtherProgram {
public:
    COtherProgram(const std::string& path, EChange change) : m_path(path), m_change(change) {}
    ~COtherProgram() {
        if (m_map != MAP_FAILED)
            ::munmap(m_map, m_size);
    }
    // A mapping's first write changes the times; the page is then writable, and later writes to it
    // go unseen in them.
    void Prepare() {
        if (m_change != EChange::MAPPED_WRITE)
            return;
        const int fd = ::open(m_path.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        m_size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
        m_map = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        ASSERT_NE(m_map, MAP_FAILED);
        volatile char* bytes = static_cast<char*>(m_map);
        bytes[0] = bytes[0];
    }
    void Make() {
        struct stat before {};
        ASSERT_EQ(::stat(m_path.c_str(), &before), 0);
        switch (m_change) {
        case EChange::NONE:
            break;
        case EChange::APPEND:
            WriteFile(m_path, ReadFile(m_path) + "added by another program\n");
            break;
        case EChange::SAME_SIZE_TIME_PUT_BACK: {
            std::string text = ReadFile(m_path);
            text[0] ^= 0x20;
            WriteFile(m_path, text);
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, m_path.c_str(), times, 0), 0);
            break;
        }
        case EChange::RENAMED_OVER: {
            const std::string other = m_path + ".sed";
            WriteFile(other, ReadFile(m_path));
            ASSERT_EQ(std::rename(other.c_str(), m_path.c_str()), 0);
            break;
        }
        case EChange::REMOVED:
            ASSERT_EQ(::unlink(m_path.c_str()), 0);
            break;
        case EChange::MAPPED_WRITE: {
            static_cast<volatile char*>(m_map)[1] ^= 0x20;
            struct stat after {};
            ASSERT_EQ(::stat(m_path.c_str(), &after), 0);
            // What makes this change one the stamp cannot see.
            ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            ASSERT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
            break;
        }
        }
    }

private:
    std::string m_path;
    EChange m_change;
    void* m_map = MAP_FAILED;
    std::size_t m_size = 0;
};

const EChange ALL_CHANGES[] = {EChange::NONE,         EChange::APPEND,  EChange::SAME_SIZE_TIME_PUT_BACK,
                               EChange::RENAMED_OVER, EChange::REMOVED, EChange::MAPPED_WRITE};

TEST(FileState, EveryChangeShowsAgainstAnEarlierLook) {
    CFolder dir;
    for (EChange change : ALL_CHANGES) {
        SCOPED_TRACE(Name(change));
        const std::string path = dir / "fab.sto";
        WriteFile(path, ReadFile(testdata::Aln("1a0q_LH.sto")));
        COtherProgram other(path, change);
        ASSERT_NO_FATAL_FAILURE(other.Prepare());
        const SFileState looked = LookAtFile(path);
        ASSERT_TRUE(looked.exists);
        ASSERT_TRUE(looked.fingerprinted);
        ASSERT_NO_FATAL_FAILURE(other.Make());
        EXPECT_EQ(SameFileState(LookAtFile(path), looked), change == EChange::NONE);
    }
    // No file at the name is a state too, which a file made there ends.
    const std::string path = dir / "new.sto";
    const SFileState none = LookAtFile(path);
    EXPECT_FALSE(none.exists);
    EXPECT_EQ(none.error, 0);
    EXPECT_TRUE(SameFileState(LookAtFile(path), none));
    WriteFile(path, "");
    EXPECT_FALSE(SameFileState(LookAtFile(path), none));
}

// The replacement looks at the file once more right before it replaces it: the other program's change
// stays, whether the save goes through a rename or, for a file with a second name, in place, and
// nothing of the save is left beside the file. Without a change the save is made.
TEST(FileReplacement, GoesAheadOnlyWhileTheFileIsAsExpected) {
    for (bool inPlace : {false, true}) {
        for (EChange change : ALL_CHANGES) {
            SCOPED_TRACE(std::string(inPlace ? "in place, " : "through a rename, ") + Name(change));
            CFolder dir;
            const std::string path = dir / "fab.sto";
            WriteFile(path, ReadFile(testdata::Aln("1a0q_LH.sto")));
            if (inPlace) {
                ASSERT_EQ(::link(path.c_str(), (dir / "second").c_str()), 0);
            }
            COtherProgram other(path, change);
            ASSERT_NO_FATAL_FAILURE(other.Prepare());
            const SFileState asked = LookAtFile(path);
            CFileReplacement file;
            ASSERT_TRUE(file.Begin(path)) << file.GetError();
            EXPECT_EQ(file.IsInPlace(), inPlace);
            file.ExpectTarget(asked);
            const std::string saved = "the save's text\n";
            ASSERT_TRUE(file.Write(saved.data(), saved.size()));
            ASSERT_NO_FATAL_FAILURE(other.Make());
            const bool exists = ::access(path.c_str(), F_OK) == 0;
            const std::string left = exists ? ReadFile(path) : std::string();
            const bool committed = file.Commit();
            EXPECT_EQ(committed, change == EChange::NONE) << file.GetError();
            EXPECT_EQ(file.IsTargetChanged(), change != EChange::NONE);
            if (committed) {
                EXPECT_EQ(ReadFile(path), saved);
                continue;
            }
            EXPECT_EQ(::access(path.c_str(), F_OK) == 0, exists);
            if (exists) {
                EXPECT_EQ(ReadFile(path), left);
            }
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, exists ? (inPlace ? std::vector<std::string>{"fab.sto", "second"}
                                               : std::vector<std::string>{"fab.sto"})
                                    : (inPlace ? std::vector<std::string>{"second"} : std::vector<std::string>{}));
        }
    }
    // A name that held no file when asked, and holds one now, is not replaced either.
    CFolder dir;
    const std::string path = dir / "new.sto";
    CFileReplacement file;
    const SFileState asked = LookAtFile(path);
    ASSERT_TRUE(file.Begin(path));
    file.ExpectTarget(asked);
    WriteFile(path, "made by another program\n");
    ASSERT_TRUE(file.Write("x\n", 2));
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(file.IsTargetChanged());
    EXPECT_EQ(ReadFile(path), "made by another program\n");
}

}  // namespace
