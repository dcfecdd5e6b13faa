#pragma once
// Fitting a picture into a box and drawing it there, stretched or resampled. Everything
// works on QImage, so the routines run on any thread when no kernel is passed.
#include "appframe/images/filter_kernels.h"
#include "appframe/images/media_types.h"

#include <QImage>

class QPainter;
class QRect;

namespace XMedia {

// The size of a W x H picture fitted into a BW x BH box with its aspect kept; pictures are
// never enlarged, and W or H of 0 or below pass through. Rounding is to nearest, ties even.
TXSize FitSizeProportional(int32_t w, int32_t h, int32_t boxWidth, int32_t boxHeight);

// Draws Graphic into Rect: stretched without a kernel or at its own size; otherwise
// resampled, with alpha kept for pictures that have it. Nothing for an empty picture or rect.
void DrawGraphicResampled(QPainter& painter, const QRect& rect, const QImage& graphic,
                          const TXFilterKernel* kernel);

// Bitmap := Graphic fitted into BW x BH, on the background colour, drawn with
// DrawGraphicResampled. Nothing without a picture.
void RenderPngThumbnail(QImage& bitmap, int32_t boxWidth, int32_t boxHeight, const QImage& graphic,
                        const TXFilterKernel* kernel, const QColor& background = Qt::white);

} // namespace XMedia
