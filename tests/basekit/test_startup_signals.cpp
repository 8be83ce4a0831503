// The programs' start-up signal settings, made as main makes them in a child that starts with the
// system's defaults and handles no signal of its own: a save past the file-size limit is reported,
// the process lives on.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "basekit/FileReplacement.h"
#include "basekit/StartupSignals.h"
#include "tests/app/file_helpers.h"
#include "tests/basekit/forked_child.h"

TEST(StartupSignals, ASavePastTheFileSizeLimitIsReportedAndTheProgramLivesOn) {
    char name[] = "/tmp/zentrio-startup.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::string folder = name, path = folder + "/config.dat";
    WriteFile(path, "old contents");
    const CChildResult result = RunInChild([&](int pipe) {
        std::signal(SIGXFSZ, SIG_DFL);
        SetStartupSignals();
        const rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string bytes(3000, 'n');
        CFileReplacement file;
        if (file.Begin(path) && file.Write(bytes.data(), bytes.size()) && file.Commit())
            return Tell(pipe, "saved");
        Tell(pipe, file.GetError());
    });
    EXPECT_TRUE(result.Exited()) << result.How();
    EXPECT_EQ(result.text, "File too large");
    EXPECT_EQ(ReadFile(path), "old contents");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"config.dat"});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
