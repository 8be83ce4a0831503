// Frame read-back, format by extension, whole-file writes and the page fit of the scene picture.
#include "view/SceneImage.h"

#include <GL/gl.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <cstring>
#include <vector>

#include "app/files/FileReplace.h"
#include "app/files/NativePath.h"
#include "view/GifWriter.h"

namespace SceneImage {

// The entries are in the same order as EXTENSIONS and FILTER_NAMES, so filter entry n maps to
// index n - 1 of both arrays.
const char* const FILTER = "Bitmap image (*.bmp);;JPEG image (*.jpg);;GIF image (*.gif);;PNG image (*.png);;"
                           "TIFF image (*.tif)";

namespace {
// Indexed by filter entry minus one; this order must stay the same as FILTER's.
const char* const EXTENSIONS[5] = {"bmp", "jpg", "gif", "png", "tif"};
const char* const FILTER_NAMES[5] = {"Bitmap image", "JPEG image", "GIF image", "PNG image", "TIFF image"};
} // namespace

// The index is 1-based: 3 gives "gif", while 0 or 6 give an empty string.
QString GetDefaultExtension(int filterIndex) {
    return filterIndex >= 1 && filterIndex <= 5 ? QString(EXTENSIONS[filterIndex - 1]) : QString();
}

// Matching by prefix lets a whole entry text such as "PNG image (*.png)" match "PNG image"; the
// first match wins.
int GetFilterIndex(const QString& filterText) {
    for (int i = 0; i < 5; ++i)
        if (filterText.startsWith(FILTER_NAMES[i]))
            return i + 1;
    return 0;
}

// A name that already has any suffix is kept as it is, even one that names no image format, and
// Save then rejects it; "scene" with entry 4 becomes "scene.png".
QString ResolvePath(const QString& chosen, int filterIndex) {
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    const QString extension = GetDefaultExtension(filterIndex);
    return extension.isEmpty() ? chosen : chosen + "." + extension;
}

// The suffix is the text after the last dot, lower-cased, so "Picture.JPEG" gives "JPEG" and
// "a.tar.png" gives "PNG".
QByteArray GetFormat(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "bmp" || suffix == "dib")
        return "BMP";
    if (suffix == "jpg" || suffix == "jpeg" || suffix == "jpe" || suffix == "jfif")
        return "JPEG";
    if (suffix == "gif")
        return "GIF";
    if (suffix == "png")
        return "PNG";
    if (suffix == "tif" || suffix == "tiff")
        return "TIFF";
    return QByteArray();
}

QImage ReadFrame(int w, int h) {
    if (w <= 0 || h <= 0)
        return QImage();
    QImage image(w, h, QImage::Format_RGB888);
    if (image.isNull())
        return image;
    // With pack alignment 1, rows come back tightly packed at w * 3 bytes. With the default of 4,
    // a width of 5 would pad each 15-byte row to 16 and the copy below would shear the image. The
    // caller's alignment is restored afterwards.
    const size_t stride = static_cast<size_t>(w) * 3;
    std::vector<unsigned char> rows(stride * static_cast<size_t>(h));
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    // glReadPixels returns the bottom row first, so image row y takes buffer row h - 1 - y; with h
    // = 3, image row 0 comes from buffer row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), rows.data() + stride * static_cast<size_t>(h - 1 - y), stride);
    return image;
}

bool Save(const QImage& image, const QString& path, QString* error, const SFileState* expected, bool* changed) {
    auto Fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The extension is checked before the image, so a bad name is reported even when there is no
    // picture; on success error is left untouched.
    const QByteArray format = GetFormat(path);
    if (format.isEmpty())
        return Fail("the file name has no image extension (bmp, jpg, gif, png or tif)");
    if (image.isNull())
        return Fail("the view holds no picture");
    // Encoded in memory first: an encoder that seeks back over its output (TIFF) would otherwise
    // hide a failed write behind a later good one.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QString reason;
        bool encoded;
        // GIF goes through WriteGifImage; the other formats go through QImageWriter.
        if (format == "GIF") {
            encoded = WriteGifImage(image, &buffer, &reason);
        } else {
            QImageWriter writer(&buffer, format);
            encoded = writer.write(image);
            if (!encoded)
                reason = writer.errorString();
        }
        if (!encoded)
            return Fail(reason.isEmpty() ? QString("the image could not be encoded") : reason);
    }
    // Nothing touches the disk until the whole encode has succeeded.
    QString reason;
    if (!ReplaceFileContents(EncodeNativePath(path), bytes, &reason, expected, changed))
        return Fail(reason);
    return true;
}

// An empty image or page gives a zero-size rectangle at the page's top-left. A 400 x 300 image on
// an 800 x 800 page at (0, 0) scales to 800 x 600 and is placed at (0, 100).
QRect FitToPage(const QSize& image, const QRect& page) {
    if (image.isEmpty() || page.isEmpty())
        return QRect(page.topLeft(), QSize(0, 0));
    const QSize size = image.scaled(page.size(), Qt::KeepAspectRatio);
    return QRect(page.x() + (page.width() - size.width()) / 2, page.y() + (page.height() - size.height()) / 2,
                 size.width(), size.height());
}

} // namespace SceneImage
