/*
 * Keeps decoded pictures together with the file bytes they belong to, and draws them. LoadFromData
 * clears first, lets the subclass's Decode read the bytes and stores both only when a picture came
 * out, so the two are set and cleared as a pair. An icon decodes its kept bytes again at each
 * draw, to suit the rectangle.
 */
#include "appframe/images/graphics.h"

#include "appframe/images/icon_file.h"
#include "appframe/images/picture_reader.h"

#include <QPainter>

namespace XMedia {

X_DEFINE_CLASS(TXGraphic)
X_DEFINE_CLASS(TXFileGraphic)
X_DEFINE_CLASS(TXRasterGraphic)
X_DEFINE_CLASS(TXBitmapGraphic)
X_DEFINE_CLASS(TXPngGraphic)
X_DEFINE_CLASS(TXIconGraphic)

void TXGraphic::Draw(QPainter& painter, const QRect& rect) const {
    if (!Empty() && rect.isValid())
        painter.drawImage(rect, Image());
}

bool TXFileGraphic::LoadFromData(const QByteArray& data) {
    Clear();
    QImage picture = Decode(data);
    if (picture.isNull())
        return false;
    Store(data, std::move(picture));
    return true;
}

void TXFileGraphic::Clear() {
    data_.clear();
    image_ = QImage();
}

void TXFileGraphic::Store(QByteArray data, QImage image) {
    data_ = std::move(data);
    image_ = std::move(image);
}

QImage TXRasterGraphic::Decode(const QByteArray& data) const {
    return ReadBoundedPicture(data, FileFormat());
}

bool TXRasterGraphic::SetImage(const QImage& picture) {
    Clear();
    QByteArray bytes = WritePicture(picture, FileFormat());
    if (bytes.isEmpty())
        return false;
    // Keeps the picture as it was given; the new bytes are not decoded again.
    Store(std::move(bytes), picture);
    return true;
}

// The entry that best fits the system icon size, in its own size.
QImage TXIconGraphic::Decode(const QByteArray& data) const {
    return ReadBestIconEntry(data, SystemIconSize());
}

void TXIconGraphic::Draw(QPainter& painter, const QRect& rect) const {
    if (Empty() || !rect.isValid())
        return;
    // Comes back already stretched to the rectangle's size, so it is drawn at the corner without a
    // second scaling.
    const QImage picture = ReadIconStream(SaveToData(), rect.size());
    if (!picture.isNull())
        painter.drawImage(rect.topLeft(), picture);
}

} // namespace XMedia
