// File names between bytes and QString without loss: strict UTF-8, with each stray byte carried as a
// lone surrogate.
#include "app/files/NativePath.h"

namespace {

// Each stray byte rides as U+DC00 + byte. Bytes below 0x80 always decode as themselves, so only
// U+DC80..U+DCFF are ever produced.
constexpr char16_t ESCAPE_BASE = 0xDC00;

// The length of the valid UTF-8 sequence at s[i] (strict: no overlong forms, no surrogates, nothing
// above U+10FFFF), 0 when the bytes there are not one.
int SequenceLength(const unsigned char* s, int i, int n) {
    const unsigned char b = s[i];
    if (b < 0x80)
        return 1;
    auto continuation = [&](int k, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i + k < n && s[i + k] >= low && s[i + k] <= high;
    };
    if (b >= 0xC2 && b <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        // After 0xE0 the second byte must be at least 0xA0, which rules out overlong forms. After
        // 0xED it must be at most 0x9F, which rules out UTF-16 surrogates.
        const unsigned char low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // After 0xF0 the second byte must be at least 0x90 (no overlong forms). After 0xF4 it must
        // be at most 0x8F, which keeps the value at or below U+10FFFF.
        const unsigned char low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

void AppendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

QString DecodeNativePath(const QByteArray& path) {
    const auto* s = reinterpret_cast<const unsigned char*>(path.constData());
    const int n = static_cast<int>(path.size());
    QString out;
    // A byte yields at most one UTF-16 unit (a four-byte sequence gives two), so n units always
    // suffice.
    out.reserve(n);
    for (int i = 0; i < n;) {
        const int length = SequenceLength(s, i, n);
        // Example: in "n\xE4me", 0xE4 is followed by 'm', which is no continuation byte. So 0xE4
        // becomes U+DCE4 and decoding goes on at 'm'.
        if (length == 0) {
            out += QChar(static_cast<char16_t>(ESCAPE_BASE + s[i]));
            ++i;
            continue;
        }
        // The lead byte keeps its low 7 - length bits. A single byte is taken whole, since 0x7F >>
        // 1 would drop bit 6 of ASCII. Example: C3 A4 gives 0x03, then (0x03 << 6) | 0x24 =
        // U+00E4.
        char32_t c = length == 1 ? s[i] : s[i] & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (s[i + k] & 0x3F);
        if (c >= 0x10000) {
            // Example: U+1F600 minus 0x10000 is 0xF600, which gives the pair D83D DE00.
            out += QChar(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out += QChar(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out += QChar(static_cast<char16_t>(c));
        }
        i += length;
    }
    return out;
}

QByteArray EncodeNativePath(const QString& path) {
    QByteArray out;
    out.reserve(path.size());
    const int n = static_cast<int>(path.size());
    for (int i = 0; i < n; ++i) {
        const char16_t u = path.at(i).unicode();
        // A proper pair becomes one code point, and both units are consumed.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(u, path.at(i + 1).unicode()));
            ++i;
        } else if (u >= ESCAPE_BASE + 0x80 && u <= ESCAPE_BASE + 0xFF) {
            out += static_cast<char>(u - ESCAPE_BASE);
        } else if (QChar::isSurrogate(u)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}
