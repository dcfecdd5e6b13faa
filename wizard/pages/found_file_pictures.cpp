/*
 * Supplies the pictures of the found-files list under one run of large image indexes: type icons
 * below kTypeImageCount, thumbnails from there on. Colours must be set before SetTypeIcons, which
 * paints the ground into the icons, and a later change does not redraw them. SetTypeIcons also
 * sets the ratio by which AddThumbnail sizes what it keeps, so it comes before the thumbnails.
 * FramedThumbnail draws on demand with the colours of the moment.
 */
#include "wizard/pages/found_file_pictures.h"

#include "appframe/images/converters.h"
#include "appframe/images/drawing.h"
#include "recovery/engine/view_gear.h"

#include <QPainter>

namespace XQV {

namespace {

XLoom::TXImageList RenderIcons(const XMedia::TXImageCollection* icons, QSize size, qreal ratio,
                               const QColor& ground) {
    host::ImageList list;
    // At a ratio of 1.5 the small size of 22 x 16 is rendered as 33 x 24 pixels.
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    XMedia::TXImageCollectionToImageListConverter(icons, pixels.width(), pixels.height(), ground)
        .Convert(list);
    XLoom::TXImageList images = XLoom::ToListImages(list, ratio);
    // The list reckons in its own units, so the size is the one asked for, not the rendered
    // pixels.
    images.Size = size;
    return images;
}

} // namespace

void TXFoundFilePictures::SetColors(const QColor& ground, const QColor& frame) {
    ground_ = ground;
    frame_ = frame;
}

void TXFoundFilePictures::SetTypeIcons(const XMedia::TXImageCollection* small,
                                       const XMedia::TXImageCollection* large, qreal ratio) {
    ratio_ = ratio;
    small_ = RenderIcons(small, SmallIconSize, ratio, ground_);
    large_ = RenderIcons(large, ThumbnailSize, ratio, ground_);
}

int TXFoundFilePictures::AddThumbnail(const QImage& thumbnail) {
    if (thumbnail.isNull())
        return -1;
    // Kept at the size it is drawn at inside its frame in the screen's pixels, never larger
    // than it came, so drawing it mostly scales nothing.
    const QSize pixels = (QSizeF(ThumbnailSize) * ratio_).toSize();
    const QSize fitted =
        XMedia::FramedPictureRect(QRect(QPoint(0, 0), pixels), thumbnail.size()).size();
    const int kept = thumbnails_.Add(
        fitted.width() >= thumbnail.width() && fitted.height() >= thumbnail.height()
            ? thumbnail
            : thumbnail.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The offset is taken off again in IsThumbnail and FramedThumbnail; the three must agree.
    return kept < 0 ? -1 : kTypeImageCount + kept;
}

bool TXFoundFilePictures::IsThumbnail(int largeIndex) const {
    // Once the thumbnails are cleared, their old indexes fail this test and FramedThumbnail gives
    // a null image for them.
    return largeIndex >= kTypeImageCount && largeIndex - kTypeImageCount < thumbnails_.Count();
}

QImage TXFoundFilePictures::FramedThumbnail(int largeIndex, QSize pixels) const {
    if (!IsThumbnail(largeIndex) || pixels.isEmpty())
        return {};
    const QImage thumbnail = thumbnails_.Picture(largeIndex - kTypeImageCount);
    if (thumbnail.isNull())
        return {};
    // As large in the frame as on a screen of one pixel to one, in Pixels' own pixels.
    const QSize shown =
        XMedia::FramedPictureRect(QRect(QPoint(0, 0), ThumbnailSize), thumbnail.size()).size();
    // The factor comes from the width alone, so Pixels should keep the proportions of
    // ThumbnailSize: 144 x 144 gives 2, and a picture shown at 60 x 40 is drawn at 120 x 80.
    const QSize target = (QSizeF(shown) * (qreal(pixels.width()) / ThumbnailSize.width())).toSize();
    const QImage picture =
        target == thumbnail.size() || target.isEmpty()
            ? thumbnail
            : thumbnail.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage framed(pixels, QImage::Format_RGB32);
    QPainter painter(&framed);
    painter.setBrush(ground_);
    painter.setPen(Qt::NoPen);
    XMedia::DrawGraphicFramed(painter, framed.rect(), picture, frame_, frame_, nullptr);
    return framed;
}

} // namespace XQV
