#pragma once
// Compressing a picture as a baseline JPEG in memory, with libjpeg; used to keep many small
// pictures (the thumbnails of a long list) compact.
#include <QByteArray>
#include <QImage>

namespace XMedia {

// The JPEG bytes of Picture (its alpha channel dropped) at Quality (1 to 100) with optimised
// Huffman tables; empty for a null picture or when the compressor fails.
QByteArray CompressJpeg(const QImage& picture, int quality);

} // namespace XMedia
