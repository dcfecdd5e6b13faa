// Icon, PNG, bitmap and JPEG files over arbitrary data, read as image objects read stored
// pictures: the first byte picks the class, the rest is the file. Every icon entry is
// decoded, the icon is drawn at a few sizes, and a picture that loads is drawn fitted.
#include "appframe/images/icon_file.h"
#include "appframe/images/image_drawing.h"
#include "host/owned.h"

#include <QPainter>

using namespace XMedia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static const QString kClasses[] = {TXImageObject::IconClass, TXImageObject::PngClass,
                                       TXImageObject::BitmapClass, TXImageObject::JpegClass};
    const QString& className = kClasses[data[0] % 4];
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    if (className == TXImageObject::IconClass) {
        QList<TXIconEntry> entries;
        if (ReadIconDirectory(file, entries))
            for (const TXIconEntry& entry : entries)
                DecodeIconEntry(file, entry);
        for (int side : {0, 16, 48})
            ReadIconStream(file, QSize(side, side), 32);
    }

    host::Owned<TXImageObject> image(host::Construct<TXImageObject>());
    if (image->LoadFromData(className, file)) {
        QImage canvas(40, 30, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        DrawImageObjectBestFit(painter, canvas.rect(), image.get(), nullptr);
        DrawImageObjectStretched(painter, QRect(3, 3, 17, 9), image.get(), nullptr);
    }
    return 0;
}
