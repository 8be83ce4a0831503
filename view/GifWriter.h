// Writes a picture as a GIF file with giflib (Qt has no GIF writer): a picture of at most 256
// colours keeps them exactly, a richer one is reduced to a palette of 256 by giflib's median-cut
// quantiser; the picture is written as one image with that global palette.
#pragma once
#include <QString>

class QImage;
class QIODevice;

// False, with the reason in error, when giflib refuses the picture or the device a write.
bool WriteGifImage(const QImage& image, QIODevice* device, QString* error);
