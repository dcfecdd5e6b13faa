#pragma once
// Fitting a picture into a box and drawing it there, stretched or resampled, and the small
// line and bitmap helpers. Everything works on QPainter over QImage, so the routines run on
// any thread when no kernel is passed.
//
// The routines that "fill" paint the rectangle with the painter's brush first (nothing with
// Qt::NoBrush). A graphic is either a decoded picture (QImage) or a TXGraphic, whose
// stretch-draw can choose its picture by size (icons). Rectangles are x, y, width, height;
// centring divides the remaining space by 2, truncated toward zero.
#include "appframe/images/filter_kernels.h"
#include "appframe/images/media_types.h"

#include <QColor>
#include <QImage>
#include <QRect>

class QFont;
class QPainter;

namespace XMedia {

class TXGraphic;

// The size of a W x H picture fitted into a BW x BH box with its aspect kept; pictures are
// never enlarged, and W or H of 0 or below pass through. Rounding is to nearest, ties even.
TXSize FitSizeProportional(int32_t w, int32_t h, int32_t boxWidth, int32_t boxHeight);

// Where the drawing routines put a picture of size Source in Rect: fitted and centred; at
// the rectangle's full width, centred vertically; at its full height, centred horizontally.
// The last two may reach beyond the rectangle.
QRect BestFitRect(const QRect& rect, const QSize& source);
QRect FitWidthRect(const QRect& rect, const QSize& source);
QRect FitHeightRect(const QRect& rect, const QSize& source);

// Fills Rect with the painter's brush; nothing with Qt::NoBrush.
void FillWithBrush(QPainter& painter, const QRect& rect);

// Draws Graphic into Rect: stretched without a kernel or at its own size; otherwise
// resampled, with alpha kept for pictures that have it. Nothing for an empty picture or rect.
void DrawGraphicResampled(QPainter& painter, const QRect& rect, const QImage& graphic,
                          const TXFilterKernel* kernel);
void DrawGraphicResampled(QPainter& painter, const QRect& rect, const TXGraphic* graphic,
                          const TXFilterKernel* kernel);

// Fills Rect, then draws Graphic fitted and centred in it.
void DrawGraphicBestFit(QPainter& painter, const QRect& rect, const QImage& graphic,
                        const TXFilterKernel* kernel);
void DrawGraphicBestFit(QPainter& painter, const QRect& rect, const TXGraphic* graphic,
                        const TXFilterKernel* kernel);
// Where a framed picture of size Source goes in Rect: fitted into the rectangle less 2 pixels
// each way and centred; its 1-pixel frame lies just outside it.
QRect FramedPictureRect(const QRect& rect, const QSize& source);
// Fills Rect, then draws Graphic at FramedPictureRect inside a 1-pixel bevel (colour A top
// and left, colour B bottom and right).
void DrawGraphicFramed(QPainter& painter, const QRect& rect, const QImage& graphic, const QColor& a,
                       const QColor& b, const TXFilterKernel* kernel);
// Fills Rect, then draws Graphic at the rectangle's full width (height), centred on the other
// axis.
void DrawGraphicFitWidth(QPainter& painter, const QRect& rect, const TXGraphic* graphic,
                         const TXFilterKernel* kernel);
void DrawGraphicFitHeight(QPainter& painter, const QRect& rect, const TXGraphic* graphic,
                          const TXFilterKernel* kernel);

// Bitmap := Graphic fitted into BW x BH, on the background colour, drawn with
// DrawGraphicResampled. Nothing without a picture.
void RenderPngThumbnail(QImage& bitmap, int32_t boxWidth, int32_t boxHeight, const QImage& graphic,
                        const TXFilterKernel* kernel, const QColor& background = Qt::white);

// A line from From to To (its last point left out, as the system's lines are) in colour A;
// when B differs from A, the same line one pixel lower in colour B.
void DrawDoubleLine(QPainter& painter, const QPoint& from, const QPoint& to, const QColor& a,
                    const QColor& b);
// The outline of Rect: top and left edges in colour A, bottom and right edges (with the
// top-right and bottom-left corners) in colour B.
void DrawBevelRect(QPainter& painter, const QRect& rect, const QColor& a, const QColor& b);

// Target becomes an exact copy of Source: format, size and pixels.
void CopyBitmap(QImage& target, const QImage& source);

// The width in pixels of Text in Font.
int TextWidthOf(const QString& text, const QFont& font);

} // namespace XMedia
