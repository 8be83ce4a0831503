// The settings record and its config.dat byte layout: a small little-endian reader and writer.
#include "app/document/Settings.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/files/FileReplace.h"
#include "app/files/NativePath.h"

namespace {

constexpr char CLASS_NAME[] = "CSettings";
constexpr std::uint16_t NEW_CLASS_TAG = 0xFFFF;
constexpr std::uint16_t SCHEMA = 0;

class CLittleEndianWriter {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16(std::uint16_t v) { U8(v & 0xFF); U8(v >> 8); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void I32(int v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    // Length prefix: one byte below 255, else 0xFF and a 16-bit length; the characters follow.
    void String(const std::string& s) {
        std::size_t n = s.size() > CSettings::MAX_STRING ? CSettings::MAX_STRING : s.size();
        if (n < 0xFF) {
            U8(static_cast<std::uint8_t>(n));
        } else {
            U8(0xFF);
            U16(static_cast<std::uint16_t>(n));
        }
        m_bytes.insert(m_bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    std::vector<std::uint8_t> m_bytes;
};

// Every read checks the bytes left; a read past the end marks the reader failed.
class CLittleEndianReader {
public:
    explicit CLittleEndianReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }
    std::uint8_t U8() { return Has(1) ? m_bytes[m_pos++] : 0; }
    std::uint16_t U16() {
        std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        std::uint32_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    int I32() { return static_cast<int>(U32()); }
    float F32() {
        std::uint32_t u = U32();
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    // A length-prefixed string; a length past the end fails; the text is cut to the field size.
    std::string String() {
        std::uint32_t n = U8();
        if (n == 0xFF) {
            n = U16();
            if (n == 0xFFFF)
                n = U32();
        }
        if (!Has(n))
            return {};
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos),
                      n > CSettings::MAX_STRING ? CSettings::MAX_STRING : n);
        m_pos += n;
        // A zero inside the text ends it, as it ends the fixed field.
        s.resize(std::strlen(s.c_str()));
        return s;
    }
    bool Bytes(const char* expected, std::size_t n) {
        if (!Has(n) || std::memcmp(m_bytes.data() + m_pos, expected, n) != 0)
            return m_ok = false;
        m_pos += n;
        return true;
    }

private:
    bool Has(std::size_t n) {
        if (!m_ok || m_bytes.size() - m_pos < n)
            return m_ok = false;
        return true;
    }
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

float Clamp(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v))
        return fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

constexpr int CSettings::LIGHT_BITS[6];

CSettings::CSettings() {
    // Values of a fresh program: lights 4, 8, 16, 32, 1, 2 as the defaults give them.
    const float lights[6] = {0.85f, 0.4f, 0.5f, 0.5f, 0.4f, 0.0f};
    std::memcpy(m_fLightIntensity, lights, sizeof lights);
    m_nLightMask = 13;
    for (float& c : m_fBackground)
        c = 0.0f;
    m_nDetailLevel = 15;
    m_fRotationSpeed = 0.4f;
    m_fScalingSpeed = 0.4f;
    for (auto& c : m_fElementColors)
        c[0] = c[1] = c[2] = 1.0f;
    for (auto& c : m_fGroupColors)
        c[0] = c[1] = c[2] = 1.0f;
    const float geometry[GEOMETRY_COUNT] = {0.25f, 0.5f, 1.0f, 0.3f, 1.0f, 1.0f, 1.0f, 0.5f, 0.3f};
    std::memcpy(m_fGeometry, geometry, sizeof geometry);
    m_fSolventRadius = 0.5f;
    m_fSmoothFactor = 0.5f;
    m_fVoxelCount = 40.0f;
    for (auto& c : m_nSequenceColors)
        c = 0;
    m_nPort = 80;
    m_nSpinDelay = 100;
}

std::vector<std::uint8_t> CSettings::Store() const {
    CLittleEndianWriter w;
    w.U16(NEW_CLASS_TAG);
    w.U16(SCHEMA);
    w.U16(sizeof CLASS_NAME - 1);
    for (std::size_t i = 0; i + 1 < sizeof CLASS_NAME; ++i)
        w.U8(static_cast<std::uint8_t>(CLASS_NAME[i]));
    for (float v : m_fLightIntensity)
        w.F32(v);
    w.I32(m_nLightMask);
    for (float v : m_fBackground)
        w.F32(v);
    w.I32(m_nDetailLevel);
    w.F32(m_fRotationSpeed);
    w.F32(m_fScalingSpeed);
    for (const auto& c : m_fElementColors)
        for (float v : c)
            w.F32(v);
    for (const auto& c : m_fGroupColors)
        for (float v : c)
            w.F32(v);
    for (float v : m_fGeometry)
        w.F32(v);
    for (std::uint32_t c : m_nSequenceColors)
        w.U32(c);
    w.String(m_szCECGI);
    w.String(m_szServer);
    w.String(m_szMarlindCGI);
    w.String(m_szGetDataCGI);
    w.I32(m_nPort);
    w.I32(m_nSpinDelay);
    w.F32(m_fSolventRadius);
    w.F32(m_fSmoothFactor);
    w.F32(m_fVoxelCount);
    return std::move(w.m_bytes);
}

bool CSettings::Load(const std::vector<std::uint8_t>& bytes) {
    CLittleEndianReader r(bytes);
    if (r.U16() != NEW_CLASS_TAG || r.U16() != SCHEMA || r.U16() != sizeof CLASS_NAME - 1 ||
        !r.Bytes(CLASS_NAME, sizeof CLASS_NAME - 1))
        return false;
    CSettings s;  // filled completely before anything of this record changes
    for (float& v : s.m_fLightIntensity)
        v = r.F32();
    s.m_nLightMask = r.I32();
    for (float& v : s.m_fBackground)
        v = r.F32();
    s.m_nDetailLevel = r.I32();
    s.m_fRotationSpeed = r.F32();
    s.m_fScalingSpeed = r.F32();
    for (auto& c : s.m_fElementColors)
        for (float& v : c)
            v = r.F32();
    for (auto& c : s.m_fGroupColors)
        for (float& v : c)
            v = r.F32();
    for (float& v : s.m_fGeometry)
        v = r.F32();
    for (std::uint32_t& c : s.m_nSequenceColors)
        c = r.U32();
    s.m_szCECGI = r.String();
    s.m_szServer = r.String();
    s.m_szMarlindCGI = r.String();
    s.m_szGetDataCGI = r.String();
    s.m_nPort = r.I32();
    s.m_nSpinDelay = r.I32();
    s.m_fSolventRadius = r.F32();
    s.m_fSmoothFactor = r.F32();
    s.m_fVoxelCount = r.F32();
    // Exactly one whole record: bytes left over mean a damaged length or a foreign file, whose
    // later fields would be read from the wrong places.
    if (!r.Ok() || !r.AtEnd())
        return false;
    s.Sanitize();
    *this = s;
    return true;
}

// Values outside what the program can use are brought back within bounds: numbers that are not
// finite take the default, ranges are clamped.
void CSettings::Sanitize() {
    const CSettings d;
    for (int i = 0; i < 6; ++i)
        m_fLightIntensity[i] = Clamp(m_fLightIntensity[i], 0.0f, 1.0f, d.m_fLightIntensity[i]);
    m_nLightMask &= 63;
    for (int i = 0; i < 4; ++i)
        m_fBackground[i] = Clamp(m_fBackground[i], 0.0f, 1.0f, d.m_fBackground[i]);
    if (m_nDetailLevel < 1)
        m_nDetailLevel = 1;
    if (m_nDetailLevel > MAX_DETAIL_LEVEL)
        m_nDetailLevel = MAX_DETAIL_LEVEL;
    m_fRotationSpeed = Clamp(m_fRotationSpeed, 0.0f, MAX_SPEED, d.m_fRotationSpeed);
    m_fScalingSpeed = Clamp(m_fScalingSpeed, 0.0f, MAX_SPEED, d.m_fScalingSpeed);
    for (auto& c : m_fElementColors)
        for (float& v : c)
            v = Clamp(v, 0.0f, 1.0f, 1.0f);
    for (auto& c : m_fGroupColors)
        for (float& v : c)
            v = Clamp(v, 0.0f, 1.0f, 1.0f);
    for (int i = 0; i < GEOMETRY_COUNT; ++i)
        m_fGeometry[i] = Clamp(m_fGeometry[i], 0.0f, 1000.0f, d.m_fGeometry[i]);
    m_fSolventRadius = Clamp(m_fSolventRadius, 0.0f, 1000.0f, d.m_fSolventRadius);
    m_fSmoothFactor = Clamp(m_fSmoothFactor, 0.0f, 1000.0f, d.m_fSmoothFactor);
    m_fVoxelCount = Clamp(m_fVoxelCount, 1.0f, static_cast<float>(MAX_VOXEL_COUNT), d.m_fVoxelCount);
    if (m_nPort < 1 || m_nPort > 65535)
        m_nPort = d.m_nPort;
    if (m_nSpinDelay < MIN_SPIN_DELAY || m_nSpinDelay > MAX_SPIN_DELAY)
        m_nSpinDelay = d.m_nSpinDelay;
}

bool CSettings::ReadFile(const std::string& path, std::string* error, EReadFailure* failure) {
    auto fail = [error, failure](EReadFailure kind, const std::string& reason) {
        if (error)
            *error = reason;
        if (failure)
            *failure = kind;
        return false;
    };
    if (failure)
        *failure = EReadFailure::NONE;
    // Opened without blocking and checked before reading: a FIFO or a device would otherwise wait
    // for a writer, or never end.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return fail(code == ENOENT ? EReadFailure::MISSING : EReadFailure::UNREADABLE, std::strerror(code));
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(EReadFailure::UNREADABLE, std::strerror(code));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(EReadFailure::NOT_REGULAR, "not a regular file");
    }
    // A real file is about 1.5 KB; anything far larger is not one of ours.
    constexpr std::size_t limit = 64 * 1024;
    std::vector<std::uint8_t> bytes(limit + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int code = errno;
            ::close(fd);
            return fail(EReadFailure::UNREADABLE, std::strerror(code));
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > limit)
        return fail(EReadFailure::NOT_SETTINGS, "file too large");
    bytes.resize(got);
    if (!Load(bytes))
        return fail(EReadFailure::NOT_SETTINGS, "damaged settings file");
    return true;
}

bool CSettings::WriteFile(const std::string& path, std::string* error) const {
    // The path's bytes are used as they are, also where they are not UTF-8; its folder is made first.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const std::vector<std::uint8_t> bytes = Store();
    QString reason;
    if (ReplaceFileContents(QByteArray::fromStdString(path),
                            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())),
                            &reason))
        return true;
    // As bytes, as the path is given: a folder the reason names may not be UTF-8.
    if (error)
        *error = reason.isEmpty() ? std::string("write error") : EncodeNativePath(reason).toStdString();
    return false;
}

std::uint32_t ColorToRef(const float rgb[3]) {
    std::uint32_t ref = 0;
    for (int i = 0; i < 3; ++i) {
        float v = std::isfinite(rgb[i]) ? rgb[i] * 255.0f : 0.0f;
        auto byte = static_cast<std::uint32_t>(static_cast<long long>(v) & 0xFF);
        ref |= byte << (8 * i);
    }
    return ref;
}

void RefToColor(std::uint32_t ref, float rgb[3]) {
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<float>((ref >> (8 * i)) & 0xFF) / 255.0f;
}
