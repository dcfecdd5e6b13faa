/*
 * Keeps pictures in insertion order; an index stays valid until the list is emptied.
 */
#include "host/image_list.h"

namespace host {

void ImageList::Reset(int width, int height) {
    images_.clear();
    width_ = width;
    height_ = height;
}

int ImageList::Add(const QImage& picture) {
    // A deep copy, detached from the caller's pixel buffer.
    images_.append(picture.copy());
    return int(images_.size()) - 1;
}

QImage ImageList::Image(int index) const {
    return index >= 0 && index < images_.size() ? images_[index] : QImage();
}

} // namespace host
