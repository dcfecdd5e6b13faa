#pragma once
// Graphics: a decoded picture together with the class name its bytes are stored under
// ("TBitmap", "TPngImage", "TJPEGImage", "TIcon"). A graphic loads only data of its own file
// format, so loading is also the check that stored bytes are what their class name says.
#include "core/base/object.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;
class QRect;

namespace XMedia {

class TXGraphic : public XCore::TXObject {
    X_OBJECT(TXGraphic, XCore::TXObject)
public:
    // The class name that image objects store this graphic's data under.
    virtual QString StoredClassName() const = 0;
    // Takes Data as the whole file of this graphic's format; False (and empty) when this
    // class cannot read it or its picture is larger than the decoders accept.
    virtual bool LoadFromData(const QByteArray& data) = 0;
    // The graphic as a file of its own format; empty for an empty graphic.
    virtual QByteArray SaveToData() const = 0;
    virtual void Clear() = 0;
    virtual bool Empty() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // The picture in its own size; null when empty.
    virtual QImage Image() const = 0;
    // Whether the picture has transparent parts that blend with what lies below.
    virtual bool Transparent() const { return Image().hasAlphaChannel(); }
    // Stretch-draws the picture into Rect.
    virtual void Draw(QPainter& painter, const QRect& rect) const;

protected:
    TXGraphic() = default;
};

// A graphic read whole from its file, whose bytes are kept, so saving gives back exactly
// what was loaded.
class TXFileGraphic : public TXGraphic {
    X_OBJECT(TXFileGraphic, TXGraphic)
public:
    bool LoadFromData(const QByteArray& data) override;
    QByteArray SaveToData() const override { return data_; }
    void Clear() override;
    bool Empty() const override { return image_.isNull(); }
    int32_t Width() const override { return image_.width(); }
    int32_t Height() const override { return image_.height(); }
    QImage Image() const override { return image_; }

protected:
    TXFileGraphic() = default;
    // The picture the class reads from Data; null when it cannot.
    virtual QImage Decode(const QByteArray& data) const = 0;
    void Store(QByteArray data, QImage image);

private:
    QByteArray data_;
    QImage image_;
};

// A bitmap or PNG file.
class TXRasterGraphic : public TXFileGraphic {
    X_OBJECT(TXRasterGraphic, TXFileGraphic)
public:
    // Takes Picture, encoded in this class's format; False (and empty) when it cannot be.
    bool SetImage(const QImage& picture);

protected:
    TXRasterGraphic() = default;
    // The file format of the class ("bmp", "png").
    virtual const char* FileFormat() const = 0;
    QImage Decode(const QByteArray& data) const override;
};

class TXBitmapGraphic : public TXRasterGraphic {
    X_OBJECT(TXBitmapGraphic, TXRasterGraphic)
public:
    QString StoredClassName() const override { return QStringLiteral("TBitmap"); }
    // Bitmaps are drawn opaque, whatever their fourth byte holds.
    bool Transparent() const override { return false; }

protected:
    TXBitmapGraphic() = default;
    const char* FileFormat() const override { return "bmp"; }
};

class TXPngGraphic : public TXRasterGraphic {
    X_OBJECT(TXPngGraphic, TXRasterGraphic)
public:
    QString StoredClassName() const override { return QStringLiteral("TPngImage"); }

protected:
    TXPngGraphic() = default;
    const char* FileFormat() const override { return "png"; }
};

// An icon file. Its picture and size are those of the entry that best fits the system icon
// size; drawing picks the entry that best fits the rectangle.
class TXIconGraphic : public TXFileGraphic {
    X_OBJECT(TXIconGraphic, TXFileGraphic)
public:
    QString StoredClassName() const override { return QStringLiteral("TIcon"); }
    bool Transparent() const override { return true; }
    void Draw(QPainter& painter, const QRect& rect) const override;

protected:
    TXIconGraphic() = default;
    QImage Decode(const QByteArray& data) const override;
};

} // namespace XMedia
