/*
 * Turns a stored class name or a file extension into a graphic class, builds an empty graphic of
 * that class and fills a picture from a whole file. Both lookups scan a small fixed table and give
 * null for a name it does not list. CreateGraphic accepts that null, so LoadFromFile can chain the
 * steps and test the outcome once.
 */
#include "appframe/images/graphic_classes.h"

#include "appframe/images/jpeg_image.h"
#include "core/base/text_compare.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace XMedia {

namespace {

struct NamedClass {
    const char* Name;
    // A function, so that the class object is asked for only once an entry's name has matched.
    const host::MetaClass& (*Class)();
};

const std::array<NamedClass, 5>& StoredNames() {
    static const std::array<NamedClass, 5> names{{
        {"TBitmap", &TXBitmapGraphic::StaticClass},
        {"TPngImage", &TXPngGraphic::StaticClass},
        {"TIcon", &TXIconGraphic::StaticClass},
        {"TJPEGImage", &TXJPEGImage::StaticClass},
        {"TXJPEGImage", &TXJPEGImage::StaticClass},
    }};
    return names;
}

const std::array<NamedClass, 7>& Extensions() {
    static const std::array<NamedClass, 7> extensions{{
        {"bmp", &TXBitmapGraphic::StaticClass},
        {"png", &TXPngGraphic::StaticClass},
        {"ico", &TXIconGraphic::StaticClass},
        {"jpg", &TXJPEGImage::StaticClass},
        {"jpeg", &TXJPEGImage::StaticClass},
        {"jpe", &TXJPEGImage::StaticClass},
        {"jfif", &TXJPEGImage::StaticClass},
    }};
    return extensions;
}

template <size_t N>
const host::MetaClass* Find(const std::array<NamedClass, N>& table, const QString& name) {
    for (const NamedClass& entry : table)
        if (XCore::SameTextAscii(name, QLatin1String(entry.Name)))
            return &entry.Class();
    return nullptr;
}

} // namespace

const host::MetaClass* FindGraphicClass(const QString& storedName) {
    return Find(StoredNames(), storedName);
}

// The suffix is what follows the last dot: "a.b.png" is looked up as "png", and a name without a
// dot matches nothing.
const host::MetaClass* GraphicClassOfFile(const QString& fileName) {
    return Find(Extensions(), QFileInfo(fileName).suffix());
}

host::Owned<TXGraphic> CreateGraphic(const host::MetaClass* cls) {
    if (!cls || !cls->InheritsFrom(TXGraphic::StaticClass()) || cls->IsAbstract())
        return nullptr;
    return host::Owned<TXGraphic>(
        static_cast<TXGraphic*>(host::CompleteConstruction(cls->NewInstance())));
}

bool ReadPictureFile(const QString& fileName, QByteArray& data) {
    data.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes)
        return false;
    // Asks for one byte above the limit, because a file can grow after the size test; getting that
    // extra byte shows that it is too large.
    data = file.read(kMaxPictureFileBytes + 1);
    if (data.size() > kMaxPictureFileBytes) {
        data.clear();
        return false;
    }
    return true;
}

QImage TXPicture::Image() const {
    return Empty() ? QImage() : graphic_->Image();
}

bool TXPicture::LoadFromFile(const QString& fileName) {
    host::Owned<TXGraphic> graphic = CreateGraphic(GraphicClassOfFile(fileName));
    QByteArray data;
    // An unknown extension ends here before the file is opened. The new graphic replaces the old
    // one only after it has loaded.
    if (!graphic || !ReadPictureFile(fileName, data) || !graphic->LoadFromData(data))
        return false;
    graphic_ = std::move(graphic);
    return true;
}

void SetPictureGraphicClass(TXPicture& picture, const host::MetaClass* cls) {
    // Compares the exact class, so a graphic of a derived class is replaced as well.
    if (!cls || (picture.Graphic() && &picture.Graphic()->ClassType() == cls))
        return;
    picture.SetGraphic(CreateGraphic(cls));
}

} // namespace XMedia
