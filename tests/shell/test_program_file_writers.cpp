// Every file writer of the program where a save goes wrong or somewhere unusual: config.dat, the
// scene picture in each of its formats and the PDB text window's Save, on a full disk (a file-size
// limit everywhere, a full tmpfs where one can be mounted), through a symbolic link, and under a name
// that is not UTF-8. Each file is smaller than a stream's write buffer, where a failed write shows
// only when the buffer is flushed.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "app/files/NativePath.h"
#include "app/document/Settings.h"
#include "dialogs/PDBDialog.h"
#include "tests/TestData.h"
#include "tests/app/file_helpers.h"
#include "tests/app/full_disk.h"
#include "shell/PicturePrint.h"
#include "tests/app/recorded_messages.h"
#include "view/SceneImage.h"

namespace {

constexpr rlim_t LIMIT = 512;  // bytes a file may take on the "full disk"

std::string Read(const QByteArray& path) { return ReadFile(path.toStdString()); }

void Put(const QByteArray& path, const QByteArray& bytes) { WriteFile(path.toStdString(), bytes.toStdString()); }

std::vector<std::string> Entries(const QByteArray& folder) { return FolderEntries(folder.toStdString()); }

// A writer of the program: writes its file at the path (a QString as the program holds names), false
// with the reason. messages: whether it reports a failure to the user itself (naming the path).
// dated: a PDF file, which holds the time it was made and its title (a new one for each write, so
// that a file left from an earlier write is told from the new one). named: its error is the message
// for the user, naming the path and the reason.
struct CWriter {
    const char* file;
    std::function<bool(const QString& path, QString* error)> write;
    bool messages = false;
    bool dated = false;
    bool named = false;
};

// A picture of many colours, 64 x 48, so that each encoded file is larger than LIMIT.
QImage Picture() {
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
    return picture;
}

// A PDF's title as the file holds it: UTF-16 big-endian after a byte-order mark.
std::string PdfTitleBytes(const QString& title) {
    std::string bytes = "\xFE\xFF";
    for (const QChar c : title) {
        bytes += static_cast<char>(c.unicode() >> 8);
        bytes += static_cast<char>(c.unicode() & 0xFF);
    }
    return bytes;
}

// A PDF with the given title as the reference PDF would be with its title and time: equal to the
// reference when only those differ. A file without that title (one from another write) is left as
// it is, so it differs.
std::string AsReferencePdf(std::string bytes, const std::string& title, const std::string& referenceTitle,
                           const std::string& reference) {
    const size_t at = bytes.find(title);
    if (at == std::string::npos)
        return bytes;
    bytes.replace(at, title.size(), referenceTitle);
    const std::string date = "/CreationDate (";
    const size_t mine = bytes.find(date), theirs = reference.find(date);
    if (mine == std::string::npos || theirs == std::string::npos)
        return bytes;
    const size_t myEnd = bytes.find(')', mine), theirEnd = reference.find(')', theirs);
    if (myEnd != std::string::npos && theirEnd != std::string::npos)
        bytes.replace(mine, myEnd - mine, reference, theirs, theirEnd - theirs);
    return bytes;
}

class ProgramFileWriters : public ::testing::Test {
protected:
    void SetUp() override {
        // The first hundred lines of 1ubq as the PDB text window shows them.
        std::ifstream in(testdata::Pdb("1ubq.pdb"));
        QString text;
        std::string line;
        for (int i = 0; i < 100 && std::getline(in, line); ++i)
            text += QString::fromStdString(line) + (i < 99 ? "\n" : "");
        m_window = std::make_unique<CPDBDialog>();
        m_window->GetTextEdit()->setPlainText(text);
        m_settings.m_szServer = "settings.example";
        m_writers = {
            {"config.dat",
             [this](const QString& path, QString* error) {
                 std::string reason;
                 const bool done = m_settings.WriteFile(EncodeNativePath(path).toStdString(), &reason);
                 *error = DecodeNativePath(QByteArray::fromStdString(reason));
                 return done;
             }},
            {"entry.pdb", [this](const QString& path, QString*) { return m_window->SaveTo(path); }, true},
        };
        for (const char* file : {"scene.bmp", "scene.jpg", "scene.gif", "scene.png", "scene.tif"})
            m_writers.push_back({file, [this](const QString& path, QString* error) {
                                     return SceneImage::Save(m_picture, path, error);
                                 }});
        m_writers.push_back({"scene.pdf",
                             [this](const QString& path, QString* error) {
                                 QPrinter printer(QPrinter::HighResolution);
                                 printer.setOutputFormat(QPrinter::PdfFormat);
                                 printer.setOutputFileName(path);
                                 const QString title = QString("Zentrio scene %1").arg(++m_pdfWrites, 4, 10, QChar('0'));
                                 printer.setDocName(title);
                                 m_pdfTitle = PdfTitleBytes(title);
                                 return PrintPicture(m_picture, &printer, error);
                             },
                             false, true, true});
    }
    // QTemporaryDir does not see names that are not UTF-8, so the folder goes by its bytes.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(Folder().toStdString(), ignored);
    }
    QByteArray Folder() const { return QFile::encodeName(m_dir.path()); }

    QTemporaryDir m_dir;
    QImage m_picture = Picture();
    CSettings m_settings;
    std::unique_ptr<CPDBDialog> m_window;
    std::vector<CWriter> m_writers;
    int m_pdfWrites = 0;
    std::string m_pdfTitle;  // the title of the last PDF written, as the file holds it
};

} // namespace

// What each writer writes, as the reference for the other tests.
TEST_F(ProgramFileWriters, ThroughALinkAndUnderANameThatIsNotUtf8) {
    ASSERT_EQ(::mkdir(Folder() + "/real", 0700), 0);
    for (const CWriter& w : m_writers) {
        SCOPED_TRACE(w.file);
        QString error;
        const QByteArray plain = Folder() + "/" + w.file;
        ASSERT_TRUE(w.write(DecodeNativePath(plain), &error)) << error.toStdString();
        const std::string expected = Read(plain), expectedTitle = m_pdfTitle;
        EXPECT_GT(expected.size(), LIMIT);
        const auto written = [&](const QByteArray& path) {
            const std::string bytes = Read(path);
            return w.dated ? AsReferencePdf(bytes, m_pdfTitle, expectedTitle, expected) : bytes;
        };

        // A link to a file in another folder: the file gets the new content, the link stays.
        const QByteArray target = Folder() + "/real/" + w.file, link = Folder() + "/link-" + w.file;
        Put(target, "old contents");
        ASSERT_EQ(::symlink(QByteArray("real/") + w.file, link), 0);
        ASSERT_TRUE(w.write(DecodeNativePath(link), &error)) << error.toStdString();
        EXPECT_EQ(written(target), expected);
        struct stat info;
        ASSERT_EQ(::lstat(link, &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));

        // A name with the Latin-1 byte 0xE4, new and then replaced: exactly those bytes.
        const QByteArray latin1 = Folder() + "/n\xE4me-" + w.file;
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(w.write(DecodeNativePath(latin1), &error)) << error.toStdString();
            ASSERT_EQ(::stat(latin1, &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(written(latin1), expected);
        }
    }
    // Nothing else was made: no file under another name, no temporary file.
    std::vector<std::string> names;
    for (const CWriter& w : m_writers)
        for (const char* prefix : {"", "link-", "n\xE4me-"})
            names.push_back(prefix + std::string(w.file));
    names.push_back("real");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Entries(Folder()), names);
    EXPECT_EQ(Entries(Folder() + "/real").size(), m_writers.size());
}

namespace {
// Each writer on a disk that is full (fill: makes it so) saves nothing, says why and keeps the old
// file whole; no temporary file is left.
void ExpectOldFilesKept(const std::vector<CWriter>& writers, const QByteArray& folder, const std::function<void()>& fill,
                        const std::function<void()>& release) {
    for (const CWriter& w : writers)
        Put(folder + "/" + w.file, "old contents");
    const std::vector<std::string> before = Entries(folder);
    fill();
    for (const CWriter& w : writers) {
        SCOPED_TRACE(w.file);
        const QString path = DecodeNativePath(folder + "/" + w.file);
        RecordedMessages().clear();
        QString error;
        EXPECT_FALSE(w.write(path, &error));
        if (w.messages) {
            ASSERT_EQ(RecordedMessages().size(), 1u);
            EXPECT_TRUE(RecordedMessages()[0].text.contains(path)) << RecordedMessages()[0].text.toStdString();
        } else if (w.named) {
            EXPECT_TRUE(error.contains(path) &&
                        (error.contains("File too large") || error.contains("No space left on device")))
                << error.toStdString();
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
        EXPECT_EQ(Read(folder + "/" + w.file), "old contents");
    }
    release();
    EXPECT_EQ(Entries(folder), before);
}
} // namespace

TEST_F(ProgramFileWriters, AFileSizeLimitKeepsTheOldFiles) {
    std::unique_ptr<CFileSizeLimit> limit;
    ExpectOldFilesKept(
        m_writers, Folder(), [&] { limit = std::make_unique<CFileSizeLimit>(LIMIT); }, [&] { limit.reset(); });
}

TEST_F(ProgramFileWriters, AFullFileSystemKeepsTheOldFiles) {
    const QString folder = fulldisk::TmpfsFolder();
    if (folder.isEmpty())
        return fulldisk::RerunOnFullTmpfs(m_dir.path());
    const QByteArray bytes = QFile::encodeName(folder);
    ExpectOldFilesKept(
        m_writers, bytes, [&] { fulldisk::FillUp(folder); }, [&] { ::unlink(bytes + "/filler"); });
}

// A print preview of a printer that was set to a PDF file draws its page on the screen and leaves
// the file alone.
TEST_F(ProgramFileWriters, APrintPreviewWritesNoFile) {
    const QByteArray pdf = Folder() + "/preview.pdf";
    Put(pdf, "old contents");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(DecodeNativePath(pdf));
    QPrintPreviewWidget preview(&printer);
    QString problem;
    int painted = 0;
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) {
        painted += PrintPicture(m_picture, p, &problem);
    });
    preview.updatePreview();
    EXPECT_EQ(painted, 1) << problem.toStdString();
    EXPECT_EQ(preview.pageCount(), 1);
    EXPECT_EQ(Read(pdf), "old contents");
}
