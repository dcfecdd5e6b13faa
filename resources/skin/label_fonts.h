#pragma once
// The two letterings of the type labels, both our own and made of shapes: a pixel font of
// 5 rows for the 22 x 16 icons (set pixel by pixel, so it stays sharp), and a stroke font
// for the large pictures (capital letters and digits drawn as lines on a 4 x 6 grid).
#include <QPainter>
#include <QString>

namespace art {

// Pixel font: the width of Text in pixels (glyphs 3 pixels wide, M, N and W wider, one
// pixel apart), and its drawing with the top-left corner at (X, Y) in Colour.
constexpr int kPixelFontHeight = 5;
int PixelTextWidth(const QString& text);
void DrawPixelText(QImage& picture, int x, int y, const QString& text, const QColor& colour);

// Stroke font: glyphs of Height pixels (cap height), their lines Height / 6 * Weight thick.
double StrokeTextWidth(const QString& text, double height);
void DrawStrokeText(QPainter& painter, QPointF topLeft, const QString& text, double height,
                    const QColor& colour, double weight = 0.95);

} // namespace art
