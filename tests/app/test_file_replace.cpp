// The writers' shared whole-file replacement and the byte-exact file names it takes: names that are
// not UTF-8 survive the way through QString, symbolic links are written through (relative, absolute,
// chained, dangling) and stay links, permission bits stay, what is not a regular file is refused, and
// a full disk leaves the old file whole with no temporary file behind.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/files/FileReplace.h"
#include "app/files/NativePath.h"
#include "tests/app/file_helpers.h"
#include "tests/app/full_disk.h"

namespace {

QByteArray Under(const QTemporaryDir& dir, const char* name) { return QFile::encodeName(dir.path()) + "/" + name; }

std::string Read(const QByteArray& path) { return ReadFile(path.toStdString()); }

void Put(const QByteArray& path, const QByteArray& bytes) { WriteFile(path.toStdString(), bytes.toStdString()); }

std::vector<std::string> Entries(const QByteArray& folder) { return FolderEntries(folder.toStdString()); }

mode_t Mode(const QByteArray& path) {
    struct stat info {};
    ::stat(path.constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(NativePath, NamesKeepTheirBytesThroughQString) {
    const struct {
        const char* what;
        QByteArray bytes;
        bool utf8;  // decodes as Qt decodes it
    } cases[] = {
        {"plain", "/tmp/a b.png", true},
        {"umlaut in UTF-8", "/tmp/n\xC3\xA4me.png", true},
        {"four-byte character", "/tmp/\xF0\x9F\x98\x80.png", true},
        {"the replacement character itself", "/tmp/\xEF\xBF\xBD.png", true},
        {"Latin-1 umlaut", "/tmp/n\xE4me.png", false},
        {"stray byte at the end", "/tmp/name\xE4", false},
        {"overlong slash", "/tmp/a\xC0\xAF" "b", false},
        {"encoded surrogate", "/tmp/\xED\xA0\x80", false},
        {"above U+10FFFF", "/tmp/\xF4\x90\x80\x80", false},
        {"cut-off sequence", "/tmp/\xE2\x82", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = DecodeNativePath(c.bytes);
        EXPECT_EQ(EncodeNativePath(name), c.bytes);
        if (c.utf8) {
            EXPECT_EQ(name, QString::fromUtf8(c.bytes));
        } else {
            EXPECT_NE(QFile::encodeName(QFile::decodeName(c.bytes)), c.bytes);  // what Qt alone would lose
        }
    }
    // Two names that differ only where Qt would put U+FFFD stay two names.
    EXPECT_NE(DecodeNativePath("n\xE4me"), DecodeNativePath("n\xEF\xBF\xBDme"));
    EXPECT_NE(DecodeNativePath("n\xE4me"), DecodeNativePath("n\xF6me"));
}

TEST(FileReplace, WritesThroughSymbolicLinksWhichStay) {
    QTemporaryDir dir;
    ASSERT_EQ(::mkdir(Under(dir, "real"), 0700), 0);
    ASSERT_EQ(::mkdir(Under(dir, "sub"), 0700), 0);
    const QByteArray target = Under(dir, "real/target.txt");
    Put(target, "old");
    ASSERT_EQ(::chmod(target, 0640), 0);
    const struct {
        const char* link;
        QByteArray to;
        const char* file;  // what the write must change, under the folder
    } cases[] = {
        {"relative", "real/target.txt", "real/target.txt"},
        {"absolute", target, "real/target.txt"},
        {"chained", "relative", "real/target.txt"},
        {"sub/upward", "../real/target.txt", "real/target.txt"},
        {"dangling", "real/new.txt", "real/new.txt"},  // the file it names is made
    };
    for (const auto& c : cases)
        ASSERT_EQ(::symlink(c.to, Under(dir, c.link)), 0) << c.link;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const QByteArray content = QByteArray("written through ") + c.link;
        QString error;
        ASSERT_TRUE(ReplaceFileContents(Under(dir, c.link), content, &error)) << error.toStdString();
        EXPECT_EQ(Read(Under(dir, c.file)), content.toStdString());
        struct stat info;
        ASSERT_EQ(::lstat(Under(dir, c.link), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        char buffer[256] = {};
        ASSERT_GT(::readlink(Under(dir, c.link), buffer, sizeof buffer - 1), 0);
        EXPECT_EQ(QByteArray(buffer), c.to);
    }
    EXPECT_EQ(Mode(target), 0640u);  // the replaced file keeps its permission bits
    EXPECT_EQ(Entries(Under(dir, "real")), (std::vector<std::string>{"new.txt", "target.txt"}));  // no temporary

    // A loop of links names no file.
    ASSERT_EQ(::symlink("loop2", Under(dir, "loop1")), 0);
    ASSERT_EQ(::symlink("loop1", Under(dir, "loop2")), 0);
    QString error;
    EXPECT_FALSE(ReplaceFileContents(Under(dir, "loop1"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(FileReplace, RefusesWhatIsNoRegularFileAndGivesNewFilesTheUsualMode) {
    QTemporaryDir dir;
    ASSERT_EQ(::mkfifo(Under(dir, "fifo"), 0600), 0);
    ASSERT_EQ(::mkdir(Under(dir, "folder"), 0700), 0);
    ASSERT_EQ(::symlink("fifo", Under(dir, "to-fifo")), 0);
    for (const auto& [name, reason] : {std::pair{"fifo", "not a regular file"}, std::pair{"folder", "is a directory"},
                                       std::pair{"to-fifo", "not a regular file"}}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(ReplaceFileContents(Under(dir, name), "x", &error));  // returns at once on the FIFO
        EXPECT_EQ(error, reason);
    }
    struct stat info;
    ASSERT_EQ(::lstat(Under(dir, "fifo"), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    QString error;
    EXPECT_FALSE(ReplaceFileContents(Under(dir, "missing/file"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ReplaceFileContents(QByteArray(), "x", &error));

    // A new file gets 0666 less the umask, as any program's new file does.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(ReplaceFileContents(Under(dir, "new"), "x", &error)) << error.toStdString();
    EXPECT_EQ(Mode(Under(dir, "new")), 0666u & ~mask);
    EXPECT_EQ(Read(Under(dir, "new")), "x");
}

// Larger and smaller than a stream's write buffer: a buffered write that fails only at the end
// must fail the save as much as one that fails at once.
TEST(FileReplace, AFullDiskKeepsTheOldFile) {
    QTemporaryDir dir;
    const QByteArray path = Under(dir, "file");
    Put(path, "old contents");
    for (int size : {3000, 200000}) {
        SCOPED_TRACE(size);
        QString error;
        bool written;
        {
            CFileSizeLimit full(512);
            written = ReplaceFileContents(path, QByteArray(size, 'n'), &error);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Read(path), "old contents");
        EXPECT_EQ(Entries(QFile::encodeName(dir.path())), std::vector<std::string>{"file"});
    }
}
