// config.dat: the record's byte layout, byte-identical round trips, damaged files that must give the
// defaults (or values within bounds) without reading past the data, a full disk that must keep the
// old file, paths that are no regular file, and files the system cannot read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "app/document/Settings.h"
#include "tests/app/full_disk.h"

namespace {

// Builds a record whose values differ from the defaults in several blocks, so that the layout,
// round-trip and full-disk tests can each tell a stored value from a default one.
CSettings Sample() {
    CSettings s;
    s.m_nLightMask = 45;
    s.m_fBackground[0] = 0.25f;
    s.m_nDetailLevel = 25;
    s.m_fElementColors[6][1] = 0.125f;
    s.m_fGroupColors[7][2] = 0.5f;
    s.m_nSequenceColors[6] = 0x00FF8040;
    s.m_szCECGI = "/cgi-bin/programs/zentrio/cce.pl";
    s.m_szServer = std::string(300, 's');  // longer than the field: kept as 255 characters
    s.m_szMarlindCGI = "/cgi-bin/programs/qarn/marlind.pl";
    s.m_szGetDataCGI = "/cgi-bin/getfile";
    s.m_nPort = 8080;
    s.m_nSpinDelay = 250;
    s.m_fVoxelCount = 40.9f;
    return s;
}

// Reads four bytes as a little-endian unsigned value; the top byte is cast first because shifting
// a promoted int of 128 or more left by 24 would overflow. Example: bytes 40 80 FF 00 give
// 0x00FF8040.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

} // namespace

// Checks fixed offsets in the stored record: a header carrying the class name "CSettings" with its
// length 9, then numeric fields at known positions and the strings after them.
TEST(ProgramSettings, ByteLayout) {
    CSettings s = Sample();
    std::vector<std::uint8_t> b = s.Store();
    const std::uint8_t head[] = {0xFF, 0xFF, 0, 0, 9, 0, 'C', 'S', 'e', 't', 't', 'i', 'n', 'g', 's'};
    ASSERT_GT(b.size(), sizeof head);
    EXPECT_EQ(0, std::memcmp(b.data(), head, sizeof head));
    EXPECT_EQ(U32At(b, 39), 45u);                 // light mask
    EXPECT_EQ(U32At(b, 59), 25u);                 // detail level
    // The sequence colours begin at 1451, so entry 6 of four-byte values sits at 1451 + 6 * 4.
    EXPECT_EQ(U32At(b, 1451 + 24), 0x00FF8040u);  // the last sequence colour
    // Strings at 1479: a one-byte prefix below 255, 0xFF and a 16-bit length otherwise.
    std::size_t at = CSettings::STRINGS_OFFSET;
    // The first string is 32 characters, below 255, so it takes the one-byte prefix.
    EXPECT_EQ(b[at], s.m_szCECGI.size());
    at += 1 + s.m_szCECGI.size();
    // The 300-character server string was cut to 255, which needs the 0xFF marker and then 255 as
    // a 16-bit value.
    EXPECT_EQ(b[at], 0xFF);
    EXPECT_EQ(b[at + 1] | b[at + 2] << 8, 255);
    // Skips the three prefix bytes and 255 characters of the server, then one length byte plus the
    // characters of each of the last two strings.
    at += 3 + 255 + 1 + s.m_szMarlindCGI.size() + 1 + s.m_szGetDataCGI.size();
    // Twenty bytes are five four-byte values after the strings.
    EXPECT_EQ(b.size(), at + 20);                 // port, delay and three surface floats
    EXPECT_EQ(U32At(b, at), 8080u);
}

// The path names a subdirectory that does not exist yet, so WriteFile has to create it for this
// test to pass.
TEST(ProgramSettings, WriteAndReadBackByteIdentically) {
    QTemporaryDir dir;
    std::string path = dir.filePath("sub/config.dat").toStdString();
    CSettings s = Sample();
    std::string error;
    ASSERT_TRUE(s.WriteFile(path, &error)) << error;

    CSettings back;
    ASSERT_TRUE(back.ReadFile(path, &error)) << error;
    // The 300-character server comes back at the 255-character limit.
    EXPECT_EQ(back.m_szServer.size(), CSettings::MAX_STRING);
    EXPECT_EQ(back.m_nSpinDelay, 250);
    EXPECT_EQ(static_cast<int>(back.m_fVoxelCount), 40);  // 40.9 is used as 40
    // Sample's own Store already cut the server to 255 characters, so the read-back record must
    // give the same bytes.
    EXPECT_EQ(back.Store(), s.Store());
    // Rewriting from the read-back record must leave a file equal byte for byte to the original
    // record.
    ASSERT_TRUE(back.WriteFile(path, &error));
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray onDisk = f.readAll();
    std::vector<std::uint8_t> expected = s.Store();
    EXPECT_EQ(std::vector<std::uint8_t>(onDisk.begin(), onDisk.end()), expected);
}

// Each damaged input must make Load fail and leave the record exactly as it was, never partly
// filled.
TEST(ProgramSettings, DamagedFilesAreRejectedWhole) {
    const std::vector<std::uint8_t> good = Sample().Store();
    std::vector<std::vector<std::uint8_t>> damaged;
    // Truncations at the empty file, inside the header, inside the numbers, at the start of the
    // strings and one byte short of the end.
    for (std::size_t n : {std::size_t(0), std::size_t(3), std::size_t(15), std::size_t(1000),
                          CSettings::STRINGS_OFFSET, good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    // Returns a copy of the good record with the given bytes written over it at the given offset.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    damaged.push_back(patched(2, {1, 0}));                                  // another schema
    damaged.push_back(patched(6, {'X'}));                                   // another class
    // The 0xFF marker followed by the 16-bit length 0xFFF0, 65520 characters, far more than the
    // data holds.
    damaged.push_back(patched(CSettings::STRINGS_OFFSET, {0xFF, 0xF0, 0xFF})); // huge string length
    // A prefix made of 0xFF bytes, which must not lead the reader past the end of the data.
    damaged.push_back(patched(CSettings::STRINGS_OFFSET, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    // A length byte one more or one less shifts every later field; bytes after the record.
    const std::uint8_t firstLength = good[CSettings::STRINGS_OFFSET];
    damaged.push_back(patched(CSettings::STRINGS_OFFSET, {static_cast<std::uint8_t>(firstLength + 1)}));
    damaged.push_back(patched(CSettings::STRINGS_OFFSET, {static_cast<std::uint8_t>(firstLength - 1)}));
    // One trailing byte beyond an otherwise good record.
    damaged.push_back(good);
    damaged.back().push_back(0);
    damaged.push_back(good);
    // A good record padded with zeros to 64 KiB.
    damaged.back().resize(64 * 1024, 0);

    // A default-constructed record gives the bytes that every failed Load must leave behind.
    CSettings defaults;
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        CSettings s;
        EXPECT_FALSE(s.Load(damaged[i])) << "case " << i;
        EXPECT_EQ(s.Store(), defaults.Store()) << "case " << i;
    }
}

// Values outside their ranges are stored as they are; Load accepts the record but brings each
// value back into bounds, either by clamping or by putting back the default.
TEST(ProgramSettings, OutOfRangeNumbersComeBackWithinBounds) {
    struct Case { const char* what; void (*set)(CSettings&); bool (*check)(const CSettings&); };
    const Case cases[] = {
        {"spin delay 0", [](CSettings& s) { s.m_nSpinDelay = 0; }, [](const CSettings& s) { return s.m_nSpinDelay == 100; }},
        {"spin delay huge", [](CSettings& s) { s.m_nSpinDelay = 1 << 30; }, [](const CSettings& s) { return s.m_nSpinDelay == 100; }},
        {"spin delay 5000", [](CSettings& s) { s.m_nSpinDelay = 5000; }, [](const CSettings& s) { return s.m_nSpinDelay == 5000; }},
        {"detail -7", [](CSettings& s) { s.m_nDetailLevel = -7; }, [](const CSettings& s) { return s.m_nDetailLevel == 1; }},
        {"detail huge", [](CSettings& s) { s.m_nDetailLevel = 1 << 30; }, [](const CSettings& s) { return s.m_nDetailLevel == CSettings::MAX_DETAIL_LEVEL; }},
        {"voxels 1e9", [](CSettings& s) { s.m_fVoxelCount = 1e9f; }, [](const CSettings& s) { return s.m_fVoxelCount == CSettings::MAX_VOXEL_COUNT; }},
        {"voxels NaN", [](CSettings& s) { s.m_fVoxelCount = NAN; }, [](const CSettings& s) { return s.m_fVoxelCount == 40.0f; }},
        {"colour 7", [](CSettings& s) { s.m_fElementColors[0][0] = 7.0f; }, [](const CSettings& s) { return s.m_fElementColors[0][0] == 1.0f; }},
        {"light inf", [](CSettings& s) { s.m_fLightIntensity[0] = INFINITY; }, [](const CSettings& s) { return s.m_fLightIntensity[0] == 0.85f; }},
        {"port -1", [](CSettings& s) { s.m_nPort = -1; }, [](const CSettings& s) { return s.m_nPort == 80; }},
    };
    // Each case sets one field, stores the record, loads it into a fresh record and checks that
    // one field.
    for (const Case& c : cases) {
        CSettings written;
        c.set(written);
        CSettings read;
        ASSERT_TRUE(read.Load(written.Store())) << c.what;
        EXPECT_TRUE(c.check(read)) << c.what;
    }
}

// ColorToRef scales each channel by 255 and truncates, with red in the low byte: 0.999 * 255 =
// 254.7 gives 0xFE, and 0.5 * 255 = 127.5 gives 0x7F in the blue byte.
TEST(ProgramSettings, ColourConversion) {
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const float mixed[3] = {0.999f, 0.0f, 0.5f};
    EXPECT_EQ(ColorToRef(white), 0xFFFFFFu);
    EXPECT_EQ(ColorToRef(mixed), 0x7F00FEu);  // 0.999 gives 254, 0.5 gives 127
    float back[3];
    // The low byte 0x80 gives 128/255 for red and the byte 0xFF gives 1.0 for blue.
    RefToColor(0x00FF0080, back);
    EXPECT_FLOAT_EQ(back[0], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(back[2], 1.0f);
}

// A write that fails partway through must report a reason and leave the earlier file readable and
// unchanged.
TEST(ProgramSettings, FullDiskKeepsTheOldFileAndReportsTheFailure) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("config.dat").toStdString();
    CSettings old = Sample();
    std::string error;
    ASSERT_TRUE(old.WriteFile(path, &error)) << error;

    CSettings changed = Sample();
    changed.m_szServer = "changed.example";
    {
        // The limit holds only inside this block, so the read that follows is not limited.
        CFileSizeLimit full(512);  // writes beyond a few hundred bytes fail as on a full disk
        EXPECT_FALSE(changed.WriteFile(path, &error));
    }
    EXPECT_FALSE(error.empty());
    CSettings back;
    ASSERT_TRUE(back.ReadFile(path, &error)) << error;
    EXPECT_EQ(back.Store(), old.Store());
    // The directory holds only the old file, so nothing the failed write made is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.dat"});  // no temporary left
}

TEST(ProgramSettings, AFifoIsNeitherReadNorReplaced) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("config.dat").toStdString();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    CSettings s = Sample();
    std::string error;
    EXPECT_FALSE(s.ReadFile(path, &error));  // returns at once: nothing opened the other end
    EXPECT_EQ(error, "not a regular file");
    // The failed read left the record as it was.
    EXPECT_EQ(s.Store(), Sample().Store());
    error.clear();
    EXPECT_FALSE(s.WriteFile(path, &error));
    EXPECT_EQ(error, "not a regular file");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // WriteFile refused the FIFO without removing or replacing it.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(s.ReadFile(dir.path().toStdString(), &error));  // a directory neither
}

// Both failures must still give a non-empty reason.
TEST(ProgramSettings, MissingOrUnwritablePathsReportAReason) {
    CSettings s;
    std::string error;
    EXPECT_FALSE(s.ReadFile("/nonexistent-dir/config.dat", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(s.WriteFile("/proc/zentrio-cannot/config.dat", &error));
    EXPECT_FALSE(error.empty());
}

// A failed read says which kind of failure it met: a file the system could not read (here a link to
// the reading program's memory at address 0, which gives EIO) is not a damaged one, and keeps the
// system's reason.
TEST(ProgramSettings, AFailedReadSaysWhetherTheFileWasMissingUnreadableOrNotOurs) {
    // Each case gives a path that fails in one way and expects the failure kind and the exact
    // message.
    QTemporaryDir dir;
    auto at = [&dir](const char* name) { return dir.filePath(name).toStdString(); };
    // Reading this link fails in the read itself, not in opening the file.
    ASSERT_EQ(::symlink("/proc/self/mem", at("mem.dat").c_str()), 0);
    ASSERT_EQ(::mkfifo(at("fifo.dat").c_str(), 0600), 0);
    {
        QFile f(dir.filePath("cut.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::vector<std::uint8_t> bytes = Sample().Store();
        // 1500 bytes reach just past STRINGS_OFFSET, 1479, but stop short of the full record. As a
        // regular file, it also makes the path "cut.dat/config.dat" fail with "Not a directory".
        f.write(reinterpret_cast<const char*>(bytes.data()), 1500);
    }
    using F = CSettings::EReadFailure;
    const struct {
        std::string path;
        F failure;
        const char* reason;
    } cases[] = {
        {at("missing.dat"), F::MISSING, "No such file or directory"},
        {at("mem.dat"), F::UNREADABLE, "Input/output error"},
        {at("cut.dat/config.dat"), F::UNREADABLE, "Not a directory"},
        {at("fifo.dat"), F::NOT_REGULAR, "not a regular file"},
        {dir.path().toStdString(), F::NOT_REGULAR, "not a regular file"},
        {at("cut.dat"), F::NOT_SETTINGS, "damaged settings file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CSettings s = Sample();
        std::string error;
        // Starting from NONE shows that ReadFile really set the failure kind.
        F failure = F::NONE;
        EXPECT_FALSE(s.ReadFile(c.path, &error, &failure));
        EXPECT_EQ(static_cast<int>(failure), static_cast<int>(c.failure));
        EXPECT_EQ(error, c.reason);
        // Every kind of failure leaves the Sample values untouched.
        EXPECT_EQ(s.Store(), Sample().Store());  // the record as it was
    }
}
