#include "appframe/images/picture_reader.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <cstdlib>
#include <cstring>

namespace XMedia {

namespace {

// Whether a bitmap file holds every pixel row its headers promise. The decoder fills rows
// that are missing, which would pass a truncated file off as a whole picture. Run-length and
// embedded forms are left to the decoder, which checks them as it goes.
bool BitmapRowsPresent(const QByteArray& data) {
    constexpr int kFileHeader = 14;
    if (data.size() < kFileHeader + 12 || std::memcmp(data.constData(), "BM", 2) != 0)
        return false;
    const char* p = data.constData();
    const int64_t pixelsAt = qFromLittleEndian<uint32_t>(p + 10);
    const uint32_t infoSize = qFromLittleEndian<uint32_t>(p + 14);
    int64_t width, height;
    int bitCount;
    uint32_t compression = 0;
    if (infoSize == 12) {
        width = qFromLittleEndian<uint16_t>(p + 18);
        height = qFromLittleEndian<uint16_t>(p + 20);
        bitCount = qFromLittleEndian<uint16_t>(p + 24);
    } else {
        if (infoSize < 40 || data.size() < kFileHeader + 40)
            return false;
        width = qFromLittleEndian<int32_t>(p + 18);
        height = std::llabs(qFromLittleEndian<int32_t>(p + 22));
        bitCount = qFromLittleEndian<uint16_t>(p + 28);
        compression = qFromLittleEndian<uint32_t>(p + 30);
    }
    // Sides beyond what any picture here may have are refused before any arithmetic.
    constexpr int64_t kMostSide = 65535;
    if (width < 0 || width > kMostSide || height > kMostSide || bitCount > 64)
        return false;
    constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
        return pixelsAt <= data.size();
    const int64_t stride = (width * bitCount + 31) / 32 * 4;
    return pixelsAt + stride * height <= data.size();
}

} // namespace

QImage ReadBoundedPicture(const QByteArray& data, const char* format, int64_t maxPixels,
                          int maxSide) {
    if (data.isEmpty() || (qstrcmp(format, "bmp") == 0 && !BitmapRowsPresent(data)))
        return QImage();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return QImage();
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > maxSide || size.height() > maxSide ||
        int64_t(size.width()) * size.height() > maxPixels)
        return QImage();
    QImage picture;
    if (!reader.read(&picture) || picture.size() != size)
        return QImage();
    return picture;
}

QByteArray WritePicture(const QImage& picture, const char* format) {
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        return QByteArray();
    return bytes;
}

} // namespace XMedia
