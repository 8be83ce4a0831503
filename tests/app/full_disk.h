// Full disks for the writers' tests. A file-size limit on the process makes writes fail as on a full
// disk and works everywhere; a real full file system is a tiny tmpfs filled to its last block, mounted
// in a private mount namespace of a child process where the system allows one (as root, or through
// a user namespace), so nothing outside the test ever sees it.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/basekit/private_tmpfs.h"

// For its lifetime, writes beyond `bytes` bytes into any one file fail with EFBIG: the file-size
// limit of the process, with the signal it raises ignored, so write() reports the error.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_saved;
        tiny.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

namespace fulldisk {

constexpr const char* FOLDER_VARIABLE = "ZENTRIO_TEST_FULL_TMPFS";

// In the child started by RunOnFullTmpfs: the folder on which the tmpfs is mounted; empty elsewhere.
inline QString TmpfsFolder() { return qEnvironmentVariable(FOLDER_VARIABLE); }

// Fills the file system that holds the folder to its last block with a file named "filler".
inline void FillUp(const QString& folder) { ASSERT_TRUE(privatetmpfs::Fill(QFile::encodeName(folder).toStdString())); }

// Runs the current test again in a child process in which `folder` is a fresh 256 KiB tmpfs (the
// child finds it with TmpfsFolder()), and reports the child's result as this test's: skipped, with
// the system's answer, where no private mount namespace can be made. The test then returns:
//     const QString folder = fulldisk::TmpfsFolder();
//     if (folder.isEmpty())
//         return fulldisk::RerunOnFullTmpfs(dir.path());
inline void RerunOnFullTmpfs(const QString& folder) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name());
    QStringList arguments;
    if (::geteuid() != 0)
        arguments << "--map-root-user";
    arguments << "--mount" << "sh" << "-c"
              << "mount -t tmpfs -o size=256k zentrio-test \"$0\" && echo mounted && exec \"$@\"" << folder
              << QCoreApplication::applicationFilePath() << filter;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(FOLDER_VARIABLE, folder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("unshare", arguments);
    if (!child.waitForStarted())
        GTEST_SKIP() << "no unshare here: " << child.errorString().toStdString();
    child.waitForFinished(120000);
    const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
    if (output.rfind("mounted", 0) != 0)
        GTEST_SKIP() << "no tmpfs in a private mount namespace here: " << output;
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) << output;
}

} // namespace fulldisk
