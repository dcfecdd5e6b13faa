#pragma once
// Pictures decoded from their file bytes with a size check first: the header's width and
// height are read and capped before any pixel memory is allocated.
#include <QByteArray>
#include <QImage>
#include <cstdint>

namespace XMedia {

// The most pixels one decoded picture may hold.
constexpr int64_t kMaxPicturePixels = 40000000;

// Data decoded as a picture of Format ("png", "bmp") and no other; a null image when it is
// not one, is damaged, or its header declares more than MaxPixels pixels or a side above
// MaxSide.
QImage ReadBoundedPicture(const QByteArray& data, const char* format,
                          int64_t maxPixels = kMaxPicturePixels, int maxSide = 65535);

// Picture encoded as a file of Format ("png", "bmp"); empty when it cannot be.
QByteArray WritePicture(const QImage& picture, const char* format);

} // namespace XMedia
