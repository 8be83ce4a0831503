// GIF output through giflib onto a Qt device.
#include "view/GifWriter.h"

#include <QIODevice>
#include <QImage>

#include <gif_lib.h>

#include <unordered_map>
#include <vector>

namespace {

int WriteToDevice(GifFileType* gif, const GifByteType* data, int length) {
    // UserData holds the device that EGifOpen received; the return value is whatever
    // QIODevice::write reports.
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return static_cast<int>(device->write(reinterpret_cast<const char*>(data), length));
}

// A picture of at most 256 colours keeps them all: the palette holds them exactly. False when
// there are more.
bool ExactPalette(const std::vector<GifByteType>& red, const std::vector<GifByteType>& green,
                  const std::vector<GifByteType>& blue, std::vector<GifByteType>& indices,
                  std::vector<GifColorType>& palette) {
    // Maps each colour to its palette index in order of first appearance, with index.size() as the
    // next free index. A 257th distinct colour stops the build.
    std::unordered_map<unsigned, GifByteType> index;
    for (size_t i = 0; i < red.size(); ++i) {
        // Packs the three channels into one key: (1, 2, 3) becomes 0x030201.
        const unsigned key = red[i] | (green[i] << 8) | (blue[i] << 16);
        auto it = index.find(key);
        if (it == index.end()) {
            if (index.size() == 256)
                return false;
            const auto n = static_cast<GifByteType>(index.size());
            palette[n] = GifColorType{red[i], green[i], blue[i]};
            it = index.emplace(key, n).first;
        }
        indices[i] = it->second;
    }
    return true;
}

QString GifError(int code) {
    const char* text = GifErrorString(code);
    return QString("GIF encoder: %1").arg(text ? text : "unknown error");
}

} // namespace

bool WriteGifImage(const QImage& source, QIODevice* device, QString* error) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int w = image.width(), h = image.height();
    // GIF stores width and height in 16 bits, so sizes outside 1 to 65535 are refused before any
    // allocation.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) {
        if (error)
            *error = QString("a GIF image cannot be %1 x %2 pixels").arg(w).arg(h);
        return false;
    }
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<GifByteType> red(n), green(n), blue(n), indices(n);
    for (int y = 0; y < h; ++y) {
        // Read row by row through scan lines, three bytes per pixel, since rows may carry padding.
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            red[i] = row[3 * x];
            green[i] = row[3 * x + 1];
            blue[i] = row[3 * x + 2];
        }
    }
    std::vector<GifColorType> palette(256);
    if (!ExactPalette(red, green, blue, indices, palette)) {
        // In and out count for the quantiser. Palette entries left unused by either path keep
        // their zero start.
        int colours = 256;
        if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &colours, red.data(),
                              green.data(), blue.data(), indices.data(), palette.data()) == GIF_ERROR) {
            if (error)
                *error = "GIF encoder: the colours could not be reduced to a palette";
            return false;
        }
    }
    // 256 entries, matching the 8 bits per pixel given to EGifPutScreenDesc.
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    int code = 0;
    GifFileType* gif = EGifOpen(device, WriteToDevice, &code);
    // If either the map or the file is missing, the one that exists is released. code holds
    // EGifOpen's error.
    if (!gif || !map) {
        GifFreeMapObject(map);
        if (error)
            *error = GifError(code);
        if (gif)
            EGifCloseFile(gif, &code);
        return false;
    }
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * static_cast<size_t>(w), w) != GIF_ERROR;
    // The write error is taken before closing. An error from the close itself takes precedence;
    // otherwise a failed write reports the saved error.
    const int failure = gif->Error;
    if (EGifCloseFile(gif, &code) == GIF_ERROR)
        ok = false;
    else if (!ok)
        code = failure;
    GifFreeMapObject(map);
    if (!ok && error)
        *error = GifError(code);
    return ok;
}
