/*
 * Draws pictures from vector shapes and turns them into bytes or text. Render prepares the canvas
 * and runs a drawing on it, for which the badge, pen and path helpers supply the parts; Png and
 * Bmp encode the result, and ArrayOf and WriteFile put it out.
 */
#include "resources/skin/art_kit.h"

#include "appframe/images/picture_reader.h"

#include <QFile>
#include <QLinearGradient>

namespace art {

QImage Render(QSize size, const Drawing& draw, QSizeF grid) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 32 pixel picture on a 64 grid is scaled by 0.5. Each axis has its own factor, so a grid of
    // other proportions stretches the drawing.
    if (!grid.isEmpty())
        painter.scale(size.width() / grid.width(), size.height() / grid.height());
    draw(painter);
    return picture;
}

QImage Render64(int size, const Drawing& draw) {
    return Render(QSize(size, size), draw, QSizeF(64, 64));
}

QLinearGradient VerticalGradient(const Tone& tone, double top, double bottom) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, tone.Light);
    gradient.setColorAt(1, tone.Base);
    return gradient;
}

void DrawBadge(QPainter& painter, const QPainterPath& shape, const Tone& tone, double rim,
               double shadowDrop) {
    painter.save();
    painter.setPen(Qt::NoPen);
    if (shadowDrop > 0) {
        // Black at 28 of 255, about 11 percent, painted first so that the badge covers all but the
        // shifted edge.
        painter.setBrush(QColor(0, 0, 0, 28));
        painter.drawPath(shape.translated(0, shadowDrop));
    }
    const QRectF box = shape.boundingRect();
    painter.setBrush(VerticalGradient(tone, box.top(), box.bottom()));
    painter.setPen(rim > 0 ? QPen(tone.Rim, rim) : QPen(Qt::NoPen));
    painter.drawPath(shape);
    painter.restore();
}

QPen GlyphPen(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath RoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QByteArray Png(const QImage& picture) {
    return XMedia::WritePicture(picture, "png");
}

QByteArray Bmp(const QImage& picture) {
    // RGB32 drops the alpha, so pixels left transparent by Render come out black.
    return XMedia::WritePicture(picture.convertToFormat(QImage::Format_RGB32), "bmp");
}

QString ArrayOf(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size() * 4);
    for (int i = 0; i < bytes.size(); ++i) {
        // The cast keeps bytes above 127 from printing as negative where char is signed.
        text += QString::number(uint8_t(bytes[i]));
        text += (i + 1) % 24 == 0 ? QStringLiteral(",\n    ") : QStringLiteral(",");
    }
    return text;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure, and so does a failed flush of buffered bytes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

} // namespace art
