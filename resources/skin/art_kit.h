#pragma once
// What the picture generators share: rendering a drawing into a picture of any size from a
// design grid, the badge look (soft shadow, vertical gradient, darker rim), encoding, and
// writing the generated C++ source. Everything is drawn from shapes (no fonts), so the output
// is the same on every machine.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <functional>

namespace art {

using Drawing = std::function<void(QPainter&)>;

// A base colour, its lighter top and darker rim.
struct Tone {
    QColor Light, Base, Rim;
};

// A transparent picture of Size with Draw's coordinates scaled from a design grid of Grid
// (the picture's own size when empty) and antialiasing on.
QImage Render(QSize size, const Drawing& draw, QSizeF grid = QSizeF());
// Size x Size pixels drawn on a 64 x 64 grid.
QImage Render64(int size, const Drawing& draw);

QLinearGradient VerticalGradient(const Tone& tone, double top, double bottom);
// Shape in its tone with a soft shadow below it and a thin darker rim of Rim width.
void DrawBadge(QPainter& painter, const QPainterPath& shape, const Tone& tone, double rim = 1.6,
               double shadowDrop = 1.6);
QPen GlyphPen(const QColor& colour, double width);
QPainterPath RoundedRect(const QRectF& rect, double radius);

QByteArray Png(const QImage& picture);
// A 32-bit bitmap file of the picture (opaque pictures, such as header strips).
QByteArray Bmp(const QImage& picture);

// Bytes as the body of a C array: decimal numbers, 24 to a line.
QString ArrayOf(const QByteArray& bytes);
bool WriteFile(const QString& path, const QByteArray& bytes);

} // namespace art
