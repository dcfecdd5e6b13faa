#pragma once
// A picture held as the bytes of its graphic's own file format, with the graphic's class
// name (DataClass: "TIcon", "TPngImage", "TJPEGImage", "TBitmap") and size. It streams as a
// sized stream object. Pictures made on a scan thread are stored here as bitmaps.
#include "appframe/images/graphics.h"
#include "core/container/stream_object.h"
#include "host/owned.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace XMedia {

class TXImageObject : public XCore::TXCustomSizeStreamObject {
    X_OBJECT(TXImageObject, XCore::TXCustomSizeStreamObject)
public:
    static inline const QString BitmapClass = QStringLiteral("TBitmap");
    static inline const QString PngClass = QStringLiteral("TPngImage");
    static inline const QString JpegClass = QStringLiteral("TJPEGImage");
    static inline const QString IconClass = QStringLiteral("TIcon");

    // The stored bytes.
    const QByteArray& Data() const { return DataStream()->Data(); }

    // After clearing: an image object is assigned; a stream item holding an image object
    // gives its data; a graphic stores its own file (DataClass "TJPEGImage" for the JPEG
    // class) and size. False (and cleared) for anything else or when that fails.
    bool LoadFromObject(host::Object* source);
    // The whole of Stream, accepted only when the graphic class of that name reads it
    // (a metafile never is); Width and Height are the picture's. False (and cleared) when
    // not, or when the stream is larger than a picture file may be.
    bool LoadFromStream(const QString& className, host::Stream* stream);
    bool LoadFromData(const QString& className, const QByteArray& data);
    // The file read by the graphic class its extension names; DataClass is that class's
    // stored name. False (and cleared) when it cannot be read.
    bool LoadFromFile(const QString& fileName, bool notify = false);
    // Stores Bitmap as a bitmap file ("TBitmap") of its size; an empty picture clears.
    // False (and cleared) when it cannot be encoded.
    bool LoadFromImage(const QImage& bitmap);
    // The same as a PNG image ("TPngImage"), which keeps an alpha channel.
    bool LoadFromPngImage(const QImage& picture);

    // A graphic of DataClass loaded with the stored bytes; nullptr when empty, of a class
    // this system does not draw, or unreadable.
    host::Owned<TXGraphic> CreateGraphic() const;
    // The stored picture decoded in its own size; a null image when it cannot be.
    QImage ToImage() const;

protected:
    TXImageObject() = default;

private:
    bool LoadEncoded(const QImage& picture, const char* format, const QString& className);
};

// DataClass is "TIcon" or "TPngImage" (exact comparison); False for nullptr.
bool IsTransparentImage(const TXImageObject* image);
// DataClass is "TIcon" (exact comparison); False for nullptr.
bool IsIconImage(const TXImageObject* image);

} // namespace XMedia
