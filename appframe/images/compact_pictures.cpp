/*
 * Pictures go in through Add as JPEG bytes and come out through Picture as fresh decodes; bytes_
 * follows the list through Add and Clear.
 */
#include "appframe/images/compact_pictures.h"

#include "appframe/images/jpeg_image.h"
#include "appframe/images/jpeg_writer.h"
#include "host/owned.h"

namespace XMedia {

int TXCompactPictures::Add(const QImage& picture) {
    QByteArray bytes = CompressJpeg(picture, Quality);
    if (bytes.isEmpty())
        return -1;
    bytes.squeeze();
    bytes_ += bytes.size();
    pictures_.append(std::move(bytes));
    return Count() - 1;
}

QImage TXCompactPictures::Picture(int index) const {
    if (index < 0 || index >= Count())
        return {};
    host::Owned<TXJPEGImage> jpeg(host::Construct<TXJPEGImage>());
    if (!jpeg->LoadFromData(pictures_[index], {}))
        return {};
    return jpeg->Bitmap();
}

void TXCompactPictures::Clear() {
    // Assigning a fresh list drops the old storage, whereas clear() may keep its capacity for
    // reuse.
    pictures_ = {};
    bytes_ = 0;
}

} // namespace XMedia
