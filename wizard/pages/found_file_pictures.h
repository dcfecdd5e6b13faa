#pragma once
// The pictures of the found-files list: the view gear's file-type icons drawn at the list's
// two sizes on the list's colour, and the thumbnails of the found files. A thumbnail is kept
// compact and drawn framed into a 72 x 72 picture only while the list shows it, so a card of
// a hundred thousand photos costs a couple of KiB a file, not a bitmap each.
#include "appframe/images/compact_pictures.h"
#include "appframe/lists/list_pictures.h"

#include <QColor>

namespace XMedia {
class TXImageCollection;
}

namespace XQV {

class TXFoundFilePictures {
public:
    static constexpr QSize ThumbnailSize{72, 72};
    static constexpr QSize SmallIconSize{22, 16};

    // The list's colour (the icons' ground and the thumbnails') and the thumbnails' frame.
    void SetColors(const QColor& ground, const QColor& frame);
    const QColor& Ground() const { return ground_; }
    // The type icons from the view gear's collections, rendered on the ground in the pixels of
    // a screen of Ratio device pixels to one of the list's sizes.
    void SetTypeIcons(const XMedia::TXImageCollection* small,
                      const XMedia::TXImageCollection* large, qreal ratio = 1);
    const XLoom::TXImageList& SmallImages() const { return small_; }
    const XLoom::TXImageList& LargeImages() const { return large_; }

    // Keeps Thumbnail: the large image index that stands for it (after every type icon),
    // -1 when it cannot be kept.
    int AddThumbnail(const QImage& thumbnail);
    bool IsThumbnail(int largeIndex) const;
    // The thumbnail of LargeIndex framed on the ground at Pixels (ThumbnailSize times the
    // screen's device pixel ratio, so that the frame stays one pixel of the screen); null for
    // an index that stands for none.
    QImage FramedThumbnail(int largeIndex, QSize pixels = ThumbnailSize) const;
    int ThumbnailCount() const { return thumbnails_.Count(); }
    qint64 ThumbnailBytes() const { return thumbnails_.Bytes(); }
    void ClearThumbnails() { thumbnails_.Clear(); }

private:
    QColor ground_ = Qt::white;
    QColor frame_ = Qt::gray;
    XLoom::TXImageList small_{SmallIconSize, {}};
    XLoom::TXImageList large_{ThumbnailSize, {}};
    XMedia::TXCompactPictures thumbnails_;
    qreal ratio_ = 1;
};

} // namespace XQV
