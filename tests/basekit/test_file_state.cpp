// A file's state at one moment (which file, its stamp, a fingerprint of its bytes), and a replacement
// that goes ahead only while the file is still in the state the user was asked about: another
// program's change made in between, however it was made, leaves the file as that program left it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/AskedReplacement.h"
#include "basekit/FileReplacement.h"
#include "basekit/FileState.h"
#include "basekit/Fingerprint.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/other_program.h"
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

TEST(FileState, EveryChangeShowsAgainstAnEarlierLook) {
    CFolder dir;
    for (EOtherChange change : ALL_OTHER_CHANGES) {
        SCOPED_TRACE(Name(change));
        const std::string path = dir / "fab.sto";
        WriteFile(path, ReadFile(testdata::Aln("1a0q_LH.sto")));
        COtherProgram other(path, change);
        ASSERT_NO_FATAL_FAILURE(other.Prepare());
        const SFileState looked = LookAtFile(path);
        ASSERT_TRUE(looked.exists);
        ASSERT_TRUE(looked.fingerprinted);
        ASSERT_NO_FATAL_FAILURE(other.Make());
        EXPECT_EQ(SameFileState(LookAtFile(path), looked), change == EOtherChange::NONE);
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
        for (EOtherChange change : ALL_OTHER_CHANGES) {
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
            EXPECT_EQ(committed, change == EOtherChange::NONE) << file.GetError();
            EXPECT_EQ(file.IsTargetChanged(), change != EOtherChange::NONE);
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

// A save that asks: the question is asked about the file as it is, the write goes ahead only while the
// file is as the answer saw it, and where another program changed it in between (while the question
// was open, or after a chooser's own question) the question is asked again; No leaves the file as that
// program left it. A name that holds no file is not asked about.
TEST(ReplaceAfterAsking, AsksAgainWhereTheFileChangedSinceTheAnswer) {
    const std::string text = ReadFile(testdata::Aln("1a0q_LH.sto"));
    const std::string other = text + "#=GF CC a line added by another program\n";
    const std::string saved = "the save's text\n";
    enum EAnswered { ASKED_HERE, CHOOSER_ASKED };
    const struct {
        EAnswered answered;
        bool existed;
        std::vector<bool> answers;  // to each question in turn
        bool savedAtLast;
        int questions;
    } cases[] = {
        {ASKED_HERE, true, {true, false}, false, 2},   // changed while asked: asked again, No
        {ASKED_HERE, true, {true, true}, true, 2},     // asked again, Yes: the save's text
        {ASKED_HERE, true, {false}, false, 1},          // No at once
        {ASKED_HERE, false, {}, true, 0},               // no file: nothing asked
        {CHOOSER_ASKED, true, {false}, false, 1},       // changed after the chooser's answer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.answered == CHOOSER_ASKED ? "chooser asked, " : "asked here, ")
                                          << c.answers.size() << " answers");
        CFolder dir;
        const std::string path = dir / "fab.sto";
        if (c.existed)
            WriteFile(path, text);
        int questions = 0;
        SAskedReplacement save;
        save.ask = [&] {
            // The other program writes while the first question is open.
            if (questions == 0 && c.answered == ASKED_HERE)
                WriteFile(path, other);
            return c.answers.at(static_cast<size_t>(questions++));
        };
        save.write = [&](const SFileState& expected, bool* changed) {
            CFileReplacement file;
            if (!file.Begin(path))
                return false;
            file.ExpectTarget(expected);
            const bool done = file.Write(saved.data(), saved.size()) && file.Commit();
            *changed = file.IsTargetChanged();
            return done;
        };
        const SFileState chooserAnswered = LookAtFile(path);
        if (c.answered == CHOOSER_ASKED) {
            save.answered = &chooserAnswered;
            WriteFile(path, other);
        }
        EXPECT_EQ(ReplaceAfterAsking(path, save), c.savedAtLast);
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(ReadFile(path), c.savedAtLast ? saved : other);
    }
}

}  // namespace
