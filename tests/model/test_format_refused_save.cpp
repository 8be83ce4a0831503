// A save that the alignment's writer refuses (the store holds what the format cannot) leaves the file
// as it was, and its message names what the save left behind, as every refused save's does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/FileReplacement.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentFile.h"
#include "tests/app/file_helpers.h"

namespace {

// Sets or clears a folder's append-only flag (entries may be made in it, none removed): empty, or
// why not.
std::string SetAppendOnly(const std::string& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    std::string why;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        why = std::strerror(errno);
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    if (why.empty() && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
        why = std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
    return why;
}

} // namespace

// The writer refuses once the save made its temporary file, which the system then will not let go
// (a folder in which nothing may be removed), and the program's folder for records can keep none
// that would tell the next start of it: the message names that file after the writer's reason.
TEST(RefusedSave, NamesATemporaryFileItCouldNotRemove) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may make a folder append-only";
    char pattern[] = "/tmp/zentrio_refused_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern, path = dir + "/r.sto";
    CFolderRemovedAtScopeEnd removed(dir);
    WriteFile(path, "old text");
    const std::string why = SetAppendOnly(dir, true);
    if (!why.empty())
        GTEST_SKIP() << "no append-only folder here: " << why;
    CFileReplacement::SetSpareFolder(dir + "/no such folder");
    // A residue byte that no reader takes as one.
    CAlignmentStore store;
    store.BeginNewSymbolLine();
    store.SetCurrentSequenceID("x");
    store.AddCharacter('A', CAlignmentStore::KIND_ALIGNED);
    store.AddCharacter('\xE4', CAlignmentStore::KIND_ALIGNED);
    std::string error;
    const bool written = CAlignmentFile::Write("pfam", path.c_str(), store, &error);
    const std::vector<std::string> left = FolderEntries(dir);
    CFileReplacement::SetSpareFolder("");
    ASSERT_EQ(SetAppendOnly(dir, false), "");
    EXPECT_FALSE(written);
    ASSERT_EQ(left.size(), 2u) << "the file and the temporary file";
    EXPECT_EQ(error, path + ": row 1 (x): byte 0xE4 in column 2 is no residue symbol; the temporary file " + dir +
                         "/" + left[1] + " could not be removed (Operation not permitted)");
    EXPECT_EQ(ReadFile(path), "old text");
}
