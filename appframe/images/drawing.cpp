#include "appframe/images/drawing.h"

#include "appframe/images/resample.h"

#include <QPainter>
#include <cmath>

namespace XMedia {

namespace {

int32_t RoundEven(double value) {
    return int32_t(std::nearbyint(value));
}

} // namespace

TXSize FitSizeProportional(int32_t w, int32_t h, int32_t boxWidth, int32_t boxHeight) {
    if (w <= 0 || h <= 0 || (boxWidth >= w && boxHeight >= h))
        return TXSize{w, h};
    TXSize fitted{boxWidth, RoundEven(double(boxWidth) * h / w)};
    if (fitted.Height > boxHeight)
        fitted = TXSize{RoundEven(double(w) * boxHeight / h), boxHeight};
    return fitted;
}

void DrawGraphicResampled(QPainter& painter, const QRect& rect, const QImage& graphic,
                          const TXFilterKernel* kernel) {
    const int32_t w = std::max(rect.width(), 0);
    const int32_t h = std::max(rect.height(), 0);
    if (graphic.isNull() || w == 0 || h == 0)
        return;
    if (!kernel || (w == graphic.width() && h == graphic.height())) {
        painter.drawImage(QRect(rect.topLeft(), QSize(w, h)), graphic);
        return;
    }
    QImage resampled;
    if (graphic.hasAlphaChannel())
        ResamplePng(graphic, resampled, w, h, kernel);
    else
        ResampleBitmap(graphic, resampled, w, h, kernel);
    painter.drawImage(rect.topLeft(), resampled);
}

void RenderPngThumbnail(QImage& bitmap, int32_t boxWidth, int32_t boxHeight, const QImage& graphic,
                        const TXFilterKernel* kernel, const QColor& background) {
    if (graphic.isNull())
        return;
    const TXSize fitted =
        FitSizeProportional(graphic.width(), graphic.height(), boxWidth, boxHeight);
    bitmap = QImage(std::max(fitted.Width, 0), std::max(fitted.Height, 0), QImage::Format_RGB32);
    if (bitmap.isNull())
        return;
    bitmap.fill(background);
    QPainter painter(&bitmap);
    DrawGraphicResampled(painter, QRect(0, 0, fitted.Width, fitted.Height), graphic, kernel);
}

} // namespace XMedia
