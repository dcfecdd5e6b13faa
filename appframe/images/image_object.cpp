#include "appframe/images/image_object.h"

#include <QBuffer>

namespace XMedia {

X_DEFINE_CLASS(TXImageObject)

void TXImageObject::Clear() {
    dataClass_.clear();
    width_ = height_ = 0;
    data_.clear();
}

bool TXImageObject::LoadFromImage(const QImage& bitmap) {
    Clear();
    if (bitmap.isNull())
        return true;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.save(&buffer, "BMP"))
        return false;
    dataClass_ = BitmapClass;
    width_ = bitmap.width();
    height_ = bitmap.height();
    data_ = std::move(bytes);
    return true;
}

QImage TXImageObject::ToImage() const {
    if (data_.isEmpty())
        return QImage();
    return QImage::fromData(data_, dataClass_ == BitmapClass ? "BMP" : nullptr);
}

bool TXImageObject::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<TXImageObject*>(source);
    if (!other)
        return false;
    dataClass_ = other->dataClass_;
    width_ = other->width_;
    height_ = other->height_;
    data_ = other->data_;
    return true;
}

} // namespace XMedia
