/*
 * Drawing runs in two steps: a rect function works out where the picture goes, then
 * DrawGraphicResampled puts it there. That function alone chooses between a plain stretch and the
 * filter kernel, so the fitting routines just pass the kernel through. The QImage and TXGraphic
 * overloads differ in where they get size, pixels and transparency. The bevel and line helpers use
 * fillRect for straight edges, which gives exact pixels without touching the painter's pen.
 */
#include "appframe/images/drawing.h"

#include "appframe/images/graphics.h"
#include "appframe/images/resample.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace XMedia {

namespace {

int32_t RoundEven(double value) {
    // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(value));
}

QSize ClampedSize(const QRect& rect) {
    return QSize(std::max(rect.width(), 0), std::max(rect.height(), 0));
}

// The resampled picture at the rectangle's top-left corner: with its alpha blended over what
// lies below when Transparent, opaque otherwise.
void DrawResampled(QPainter& painter, const QPoint& at, const QSize& size, const QImage& graphic,
                   bool transparent, const TXFilterKernel* kernel) {
    QImage resampled;
    // A TXGraphic may carry alpha and still report itself as not transparent; converting to RGB32
    // then drops the alpha, so the result covers what lies below.
    if (transparent)
        ResamplePng(graphic, resampled, size.width(), size.height(), kernel);
    else
        ResampleBitmap(graphic.hasAlphaChannel() ? graphic.convertToFormat(QImage::Format_RGB32)
                                                 : graphic,
                       resampled, size.width(), size.height(), kernel);
    painter.drawImage(at, resampled);
}

} // namespace

void FillWithBrush(QPainter& painter, const QRect& rect) {
    if (painter.brush().style() != Qt::NoBrush && rect.isValid())
        painter.fillRect(rect, painter.brush());
}

TXSize FitSizeProportional(int32_t w, int32_t h, int32_t boxWidth, int32_t boxHeight) {
    if (w <= 0 || h <= 0 || (boxWidth >= w && boxHeight >= h))
        return TXSize{w, h};
    // Width is tried first, and height decides if the result is too tall: 400 x 300 in a 100 x 50
    // box gives 100 x 75, then 67 x 50. A very flat picture can round to a zero side, as 1000 x 1
    // in 100 x 100 does, and is then not drawn.
    TXSize fitted{boxWidth, RoundEven(double(boxWidth) * h / w)};
    if (fitted.Height > boxHeight)
        fitted = TXSize{RoundEven(double(w) * boxHeight / h), boxHeight};
    return fitted;
}

QRect BestFitRect(const QRect& rect, const QSize& source) {
    const TXSize fitted =
        FitSizeProportional(source.width(), source.height(), rect.width(), rect.height());
    return QRect(rect.left() + (rect.width() - fitted.Width) / 2,
                 rect.top() + (rect.height() - fitted.Height) / 2, fitted.Width, fitted.Height);
}

QRect FitWidthRect(const QRect& rect, const QSize& source) {
    // Avoids dividing by zero; the empty rectangle returned makes DrawGraphicResampled draw
    // nothing.
    if (source.width() <= 0)
        return QRect();
    const int32_t h = RoundEven(double(rect.width()) * source.height() / source.width());
    // The offset goes negative when the picture is taller than Rect: a square picture in a 200 x
    // 100 rectangle becomes 200 x 200 and starts 50 pixels above it.
    return QRect(rect.left(), rect.top() + (rect.height() - h) / 2, rect.width(), h);
}

QRect FitHeightRect(const QRect& rect, const QSize& source) {
    if (source.height() <= 0)
        return QRect();
    const int32_t w = RoundEven(double(rect.height()) * source.width() / source.height());
    return QRect(rect.left() + (rect.width() - w) / 2, rect.top(), w, rect.height());
}

void DrawGraphicResampled(QPainter& painter, const QRect& rect, const QImage& graphic,
                          const TXFilterKernel* kernel) {
    const QSize size = ClampedSize(rect);
    if (graphic.isNull() || size.isEmpty())
        return;
    if (!kernel || size == graphic.size())
        painter.drawImage(QRect(rect.topLeft(), size), graphic);
    else
        DrawResampled(painter, rect.topLeft(), size, graphic, graphic.hasAlphaChannel(), kernel);
}

void DrawGraphicResampled(QPainter& painter, const QRect& rect, const TXGraphic* graphic,
                          const TXFilterKernel* kernel) {
    const QSize size = ClampedSize(rect);
    if (!graphic || graphic->Empty() || size.isEmpty())
        return;
    // Here the graphic draws itself, while the other branch resamples the single picture that
    // Image() returns.
    if (!kernel || size == QSize(graphic->Width(), graphic->Height()))
        graphic->Draw(painter, QRect(rect.topLeft(), size));
    else
        DrawResampled(painter, rect.topLeft(), size, graphic->Image(), graphic->Transparent(),
                      kernel);
}

void DrawGraphicBestFit(QPainter& painter, const QRect& rect, const QImage& graphic,
                        const TXFilterKernel* kernel) {
    // Filling comes before the null test, so a missing picture still leaves a painted background.
    FillWithBrush(painter, rect);
    if (!graphic.isNull())
        DrawGraphicResampled(painter, BestFitRect(rect, graphic.size()), graphic, kernel);
}

QRect FramedPictureRect(const QRect& rect, const QSize& source) {
    return BestFitRect(rect.adjusted(1, 1, -1, -1), source);
}

void DrawGraphicFramed(QPainter& painter, const QRect& rect, const QImage& graphic, const QColor& a,
                       const QColor& b, const TXFilterKernel* kernel) {
    FillWithBrush(painter, rect);
    if (graphic.isNull())
        return;
    const QRect fitted = FramedPictureRect(rect, graphic.size());
    // A Rect with a side of 2 or less has no room inside the frame, so not even the bevel appears.
    if (fitted.width() <= 0 || fitted.height() <= 0)
        return;
    // The bevel hugs the fitted picture, not Rect: an 8 x 4 picture in a 10 x 10 Rect at 0,0 lands
    // at 1,3 and its frame is 10 x 6 at 0,2.
    DrawBevelRect(painter, fitted.adjusted(-1, -1, 1, 1), a, b);
    DrawGraphicResampled(painter, fitted, graphic, kernel);
}

namespace {

// Fills Rect, then draws Graphic where Place puts a picture of its size.
void DrawPlaced(QPainter& painter, const QRect& rect, const TXGraphic* graphic,
                const TXFilterKernel* kernel, QRect (*place)(const QRect&, const QSize&)) {
    FillWithBrush(painter, rect);
    if (graphic && !graphic->Empty())
        DrawGraphicResampled(painter, place(rect, QSize(graphic->Width(), graphic->Height())),
                             graphic, kernel);
}

} // namespace

void DrawGraphicBestFit(QPainter& painter, const QRect& rect, const TXGraphic* graphic,
                        const TXFilterKernel* kernel) {
    DrawPlaced(painter, rect, graphic, kernel, &BestFitRect);
}

void DrawGraphicFitWidth(QPainter& painter, const QRect& rect, const TXGraphic* graphic,
                         const TXFilterKernel* kernel) {
    DrawPlaced(painter, rect, graphic, kernel, &FitWidthRect);
}

void DrawGraphicFitHeight(QPainter& painter, const QRect& rect, const TXGraphic* graphic,
                          const TXFilterKernel* kernel) {
    DrawPlaced(painter, rect, graphic, kernel, &FitHeightRect);
}

void RenderPngThumbnail(QImage& bitmap, int32_t boxWidth, int32_t boxHeight, const QImage& graphic,
                        const TXFilterKernel* kernel, const QColor& background) {
    if (graphic.isNull())
        return;
    const TXSize fitted =
        FitSizeProportional(graphic.width(), graphic.height(), boxWidth, boxHeight);
    // The bitmap takes the fitted size, not the box size, so no margins are added around the
    // picture.
    bitmap = QImage(std::max(fitted.Width, 0), std::max(fitted.Height, 0), QImage::Format_RGB32);
    if (bitmap.isNull())
        return;
    // A new QImage holds undefined pixels, and pictures with alpha blend with whatever is here.
    bitmap.fill(background);
    QPainter painter(&bitmap);
    DrawGraphicResampled(painter, QRect(0, 0, fitted.Width, fitted.Height), graphic, kernel);
}

void DrawDoubleLine(QPainter& painter, const QPoint& from, const QPoint& to, const QColor& a,
                    const QColor& b) {
    auto line = [&](int dy, const QColor& colour) {
        const QPoint p(from.x(), from.y() + dy), q(to.x(), to.y() + dy);
        if (p == q)
            return;
        if (p.y() == q.y()) {
            // The start point is drawn and the end point is not, in either direction: x from 2 to
            // 5 covers 2 to 4, and from 5 to 2 covers 3 to 5.
            painter.fillRect(
                QRect(QPoint(std::min(p.x(), q.x() + 1), p.y()), QSize(std::abs(q.x() - p.x()), 1)),
                colour);
        } else if (p.x() == q.x()) {
            painter.fillRect(
                QRect(QPoint(p.x(), std::min(p.y(), q.y() + 1)), QSize(1, std::abs(q.y() - p.y()))),
                colour);
        } else {
            painter.save();
            // A pen of width 0 is cosmetic, one pixel wide under any scaling; save and restore
            // protect the caller's pen.
            painter.setPen(QPen(colour, 0));
            painter.drawLine(p, q);
            painter.restore();
        }
    };
    line(0, a);
    if (b != a)
        line(1, b);
}

void DrawBevelRect(QPainter& painter, const QRect& rect, const QColor& a, const QColor& b) {
    const int w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0)
        return;
    const int x = rect.left(), y = rect.top();
    // Colour A stops one pixel short to leave the corners to B: in a 4 x 3 rectangle A covers
    // columns 0 to 2 of the top row, and B all of column 3. The minimum of 1 keeps an edge visible
    // when a side is a single pixel.
    painter.fillRect(QRect(x, y, std::max(w - 1, 1), 1), a);
    painter.fillRect(QRect(x, y, 1, std::max(h - 1, 1)), a);
    if (w > 1)
        painter.fillRect(QRect(x + w - 1, y, 1, h), b);
    if (h > 1)
        painter.fillRect(QRect(x, y + h - 1, w, 1), b);
}

void CopyBitmap(QImage& target, const QImage& source) {
    // A plain assignment would share the pixels until one image is written; copy() separates them
    // at once.
    target = source.copy();
}

int TextWidthOf(const QString& text, const QFont& font) {
    // This is the advance, the distance to where following text would start, so slanted glyphs may
    // reach past it.
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace XMedia
