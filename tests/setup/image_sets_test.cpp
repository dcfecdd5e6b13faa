// The installer's image sets: change announcements, part copies, item drawing, the stored
// skin set and the checker brush.
#include "setup/graphics/stored_skin_images.h"
#include "setup/graphics/x_graphics.h"

#include "core/streaming/form_text.h"
#include "host/owned.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace XInstall;

namespace {

// QRgb order, 0xAARRGGBB, with full alpha, because pixel() on an RGB32 image reports alpha as 255.
// SetTransparentColor takes its bytes in another order, so these values are not passed to it.
constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kMagenta = 0xFFFF00FF, kWhite = 0xFFFFFFFF,
               kGreen = 0xFF00FF00;

QImage Solid(int w, int h, QRgb color) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// Caching is switched on while the set is still empty, so the strip checked after each change must
// come from that change and not from a later SetCached.
TEST(ImageChanges, ACachedSkinSetLaysItsStripOutAgainWhenItsPicturesChange) {
    TXSkinImages set;
    set.SetCached(true);
    ASSERT_TRUE(set.Images()->Add()->Data()->LoadFromImage(Solid(16, 16, kRed)));
    EXPECT_EQ(set.StripRect(0), QRect(0, 0, 16, 16));
    ASSERT_TRUE(set.Images()->AddItem()->Data()->LoadFromImage(Solid(8, 30, kBlue)));
    // 16 + 8 = 24 wide, and as high as the taller picture, 30.
    EXPECT_EQ(set.Strip().size(), QSize(24, 30));
    // A picture loaded anew, then one cleared and one deleted.
    ASSERT_TRUE(set.Images()->Items(0)->Data()->LoadFromImage(Solid(20, 10, kGreen)));
    // The first picture is now 20 wide, which moves the second from x = 16 to x = 20.
    EXPECT_EQ(set.StripRect(1), QRect(20, 0, 8, 30));
    EXPECT_EQ(set.Strip().pixel(0, 0), kGreen);
    // Clearing empties the picture but keeps the item, so the strip shrinks to the 20 x 10 of the
    // first.
    set.Images()->Items(1)->Data()->Clear();
    EXPECT_EQ(set.Strip().size(), QSize(20, 10));
    // What remains is the cleared item alone; with no picture to lay out, the strip is null.
    set.Images()->Delete(0);
    EXPECT_TRUE(set.Strip().isNull());
}

// A 4 x 4 picture: red left half, blue right half, magenta at (3, 0); as a bitmap or as a
// PNG whose top-right pixel is transparent instead.
enum class Kind { Bitmap, Png };

// Expected names only the pixels to be checked, so a case need not describe the whole canvas. The
// source rectangle is the same for all cases and is set in the test body.
struct PartCase {
    const char* Name;
    Kind Picture;
    bool Cached;
    int Variant; // 0 part, 1 part transparent, 2 tiled
    QRect Target;
    QList<QPair<QPoint, QRgb>> Expected;
};

void PrintTo(const PartCase& c, std::ostream* os) {
    *os << c.Name;
}

class PartCopies : public testing::TestWithParam<PartCase> {};

// Loads one 4 x 4 picture, copies its top-right 2 x 2 pixels to the case's target in one of three
// ways, and compares the listed pixels.
TEST_P(PartCopies, CopyTheSourceRectangleOfThe24BitBitmap) {
    const PartCase& c = GetParam();
    TXSkinImages set;
    // ARGB32 serves both kinds: the bitmap case stays opaque, while the PNG case needs the alpha
    // channel for its clear pixel.
    QImage picture(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, x < 2 ? kRed : kBlue);
    if (c.Picture == Kind::Bitmap) {
        picture.setPixel(3, 0, kMagenta);
        ASSERT_TRUE(set.Images()->Add()->Data()->LoadFromImage(picture));
    } else {
        // Alpha 0 and not magenta: the magenta expected in the PNG case can come only from the
        // transparent colour lying underneath.
        picture.setPixel(3, 0, 0x00000000);
        ASSERT_TRUE(set.Images()->Add()->Data()->LoadFromPngImage(picture));
    }
    // This is magenta, so the special pixel is copied as it is by the plain variants and left out
    // by the transparent one.
    set.SetTransparentColor(0x00FF00FF);
    set.SetCached(c.Cached);

    // One column wider than the tiled target and two wider than the stretched one, so white at x =
    // 5 or x = 4 shows that drawing stops at the target's edge.
    QImage canvas(6, 4, QImage::Format_RGB32);
    canvas.fill(kWhite);
    QPainter painter(&canvas);
    // Takes in blue at (2, 0), the special pixel at (3, 0) and blue in both pixels of the row
    // below.
    const QRect source(2, 0, 2, 2);
    const bool drawn = c.Variant == 0   ? set.DrawPart(painter, 0, c.Target, source)
                       : c.Variant == 1 ? set.DrawPartTransparent(painter, 0, c.Target, source)
                                        : set.DrawPartTiled(painter, 0, c.Target, source);
    painter.end();
    EXPECT_TRUE(drawn);
    for (const auto& [point, color] : c.Expected)
        EXPECT_EQ(canvas.pixel(point), color) << point.x() << "," << point.y();
}

// Doubles the 2 x 2 source, so its special top-right pixel covers x 2 to 3 and y 0 to 1. That is
// why (3, 0) is special while (3, 2) and (3, 3) are blue.
const QRect kStretched(0, 0, 4, 4);
// Five columns hold two and a half tiles of width 2: blue, magenta, blue, magenta, then a blue
// column from a third tile that is cut off.
const QRect kTiled(0, 0, 5, 2);

// The cached cases expect the same colours as their uncached partners, since drawing from the
// strip must not change the result. The function at the end makes the test names, which must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PartCopies,
    testing::Values(
        PartCase{"bitmap_part_stretched",
                 Kind::Bitmap,
                 false,
                 0,
                 kStretched,
                 {{{0, 0}, kBlue}, {{3, 0}, kMagenta}, {{3, 3}, kBlue}, {{4, 0}, kWhite}}},
        PartCase{"bitmap_part_transparent",
                 Kind::Bitmap,
                 false,
                 1,
                 kStretched,
                 {{{0, 0}, kBlue}, {{3, 0}, kWhite}, {{3, 2}, kBlue}}},
        PartCase{"bitmap_part_tiled",
                 Kind::Bitmap,
                 false,
                 2,
                 kTiled,
                 {{{0, 0}, kBlue},
                  {{1, 0}, kMagenta},
                  {{2, 0}, kBlue},
                  {{3, 0}, kMagenta},
                  {{4, 0}, kBlue},
                  {{5, 0}, kWhite}}},
        // Other pictures are drawn on the transparent colour, so their clear pixels mask out.
        PartCase{"png_on_the_transparent_colour",
                 Kind::Png,
                 false,
                 0,
                 kStretched,
                 {{{0, 0}, kBlue}, {{3, 0}, kMagenta}}},
        PartCase{"png_part_transparent",
                 Kind::Png,
                 false,
                 1,
                 kStretched,
                 {{{0, 0}, kBlue}, {{3, 0}, kWhite}}},
        PartCase{"cached_part_transparent",
                 Kind::Bitmap,
                 true,
                 1,
                 kStretched,
                 {{{0, 0}, kBlue}, {{3, 0}, kWhite}, {{3, 2}, kBlue}}},
        PartCase{"cached_part_tiled",
                 Kind::Bitmap,
                 true,
                 2,
                 kTiled,
                 {{{0, 0}, kBlue}, {{1, 0}, kMagenta}, {{4, 0}, kBlue}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PartCopies, RenderGivesThe24BitBitmapAndInvalidIndexesDrawNothing) {
    TXCustomImages set;
    ASSERT_TRUE(set.Images()->Add()->Data()->LoadFromImage(Solid(3, 2, kRed)));
    QImage bitmap;
    ASSERT_TRUE(set.Render(0, bitmap));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
    EXPECT_EQ(bitmap.size(), QSize(3, 2));
    // A failed Render returns false and leaves the caller's bitmap at its old size, not cleared.
    EXPECT_FALSE(set.Render(1, bitmap));
    EXPECT_EQ(bitmap.size(), QSize(3, 2));
    // Not filled, because both calls must refuse their index and no pixel is read afterwards.
    QImage canvas(4, 4, QImage::Format_RGB32);
    QPainter painter(&canvas);
    EXPECT_FALSE(set.DrawPart(painter, 5, QRect(0, 0, 2, 2), QRect(0, 0, 1, 1)));
    EXPECT_FALSE(set.DrawPartTiled(painter, -1, QRect(0, 0, 2, 2), QRect(0, 0, 1, 1)));
}

// A 40 x 20 picture fitted into 20 x 20 keeps its proportions and becomes 20 x 10. Centred, it
// starts at row (20 - 10) / 2 = 5 and ends at row 14, so rows 4 and 15 keep the background.
TEST(ImageItems, DrawnFittedAndCentredAndOnAColour) {
    host::Owned<TXImageCollection> images(host::Construct<TXImageCollection>());
    TXImageItem* item = images->Add();
    ASSERT_TRUE(item->Data()->LoadFromImage(Solid(40, 20, kRed)));
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(kWhite);
    {
        QPainter painter(&canvas);
        EXPECT_TRUE(item->Draw(painter, canvas.rect(), nullptr));
    }
    EXPECT_EQ(canvas.pixel(10, 4), kWhite);
    EXPECT_EQ(canvas.pixel(10, 5), kRed);
    EXPECT_EQ(canvas.pixel(10, 14), kRed);
    EXPECT_EQ(canvas.pixel(10, 15), kWhite);
    {
        QPainter painter(&canvas);
        // This overload fills the target with the colour first, so row 2, above the picture, turns
        // green while the middle stays red.
        EXPECT_TRUE(item->Draw(painter, canvas.rect(), QColor(kGreen), nullptr));
    }
    EXPECT_EQ(canvas.pixel(10, 2), kGreen);
    EXPECT_EQ(canvas.pixel(10, 10), kRed);
    // The item still exists but holds no picture, so Draw has nothing to show and returns false.
    item->Data()->Clear();
    QPainter painter(&canvas);
    EXPECT_FALSE(item->Draw(painter, canvas.rect(), nullptr));
}

TEST(StoredSkinImages, ReadFromComponentTextItIsLaidOutAndDrawsAsTheOriginal) {
    host::Owned<TXStoredSkinImages> stored(host::Construct<TXStoredSkinImages>());
    ASSERT_TRUE(stored->Images()->Add()->Data()->LoadFromImage(Solid(6, 4, kRed)));
    ASSERT_TRUE(stored->Images()->Add()->Data()->LoadFromImage(Solid(3, 5, kBlue)));
    // Read as 0x00BBGGRR, the order used for the skin set, this is red, the colour of the first
    // picture.
    stored->SetTransparentColor(0x000000FF);
    stored->SetCached(true);
    const QByteArray text = XCore::WriteFormText(stored.get(), QStringLiteral("MessageIcons"));

    // Nothing but the text is given to this second object, so its pictures, cached state and
    // transparent colour must all have come through the written form.
    host::Owned<TXStoredSkinImages> read(host::Construct<TXStoredSkinImages>());
    read->LoadFromText(text);
    // Ends the test if a picture was lost, before index 1 is used, and prints the text to show
    // what was written.
    ASSERT_EQ(read->Images()->Count(), 2) << text.constData();
    EXPECT_TRUE(read->Cached());
    EXPECT_EQ(read->TransparentColor(), 0x000000FFu);
    // The second picture starts at x = 6, the width of the first, so the strip was laid out after
    // loading without a call to SetCached here.
    EXPECT_EQ(read->Skin().StripRect(1), QRect(6, 0, 3, 5));
    // Compares the strips pixel by pixel, which covers the picture data as well as the layout.
    EXPECT_EQ(read->Skin().Strip(), stored->Skin().Strip());
    EXPECT_FALSE(read->Skin().Mask().isNull());
}

// The canvas is two tiles wide and high, so the repeat is tested too. A pixel is light where x / 4
// + y / 4 is even: (4, 4) gives 2 and is light, (15, 8) gives 3 + 2 = 5 and is dark. At (8, 0) the
// next tile begins, light again.
TEST(CheckerBrush, EightByEightSquaresOfFourInTheTwoGreys) {
    QImage canvas(16, 16, QImage::Format_RGB32);
    {
        QPainter painter(&canvas);
        painter.fillRect(canvas.rect(), GraphicsWork().Checker);
    }
    for (const auto& [point, color] : QList<QPair<QPoint, QRgb>>{{{0, 0}, 0xFFC0C0C0},
                                                                 {{3, 3}, 0xFFC0C0C0},
                                                                 {{4, 0}, 0xFF808080},
                                                                 {{0, 4}, 0xFF808080},
                                                                 {{4, 4}, 0xFFC0C0C0},
                                                                 {{8, 0}, 0xFFC0C0C0},
                                                                 {{15, 8}, 0xFF808080}})
        EXPECT_EQ(canvas.pixel(point), color) << point.x() << "," << point.y();
}

} // namespace
