/*
 * Resolves a cursor id by looking in a shared table first, then drawing one of the program's own
 * pictures, and otherwise falling back to a Qt standard shape. The own pictures are vector paths
 * on a 32 by 32 grid, painted once and then kept in the table. A cursor set by the program goes
 * into the same table and so takes precedence over both other sources.
 */
#include "core/windows/screen_cursors.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace XCore {

namespace {

QHash<int, QCursor>& Table() {
    // Never destroyed: cursor pictures must not outlive the GUI application's teardown.
    static auto* table = new QHash<int, QCursor>;
    return *table;
}

// Several ids share a shape where Qt has no separate one for each. Unknown ids, and the program's
// own positive ids too, end at the arrow, which is what they show if no picture can be used.
Qt::CursorShape StandardShape(int id) {
    switch (id) {
    case 0:
    case -2:
        return Qt::ArrowCursor;
    case -1:
        return Qt::BlankCursor;
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -10:
        return Qt::UpArrowCursor;
    case -11:
        return Qt::WaitCursor;
    case -12:
    case -16:
        return Qt::DragCopyCursor;
    case -13:
    case -18:
        return Qt::ForbiddenCursor;
    case -14:
        return Qt::SplitHCursor;
    case -15:
        return Qt::SplitVCursor;
    case -17:
    case -19:
        return Qt::BusyCursor;
    case -20:
        return Qt::WhatsThisCursor;
    case -21:
        return Qt::PointingHandCursor;
    case -22:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// A white shape with a dark outline, as the standard cursors are drawn.
void Outline(QPainter& p, const QPainterPath& path) {
    // The pen is centred on the path, so 0.7 of its 1.4 pixels falls outside. Shapes need about a
    // pixel of room to the image edge or their outline is clipped.
    p.setPen(QPen(QColor(20, 20, 20), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

QPainterPath MoveShape() {
    // Four arrows around the centre (16, 16), joined by a cross of shafts.
    QPainterPath path;
    const QPointF c(16, 16);
    QPolygonF arrow;
    // Points are relative to the centre; after the shift the upper tip (0, -14) lands at (16, 2)
    // and the lower at (16, 30). The first point is repeated at the end, which closes the outline.
    arrow << QPointF(0, -14) << QPointF(5, -8) << QPointF(1.8, -8) << QPointF(1.8, -1.8)
          << QPointF(8, -1.8) << QPointF(8, -5) << QPointF(14, 0) << QPointF(8, 5)
          << QPointF(8, 1.8) << QPointF(1.8, 1.8) << QPointF(1.8, 8) << QPointF(5, 8)
          << QPointF(0, 14) << QPointF(-5, 8) << QPointF(-1.8, 8) << QPointF(-1.8, 1.8)
          << QPointF(-8, 1.8) << QPointF(-8, 5) << QPointF(-14, 0) << QPointF(-8, -5)
          << QPointF(-8, -1.8) << QPointF(-1.8, -1.8) << QPointF(-1.8, -8) << QPointF(-5, -8)
          << QPointF(0, -14);
    path.addPolygon(arrow.translated(c));
    return path;
}

QPainterPath PointShape() {
    // A hand with the index finger up; the finger's tip is the hot spot (13, 2).
    QPainterPath finger;
    // The finger spans x 10.5 to 15.5 from y 2 down, so its middle is x 13, matching the hot spot.
    // Moving it means changing the hot spot in OwnCursorImage as well.
    finger.addRoundedRect(QRectF(10.5, 2, 5, 16), 2.5, 2.5);
    QPainterPath palm;
    palm.addRoundedRect(QRectF(10.5, 12, 14.5, 17), 4, 4);
    QPainterPath knuckles;
    knuckles.addRoundedRect(QRectF(15, 10.5, 4.5, 8), 2.2, 2.2);
    knuckles.addRoundedRect(QRectF(19, 11.5, 4.5, 8), 2.2, 2.2);
    knuckles.addRoundedRect(QRectF(22, 13, 3.5, 7), 1.7, 1.7);
    QPainterPath thumb;
    QPolygonF t;
    t << QPointF(11, 19) << QPointF(6.5, 15) << QPointF(4.5, 16.5) << QPointF(5, 19)
      << QPointF(11, 26);
    thumb.addPolygon(t);
    thumb.closeSubpath();
    // The parts overlap and are merged into one outline; drawn separately, each would show its
    // dark edge across the hand.
    return finger.united(palm).united(knuckles).united(thumb).simplified();
}

QPainterPath PickShape() {
    // A dropper lying from the top right down to its tip at the hot spot (3, 28).
    QPainterPath path;
    QPolygonF tube;
    // The first point is the tip and must stay equal to the hot spot that OwnCursorImage reports.
    tube << QPointF(3, 28) << QPointF(4, 24) << QPointF(17, 11) << QPointF(20, 14)
         << QPointF(7, 27);
    path.addPolygon(tube);
    // A polygon is added as an open path when its last point differs from its first, so it is
    // closed here to get its final edge.
    path.closeSubpath();
    QPainterPath collar;
    QPolygonF c;
    c << QPointF(14, 11) << QPointF(18, 7) << QPointF(24, 13) << QPointF(20, 17);
    collar.addPolygon(c);
    collar.closeSubpath();
    QPainterPath bulb;
    bulb.addEllipse(QPointF(24.5, 6.5), 5, 5);
    return path.united(collar).united(bulb).simplified();
}

} // namespace

QImage OwnCursorImage(int id, QPoint& hotSpot) {
    QPainterPath shape;
    switch (id) {
    case crOwnMove:
        shape = MoveShape();
        hotSpot = QPoint(16, 16);
        break;
    case crOwnPoint:
        shape = PointShape();
        hotSpot = QPoint(13, 2);
        break;
    case crOwnPick:
        shape = PickShape();
        hotSpot = QPoint(3, 28);
        break;
    default:
        // HotSpot is left as the caller passed it; the null image is the sign that the id has no
        // picture.
        return QImage();
    }
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting on it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Outline(p, shape);
    // Painted after the outline so that the blue lies over the white filling, and without a pen so
    // that it gets no edge of its own.
    if (id == crOwnPick) {
        // The liquid in the tube.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 200));
        QPolygonF liquid;
        liquid << QPointF(4.6, 25.3) << QPointF(10, 20) << QPointF(12.5, 22.5) << QPointF(6.8, 27);
        p.drawPolygon(liquid);
    }
    return image;
}

QCursor ScreenCursor(int id) {
    QHash<int, QCursor>& table = Table();
    // Looking here first lets SetScreenCursor replace a standard shape or an own picture, and
    // spares drawing a picture again.
    if (auto it = table.constFind(id); it != table.constEnd())
        return *it;
    const Qt::CursorShape shape = StandardShape(id);
    QPoint hotSpot;
    const QImage own = OwnCursorImage(id, hotSpot);
    // Cursors from pictures need the GUI application.
    if (own.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QCursor(shape);
    QCursor cursor(QPixmap::fromImage(own), hotSpot.x(), hotSpot.y());
    // Stored with its hot spot; later calls return copies of this cursor.
    table.insert(id, cursor);
    return cursor;
}

void SetScreenCursor(int id, const QCursor& cursor) {
    Table().insert(id, cursor);
}

} // namespace XCore
