#include "appframe/lists/list_pictures.h"

#include "appframe/lists/list_items.h"

namespace XLoom {

namespace {

// QCache counts in int; costs are kept in kibibytes so that a large budget fits.
int CostOf(const QPixmap& picture) {
    const qint64 bytes = qint64(picture.width()) * picture.height() * 4;
    return static_cast<int>(std::max<qint64>(1, bytes / 1024));
}

} // namespace

TXImageList ToListImages(const host::ImageList& list, qreal ratio) {
    TXImageList images{{qRound(list.Width() / ratio), qRound(list.Height() / ratio)}, {}};
    images.Pictures.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        QPixmap picture = QPixmap::fromImage(list.Image(i));
        picture.setDevicePixelRatio(ratio);
        images.Pictures << picture;
    }
    return images;
}

TXItemPictureCache::TXItemPictureCache(qint64 maxBytes) : maxBytes_(maxBytes) {
    cache_.setMaxCost(static_cast<int>(std::max<qint64>(1, maxBytes / 1024)));
}

void TXItemPictureCache::SetSource(TXItemPictureSource source) {
    source_ = std::move(source);
    cache_.clear();
}

void TXItemPictureCache::SetMaxBytes(qint64 bytes) {
    maxBytes_ = bytes;
    cache_.setMaxCost(static_cast<int>(std::max<qint64>(1, bytes / 1024)));
}

QPixmap TXItemPictureCache::Picture(const TXListItem& item, QSize size, qreal ratio) {
    if (!source_)
        return {};
    if (size != size_ || ratio != ratio_) {
        cache_.clear();
        size_ = size;
        ratio_ = ratio;
    }
    if (const QPixmap* kept = cache_.object(item.InsertionIndex()))
        return *kept;
    QImage drawn;
    try {
        // Drawn in the screen's own pixels: a picture drawn at Size and blown up to the
        // screen's ratio would show blurred.
        drawn = source_(item, (QSizeF(size) * ratio).toSize());
    } catch (...) {
        drawn = {};
    }
    // A missing picture is kept too (as a null pixmap), so that it is not asked for again.
    auto* picture = new QPixmap(drawn.isNull() ? QPixmap() : QPixmap::fromImage(drawn));
    if (!picture->isNull())
        picture->setDevicePixelRatio(ratio);
    const QPixmap answer = *picture;
    cache_.insert(item.InsertionIndex(), picture, CostOf(*picture));
    return answer;
}

void TXItemPictureCache::Forget(int insertion) {
    cache_.remove(insertion);
}

void TXItemPictureCache::Clear() {
    cache_.clear();
}

} // namespace XLoom
