// Draws the pictures of the standard skin image sets and the program's icon, and writes them
// as a C++ source of byte arrays that the build compiles into the program:
//   draw_skin_pictures <output.cpp> [<folder for the PNG files>]
// or draws the program's icon alone, as the PNG file that its menu entry names:
//   draw_skin_pictures --program-icon <file.png>
#include "appframe/images/icon_writer.h"
#include "resources/skin/art_kit.h"

#include <cstdio>

namespace {

using art::DrawBadge;
using art::GlyphPen;
using art::Render64;
using art::Tone;

const Tone kInformation{QColor(0x5B, 0x98, 0xE0), QColor(0x2E, 0x6D, 0xC4),
                        QColor(0x22, 0x55, 0x9C)};
const Tone kQuestion{QColor(0x4C, 0xB5, 0xA6), QColor(0x23, 0x8C, 0x7F), QColor(0x1A, 0x6E, 0x64)};
const Tone kError{QColor(0xEC, 0x6F, 0x66), QColor(0xCF, 0x3E, 0x35), QColor(0xA8, 0x2E, 0x27)};
const Tone kWarning{QColor(0xFB, 0xC8, 0x4A), QColor(0xF0, 0xA1, 0x1E), QColor(0xBD, 0x7A, 0x0E)};
const QColor kGlyphLight(0xFF, 0xFF, 0xFF);
const QColor kGlyphDark(0x4A, 0x33, 0x00);

void DrawDisc(QPainter& painter, const Tone& tone) {
    QPainterPath disc;
    disc.addEllipse(QPointF(32, 31), 28.5, 28.5);
    DrawBadge(painter, disc, tone);
}

void DrawInformation(QPainter& painter) {
    DrawDisc(painter, kInformation);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGlyphLight);
    painter.drawEllipse(QPointF(32, 18.5), 4.3, 4.3);
    painter.setPen(GlyphPen(kGlyphLight, 7));
    painter.drawLine(QPointF(32, 29), QPointF(32, 45));
}

void DrawQuestion(QPainter& painter) {
    DrawDisc(painter, kQuestion);
    QPainterPath hook;
    hook.moveTo(23.5, 23.5);
    hook.cubicTo(23.5, 12.5, 40.5, 12.5, 40.5, 22.5);
    hook.cubicTo(40.5, 29.5, 32, 29, 32, 36);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(GlyphPen(kGlyphLight, 6.4));
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGlyphLight);
    painter.drawEllipse(QPointF(32, 45.5), 4, 4);
}

void DrawError(QPainter& painter) {
    DrawDisc(painter, kError);
    painter.setPen(GlyphPen(kGlyphLight, 7));
    painter.drawLine(QPointF(23, 22), QPointF(41, 40));
    painter.drawLine(QPointF(41, 22), QPointF(23, 40));
}

void DrawWarning(QPainter& painter) {
    // A triangle with rounded corners: the outline of a round-joined stroke.
    QPainterPath triangle;
    triangle.moveTo(32, 8.5);
    triangle.lineTo(57.5, 53);
    triangle.lineTo(6.5, 53);
    triangle.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(7);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath rounded = stroker.createStroke(triangle).united(triangle).simplified();
    DrawBadge(painter, rounded, kWarning);
    painter.setPen(GlyphPen(kGlyphDark, 6));
    painter.drawLine(QPointF(32, 24), QPointF(32, 38));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGlyphDark);
    painter.drawEllipse(QPointF(32, 46.5), 3.6, 3.6);
}

// The program's icon: a photo on a slate tile with a green arrow that turns back, drawn
// with less detail at small sizes.
void DrawProgramIcon(QPainter& painter, int size) {
    const bool small = size <= 16;
    const QColor slateLight(0x4A, 0x66, 0x9A), slate(0x27, 0x3F, 0x6E), slateRim(0x1C, 0x2F, 0x55);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
    DrawBadge(painter, tile, Tone{slateLight, slate, slateRim});

    const QRectF card = small ? QRectF(11, 13, 42, 36) : QRectF(11, 12, 42, 34);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF5, 0xF7, 0xFB));
    painter.drawRoundedRect(card, 3, 3);
    const QRectF photo =
        card.adjusted(small ? 4 : 3.5, small ? 4 : 3.5, small ? -4 : -3.5, small ? -4 : -3.5);
    painter.save();
    painter.setClipRect(photo);
    painter.setBrush(QColor(0x9F, 0xCB, 0xF2));
    painter.drawRect(photo);
    if (!small) {
        painter.setBrush(QColor(0xF6, 0xC3, 0x43));
        painter.drawEllipse(QPointF(photo.left() + 8, photo.top() + 7), 4.2, 4.2);
    }
    QPainterPath hills;
    hills.moveTo(photo.left(), photo.bottom());
    hills.lineTo(photo.left() + photo.width() * 0.38, photo.top() + photo.height() * 0.42);
    hills.lineTo(photo.left() + photo.width() * 0.60, photo.top() + photo.height() * 0.70);
    hills.lineTo(photo.left() + photo.width() * 0.76, photo.top() + photo.height() * 0.52);
    hills.lineTo(photo.right(), photo.top() + photo.height() * 0.80);
    hills.lineTo(photo.right(), photo.bottom());
    hills.closeSubpath();
    painter.setBrush(QColor(0x3E, 0x8E, 0x68));
    painter.drawPath(hills);
    painter.restore();

    if (small)
        return;
    // The arrow that brings the photo back: a green disc with a white turning arrow.
    const QPointF centre(46, 46);
    painter.setPen(QPen(QColor(0xF5, 0xF7, 0xFB), 2.4));
    painter.setBrush(QColor(0x2F, 0xA3, 0x6B));
    painter.drawEllipse(centre, 13, 13);
    QPainterPath arc;
    const QRectF ring(centre.x() - 6.5, centre.y() - 6.5, 13, 13);
    arc.arcMoveTo(ring, 130);
    arc.arcTo(ring, 130, -280);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(GlyphPen(Qt::white, 3));
    painter.drawPath(arc);
    // The arrow head at the arc's start, pointing along the turn.
    QPainterPath head;
    const QPointF tip = arc.pointAtPercent(0);
    head.moveTo(tip + QPointF(-5.2, -1.2));
    head.lineTo(tip + QPointF(1.6, -3.4));
    head.lineTo(tip + QPointF(0.6, 3.6));
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(head);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_skin_pictures <output.cpp> [<png folder>]\n"
                             "       draw_skin_pictures --program-icon <file.png>\n");
        return 2;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--program-icon") {
        // Large enough for a menu or a dock, which scale it down.
        constexpr int kMenuIconSize = 128;
        const QByteArray png = art::Png(
            Render64(kMenuIconSize, [](QPainter& p) { DrawProgramIcon(p, kMenuIconSize); }));
        if (png.isEmpty() || !art::WriteFile(QString::fromLocal8Bit(argv[2]), png)) {
            std::fprintf(stderr, "draw_skin_pictures: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    QList<QImage> iconSizes;
    for (int size : {16, 24, 32, 48, 256})
        iconSizes.append(Render64(size, [size](QPainter& p) { DrawProgramIcon(p, size); }));
    const QList<std::pair<QString, QByteArray>> resources{
        {QStringLiteral("Information"), art::Png(Render64(64, DrawInformation))},
        {QStringLiteral("Question"), art::Png(Render64(64, DrawQuestion))},
        {QStringLiteral("Error"), art::Png(Render64(64, DrawError))},
        {QStringLiteral("Warning"), art::Png(Render64(64, DrawWarning))},
        {QStringLiteral("MAINICON"), XMedia::WriteIconFile(iconSizes)},
    };

    QString source = QStringLiteral(
        "// Written by draw_skin_pictures (resources/skin) at build time; do not edit.\n"
        "#include \"appframe/skin/skin_pictures.h\"\n\n"
        "namespace XLoom {\n\nnamespace {\n\n");
    for (const auto& [name, bytes] : resources) {
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "draw_skin_pictures: %s could not be drawn\n", qPrintable(name));
            return 1;
        }
        source += QStringLiteral("const unsigned char k%1[] = {\n    %2};\n\n")
                      .arg(name, art::ArrayOf(bytes));
    }
    source += QStringLiteral("struct Resource {\n    const char* Name;\n    const unsigned char* "
                             "Data;\n    int Size;\n};\n\nconst Resource kResources[] = {\n");
    for (const auto& [name, bytes] : resources)
        source += QStringLiteral("    {\"%1\", k%1, int(sizeof k%1)},\n").arg(name);
    source += QStringLiteral(
        "};\n\n} // namespace\n\n"
        "QByteArray SkinPictureResource(const QString& name) {\n"
        "    for (const Resource& r : kResources)\n"
        "        if (name == QLatin1String(r.Name))\n"
        "            return QByteArray::fromRawData(reinterpret_cast<const char*>(r.Data), "
        "r.Size);\n"
        "    return QByteArray();\n}\n\n} // namespace XLoom\n");
    if (!art::WriteFile(QString::fromLocal8Bit(argv[1]), source.toUtf8())) {
        std::fprintf(stderr, "draw_skin_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc > 2)
        for (const auto& [name, bytes] : resources)
            art::WriteFile(QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + name +
                               (name == QLatin1String("MAINICON") ? ".ico" : ".png"),
                           bytes);
    return 0;
}
