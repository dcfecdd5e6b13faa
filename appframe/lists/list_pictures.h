#pragma once
// Pictures of list items: image lists shared by index, and pictures drawn per item (the
// thumbnails of found files) on demand, for the items a view shows, kept in a cache of a size
// the owner chooses, so that memory for pictures stays bounded however long the list is.
#include "host/image_list.h"

#include <QCache>
#include <QList>
#include <QPixmap>
#include <QSize>

#include <functional>

namespace XLoom {

class TXListItem;

// Pictures of one size, by index.
struct TXImageList {
    QSize Size{16, 16};
    QList<QPixmap> Pictures;
    QPixmap Picture(int index) const { return Pictures.value(index); }
};

// The pictures of an image list as the converters fill it, in the same order. A list drawn
// at Ratio times its Size (a screen's device pixel ratio) gives pictures of that ratio, so
// that they are shown at Size in the screen's own pixels.
TXImageList ToListImages(const host::ImageList& list, qreal ratio = 1);

// The picture of one item, drawn when a view first shows the item, at Pixels (the size the
// view shows it at in the screen's own pixels); a null image for none (the item's image-list
// picture is shown then).
using TXItemPictureSource = std::function<QImage(const TXListItem& item, QSize pixels)>;

class TXItemPictureCache {
public:
    // Cost is counted in bytes of the pictures kept.
    explicit TXItemPictureCache(qint64 maxBytes = 64ll << 20);
    void SetSource(TXItemPictureSource source);
    bool HasSource() const { return bool(source_); }
    void SetMaxBytes(qint64 bytes);
    qint64 MaxBytes() const { return maxBytes_; }
    qint64 UsedBytes() const { return qint64(cache_.totalCost()) * 1024; }
    // The picture of Item at Size on a screen of Ratio device pixels to one of Size, drawn
    // through the source at Size x Ratio pixels when not kept; a null pixmap when the source
    // has none.
    QPixmap Picture(const TXListItem& item, QSize size, qreal ratio = 1);
    // Forgets the picture of one item (its picture changed) or of all.
    void Forget(int insertion);
    void Clear();

private:
    TXItemPictureSource source_;
    qint64 maxBytes_;
    QCache<int, QPixmap> cache_;
    QSize size_;
    qreal ratio_ = 1;
};

} // namespace XLoom
