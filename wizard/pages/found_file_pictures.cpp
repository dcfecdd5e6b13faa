#include "wizard/pages/found_file_pictures.h"

#include "appframe/images/converters.h"
#include "appframe/images/drawing.h"
#include "recovery/engine/view_gear.h"

#include <QPainter>

namespace XQV {

namespace {

XLoom::TXImageList RenderIcons(const XMedia::TXImageCollection* icons, QSize size,
                               const QColor& ground) {
    host::ImageList list;
    XMedia::TXImageCollectionToImageListConverter(icons, size.width(), size.height(), ground)
        .Convert(list);
    return XLoom::ToListImages(list);
}

} // namespace

void TXFoundFilePictures::SetColors(const QColor& ground, const QColor& frame) {
    ground_ = ground;
    frame_ = frame;
}

void TXFoundFilePictures::SetTypeIcons(const XMedia::TXImageCollection* small,
                                       const XMedia::TXImageCollection* large) {
    small_ = RenderIcons(small, SmallIconSize, ground_);
    large_ = RenderIcons(large, ThumbnailSize, ground_);
}

int TXFoundFilePictures::AddThumbnail(const QImage& thumbnail) {
    if (thumbnail.isNull())
        return -1;
    // Kept at the size it is drawn at inside its frame, so drawing it scales nothing.
    const QSize fitted =
        XMedia::FramedPictureRect(QRect(QPoint(0, 0), ThumbnailSize), thumbnail.size()).size();
    const int kept =
        thumbnails_.Add(fitted == thumbnail.size() ? thumbnail
                                                   : thumbnail.scaled(fitted, Qt::IgnoreAspectRatio,
                                                                      Qt::SmoothTransformation));
    return kept < 0 ? -1 : kTypeImageCount + kept;
}

bool TXFoundFilePictures::IsThumbnail(int largeIndex) const {
    return largeIndex >= kTypeImageCount && largeIndex - kTypeImageCount < thumbnails_.Count();
}

QImage TXFoundFilePictures::FramedThumbnail(int largeIndex) const {
    if (!IsThumbnail(largeIndex))
        return {};
    const QImage thumbnail = thumbnails_.Picture(largeIndex - kTypeImageCount);
    if (thumbnail.isNull())
        return {};
    QImage framed(ThumbnailSize, QImage::Format_RGB32);
    QPainter painter(&framed);
    painter.setBrush(ground_);
    painter.setPen(Qt::NoPen);
    XMedia::DrawGraphicFramed(painter, framed.rect(), thumbnail, frame_, frame_, nullptr);
    return framed;
}

} // namespace XQV
