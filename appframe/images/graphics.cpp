#include "appframe/images/graphics.h"

#include "appframe/images/icon_file.h"
#include "appframe/images/picture_reader.h"

#include <QPainter>

namespace XMedia {

X_DEFINE_CLASS(TXGraphic)
X_DEFINE_CLASS(TXRasterGraphic)
X_DEFINE_CLASS(TXBitmapGraphic)
X_DEFINE_CLASS(TXPngGraphic)
X_DEFINE_CLASS(TXIconGraphic)

void TXGraphic::Draw(QPainter& painter, const QRect& rect) const {
    if (!Empty() && rect.isValid())
        painter.drawImage(rect, Image());
}

bool TXRasterGraphic::LoadFromData(const QByteArray& data) {
    Clear();
    QImage picture = ReadBoundedPicture(data, FileFormat());
    if (picture.isNull())
        return false;
    data_ = data;
    image_ = std::move(picture);
    return true;
}

void TXRasterGraphic::Clear() {
    data_.clear();
    image_ = QImage();
}

bool TXRasterGraphic::SetImage(const QImage& picture) {
    Clear();
    QByteArray bytes = WritePicture(picture, FileFormat());
    if (bytes.isEmpty())
        return false;
    data_ = std::move(bytes);
    image_ = picture;
    return true;
}

bool TXIconGraphic::LoadFromData(const QByteArray& data) {
    Clear();
    QImage picture = ReadBestIconEntry(data, SystemIconSize());
    if (picture.isNull())
        return false;
    data_ = data;
    image_ = std::move(picture);
    return true;
}

void TXIconGraphic::Clear() {
    data_.clear();
    image_ = QImage();
}

void TXIconGraphic::Draw(QPainter& painter, const QRect& rect) const {
    if (Empty() || !rect.isValid())
        return;
    const QImage picture = ReadIconStream(data_, rect.size());
    if (!picture.isNull())
        painter.drawImage(rect.topLeft(), picture);
}

} // namespace XMedia
