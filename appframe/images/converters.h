#pragma once
// Converting an image object into a picture, and an image collection into an image list of
// one picture size.
#include "appframe/images/graphic_classes.h"
#include "appframe/images/image_containers.h"
#include "host/image_list.h"

#include <QColor>

namespace XMedia {

class TXImageObjectToPictureConverter {
public:
    explicit TXImageObjectToPictureConverter(const TXImageObject* image) : image_(image) {}
    // With stored bytes and a DataClass: Picture gets a graphic of that class, loaded from
    // the bytes. An unreadable picture or a class this system does not draw leaves it empty.
    void Convert(TXPicture& picture) const;

private:
    const TXImageObject* image_;
};

class TXImageCollectionToImageListConverter {
public:
    TXImageCollectionToImageListConverter(const TXImageCollection* images, int width, int height,
                                          const QColor& background)
        : images_(images), width_(width), height_(height), background_(background) {}
    // List := one picture per item, in order: Width x Height filled with the background and
    // the item's picture stretched over it (not resampled).
    void Convert(host::ImageList& list) const;

private:
    const TXImageCollection* images_;
    int width_;
    int height_;
    QColor background_;
};

} // namespace XMedia
