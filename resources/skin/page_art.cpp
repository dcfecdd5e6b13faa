/*
 * Paints the wizard's larger pictures, its header strips and its share buttons entirely from
 * shapes in code. The helpers at the top draw single motifs in small coordinate grids of their
 * own, and Place maps such a grid onto a box of the target picture, also nested, as with cards
 * inside a folder. The public functions compose these motifs from back to front, so the order of
 * the calls decides what covers what. Both header pictures share their ground and accent
 * functions, which is what lets them join without a seam. A share button is looked up by name in a
 * table that pairs colours with a glyph function.
 */
#include "resources/skin/page_art.h"

#include "resources/skin/art_kit.h"
#include "resources/skin/type_art.h"
#include "resources/skin/wizard_palette.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <functional>

namespace art {

namespace {

// The back is darker than the front, which keeps the flap distinct where it lies over the back.
const Tone kFolderBack{QColor(0xEA, 0xA8, 0x48), QColor(0xCC, 0x7F, 0x22),
                       QColor(0x9E, 0x5E, 0x14)};
const Tone kFolderFront{QColor(0xFD, 0xCB, 0x6E), QColor(0xF0, 0x9A, 0x34),
                        QColor(0xB5, 0x6D, 0x16)};
const Tone kSmiley{QColor(0xFF, 0xD9, 0x75), QColor(0xF6, 0xAA, 0x2A), QColor(0xC8, 0x82, 0x14)};
const QColor kSmileyInk(0x5A, 0x3A, 0x12);
const Tone kCardBody{QColor(0x53, 0x5A, 0x6B), QColor(0x2F, 0x33, 0x3D), QColor(0x22, 0x25, 0x2C)};
const Tone kContact{QColor(0xF3, 0xD6, 0x86), QColor(0xDE, 0xB2, 0x52), QColor(0xA8, 0x82, 0x30)};

// Places a drawing made on a grid of Grid so that it fills Box, turned by Angle degrees
// about the box's centre.
void Place(QPainter& p, const QRectF& box, QSizeF grid, double angle,
           const std::function<void(QPainter&)>& draw) {
    // The steps apply to a grid point in reverse: the grid's centre moves to the origin, is
    // scaled, turned and then carried to the box's centre. A 60 x 80 grid in a 90 x 120 box is
    // scaled by 1.5 both ways. Width and height scale separately, so a box of other proportions
    // stretches the drawing. The turn comes after the scaling and does not skew it, but the
    // corners of a turned drawing reach outside the box.
    p.save();
    p.translate(box.center());
    p.rotate(angle);
    p.scale(box.width() / grid.width(), box.height() / grid.height());
    p.translate(-grid.width() / 2, -grid.height() / 2);
    draw(p);
    p.restore();
}

// An open folder on a 100 x 80 grid; Contents is drawn between its back and its front, so
// that what stands in the folder shows above the front flap.
void DrawFolder(QPainter& p, const std::function<void(QPainter&)>& contents) {
    QPainterPath back;
    back.moveTo(4, 72);
    back.lineTo(4, 10);
    back.quadTo(4, 6, 8, 6);
    back.lineTo(33, 6);
    back.lineTo(39, 12);
    back.lineTo(92, 12);
    back.quadTo(96, 12, 96, 16);
    back.lineTo(96, 72);
    back.quadTo(96, 76, 92, 76);
    back.lineTo(8, 76);
    back.quadTo(4, 76, 4, 72);
    back.closeSubpath();
    DrawBadge(p, back, kFolderBack, 1.2, 2);
    // An empty function is allowed and means an empty folder; calling it would throw.
    if (contents)
        contents(p);
    // The flap starts at y = 29 and hides whatever the contents drew below that. It is wider at
    // the top than at the bottom, which makes the folder look open towards the viewer.
    QPainterPath front;
    front.moveTo(1.5, 32);
    front.quadTo(1.5, 29, 4.5, 29);
    front.lineTo(95.5, 29);
    front.quadTo(98.5, 29, 98.2, 32);
    front.lineTo(93.5, 73);
    front.quadTo(93, 76, 90, 76);
    front.lineTo(10, 76);
    front.quadTo(7, 76, 6.5, 73);
    front.closeSubpath();
    DrawBadge(p, front, kFolderFront, 1.2, 0);
    // A light line just under the flap's upper edge. The pen stays set afterwards, which does no
    // harm under Place, since that restores the painter.
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 31.5), QPointF(94, 31.5));
}

// A green disc with a white tick, centred at Centre.
void DrawCheckBadge(QPainter& p, QPointF centre, double radius) {
    // All measures are shares of the radius, so the badge keeps its look at any size. The white
    // disc goes first and is 12 percent larger, leaving a rim that parts the badge from the
    // picture behind: with radius 25 it reaches 28.
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(centre, radius + radius * 0.12, radius + radius * 0.12);
    p.restore();
    DrawBadge(p, disc, kGreen, radius * 0.06, radius * 0.08);
    QPainterPath tick;
    tick.moveTo(centre + QPointF(-0.45, 0.02) * radius);
    tick.lineTo(centre + QPointF(-0.12, 0.36) * radius);
    tick.lineTo(centre + QPointF(0.48, -0.3) * radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(GlyphPen(Qt::white, radius * 0.24));
    p.drawPath(tick);
}

// A four-pointed sparkle.
void DrawSparkle(QPainter& p, QPointF centre, double size, const QColor& colour) {
    // Four curves run from tip to tip with the centre as control point, which pulls the sides
    // inwards. With size 6 the tips lie 6 from the centre, but the middle of each curve only 1.5
    // across and 1.5 up or down.
    QPainterPath star;
    star.moveTo(centre + QPointF(0, -size));
    star.quadTo(centre, centre + QPointF(size, 0));
    star.quadTo(centre, centre + QPointF(0, size));
    star.quadTo(centre, centre + QPointF(-size, 0));
    star.quadTo(centre, centre + QPointF(0, -size));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(star);
    p.restore();
}

// A memory card on a 60 x 80 grid: slate body with its cut corner, gold contacts, and an
// orange label with a small picture sign.
void DrawMemoryCard(QPainter& p) {
    QPainterPath body;
    body.moveTo(4, 0);
    body.lineTo(46, 0);
    body.lineTo(60, 14);
    body.lineTo(60, 76);
    body.quadTo(60, 80, 56, 80);
    body.lineTo(4, 80);
    body.quadTo(0, 80, 0, 76);
    body.lineTo(0, 4);
    body.quadTo(0, 0, 4, 0);
    body.closeSubpath();
    DrawBadge(p, body, kCardBody, 1.2, 2.4);
    // Six contacts at a pitch of 6.6: the first covers x 6 to 10, the last 39 to 43, so the row
    // ends before the cut corner begins at 46.
    for (int i = 0; i < 6; ++i) {
        QPainterPath contact;
        contact.addRoundedRect(QRectF(6 + i * 6.6, 4, 4, 12), 1, 1);
        DrawBadge(p, contact, kContact, 0.6, 0);
    }
    const QRectF label(6, 32, 48, 42);
    DrawBadge(p, RoundedRect(label, 3), kOrange, 1, 0);
    // A white mountain sign on the label.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QPointF(20, 45), 4, 4);
    QPainterPath hills;
    hills.moveTo(12, 66);
    hills.lineTo(25, 51);
    hills.lineTo(33, 59);
    hills.lineTo(38, 54);
    hills.lineTo(48, 66);
    hills.closeSubpath();
    p.drawPath(hills);
}

// Fills rows 0 to 56 only; DrawHeaderAccent adds the three rows below. The colours change from top
// to bottom and never across, so strips of different widths match at any column.
void DrawHeaderGround(QPainter& p, int width) {
    QLinearGradient smoke(0, 0, 0, 57);
    smoke.setColorAt(0, kSmokeTop);
    smoke.setColorAt(1, kSmokeBottom);
    p.fillRect(QRect(0, 0, width, 57), smoke);
    p.fillRect(QRect(0, 0, width, 1), kSmokeTop.lighter(112));
}

void DrawHeaderAccent(QPainter& p, int width) {
    p.fillRect(QRect(0, 57, width, 1), kOrange.Light);
    p.fillRect(QRect(0, 58, width, 2), kOrange.Base);
}

// The outline of a photo print, quiet, for the header.
void DrawPrintOutline(QPainter& p, QPointF centre, double angle) {
    // The card is laid around the origin, so the turn is about its own centre. The low alpha
    // values let the header's ground show through.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF card(-23, -17, 46, 34);
    p.setPen(QPen(QColor(255, 255, 255, 95), 1.2));
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawRoundedRect(card, 2.5, 2.5);
    const QRectF inner = card.adjusted(4, 4, -4, -4);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner);
    p.setBrush(QColor(255, 255, 255, 70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(inner.topLeft() + QPointF(9, 7), 3, 3);
    QPainterPath hill;
    hill.moveTo(inner.bottomLeft());
    hill.lineTo(inner.left() + 15, inner.top() + 12);
    hill.lineTo(inner.left() + 24, inner.bottom() - 7);
    hill.lineTo(inner.left() + 30, inner.top() + 16);
    hill.lineTo(inner.bottomRight());
    hill.closeSubpath();
    p.drawPath(hill);
    p.restore();
}

// One share button: the name ShareButton searches for, the colours of its tile, and the function
// that draws the white sign in the coordinates of the 23 x 23 button.
struct ShareLook {
    const char* Name;
    Tone Tile;
    // Gets the tile's current base colour, so that a sign can paint holes in itself that match the
    // tile, also when it is highlighted.
    std::function<void(QPainter&, const QColor& tile)> Glyph;
};

// The colour goes unused, as this sign has no holes; the parameter is there to fit ShareLook's
// Glyph.
void ThumbsUp(QPainter& p, const QColor&) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5, 10.5, 3, 7.5), 0.8, 0.8);
    QPainterPath hand;
    hand.moveTo(9, 10.5);
    hand.lineTo(11.4, 5.9);
    hand.quadTo(12.2, 4.5, 13.4, 5.2);
    hand.quadTo(14.4, 5.8, 14, 7.3);
    hand.lineTo(13.4, 9.4);
    hand.lineTo(16.4, 9.4);
    hand.quadTo(17.9, 9.5, 17.6, 11);
    hand.lineTo(16.7, 16.5);
    hand.quadTo(16.4, 18, 15, 18);
    hand.lineTo(9, 18);
    hand.closeSubpath();
    p.drawPath(hand);
}

void Plus(QPainter& p, const QColor&) {
    p.setPen(GlyphPen(Qt::white, 3));
    p.drawLine(QPointF(11.5, 6.5), QPointF(11.5, 16.5));
    p.drawLine(QPointF(6.5, 11.5), QPointF(16.5, 11.5));
}

// The tail starts at y = 14, inside the bubble that ends at 15, so the union is one shape without
// a gap. The three dots are painted in the tile's colour and look like holes.
void Bubble(QPainter& p, const QColor& tile) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(4.5, 5.5, 14, 9.5), 3, 3);
    QPainterPath tail;
    tail.moveTo(7.5, 14);
    tail.lineTo(6.5, 18.5);
    tail.lineTo(11.5, 14);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(bubble.united(tail));
    p.setBrush(tile);
    for (double x : {8.2, 11.5, 14.8})
        p.drawEllipse(QPointF(x, 10.25), 1.1, 1.1);
}

// The triangle takes over at y = 11.8, where it is 4.3 wide to each side and the circle about
// 4.27, so the outline runs on almost without a step.
void Pin(QPainter& p, const QColor& tile) {
    QPainterPath head;
    head.addEllipse(QPointF(11.5, 9.4), 4.9, 4.9);
    QPainterPath point;
    point.moveTo(7.2, 11.8);
    point.lineTo(15.8, 11.8);
    point.lineTo(11.5, 18.6);
    point.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head.united(point));
    p.setBrush(tile);
    p.drawEllipse(QPointF(11.5, 9.4), 1.9, 1.9);
}

// The names have to match those that draw_wizard_pictures asks for. Glyph functions work on a
// fixed grid, so a new one should keep to the tile from 1.5 to 21.5.
const QList<ShareLook>& ShareLooks() {
    static const QList<ShareLook> looks{
        {"facebook",
         {QColor(0x5A, 0x7F, 0xC4), QColor(0x3A, 0x5C, 0xA0), QColor(0x2A, 0x46, 0x7E)},
         ThumbsUp},
        {"googleplus",
         {QColor(0xEA, 0x6A, 0x58), QColor(0xCB, 0x43, 0x31), QColor(0xA1, 0x32, 0x22)},
         Plus},
        {"twitter",
         {QColor(0x62, 0xC0, 0xF0), QColor(0x24, 0x97, 0xD6), QColor(0x1B, 0x78, 0xAD)},
         Bubble},
        {"pinterest",
         {QColor(0xE2, 0x55, 0x60), QColor(0xBB, 0x24, 0x31), QColor(0x90, 0x1A, 0x24)},
         Pin},
    };
    return looks;
}

} // namespace

QImage StartPicture() {
    return Render(QSize(400, 200), [](QPainter& p) {
        // The way the files take, from the card into the folder.
        QPainterPath way;
        // The dotted way is painted first, so the cards and the folder cover it wherever they
        // overlap.
        way.moveTo(112, 70);
        way.cubicTo(160, 10, 270, -4, 318, 90);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(kOrange.Base.red(), kOrange.Base.green(), kOrange.Base.blue(), 130),
                      2.4, Qt::DotLine, Qt::RoundCap));
        p.drawPath(way);
        Place(p, QRectF(26, 50, 90, 120), QSizeF(60, 80), -9, DrawMemoryCard);
        Place(p, QRectF(132, 10, 60, 60), QSizeF(72, 72), -14,
              [](QPainter& s) { DrawTypeCard(s, TypeGroup::Audio); });
        Place(p, QRectF(204, 2, 64, 64), QSizeF(72, 72), 7,
              [](QPainter& s) { DrawTypeCard(s, TypeGroup::Video); });
        // Two nested placements multiply. The folder's grid is scaled by about 1.34, so the card
        // of 60 units comes out about 80 wide; its top at -8 lies above the folder's back, and
        // everything below the flap's edge at 29 is hidden.
        Place(p, QRectF(258, 76, 134, 107), QSizeF(100, 80), 0, [](QPainter& q) {
            DrawFolder(q, [](QPainter& r) {
                Place(r, QRectF(16, -8, 60, 60), QSizeF(72, 72), -8,
                      [](QPainter& s) { DrawTypeCard(s, TypeGroup::Picture); });
            });
        });
        // Comes after the folder so that it lies on the folder's lower right corner. Its rim
        // reaches about 19 from the centre, to x = 395 of 400.
        DrawCheckBadge(p, QPointF(376, 174), 17);
        DrawSparkle(p, QPointF(124, 34), 6, kOrange.Light);
        DrawSparkle(p, QPointF(290, 22), 5, kMusic.Light);
        DrawSparkle(p, QPointF(200, 86), 4, kOrange.Base);
    });
}

QImage SmileyPicture() {
    return Render64(64, [](QPainter& p) {
        QPainterPath disc;
        disc.addEllipse(QPointF(32, 31), 28.5, 28.5);
        DrawBadge(p, disc, kSmiley);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 80));
        // An ellipse is always drawn along the axes, so the painter itself is moved and turned for
        // the slanted highlight, then restored before the eyes.
        p.save();
        p.translate(21, 15);
        p.rotate(-28);
        p.drawEllipse(QPointF(0, 0), 10, 4.5);
        p.restore();
        p.setBrush(kSmileyInk);
        p.drawEllipse(QPointF(23, 25.5), 3.4, 4.8);
        p.drawEllipse(QPointF(41, 25.5), 3.4, 4.8);
        QPainterPath smile;
        smile.moveTo(18.5, 36);
        // The control points at y = 48.5 are not reached; the middle of the mouth hangs down to
        // about 45.4.
        smile.cubicTo(23, 48.5, 41, 48.5, 45.5, 36);
        p.setBrush(Qt::NoBrush);
        p.setPen(GlyphPen(kSmileyInk, 4.4));
        p.drawPath(smile);
    });
}

QImage ArrowPicture() {
    return Render64(64, [](QPainter& p) {
        QPainterPath disc;
        disc.addEllipse(QPointF(32, 31), 28.5, 28.5);
        DrawBadge(p, disc, kGreen);
        p.setPen(GlyphPen(Qt::white, 7));
        p.drawLine(QPointF(17, 31), QPointF(43, 31));
        QPainterPath head;
        head.moveTo(32.5, 19.5);
        head.lineTo(45, 31);
        head.lineTo(32.5, 42.5);
        // The head is an open line of two strokes; a brush would fill it into a triangle.
        p.setBrush(Qt::NoBrush);
        p.drawPath(head);
    });
}

QImage HeaderTile() {
    // A new QImage of this kind holds undefined pixels. Ground and accent together must cover all
    // 60 rows: 57 + 1 + 2.
    QImage picture(404, 60, QImage::Format_RGB32);
    QPainter p(&picture);
    DrawHeaderGround(p, picture.width());
    DrawHeaderAccent(p, picture.width());
    return picture;
}

QImage HeaderTop() {
    QImage picture(473, 60, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    DrawHeaderGround(p, picture.width());
    // A warm glow at the right that dies out well before the left edge, so the tile joins
    // seamlessly.
    QRadialGradient glow(QPointF(425, 90), 300);
    glow.setColorAt(0, QColor(kOrange.Base.red(), kOrange.Base.green(), kOrange.Base.blue(), 150));
    glow.setColorAt(0.55,
                    QColor(kOrange.Base.red(), kOrange.Base.green(), kOrange.Base.blue(), 40));
    glow.setColorAt(1, QColor(kOrange.Base.red(), kOrange.Base.green(), kOrange.Base.blue(), 0));
    p.fillRect(QRect(0, 0, picture.width(), 57), glow);
    // Turned prints can reach past the ground: the last one, 17 degrees at y = 35, extends to
    // about row 58 and would otherwise run into the accent's rows.
    p.setClipRect(QRect(0, 0, picture.width(), 57));
    DrawPrintOutline(p, QPointF(338, 33), -13);
    DrawPrintOutline(p, QPointF(392, 27), 3);
    DrawPrintOutline(p, QPointF(446, 35), 17);
    // Has to come before the accent, whose rows lie outside the clip and would stay undefined.
    p.setClipping(false);
    DrawHeaderAccent(p, picture.width());
    return picture;
}

QImage FinishPicture() {
    return Render(QSize(624, 257), [](QPainter& p) {
        // A soft light behind the folder, wider than high.
        p.save();
        p.translate(312, 150);
        // Flattens the circle to 260 by 104 to each side. The gradient is squeezed with it, so the
        // light still fades to nothing exactly at the ellipse's edge.
        p.scale(1, 0.4);
        QRadialGradient light(QPointF(0, 0), 260);
        light.setColorAt(0, QColor(255, 255, 255, 170));
        light.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawEllipse(QPointF(0, 0), 260, 260);
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 24));
        p.drawEllipse(QPointF(312, 243), 118, 7);
        // Prints that spilled out on both sides.
        Place(p, QRectF(112, 150, 86, 86), QSizeF(72, 72), -11,
              [](QPainter& s) { DrawTypeCard(s, TypeGroup::Picture); });
        Place(p, QRectF(428, 150, 86, 86), QSizeF(72, 72), 9,
              [](QPainter& s) { DrawTypeCard(s, TypeGroup::Picture); });
        // The folder's grid is doubled here. Its cards overlap, and the video card comes last to
        // stand in front; its top at -18 lies 36 pixels above the folder's box.
        Place(p, QRectF(212, 82, 200, 160), QSizeF(100, 80), 0, [](QPainter& q) {
            DrawFolder(q, [](QPainter& r) {
                Place(r, QRectF(6, -8, 40, 40), QSizeF(72, 72), -15,
                      [](QPainter& s) { DrawTypeCard(s, TypeGroup::Picture); });
                Place(r, QRectF(54, -8, 40, 40), QSizeF(72, 72), 14,
                      [](QPainter& s) { DrawTypeCard(s, TypeGroup::Audio); });
                Place(r, QRectF(29, -18, 42, 42), QSizeF(72, 72), -1,
                      [](QPainter& s) { DrawTypeCard(s, TypeGroup::Video); });
            });
        });
        DrawCheckBadge(p, QPointF(382, 206), 25);
        DrawSparkle(p, QPointF(170, 96), 9, kOrange.Light);
        DrawSparkle(p, QPointF(196, 132), 5, kMusic.Light);
        DrawSparkle(p, QPointF(446, 88), 8, kMusic.Light);
        DrawSparkle(p, QPointF(470, 132), 5, kOrange.Base);
        DrawSparkle(p, QPointF(96, 140), 4, kOrange.Base);
        DrawSparkle(p, QPointF(530, 150), 4, kOrange.Light);
    });
}

QImage ShareButton(const QString& name, bool hot) {
    for (const ShareLook& look : ShareLooks()) {
        if (name != QLatin1String(look.Name))
            continue;
        // A copy, because the table is shared by all calls and the highlight must not stay in it.
        Tone tone = look.Tile;
        if (hot) {
            tone.Light = tone.Light.lighter(112);
            tone.Base = tone.Base.lighter(114);
        }
        return Render(QSize(23, 23), [&](QPainter& p) {
            DrawBadge(p, RoundedRect(QRectF(1.5, 1.5, 20, 20), 4.5), tone, 1, 0.8);
            if (hot) {
                p.setPen(QPen(QColor(255, 255, 255, 110), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(2.5, 2.5, 18, 18), 3.5, 3.5);
            }
            // Passes the colour after the highlight, so the dots of a hot bubble match its lighter
            // tile.
            look.Glyph(p, tone.Base);
        });
    }
    // A name that is not in the table gives a null image, which the caller has to expect.
    return QImage();
}

} // namespace art
