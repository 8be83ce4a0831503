// Saving the picture of the 3D view: reading the frame back from the colour buffer, the file name
// completed from the chosen filter, the format chosen by the file's extension (BMP, JPEG, GIF, PNG
// or TIFF), and a write that either leaves the whole file or none. Also the placement of the
// picture on a printed page.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

struct SFileState;

namespace SceneImage {

// The save dialog's filter; its entries 1 to 5 give the default extensions bmp, jpg, gif, png, tif.
extern const char* const FILTER;
// The default extension of filter entry 1 .. 5 (empty for any other).
QString GetDefaultExtension(int filterIndex);
// The index (1 .. 5) of a filter entry given by its text, 0 when it is none of them.
int GetFilterIndex(const QString& filterText);
// The chosen name, with "." and the filter's extension appended when it has no extension.
QString ResolvePath(const QString& chosen, int filterIndex);
// The image format of a path by its extension (case ignored): "BMP", "JPEG", "GIF", "PNG" or
// "TIFF"; empty when the extension names none of them.
QByteArray GetFormat(const QString& path);

// With a context current: the w x h pixels of its colour buffer, upright (the buffer's rows run
// bottom up), 24 bits per pixel.
QImage ReadFrame(int w, int h);

// Writes the picture in the format of the path's extension. The file appears whole or not at all
// (ReplaceFileContents): a full disk, an unwritable place or an encoder failure leaves no partial
// file and an existing file as it was; a symbolic link is written through. The path's bytes are
// EncodeNativePath(path). False with the reason in error. With expected, the file is written only while it
// is still in that state (see basekit/AskedReplacement.h); where it is not, false with changed set.
bool Save(const QImage& image, const QString& path, QString* error, const SFileState* expected = nullptr,
          bool* changed = nullptr);

// The rectangle of a page that the picture fills: as large as fits with its proportions kept,
// centred.
QRect FitToPage(const QSize& image, const QRect& page);

} // namespace SceneImage
