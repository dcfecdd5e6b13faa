// The drawing routines, checked on the pixels they leave in a QImage: best fit, covering
// fill, framed pictures, double lines, bevels, resampled drawing and icon streams.
#include "appframe/images/graphics_stock.h"
#include "appframe/images/image_drawing.h"
#include "appframe/images/resample.h"
#include "picture_fixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace XMedia;
using fixtures::Encode;
using fixtures::Solid;
using host::Owned;

namespace {

// The colours all differ, so a probed pixel tells which part painted it: untouched canvas, brush
// fill, picture, or one of the two bevel sides.
const QColor kCanvas(Qt::white), kBrush(Qt::darkGray), kPicture(Qt::red);
const QColor kLight(Qt::yellow), kDark(Qt::blue);

QImage Canvas(int w, int h) {
    QImage canvas(w, h, QImage::Format_ARGB32);
    canvas.fill(kCanvas);
    return canvas;
}

// Makes a picture of one colour by way of PNG data, so the object is loaded through its normal
// decoding. PNG is lossless, which lets the probes compare colours exactly. The caller owns the
// object.
Owned<TXImageObject> PngObject(int w, int h, const QColor& colour = kPicture) {
    Owned<TXImageObject> image(host::Construct<TXImageObject>());
    image->LoadFromData(TXImageObject::PngClass, Encode(Solid(w, h, colour), "png"));
    return image;
}

// The colour at each point, in one string, so that a failing row shows every pixel.
struct Probe {
    QPoint at;
    QColor colour;
};

// Uses EXPECT, so one run reports every wrong point and not just the first. Points must lie inside
// the canvas, since QImage gives an invalid colour for those outside. Callers end their painter
// before the pixels are read.
void ExpectPixels(const QImage& canvas, const QList<Probe>& probes) {
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.pixelColor(p.at), p.colour)
            << "at " << p.at.x() << "," << p.at.y() << " "
            << canvas.pixelColor(p.at).name().toStdString() << " instead of "
            << p.colour.name().toStdString();
}

using Routine = void (*)(QPainter&, const QRect&, const TXImageObject*);

// A picture of one size drawn by one routine into a rectangle of a larger canvas, with points on
// both sides of each edge that matters.
struct PlacementCase {
    const char* name;
    QSize canvas;
    QRect rect;
    QSize picture;
    Routine draw;
    QList<Probe> probes;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case;
// without it the raw bytes of the struct would be shown.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// The three wrappers bring routines with different parameter lists to the one Routine signature,
// so that a table row can hold any of them. Each passes nullptr for the last argument.
void BestFit(QPainter& p, const QRect& r, const TXImageObject* i) {
    DrawImageObjectBestFit(p, r, i, nullptr);
}
void Fill(QPainter& p, const QRect& r, const TXImageObject* i) {
    DrawImageObjectFill(p, r, i, nullptr);
}
// Framed also fixes the bevel colours: kLight for the top and left, kDark for the bottom and
// right.
void Framed(QPainter& p, const QRect& r, const TXImageObject* i) {
    DrawImageObjectFramed(p, r, i, kLight, kDark, nullptr);
}

class PicturePlacement : public ::testing::TestWithParam<PlacementCase> {};

} // namespace

TEST_P(PicturePlacement, PaintsWhereTheRoutineSays) {
    const PlacementCase& c = GetParam();
    QImage canvas = Canvas(c.canvas.width(), c.canvas.height());
    const auto image = PngObject(c.picture.width(), c.picture.height());
    {
        // The inner scope ends the painter before the canvas is read. The brush set here is what
        // best fit and framed drawing use for the area around the picture.
        QPainter painter(&canvas);
        painter.setBrush(kBrush);
        c.draw(painter, c.rect, image.get());
    }
    ExpectPixels(canvas, c.probes);
}

// A rectangle {10, 10, 60, 40} covers x 10 to 69 and y 10 to 49, so (69, 49) is its last point and
// (70, 50) lies outside. Fill scales by the larger ratio: 20 x 40 into 60 x 20 takes 60 / 20 = 3,
// giving 60 x 120, and centring puts the top at 20 + (20 - 120) / 2 = -30. A framed 40 x 20
// picture in 50 x 50 spans x 5 to 44 and y 15 to 34, so its bevel runs along x 4 and 45 and y 14
// and 35.
INSTANTIATE_TEST_SUITE_P(
    Table, PicturePlacement,
    ::testing::Values(
        // 40 x 20 fits into 60 x 40 as it is, centred at (20, 20); the rest is filled.
        PlacementCase{"BestFitSmallIsCentredNotEnlarged",
                      {100, 60},
                      {10, 10, 60, 40},
                      {40, 20},
                      &BestFit,
                      {{{20, 20}, kPicture},
                       {{59, 39}, kPicture},
                       {{19, 20}, kBrush},
                       {{60, 39}, kBrush},
                       {{20, 19}, kBrush},
                       {{69, 49}, kBrush},
                       {{5, 5}, kCanvas},
                       {{70, 50}, kCanvas}}},
        // 200 x 100 shrinks to 60 x 30 at (10, 15).
        PlacementCase{
            "BestFitLargeShrinks",
            {100, 60},
            {10, 10, 60, 40},
            {200, 100},
            &BestFit,
            {{{10, 15}, kPicture}, {{69, 44}, kPicture}, {{10, 14}, kBrush}, {{69, 45}, kBrush}}},
        // A tall picture on a wide rectangle: full width, 120 high, from y = -30 to 89.
        PlacementCase{"FillWideRectCoversBeyondTopAndBottom",
                      {100, 100},
                      {20, 20, 60, 20},
                      {20, 40},
                      &Fill,
                      {{{20, 0}, kPicture},
                       {{79, 89}, kPicture},
                       {{50, 30}, kPicture},
                       {{79, 90}, kCanvas},
                       {{19, 30}, kCanvas},
                       {{80, 30}, kCanvas}}},
        // A wide picture on a tall rectangle: full height, 120 wide, from x = -30 to 89.
        PlacementCase{"FillTallRectCoversBeyondLeftAndRight",
                      {100, 100},
                      {20, 20, 20, 60},
                      {40, 20},
                      &Fill,
                      {{{0, 20}, kPicture},
                       {{89, 79}, kPicture},
                       {{90, 79}, kCanvas},
                       {{30, 19}, kCanvas},
                       {{30, 80}, kCanvas}}},
        PlacementCase{"FillSameAspectCoversExactly",
                      {100, 100},
                      {10, 10, 40, 20},
                      {80, 40},
                      &Fill,
                      {{{10, 10}, kPicture},
                       {{49, 29}, kPicture},
                       {{9, 10}, kCanvas},
                       {{10, 30}, kCanvas},
                       {{50, 29}, kCanvas}}},
        // 40 x 20 centred at (5, 15) in 50 x 50; the bevel one pixel outside it.
        PlacementCase{"FramedSmallPicture",
                      {50, 50},
                      {0, 0, 50, 50},
                      {40, 20},
                      &Framed,
                      {{{5, 15}, kPicture},
                       {{44, 34}, kPicture},
                       {{4, 14}, kLight},
                       {{20, 14}, kLight},
                       {{4, 25}, kLight},
                       {{45, 14}, kDark},
                       {{45, 25}, kDark},
                       {{20, 35}, kDark},
                       {{4, 35}, kDark},
                       {{45, 35}, kDark},
                       {{3, 25}, kBrush},
                       {{20, 13}, kBrush},
                       {{0, 0}, kBrush}}},
        // A large picture fills the rectangle less 2 pixels: the bevel lies on its edge.
        PlacementCase{"FramedLargePictureBevelOnTheEdge",
                      {60, 60},
                      {5, 5, 50, 50},
                      {100, 100},
                      &Framed,
                      {{{6, 6}, kPicture},
                       {{53, 53}, kPicture},
                       {{5, 5}, kLight},
                       {{5, 30}, kLight},
                       {{54, 30}, kDark},
                       {{30, 54}, kDark},
                       {{4, 4}, kCanvas},
                       {{55, 55}, kCanvas}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An object with no picture and a null pointer must behave alike in all three routines: the
// rectangle gets the brush, with no bevel even from Framed.
TEST(ImageDrawing, EmptyImageOnlyFills) {
    Owned<TXImageObject> empty(host::Construct<TXImageObject>());
    // Draws into a fresh canvas for each call, so no result can hide behind an earlier one. The
    // painter is ended by hand because the canvas is returned while the painter is still in scope.
    // The rectangle covers 2 to 11 both ways, which makes (12, 12) the first point outside.
    auto drawn = [&](Routine draw, const TXImageObject* image, const QBrush& brush) {
        QImage canvas = Canvas(20, 20);
        QPainter painter(&canvas);
        painter.setBrush(brush);
        draw(painter, QRect(2, 2, 10, 10), image);
        painter.end();
        return canvas;
    };
    // Three routines times two images gives six runs. The casts are needed because a braced list
    // in a range-for must have one element type, and a bare nullptr has its own.
    for (Routine draw : {&BestFit, &Fill, &Framed})
        for (const TXImageObject* image : {static_cast<const TXImageObject*>(empty.get()),
                                           static_cast<const TXImageObject*>(nullptr)})
            ExpectPixels(drawn(draw, image, kBrush),
                         {{{2, 2}, kBrush}, {{11, 11}, kBrush}, {{12, 12}, kCanvas}});
    // Without a brush nothing at all is painted.
    ExpectPixels(drawn(&BestFit, empty.get(), Qt::NoBrush), {{{5, 5}, kCanvas}});
}

// The routine sizes the bitmap itself, starting from a null image. A 10 x 10 picture in 30 x 20
// sits at ((30 - 10) / 2, (20 - 10) / 2) = (10, 5) and ends at (19, 14), which puts the bevel
// corners at (9, 4) and (20, 15). The last argument is the background colour.
TEST(ImageDrawing, RenderFramedSizesTheBitmap) {
    const auto image = PngObject(10, 10);
    QImage bitmap;
    RenderImageObjectFramed(bitmap, 30, 20, image.get(), kLight, kDark, nullptr, kCanvas);
    ASSERT_EQ(bitmap.size(), QSize(30, 20));
    ExpectPixels(bitmap, {{{10, 5}, kPicture},
                          {{19, 14}, kPicture},
                          {{9, 4}, kLight},
                          {{20, 15}, kDark},
                          {{0, 0}, kCanvas}});
    // The same bitmap is used again, so this also checks that an image which already has a size is
    // changed to the new one. With a null picture only the background is left.
    RenderImageObjectFramed(bitmap, 8, 6, nullptr, kLight, kDark, nullptr, kCanvas);
    ASSERT_EQ(bitmap.size(), QSize(8, 6));
    ExpectPixels(bitmap, {{{4, 3}, kCanvas}});
}

namespace {

// A line from one point to another. The first colour is kPicture in every row, and b is the
// second; when both are equal a single line is expected.
struct LineCase {
    const char* name;
    QPoint from, to;
    QColor b;
    QList<Probe> probes;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class DoubleLine : public ::testing::TestWithParam<LineCase> {};

} // namespace

// The start point is painted and the end point is not, whichever way the line runs.
TEST_P(DoubleLine, DrawsOneOrTwoLinesWithoutTheLastPoint) {
    const LineCase& c = GetParam();
    QImage canvas = Canvas(20, 20);
    QPainter painter(&canvas);
    DrawDoubleLine(painter, c.from, c.to, kPicture, c.b);
    painter.end();
    ExpectPixels(canvas, c.probes);
}

// From x = 2 to 10 the pixels 2 to 9 are painted; from 10 to 2 they are 10 down to 3. The second
// line is the first moved down one pixel and drawn over it. For the vertical row the first covers
// y 2 to 9 and the second y 3 to 10, so only (4, 2) keeps the first colour and (4, 10) has the
// second.
INSTANTIATE_TEST_SUITE_P(Table, DoubleLine,
                         ::testing::Values(LineCase{"EqualColoursDrawOneLine",
                                                    {2, 5},
                                                    {10, 5},
                                                    kPicture,
                                                    {{{2, 5}, kPicture},
                                                     {{9, 5}, kPicture},
                                                     {{10, 5}, kCanvas},
                                                     {{5, 6}, kCanvas},
                                                     {{5, 4}, kCanvas}}},
                                           LineCase{"SecondColourOnePixelLower",
                                                    {2, 5},
                                                    {10, 5},
                                                    kDark,
                                                    {{{2, 5}, kPicture},
                                                     {{9, 5}, kPicture},
                                                     {{2, 6}, kDark},
                                                     {{9, 6}, kDark},
                                                     {{10, 6}, kCanvas},
                                                     {{5, 7}, kCanvas}}},
                                           LineCase{"RightToLeft",
                                                    {10, 5},
                                                    {2, 5},
                                                    kDark,
                                                    {{{10, 5}, kPicture},
                                                     {{3, 5}, kPicture},
                                                     {{2, 5}, kCanvas},
                                                     {{3, 6}, kDark}}},
                                           LineCase{"Vertical",
                                                    {4, 2},
                                                    {4, 10},
                                                    kDark,
                                                    {{{4, 2}, kPicture},
                                                     {{4, 3}, kDark},
                                                     {{4, 10}, kDark},
                                                     {{4, 11}, kCanvas},
                                                     {{5, 5}, kCanvas}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rectangle covers x 2 to 11 and y 3 to 10. The dark sides own the two shared corners: the top
// row is light up to x = 10 and the left column up to y = 9, while (11, 3) and (2, 10) are dark.
// The inside stays unpainted.
TEST(BevelRect, TopLeftInTheFirstColourBottomRightInTheSecond) {
    QImage canvas = Canvas(20, 20);
    QPainter painter(&canvas);
    DrawBevelRect(painter, QRect(2, 3, 10, 8), kLight, kDark);
    painter.end();
    ExpectPixels(canvas, {{{2, 3}, kLight},
                          {{10, 3}, kLight},
                          {{2, 9}, kLight},
                          {{11, 3}, kDark},
                          {{11, 10}, kDark},
                          {{2, 10}, kDark},
                          {{6, 6}, kCanvas},
                          {{12, 5}, kCanvas},
                          {{5, 11}, kCanvas}});
}

// The graphics stock is started before the filters and shut down after them; the test below keeps
// the same order.
TEST(Resampled, TransparencyBlendsAndOpaquePicturesStayOpaque) {
    StartupGraphicsStock();
    StartupGraphicsFilters();
    // Alpha 128 is about half, so this blue over the red canvas gives roughly 127 red and 128
    // blue. Both exceed the limit of 100 used below, whereas an opaque blue leaves no red at all.
    const QColor halfBlue(0, 0, 255, 128);
    struct {
        const char* name;
        QImage picture;
        QSize size;
        bool mixed;
    } rows[] = {
        {"AlphaResampledBlends", Solid(40, 40, halfBlue), {20, 20}, true},
        {"AlphaAtItsOwnSizeBlends", Solid(20, 20, halfBlue), {20, 20}, true},
        {"OpaqueResampledStaysOpaque",
         Solid(40, 40, Qt::blue).convertToFormat(QImage::Format_RGB32),
         {20, 20},
         false},
    };
    // The first and third rows halve a 40 x 40 picture, and the second is drawn at its own size,
    // so blending is checked with and without resampling.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QImage canvas = Canvas(30, 30);
        canvas.fill(Qt::red);
        QPainter painter(&canvas);
        // The target covers 5 to 24 both ways. Point (15, 15) is well inside it, away from edge
        // effects of the kernel, and (4, 4) is just outside and must stay pure red.
        DrawGraphicResampled(painter, QRect(QPoint(5, 5), row.size), row.picture, LanczosKernel3());
        painter.end();
        const QColor middle = canvas.pixelColor(15, 15);
        // Compares the finding with the expected flag, so one line serves both kinds: blended rows
        // must be mixed, and the opaque row must not be.
        EXPECT_EQ(middle.red() > 100 && middle.blue() > 100, row.mixed)
            << middle.name().toStdString();
        EXPECT_EQ(canvas.pixelColor(4, 4), QColor(Qt::red));
    }
    ShutdownGraphicsFilters();
    ShutdownGraphicsStock();
}

// When source and target are both 16 x 16 no weights are needed, so the pixels must arrive
// unchanged even though a Lanczos kernel is passed.
TEST(Resampled, OwnSizeTakesTheStretchPathWithoutTouchingTheCache) {
    StartupGraphicsStock();
    StartupGraphicsFilters();
    const QImage picture = fixtures::Halves(16, 16, Qt::red, Qt::blue);
    QImage canvas = Canvas(16, 16);
    QPainter painter(&canvas);
    DrawGraphicResampled(painter, QRect(0, 0, 16, 16), picture, LanczosKernel3());
    painter.end();
    // The picture is converted first because QImage's comparison also looks at the format, and
    // images with equal colours in different formats would count as different.
    EXPECT_EQ(canvas, picture.convertToFormat(canvas.format()));
    // A count of 0 shows that no weight map was made, which tells the plain path from a resampling
    // that happened to give the same pixels.
    EXPECT_EQ(WeightMapCache()->Count(), 0);
    ShutdownGraphicsFilters();
    ShutdownGraphicsStock();
}

// Draws the same icon by three routes: from the raw stream, from the loaded object stretched to a
// rectangle, and from the object at its own size. Each entry has its own colour, so the colour on
// the canvas names the entry that was chosen.
TEST(IconDrawing, PicksTheEntryForTheRectangleAndKeepsTheCanvasBehindTheMask) {
    const QByteArray icon =
        fixtures::WriteIcon({{16, 32, Qt::red}, {32, 4, Qt::green}, {48, 0, Qt::blue}});
    Owned<TXImageObject> image(host::Construct<TXImageObject>());
    ASSERT_TRUE(image->LoadFromData(TXImageObject::IconClass, icon));
    QImage canvas = Canvas(120, 60);
    QPainter painter(&canvas);
    DrawIconStream(painter, QRect(0, 0, 16, 16), icon);
    DrawImageObjectStretched(painter, QRect(20, 0, 48, 48), image.get(), nullptr);
    DrawImageObject(painter, 70, 0, image.get());
    painter.end();
    // The 32-pixel entry has 16 colours, fewer than the 16-pixel one's: the 16- and 48-pixel
    // entries are the candidates, and the object's own size is that of the 16-pixel entry.
    EXPECT_EQ(image->Width(), 16);
    // The 16 x 16 rectangle gets the red entry and the 48 x 48 one the blue. Points near each
    // right edge, such as (15, 8) and (67, 24), are masked out and must show the canvas. The last
    // drawing starts at x = 70 and is 16 wide, so it ends at 85 and (87, 8) lies past it.
    ExpectPixels(canvas, {{{0, 8}, Qt::red},
                          {{15, 8}, kCanvas},
                          {{20, 24}, Qt::blue},
                          {{67, 24}, kCanvas},
                          {{70, 8}, Qt::red},
                          {{85, 8}, kCanvas},
                          {{87, 8}, kCanvas}});
}

// The target starts with another size and format, so both must be replaced along with the pixels.
// A 7-pixel row in RGB888 holds 21 bytes, which QImage pads to 24, so the rows are not packed end
// to end.
TEST(CopyBitmap, CopiesFormatSizeAndPixelsDeeply) {
    QImage source =
        fixtures::Halves(7, 5, Qt::red, Qt::green).convertToFormat(QImage::Format_RGB888);
    QImage target = Canvas(2, 2);
    CopyBitmap(target, source);
    EXPECT_EQ(target.format(), QImage::Format_RGB888);
    EXPECT_EQ(target, source);
    // Changing the source after the copy must not reach the target, whose first pixel stays red.
    source.fill(Qt::black);
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::red));
}
