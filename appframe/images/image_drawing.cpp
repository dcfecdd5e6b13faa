/*
 * Paints stored pictures through a QPainter along two paths. Drawing at own size or stretched
 * sends an icon to the icon reader at the size wanted and decodes other pictures; the best-fit,
 * fill and framed routines decode icons like the rest. A graphic is made anew for each call and
 * freed at its end. The rendering routine wraps the framed one and hands it the background through
 * the painter's brush.
 */
#include "appframe/images/image_drawing.h"

#include "appframe/images/icon_file.h"

#include <QPainter>

namespace XMedia {

namespace {

bool Drawable(const TXImageObject* image) {
    return image && !image->IsEmpty() && !image->DataClass().isEmpty();
}

} // namespace

// Negative sides become 0 before the reader sees them. The picture is already read for the size
// asked, so it is drawn unscaled from the corner.
void DrawIconStream(QPainter& painter, const QRect& rect, const QByteArray& icon) {
    const QSize size(std::max(rect.width(), 0), std::max(rect.height(), 0));
    const QImage picture = ReadIconStream(icon, size);
    if (!picture.isNull())
        painter.drawImage(rect.topLeft(), picture);
}

void DrawImageObject(QPainter& painter, int x, int y, const TXImageObject* image) {
    if (!Drawable(image))
        return;
    if (IsIconImage(image)) {
        DrawIconStream(painter, QRect(x, y, image->Width(), image->Height()), image->Data());
        return;
    }
    const QImage picture = image->ToImage();
    if (!picture.isNull())
        painter.drawImage(QPoint(x, y), picture);
}

void DrawImageObjectStretched(QPainter& painter, const QRect& rect, const TXImageObject* image,
                              const TXFilterKernel* kernel) {
    if (!Drawable(image))
        return;
    if (IsIconImage(image)) {
        DrawIconStream(painter, rect, image->Data());
        return;
    }
    const host::Owned<TXGraphic> graphic = image->CreateGraphic();
    DrawGraphicResampled(painter, rect, graphic.get(), kernel);
}

void DrawImageObjectBestFit(QPainter& painter, const QRect& rect, const TXImageObject* image,
                            const TXFilterKernel* kernel) {
    // No early return: an undrawable image goes on as a null graphic, because the fill is left to
    // DrawGraphicBestFit.
    const host::Owned<TXGraphic> graphic = Drawable(image) ? image->CreateGraphic() : nullptr;
    DrawGraphicBestFit(painter, rect, graphic.get(), kernel);
}

void DrawImageObjectFill(QPainter& painter, const QRect& rect, const TXImageObject* image,
                         const TXFilterKernel* kernel) {
    FillWithBrush(painter, rect);
    if (!Drawable(image) || image->Width() <= 0 || image->Height() <= 0 || rect.width() <= 0 ||
        rect.height() <= 0)
        return;
    const host::Owned<TXGraphic> graphic = image->CreateGraphic();
    if (!graphic)
        return;
    // Rectangle width / height >= image width / height, compared without division.
    const bool wider =
        int64_t(rect.width()) * image->Height() >= int64_t(image->Width()) * rect.height();
    painter.save();
    // The brush has done its fill above; cleared, it cannot fill again below, and restore gives
    // the caller's brush back.
    painter.setBrush(Qt::NoBrush);
    // A 200 x 100 rectangle and a 100 x 100 image compare as 20000 >= 10000: drawn 200 wide, the
    // image is also 200 high and overlaps the height by 100.
    if (wider)
        DrawGraphicFitWidth(painter, rect, graphic.get(), kernel);
    else
        DrawGraphicFitHeight(painter, rect, graphic.get(), kernel);
    painter.restore();
}

void DrawImageObjectFramed(QPainter& painter, const QRect& rect, const TXImageObject* image,
                           const QColor& a, const QColor& b, const TXFilterKernel* kernel) {
    FillWithBrush(painter, rect);
    if (!Drawable(image))
        return;
    const QRect fitted = FramedPictureRect(rect, QSize(image->Width(), image->Height()));
    if (fitted.width() <= 0 || fitted.height() <= 0)
        return;
    // Decoded before the bevel is drawn, so that an unreadable picture leaves the plain fill and
    // no empty frame.
    const host::Owned<TXGraphic> graphic = image->CreateGraphic();
    if (!graphic)
        return;
    // A picture fitted at (10, 10) with 20 x 20 pixels gets its bevel at (9, 9) with 22 x 22, just
    // outside the picture.
    DrawBevelRect(painter, fitted.adjusted(-1, -1, 1, 1), a, b);
    DrawGraphicResampled(painter, fitted, graphic.get(), kernel);
}

void RenderImageObjectFramed(QImage& bitmap, int width, int height, const TXImageObject* image,
                             const QColor& a, const QColor& b, const TXFilterKernel* kernel,
                             const QColor& background) {
    bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    // A side of 0 or less gives a null image, on which no painter can be opened.
    if (bitmap.isNull())
        return;
    bitmap.fill(background);
    if (!Drawable(image))
        return;
    QPainter painter(&bitmap);
    painter.setBrush(background);
    DrawImageObjectFramed(painter, bitmap.rect(), image, a, b, kernel);
}

} // namespace XMedia
