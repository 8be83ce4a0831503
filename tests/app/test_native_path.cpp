// The bytes a file name may hold outside UTF-8, each against the QString it must become: a byte that
// starts no valid sequence (0xFF included, the last one carried) is one lone surrogate and comes back
// as that byte, and an overlong form is never read as the character it spells (a '/' in the middle
// of a name would make it a path into another folder).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "app/files/NativePath.h"

namespace {

QString Utf16(const char16_t* text) { return QString::fromUtf16(text); }

} // namespace

TEST(NativePath, StrayBytesAndOverlongFormsAreCarriedByteForByte) {
    const struct {
        const char* what;
        QByteArray bytes;
        const char16_t* text;  // what DecodeNativePath gives
    } cases[] = {
        {"lowest stray byte", "x\x80", u"x\xDC80"},
        {"Latin-1 umlaut", "n\xE4me", u"n\xDCE4me"},
        {"byte 0xFE", "x\xFE", u"x\xDCFE"},
        {"byte 0xFF", "x\xFF", u"x\xDCFF"},
        {"byte 0xFF first and twice", "\xFF\xFFy", u"\xDCFF\xDCFFy"},
        {"two-byte overlong slash", "a\xC0\xAF" "b", u"a\xDCC0\xDCAF" "b"},
        {"three-byte overlong slash", "a\xE0\x80\xAF" "b", u"a\xDCE0\xDC80\xDCAF" "b"},
        {"three-byte overlong NUL", "a\xE0\x80\x80" "b", u"a\xDCE0\xDC80\xDC80" "b"},
        {"four-byte overlong slash", "a\xF0\x80\x80\xAF" "b", u"a\xDCF0\xDC80\xDC80\xDCAF" "b"},
        {"shortest three-byte form", "a\xE0\xA0\x80" "b", u"a\x0800" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = DecodeNativePath(c.bytes);
        EXPECT_EQ(name, Utf16(c.text));
        EXPECT_FALSE(name.contains(u'/'));
        EXPECT_EQ(EncodeNativePath(Utf16(c.text)), c.bytes);
    }
    // A lone surrogate that stands for no byte is written as U+FFFD, as Qt writes it.
    EXPECT_EQ(EncodeNativePath(Utf16(u"x\xDC7F")), QByteArray("x\xEF\xBF\xBD"));
    EXPECT_EQ(EncodeNativePath(Utf16(u"x\xDD00")), QByteArray("x\xEF\xBF\xBD"));
}
