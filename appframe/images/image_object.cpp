/*
 * Fills an image object from other objects, bytes, streams, files or decoded pictures, and turns
 * the stored bytes back into a graphic. Streams and files pass through LoadFromData, which stores
 * bytes only after a graphic has read them; decoded pictures are encoded first. Class name, bytes
 * and sizes are set together in StorePicture, and a load that fails leaves the object cleared.
 */
#include "appframe/images/image_object.h"

#include "appframe/images/graphic_classes.h"
#include "appframe/images/picture_reader.h"

namespace XMedia {

X_DEFINE_CLASS(TXImageObject)

namespace {

// Size is the byte count, Width and Height are pixels. Writing leaves the stream at its end, so it
// is rewound for the next reader.
void StorePicture(TXImageObject* image, const QString& className, const QByteArray& data,
                  int32_t width, int32_t height) {
    image->SetDataClass(className);
    image->DataStream()->Clear();
    image->DataStream()->WriteBuffer(data.constData(), data.size());
    image->DataStream()->SetPosition(0);
    image->SetSize(data.size());
    image->SetWidth(width);
    image->SetHeight(height);
}

} // namespace

bool TXImageObject::LoadFromObject(host::Object* source) {
    // Loading from itself must not reach Clear, which would wipe the picture to be kept.
    if (source == this)
        return !IsEmpty();
    Clear();
    // An exception in here falls through to the Clear at the end, so that a half-made copy is not
    // kept.
    try {
        if (auto* image = dynamic_cast<TXImageObject*>(source)) {
            Assign(image);
            return true;
        }
        if (auto* item = dynamic_cast<XCore::TXCustomStreamItem*>(source)) {
            if (auto* data = dynamic_cast<TXImageObject*>(item->Data())) {
                Assign(data);
                return true;
            }
        }
        if (auto* graphic = dynamic_cast<TXGraphic*>(source)) {
            const QByteArray bytes = graphic->Empty() ? QByteArray() : graphic->SaveToData();
            if (!bytes.isEmpty()) {
                StorePicture(this, graphic->StoredClassName(), bytes, graphic->Width(),
                             graphic->Height());
                return true;
            }
        }
    } catch (const std::exception&) {
    }
    Clear();
    return false;
}

bool TXImageObject::LoadFromData(const QString& className, const QByteArray& data) {
    Clear();
    try {
        // The qualifier is needed: inside the class, the member CreateGraphic hides the namespace
        // function of that name.
        host::Owned<TXGraphic> graphic = XMedia::CreateGraphic(FindGraphicClass(className));
        // The size is checked before the costly decode. The graphic only proves the bytes readable
        // and tells width and height; what is stored is the data as given, not encoded again.
        if (!graphic || data.size() > kMaxPictureFileBytes || !graphic->LoadFromData(data))
            return false;
        StorePicture(this, className, data, graphic->Width(), graphic->Height());
        return true;
    } catch (const std::exception&) {
        Clear();
        return false;
    }
}

bool TXImageObject::LoadFromStream(const QString& className, host::Stream* stream) {
    Clear();
    if (!stream)
        return false;
    QByteArray data;
    try {
        const qint64 size = stream->Size();
        // Checked before the buffer is sized, so that an oversized stream costs no memory.
        if (size < 0 || size > kMaxPictureFileBytes)
            return false;
        data.resize(size);
        // Reads from the start, wherever the caller left the position, and does not put that
        // position back.
        stream->SetPosition(0);
        stream->ReadBuffer(data.data(), size);
    } catch (const std::exception&) {
        return false;
    }
    return LoadFromData(className, data);
}

bool TXImageObject::LoadFromFile(const QString& fileName, bool notify) {
    Clear();
    // This graphic only supplies the stored class name; LoadFromData makes another one to read the
    // bytes.
    host::Owned<TXGraphic> graphic = XMedia::CreateGraphic(GraphicClassOfFile(fileName));
    QByteArray data;
    if (!graphic || !ReadPictureFile(fileName, data) ||
        !LoadFromData(graphic->StoredClassName(), data))
        return false;
    // The name is set and listeners are told only once the picture is in place, so a failed load
    // does neither.
    SetFileName(fileName);
    if (notify)
        DataChanged();
    return true;
}

bool TXImageObject::LoadEncoded(const QImage& picture, const char* format,
                                const QString& className) {
    Clear();
    // A null picture counts as a successful load of nothing; only a failed encoding answers false.
    if (picture.isNull())
        return true;
    const QByteArray bytes = WritePicture(picture, format);
    if (bytes.isEmpty())
        return false;
    StorePicture(this, className, bytes, picture.width(), picture.height());
    return true;
}

bool TXImageObject::LoadFromImage(const QImage& bitmap) {
    // Format and class name must agree, since CreateGraphic later picks the reader by the class
    // name alone.
    return LoadEncoded(bitmap, "bmp", BitmapClass);
}

bool TXImageObject::LoadFromPngImage(const QImage& picture) {
    return LoadEncoded(picture, "png", PngClass);
}

// Decodes again at each call and gives the caller a graphic of its own, so callers needing it
// repeatedly should keep it.
host::Owned<TXGraphic> TXImageObject::CreateGraphic() const {
    if (IsEmpty())
        return nullptr;
    host::Owned<TXGraphic> graphic = XMedia::CreateGraphic(FindGraphicClass(DataClass()));
    if (!graphic || !graphic->LoadFromData(Data()))
        return nullptr;
    return graphic;
}

QImage TXImageObject::ToImage() const {
    const host::Owned<TXGraphic> graphic = CreateGraphic();
    return graphic ? graphic->Image() : QImage();
}

// Judged by class name without looking at pixels: a PNG image that is fully opaque counts as
// transparent too.
bool IsTransparentImage(const TXImageObject* image) {
    return image && (image->DataClass() == TXImageObject::IconClass ||
                     image->DataClass() == TXImageObject::PngClass);
}

bool IsIconImage(const TXImageObject* image) {
    return image && image->DataClass() == TXImageObject::IconClass;
}

} // namespace XMedia
