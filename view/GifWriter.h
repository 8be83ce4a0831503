// Writes a picture as a GIF file with giflib (Qt has no GIF writer): the colours are reduced to a
// palette of at most 256 by giflib's median-cut quantiser, then the picture is written as one
// image with that global palette.
#pragma once
#include <QString>

class QImage;
class QIODevice;

// False, with the reason in error, when giflib refuses the picture or the device a write.
bool WriteGifImage(const QImage& image, QIODevice* device, QString* error);
