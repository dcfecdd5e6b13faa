#pragma once
// Drawing image objects: icons through the icon reader at the size asked for, every other
// picture converted to its graphic and drawn with the graphic routines. An image object that
// is missing, empty or without DataClass draws nothing (after the fill, for the routines
// that fill).
#include "appframe/images/drawing.h"
#include "appframe/images/image_object.h"

namespace XMedia {

// Draws the entry of the icon file Icon that best fits Rect's size, stretched to it, at the
// rectangle's top-left corner; a rectangle without area draws the system icon size.
void DrawIconStream(QPainter& painter, const QRect& rect, const QByteArray& icon);

// The image in its own size at (X, Y).
void DrawImageObject(QPainter& painter, int x, int y, const TXImageObject* image);
// Stretched (resampled with a kernel) into Rect.
void DrawImageObjectStretched(QPainter& painter, const QRect& rect, const TXImageObject* image,
                              const TXFilterKernel* kernel);
// Fills Rect, then draws the image fitted and centred.
void DrawImageObjectBestFit(QPainter& painter, const QRect& rect, const TXImageObject* image,
                            const TXFilterKernel* kernel);
// Fills Rect, then draws the image so that it covers the rectangle: at full width when the
// rectangle is relatively wider than the image, else at full height. The picture reaches
// beyond the rectangle on the other axis; a caller that must not paint there clips.
void DrawImageObjectFill(QPainter& painter, const QRect& rect, const TXImageObject* image,
                         const TXFilterKernel* kernel);
// Fills Rect, then draws the image fitted into the rectangle less 2 pixels each way and
// centred, inside a 1-pixel bevel (colour A top and left, colour B bottom and right).
void DrawImageObjectFramed(QPainter& painter, const QRect& rect, const TXImageObject* image,
                           const QColor& a, const QColor& b, const TXFilterKernel* kernel);
// Bitmap := Width x Height filled with Background, with the image drawn framed on the whole.
void RenderImageObjectFramed(QImage& bitmap, int width, int height, const TXImageObject* image,
                             const QColor& a, const QColor& b, const TXFilterKernel* kernel,
                             const QColor& background = Qt::white);

} // namespace XMedia
