/*
 * Turns stored image bytes into drawable form, either one graphic of the class the object names or
 * a run of equally sized bitmaps for a list.
 */
#include "appframe/images/converters.h"

#include "appframe/images/image_drawing.h"

#include <QPainter>

namespace XMedia {

void TXImageObjectToPictureConverter::Convert(TXPicture& picture) const {
    if (!image_ || image_->IsEmpty() || image_->DataClass().isEmpty())
        return;
    const host::MetaClass* cls = FindGraphicClass(image_->DataClass());
    if (!cls) {
        picture.Clear();
        return;
    }
    SetPictureGraphicClass(picture, cls);
    if (picture.Graphic())
        picture.Graphic()->LoadFromData(image_->Data());
}

void TXImageCollectionToImageListConverter::Convert(host::ImageList& list) const {
    list.Reset(width_, height_);
    if (!images_ || width_ <= 0 || height_ <= 0)
        return;
    QImage bitmap(width_, height_, QImage::Format_ARGB32);
    if (bitmap.isNull())
        return;
    for (int i = 0; i < images_->Count(); ++i) {
        // One bitmap serves every item, so the fill must wipe the previous picture first.
        bitmap.fill(background_);
        {
            // The inner block ends the painter before the list reads the bitmap.
            QPainter painter(&bitmap);
            DrawImageObjectStretched(painter, bitmap.rect(), images_->Items(i)->Data(), nullptr);
        }
        list.Add(bitmap);
    }
}

} // namespace XMedia
