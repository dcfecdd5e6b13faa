/*
 * Builds an icon file in memory from a list of pictures, each stored as a PNG. The pictures are
 * encoded first, since the directory's length depends on how many are kept; each entry is then
 * filled in just before its image is appended.
 */
#include "appframe/images/icon_writer.h"

#include "appframe/images/picture_reader.h"

#include <QtEndian>

namespace XMedia {

namespace {
constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kIconType = 1;
} // namespace

QByteArray WriteIconFile(const QList<QImage>& pictures) {
    QList<QByteArray> images;
    QList<QSize> sizes;
    for (const QImage& picture : pictures) {
        if (picture.isNull() || picture.width() > 256 || picture.height() > 256)
            continue;
        const QByteArray png = WritePicture(picture.convertToFormat(QImage::Format_ARGB32), "png");
        if (png.isEmpty())
            continue;
        images.append(png);
        sizes.append(picture.size());
    }
    if (images.isEmpty())
        return QByteArray();
    QByteArray file(kDirectorySize + images.size() * kEntrySize, '\0');
    // The two bytes before this keep the 0 of the fill, which ReadIconDirectory requires.
    qToLittleEndian<uint16_t>(kIconType, file.data() + 2);
    qToLittleEndian<uint16_t>(uint16_t(images.size()), file.data() + 4);
    for (int i = 0; i < images.size(); ++i) {
        // Taken anew for each entry, because append can move the buffer.
        char* e = file.data() + kDirectorySize + i * kEntrySize;
        // A side of 256 becomes 0 here, which the reader takes as 256.
        e[0] = char(sizes[i].width() & 0xFF);
        e[1] = char(sizes[i].height() & 0xFF);
        qToLittleEndian<uint16_t>(1, e + 4);
        qToLittleEndian<uint16_t>(32, e + 6);
        qToLittleEndian<uint32_t>(uint32_t(images[i].size()), e + 8);
        // The present end of the file is where this image will start: 6 + 16 = 22 for a single
        // picture.
        qToLittleEndian<uint32_t>(uint32_t(file.size()), e + 12);
        file.append(images[i]);
    }
    return file;
}

} // namespace XMedia
