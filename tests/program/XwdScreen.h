// The screen as xwd -root reads it: the xwd program run on the test's display, its XWD file decoded.
// Where windows of several visuals or colormaps are shown, xwd rebuilds the screen window by window
// for each pair of visual and colormap, so what it shows can differ from the root's own pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QtEndian>

#include <cstdint>

namespace programtest {

// The root window as xwd -root gives it (RGB32), a null image when xwd did not run or its output
// could not be read; *error says why.
inline QImage XwdRootImage(QString* error) {
    QProcess xwd;
    xwd.start("xwd", {"-root", "-silent"});
    if (!xwd.waitForStarted(30000)) {
        *error = "xwd did not start (Debian package x11-apps)";
        return QImage();
    }
    xwd.closeWriteChannel();
    // 30 s at most; a full screen of 1280 x 1024 takes well under a second.
    if (!xwd.waitForFinished(30000) || xwd.exitStatus() != QProcess::NormalExit || xwd.exitCode() != 0) {
        *error = "xwd -root failed: " + QString::fromLocal8Bit(xwd.readAllStandardError());
        return QImage();
    }
    const QByteArray file = xwd.readAllStandardOutput();
    // The header: 25 big-endian 32-bit fields (XWDFileHeader), then the window name up to
    // header_size, then ncolors colour entries of 12 bytes, then the pixels, row after row.
    auto field = [&](int index) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(file.constData()) + 4 * index);
    };
    if (file.size() < 100 || field(1) != 7 || field(2) != 2) {  // version 7, ZPixmap
        *error = "xwd wrote no ZPixmap file of version 7";
        return QImage();
    }
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const quint32 bitsPerPixel = field(11), bytesPerLine = field(12), visualClass = field(13);
    const quint32 masks[3] = {field(14), field(15), field(16)};
    const quint32 colours = field(19);
    const qint64 pixels = static_cast<qint64>(headerSize) + 12LL * colours;
    // TrueColor (4) or DirectColor (5), whole bytes a pixel: what xwd writes from a 24-bit screen.
    if ((visualClass != 4 && visualClass != 5) || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        file.size() < pixels + static_cast<qint64>(bytesPerLine) * height) {
        *error = QString("xwd wrote a kind of file this test does not read (visual class %1, %2 bits a pixel)")
                     .arg(visualClass)
                     .arg(bitsPerPixel);
        return QImage();
    }
    auto channel = [](quint32 value, quint32 mask) {
        if (mask == 0)
            return 0u;
        while (!(mask & 1)) {
            mask >>= 1;
            value >>= 1;
        }
        return (value & mask) * 255u / mask;
    };
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    const int bytes = static_cast<int>(bitsPerPixel / 8);
    for (quint32 y = 0; y < height; ++y) {
        const uchar* row = reinterpret_cast<const uchar*>(file.constData()) + pixels + static_cast<qint64>(y) * bytesPerLine;
        for (quint32 x = 0; x < width; ++x) {
            const uchar* at = row + x * bytes;
            quint32 value = 0;
            for (int b = 0; b < bytes; ++b)  // byte_order 1: most significant byte first
                value |= static_cast<quint32>(at[b]) << (8 * (byteOrder == 1 ? bytes - 1 - b : b));
            image.setPixel(static_cast<int>(x), static_cast<int>(y),
                           qRgb(static_cast<int>(channel(value, masks[0])), static_cast<int>(channel(value, masks[1])),
                                static_cast<int>(channel(value, masks[2]))));
        }
    }
    return image;
}

} // namespace programtest
