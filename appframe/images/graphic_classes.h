#pragma once
// The graphic classes that stored data can name, and the picture: a holder of one graphic
// whose class can be chosen by name or by a file's extension.
#include "appframe/images/graphics.h"
#include "host/meta_class.h"
#include "host/owned.h"

namespace XMedia {

// The most bytes a picture file may have to be loaded whole.
constexpr qint64 kMaxPictureFileBytes = qint64(64) << 20;

// The graphic class of a stored class name (A-Z compared without case): "TBitmap",
// "TPngImage", "TIcon", and "TJPEGImage" and "TXJPEGImage", both the program's JPEG class.
// nullptr for any other name, among them "TMetafile": metafiles are not drawn on this system.
const host::MetaClass* FindGraphicClass(const QString& storedName);
// The graphic class a file's extension stands for (".bmp", ".png", ".ico", ".jpg", ".jpeg",
// ".jpe", ".jfif"); nullptr for any other.
const host::MetaClass* GraphicClassOfFile(const QString& fileName);
// A new, empty graphic of Cls; nullptr unless Cls is a concrete graphic class.
host::Owned<TXGraphic> CreateGraphic(const host::MetaClass* cls);
// Data := the whole file; False when it cannot be read or is larger than
// kMaxPictureFileBytes.
bool ReadPictureFile(const QString& fileName, QByteArray& data);

class TXPicture {
public:
    TXPicture() = default;
    TXPicture(TXPicture&&) = default;
    TXPicture& operator=(TXPicture&&) = default;

    // nullptr when the picture holds none.
    TXGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(host::Owned<TXGraphic> graphic) { graphic_ = std::move(graphic); }
    // The graphic's picture; null when there is none or it is empty.
    QImage Image() const;
    bool Empty() const { return !graphic_ || graphic_->Empty(); }
    void Clear() { graphic_.reset(); }
    // A graphic of the class its extension names, loaded from the whole file (at most
    // kMaxPictureFileBytes). False (and the picture unchanged) when it cannot be read.
    bool LoadFromFile(const QString& fileName);

private:
    host::Owned<TXGraphic> graphic_;
};

// Gives Picture an empty graphic of class Cls unless its graphic is of that class already;
// nothing for a null class.
void SetPictureGraphicClass(TXPicture& picture, const host::MetaClass* cls);

} // namespace XMedia
