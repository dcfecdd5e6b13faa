#pragma once
// A picture held as the bytes of its graphic's own file format, with the graphic's class
// name and size. Pictures made on a scan thread are stored here as bitmaps.
#include "core/base/persistent.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace XMedia {

class TXImageObject : public XCore::TXPersistent {
    X_OBJECT(TXImageObject, XCore::TXPersistent)
public:
    static inline const QString BitmapClass = QStringLiteral("TBitmap");

    const QString& DataClass() const { return dataClass_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const QByteArray& Data() const { return data_; }

    void Clear() override;
    bool IsEmpty() const override { return data_.isEmpty(); }
    // Stores Bitmap as a bitmap file ("TBitmap") of its size; an empty picture clears.
    // False (and cleared) when it cannot be encoded.
    bool LoadFromImage(const QImage& bitmap);
    // The stored picture decoded; a null image when empty or unreadable.
    QImage ToImage() const;

protected:
    TXImageObject() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    QString dataClass_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    QByteArray data_;
};

} // namespace XMedia
