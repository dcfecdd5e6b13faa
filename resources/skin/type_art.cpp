/*
 * Paints the pictures for the groups of file types, the extension tags laid over them and the sort
 * arrows. The large and double-size pictures are drawn as shapes through Render, while the 22 x 16
 * ones start from a transparent image and are set largely pixel by pixel. DrawTypeCard holds the
 * card drawings on the 72 x 72 grid, and SmallGenericPicture2x scales the same drawings down.
 * Picture and tag of one size share a canvas, so they line up when laid at the same origin.
 */
#include "resources/skin/type_art.h"

#include "resources/skin/art_kit.h"
#include "resources/skin/label_fonts.h"
#include "resources/skin/wizard_palette.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace art {

namespace {

constexpr QSize kLarge(72, 72);
constexpr QSize kSmall(22, 16);

// The card every large generic picture stands on, and the photo area inside a print.
const QRectF kLargeCard(8.5, 13.5, 55, 42);
// Sits 4 in from the card's left, top and right edges but 7 from its bottom (55.5 - 48.5), which
// gives the print a broader lower margin.
const QRectF kLargeInner(12.5, 17.5, 47, 31);
// The same at 22 x 16, on whole pixels.
const QRect kSmallCard(0, 1, 16, 12);

const Tone& TagTone(TypeGroup group) {
    switch (group) {
    case TypeGroup::Video:
        return kVideoTag;
    case TypeGroup::Audio:
        return kAudioTag;
    default:
        return kPictureTag;
    }
}

QString LabelText(const QString& extension) {
    return extension.startsWith(u'.') ? extension.mid(1).toUpper() : extension.toUpper();
}

// A landscape in Area: sky, sun, a far and a near hill.
void DrawLandscape(QPainter& p, const QRectF& area) {
    p.save();
    // The clip must go again before returning, as DrawLargePhoto then strokes an outline that lies
    // half outside the area.
    p.setClipRect(area);
    QLinearGradient sky(0, area.top(), 0, area.bottom());
    sky.setColorAt(0, kSkyTop);
    sky.setColorAt(0.75, kSkyHorizon);
    p.fillRect(area, sky);
    const QPointF sun(area.left() + area.width() * 0.27, area.top() + area.height() * 0.32);
    QRadialGradient halo(sun, area.height() * 0.32);
    halo.setColorAt(0, QColor(255, 240, 190, 150));
    halo.setColorAt(1, QColor(255, 240, 190, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(sun, area.height() * 0.32, area.height() * 0.32);
    p.setBrush(kSun);
    p.drawEllipse(sun, area.height() * 0.14, area.height() * 0.14);
    // Points are given as fractions of the area, with y downwards, so one landscape serves both
    // the 47 x 31 print and the 12 x 8 small one.
    const auto at = [&area](double x, double y) {
        return QPointF(area.left() + area.width() * x, area.top() + area.height() * y);
    };
    QPainterPath far;
    far.moveTo(at(0, 1));
    far.lineTo(at(0, 0.78));
    far.cubicTo(at(0.25, 0.62), at(0.42, 0.5), at(0.62, 0.52));
    far.cubicTo(at(0.8, 0.54), at(0.9, 0.62), at(1, 0.6));
    far.lineTo(at(1, 1));
    far.closeSubpath();
    p.setBrush(kHillFar);
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(at(0, 1));
    near.lineTo(at(0, 0.86));
    near.cubicTo(at(0.3, 0.7), at(0.55, 0.92), at(0.78, 0.76));
    near.cubicTo(at(0.88, 0.7), at(0.95, 0.72), at(1, 0.74));
    near.lineTo(at(1, 1));
    near.closeSubpath();
    QLinearGradient grass(0, at(0, 0.7).y(), 0, area.bottom());
    grass.setColorAt(0, kHillNear.lighter(112));
    grass.setColorAt(1, kHillNear);
    p.setBrush(grass);
    p.drawPath(near);
    p.restore();
}

// Must be called before the card, which covers the middle of both layers. It leaves the painter
// without a pen and with a faint black brush, so the caller sets both anew.
void DrawCardShadow(QPainter& p, const QRectF& card) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 22));
    p.drawRoundedRect(card.translated(0, 2), 3.5, 3.5);
    p.setBrush(QColor(0, 0, 0, 18));
    p.drawRoundedRect(card.adjusted(-0.5, 0, 0.5, 1), 3.5, 3.5);
}

void DrawLargePhoto(QPainter& p) {
    // A second print behind, turned a little, gives the pile its depth.
    p.save();
    // Painter transforms act on a point in reverse order: the card's centre goes to the origin,
    // the turn happens there, and the centre goes back. Without both moves the card would swing
    // about the picture's corner.
    p.translate(kLargeCard.center());
    p.rotate(-7);
    p.translate(-kLargeCard.center());
    DrawCardShadow(p, kLargeCard);
    p.setBrush(kPrintBack);
    p.setPen(QPen(kPrintRim, 1));
    p.drawRoundedRect(kLargeCard, 2.5, 2.5);
    p.restore();
    DrawCardShadow(p, kLargeCard);
    p.setBrush(kPrint);
    p.setPen(QPen(kPrintRim, 1));
    p.drawRoundedRect(kLargeCard, 2.5, 2.5);
    DrawLandscape(p, kLargeInner);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(kLargeInner);
}

// The large card in a tone of its own, lighter at the top.
void DrawColouredCard(QPainter& p, const Tone& tone) {
    DrawCardShadow(p, kLargeCard);
    QLinearGradient body(0, kLargeCard.top(), 0, kLargeCard.bottom());
    body.setColorAt(0, tone.Light);
    body.setColorAt(1, tone.Base);
    p.setBrush(body);
    p.setPen(QPen(tone.Rim, 1));
    p.drawRoundedRect(kLargeCard, 3.5, 3.5);
}

void DrawLargeFilm(QPainter& p) {
    DrawColouredCard(p, kFilm);
    // Sprocket holes along both edges.
    p.setPen(Qt::NoPen);
    p.setBrush(kSprocket);
    // Gives seven holes, at 12.5 to 51.5; the next, at 58, fails because 58 + 3.5 is not below
    // 61.5. The lower row's 5.1 is the hole's height plus the upper row's margin of 2.5.
    for (double x = kLargeCard.left() + 4; x + 3.5 < kLargeCard.right() - 2; x += 6.5) {
        p.drawRoundedRect(QRectF(x, kLargeCard.top() + 2.5, 3.6, 2.6), 0.8, 0.8);
        p.drawRoundedRect(QRectF(x, kLargeCard.bottom() - 5.1, 3.6, 2.6), 0.8, 0.8);
    }
    const QRectF frame(kLargeCard.left() + 4, kLargeCard.top() + 8, kLargeCard.width() - 8,
                       kLargeCard.height() - 16);
    QLinearGradient scene(frame.topLeft(), frame.bottomRight());
    scene.setColorAt(0, kFilmSceneA);
    scene.setColorAt(1, kFilmSceneB);
    p.setBrush(scene);
    p.drawRoundedRect(frame, 1.5, 1.5);
    // The play button.
    const QPointF centre = frame.center();
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(centre, 9.5, 9.5);
    p.setBrush(QColor(255, 255, 255, 240));
    QPainterPath play;
    play.moveTo(centre + QPointF(-3.2, -5.4));
    play.lineTo(centre + QPointF(5.6, 0));
    play.lineTo(centre + QPointF(-3.2, 5.4));
    play.closeSubpath();
    p.setPen(GlyphPen(QColor(255, 255, 255, 240), 1.2));
    p.drawPath(play);
}

// Two eighth notes joined by a beam, white, within Box.
void DrawNotes(QPainter& p, const QRectF& box, double scale) {
    const auto at = [&box](double x, double y) {
        return QPointF(box.left() + box.width() * x, box.top() + box.height() * y);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 245));
    for (const QPointF head : {at(0.3, 0.78), at(0.72, 0.68)}) {
        p.save();
        p.translate(head);
        p.rotate(-22);
        p.drawEllipse(QPointF(0, 0), 4.6 * scale, 3.3 * scale);
        p.restore();
    }
    const double stem = 1.9 * scale;
    // Each stem stands 3.9 right of its head's centre, inside the head's half width of 4.6, so the
    // two overlap. Both are equally long, so the higher right head makes the beam slant upwards.
    const QPointF leftTop = at(0.3, 0.2) + QPointF(3.9 * scale, 0);
    const QPointF rightTop = at(0.72, 0.1) + QPointF(3.9 * scale, 0);
    p.setPen(QPen(QColor(255, 255, 255, 245), stem, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(at(0.3, 0.76) + QPointF(3.9 * scale, 0), leftTop);
    p.drawLine(at(0.72, 0.66) + QPointF(3.9 * scale, 0), rightTop);
    QPainterPath beam;
    const QPointF drop(0, 4.4 * scale);
    // Half a stem is added at each end because the stem lines are centred on their points; without
    // it the beam would stop short of the stems' outer edges.
    beam.moveTo(leftTop + QPointF(-stem / 2, 0));
    beam.lineTo(rightTop + QPointF(stem / 2, 0));
    beam.lineTo(rightTop + QPointF(stem / 2, 0) + drop);
    beam.lineTo(leftTop + QPointF(-stem / 2, 0) + drop);
    beam.closeSubpath();
    p.setPen(Qt::NoPen);
    p.drawPath(beam);
}

void DrawLargeMusic(QPainter& p) {
    DrawColouredCard(p, kMusic);
    // A sound wave behind the notes, quiet.
    p.setPen(QPen(QColor(255, 255, 255, 60), 2, Qt::SolidLine, Qt::RoundCap));
    const double mid = kLargeCard.center().y();
    const double heights[] = {4, 9, 15, 10, 20, 13, 7, 16, 11, 5, 8, 3};
    double x = kLargeCard.left() + 6;
    for (double h : heights) {
        p.drawLine(QPointF(x, mid - h / 2), QPointF(x, mid + h / 2));
        x += 4.2;
    }
    DrawNotes(p, QRectF(22, 19, 28, 30), 1.0);
}

// Tag of Text in its group's tone with its right or left edge and bottom as given.
void DrawLargeTag(QPainter& p, const Tone& tone, const QString& text) {
    const double height = 17, glyphs = 9;
    // Rounded up so that the right edge falls on a half pixel like the left one; the 11 is 5.5 of
    // margin on both sides. The left edge is fixed, so longer texts grow to the right.
    const double width = std::ceil(StrokeTextWidth(text, glyphs)) + 11;
    const QRectF tag(4.5, 71 - 5.5 - height, width, height);
    DrawBadge(p, RoundedRect(tag, 3), tone, 1, 1.2);
    // A faint light line under the top edge.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(tag.left() + 3, tag.top() + 1.5), QPointF(tag.right() - 3, tag.top() + 1.5));
    DrawStrokeText(p, QPointF(tag.left() + 5.5, tag.top() + (height - glyphs) / 2), text, glyphs,
                   Qt::white, 1.05);
}

// The loops include the end because QRect's bottom and right name the last pixel inside. Pixels
// outside the picture are skipped: a wide text can push a small label's tag past the left edge.
void FillPixels(QImage& picture, const QRect& rect, const QColor& colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (picture.rect().contains(x, y))
                picture.setPixelColor(x, y, colour);
}

// A card of the small pictures with its rim; the corners are left out, so it reads round.
void DrawSmallCard(QImage& picture, const QColor& rim, const QColor& fill) {
    const QRect r = kSmallCard;
    // The two rim rectangles form a cross that misses the four corners: columns 1 to 14 over the
    // full height, then columns 0 to 15 without the first and last row. The fill comes last, since
    // it overwrites the cross's inside.
    FillPixels(picture, r.adjusted(1, 0, -1, 0), rim);
    FillPixels(picture, r.adjusted(0, 1, 0, -1), rim);
    FillPixels(picture, r.adjusted(1, 1, -1, -1), fill);
}

QImage SmallPhoto() {
    QImage picture(kSmall, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    DrawSmallCard(picture, kSmallPrintRim, kPrint);
    const QRect inner = kSmallCard.adjusted(2, 2, -2, -2);
    {
        // The block ends the painter before the picture is returned, as a painter must not stay
        // active on an image that is handed on.
        QPainter p(&picture);
        DrawLandscape(p, inner);
    }
    return picture;
}

QImage SmallFilm() {
    QImage picture(kSmall, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    DrawSmallCard(picture, kFilm.Rim, kFilm.Base);
    const QRect r = kSmallCard;
    for (int x = r.left() + 2; x < r.right() - 1; x += 2) {
        picture.setPixelColor(x, r.top() + 1, kSprocket);
        picture.setPixelColor(x, r.bottom() - 1, kSprocket);
    }
    const QRect frame(r.left() + 2, r.top() + 3, r.width() - 4, r.height() - 6);
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x) {
            // The blend runs along the diagonal of the 12 x 6 frame: the steps right and down add
            // up to 0 at the first corner and 11 + 5 = 16 at the last, so t covers exactly 0 to 1.
            const double t = double(x - frame.left() + y - frame.top()) /
                             double(frame.width() + frame.height() - 2);
            const QColor a = kFilmSceneA, b = kFilmSceneB;
            picture.setPixelColor(x, y,
                                  QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                                                   a.greenF() + (b.greenF() - a.greenF()) * t,
                                                   a.blueF() + (b.blueF() - a.blueF()) * t));
        }
    // The play triangle, pixel by pixel.
    const int cx = frame.left() + frame.width() / 2 - 1, cy = frame.top() + frame.height() / 2;
    // With the frame at (2, 4), cx and cy are both 7: the columns are 5, 3 and 1 pixels high, in
    // rows 5 to 9, 6 to 8 and 7.
    for (int column = 0; column < 3; ++column)
        FillPixels(picture, QRect(cx + column, cy - 2 + column, 1, 5 - 2 * column), Qt::white);
    return picture;
}

QImage SmallMusic() {
    QImage picture(kSmall, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    DrawSmallCard(picture, kMusic.Rim, kMusic.Base);
    const QColor note = Qt::white;
    // Heads, stems and the beam of two eighth notes.
    FillPixels(picture, QRect(3, 9, 3, 2), note);
    FillPixels(picture, QRect(9, 8, 3, 2), note);
    FillPixels(picture, QRect(5, 4, 1, 6), note);
    FillPixels(picture, QRect(11, 3, 1, 6), note);
    // This and the three calls after it together fill columns 5 to 11 of rows 3 and 4, a level
    // beam two pixels thick; some pixels are set twice.
    FillPixels(picture, QRect(5, 3, 7, 1), note);
    FillPixels(picture, QRect(5, 4, 2, 1), note);
    FillPixels(picture, QRect(8, 3, 4, 2), note);
    picture.setPixelColor(7, 4, note);
    return picture;
}

} // namespace

// Draws at the painter's current transform, so a caller places the card by moving and scaling
// first. The transform and clip come back unchanged, the pen and brush do not.
void DrawTypeCard(QPainter& painter, TypeGroup group) {
    switch (group) {
    case TypeGroup::Video:
        DrawLargeFilm(painter);
        break;
    case TypeGroup::Audio:
        DrawLargeMusic(painter);
        break;
    default:
        DrawLargePhoto(painter);
        break;
    }
}

QImage LargeGenericPicture(TypeGroup group) {
    return Render(kLarge, [group](QPainter& p) { DrawTypeCard(p, group); });
}

QImage SmallGenericPicture(TypeGroup group) {
    switch (group) {
    case TypeGroup::Video:
        return SmallFilm();
    case TypeGroup::Audio:
        return SmallMusic();
    default:
        return SmallPhoto();
    }
}

QImage LargeExtensionLabel(TypeGroup group, const QString& extension) {
    const QString text = LabelText(extension);
    return Render(kLarge, [&](QPainter& p) { DrawLargeTag(p, TagTone(group), text); });
}

QImage SmallExtensionLabel(TypeGroup group, const QString& extension) {
    const QString text = LabelText(extension);
    QImage picture(kSmall, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const Tone& tone = TagTone(group);
    const int height = kPixelFontHeight + 2;
    // Two pixels of margin on both sides. The tag ends at the picture's right edge and grows to
    // the left: a text 11 wide gives a tag of 15, columns 7 to 21.
    const int width = PixelTextWidth(text) + 4;
    const QRect tag(kSmall.width() - width, kSmall.height() - height, width, height);
    // Rounded by leaving the corner pixels out; a lighter top row.
    FillPixels(picture, tag.adjusted(1, 0, -1, 0), tone.Base);
    FillPixels(picture, tag.adjusted(0, 1, 0, -1), tone.Base);
    FillPixels(picture, QRect(tag.left() + 1, tag.top(), tag.width() - 2, 1), tone.Light);
    DrawPixelText(picture, tag.left() + 2, tag.top() + 1, text, Qt::white);
    return picture;
}

QImage SmallGenericPicture2x(TypeGroup group) {
    // The large card, fitted into the small card's place at twice its size.
    const QRectF place(kSmallCard.x() * 2, kSmallCard.y() * 2, kSmallCard.width() * 2,
                       kSmallCard.height() * 2);
    // The smaller ratio keeps the shape and fits both ways: 32 / 55 is about 0.58 and 24 / 42
    // about 0.57, so the height decides and the card becomes about 31.4 x 24.
    const double scale =
        std::min(place.width() / kLargeCard.width(), place.height() / kLargeCard.height());
    return Render(kSmall * 2, [&](QPainter& p) {
        // Scaling acts on a point before this move, so the offset is in output pixels and uses the
        // card's centre already scaled; swapping the calls would scale the offset as well.
        p.translate(place.center() - kLargeCard.center() * scale);
        p.scale(scale, scale);
        DrawTypeCard(p, group);
    });
}

QImage SmallExtensionLabel2x(TypeGroup group, const QString& extension) {
    const QString text = LabelText(extension);
    // The small tag at twice its size: the pixel font's cap height doubled, in strokes.
    const double glyphs = kPixelFontHeight * 2, height = glyphs + 4;
    const double width = std::ceil(StrokeTextWidth(text, glyphs)) + 8;
    const QRectF tag(kSmall.width() * 2 - width, kSmall.height() * 2 - height, width, height);
    return Render(kSmall * 2, [&](QPainter& p) {
        DrawBadge(p, RoundedRect(tag.adjusted(0.5, 0.5, -0.5, -0.5), 2), TagTone(group), 0.8, 0);
        DrawStrokeText(p, QPointF(tag.left() + 4, tag.top() + 2), text, glyphs, Qt::white, 1.1);
    });
}

QImage SortArrow(bool ascending) {
    QImage picture(kSmall, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // A triangle 7 pixels wide and 4 high in the middle.
    for (int row = 0; row < 4; ++row) {
        // Row 0 is the one-pixel tip at column 10 and row 3 the base, columns 7 to 13. Both arrows
        // fill rows 6 to 9; ascending puts the tip at 6, descending at 9.
        const int y = ascending ? 6 + row : 9 - row;
        FillPixels(picture, QRect(11 - row - 1, y, 2 * row + 1, 1), kSortArrow);
    }
    return picture;
}

} // namespace art
