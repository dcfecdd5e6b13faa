#pragma once
// The class library's image list: pictures of one size, added in order and drawn by index.
#include <QImage>
#include <QList>

namespace host {

class ImageList {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Empties the list and gives it a new picture size.
    void Reset(int width, int height);
    void Clear() { images_.clear(); }
    int Count() const { return int(images_.size()); }
    // Adds a copy of Picture, which should have the list's size; returns its index.
    int Add(const QImage& picture);
    // A null image for an index outside the list.
    QImage Image(int index) const;

private:
    int width_ = 16;
    int height_ = 16;
    QList<QImage> images_;
};

} // namespace host
