// File names as the system keeps them (bytes) and as a QString carries them, without loss. Qt's own
// conversion (QFile::decodeName/encodeName) turns a byte that is not part of valid UTF-8 into U+FFFD,
// so a name such as "n\xE4me" would come back as other bytes and a writer would make another file.
#pragma once

#include <QByteArray>
#include <QString>

// Valid UTF-8 decodes as Qt decodes it; each byte outside valid UTF-8 becomes the lone surrogate
// U+DC00 + byte (0x80..0xFF), which valid UTF-8 can never produce, so the mapping is one-to-one.
QString DecodeNativePath(const QByteArray& path);
// The inverse: lone surrogates U+DC80..U+DCFF become their byte again, everything else UTF-8 (a
// surrogate outside that range has no byte and is written as U+FFFD, as Qt writes it).
QByteArray EncodeNativePath(const QString& path);
