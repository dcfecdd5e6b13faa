// The installer's fonts, PNG opacity, skin image strip and resampled drawing.
#include "setup/graphics/x_images.h"

#include "appframe/images/resample.h"
#include "host/owned.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace XInstall;

namespace {

// An 8 point font at 96 pixels per inch is 8 * 96 / 72 = 10.67 pixels high, rounded to 11 and
// stored as a negative Height. Handle() turns that into a pixel size of 11.
TEST(InstallerFont, HeightWeightAndSizeFollowThePixelsPerInch) {
    TXFont font(96);
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Name(), "Default");
    EXPECT_EQ(font.Weight(), 400);
    font.SetStyle(fsBold);
    EXPECT_EQ(font.Weight(), 700);
    // Weights above 1000 are cut to 1000, and a negative one becomes 0, which hands the choice
    // back to the style. The bold style set earlier is therefore what brings 700 back below.
    font.SetWeight(2000);
    EXPECT_EQ(font.Weight(), 1000);
    font.SetWeight(-5);
    EXPECT_EQ(font.Weight(), 700); // 0: the style decides again
    // One announcement for SetStyle and one for each SetWeight; reading Height, Weight or Size
    // adds none.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(font.Handle().pixelSize(), 11);
    EXPECT_EQ(font.Handle().weight(), QFont::Bold);

    // Assign has to carry the point size over, not the pixel height: 8 * 120 / 72 = 13.33 gives
    // -13 here, while a copied -11 would show the text too small.
    TXFont large(120);
    large.Assign(font); // the same 8 points on a 120 dots-per-inch screen
    EXPECT_EQ(large.Height(), -13);
    EXPECT_EQ(large.Size(), 8);
    // MulDiv rounds to the nearest whole number, with halves away from zero: -10.67 becomes -11
    // and 3.5 becomes 4. Plain integer division would give -10 and 3.
    EXPECT_EQ(MulDiv(-8, 96, 72), -11);
    EXPECT_EQ(MulDiv(7, 1, 2), 4);
}

// Encodes in memory, so the opacity cases need no picture files. The buffer writes straight into
// bytes and must be open for writing before save is called.
QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct OpacityCase {
    const char* Name;
    int Kind; // 0 RGBA, 1 RGB, 2 palette with a transparent entry, 3 grey
    int Opacity;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// OpacityCase. A failing case is then reported by its name and not as raw bytes.
void PrintTo(const OpacityCase& c, std::ostream* os) {
    *os << c.Name;
}

class PngOpacity : public testing::TestWithParam<OpacityCase> {};

TEST_P(PngOpacity, FollowsTheAlphaRules) {
    const int a = GetParam().Opacity;
    QImage source;
    // The order must match the alpha vector read back at the end, since the two are compared
    // element by element.
    std::vector<int> expected; // the alpha of pixels (0,0), (1,0), (0,1), (1,1)
    switch (GetParam().Kind) {
    case 0:
        source = QImage(2, 2, QImage::Format_ARGB32);
        source.setPixel(0, 0, qRgba(10, 20, 30, 0));
        source.setPixel(1, 0, qRgba(10, 20, 30, 100));
        source.setPixel(0, 1, qRgba(10, 20, 30, 200));
        source.setPixel(1, 1, qRgba(10, 20, 30, 255));
        // Existing alpha is scaled by (a + 1) / 256, so opacity 255 is a factor of exactly 1 and
        // changes nothing. At 128, alpha 100 becomes 50.39, so 50, and 200 becomes 100.78, so 101.
        // At 0 the factor is 1 / 256, which still leaves alpha 1 for 200 and 255.
        for (int v : {0, 100, 200, 255})
            expected.push_back(int(std::nearbyint(v / 256.0 * (a + 1))));
        break;
    case 1:
        source = QImage(2, 2, QImage::Format_RGB32);
        source.fill(qRgb(1, 2, 3));
        // With no alpha of its own, each pixel takes the opacity unchanged, without the scaling of
        // the first case.
        expected = {a, a, a, a};
        break;
    case 2:
        source = QImage(2, 2, QImage::Format_Indexed8);
        // In an indexed image setPixel stores a table index, not a colour. Index 0 is the clear
        // entry and must stay at alpha 0, while index 1 takes the opacity.
        source.setColorTable({qRgba(0, 0, 0, 0), qRgb(200, 100, 50)});
        source.setPixel(0, 0, 0);
        source.setPixel(1, 0, 1);
        source.setPixel(0, 1, 1);
        source.setPixel(1, 1, 0);
        expected = {0, a, a, 0};
        break;
    case 3:
        source = QImage(2, 2, QImage::Format_Grayscale8);
        source.fill(128);
        expected = {a, a, a, a};
        break;
    }
    const QByteArray png = Png(source);
    const int colorType = PngColorType(png);
    // PNG colour types 4 and 6 are grey and RGB with an alpha channel. A palette with a clear
    // entry is neither, so of the four kinds only kind 0 may match.
    EXPECT_EQ(colorType == 4 || colorType == 6, GetParam().Kind == 0);
    const QImage result = SetPngOpacity(png, uint8_t(a));
    // Stops here on a null image, which has no pixels to read below.
    ASSERT_FALSE(result.isNull());
    const std::vector<int> alpha{qAlpha(result.pixel(0, 0)), qAlpha(result.pixel(1, 0)),
                                 qAlpha(result.pixel(0, 1)), qAlpha(result.pixel(1, 1))};
    EXPECT_EQ(alpha, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PngOpacity,
                         testing::Values(OpacityCase{"rgba_full_keeps_alpha", 0, 255},
                                         OpacityCase{"rgba_half", 0, 128},
                                         OpacityCase{"rgba_none", 0, 0},
                                         OpacityCase{"rgb_gets_opacity", 1, 128},
                                         OpacityCase{"palette_transparent_entry", 2, 77},
                                         OpacityCase{"grey_gets_opacity", 3, 200}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Both inputs reach past byte 25, where a PNG keeps its colour type. Returning that byte without
// checking the signature would give 0 for the zero bytes, not -1.
TEST(PngOpacity, NotAPngGivesNothing) {
    EXPECT_TRUE(SetPngOpacity("not a png at all, not at all", 10).isNull());
    EXPECT_EQ(PngColorType(QByteArray(30, '\0')), -1);
}

// ASSERT_TRUE needs a function returning void, and it leaves only this helper: a calling test goes
// on after a failed load.
void AddPicture(TXSkinImages& set, int w, int h, QRgb color) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(color);
    ASSERT_TRUE(set.Images()->Add()->Data()->LoadFromImage(picture));
}

TEST(SkinImages, StripLaysImagesSideBySide) {
    TXSkinImages set;
    AddPicture(set, 16, 16, qRgb(255, 0, 0));
    // An empty item keeps its index but takes no width, so the picture at index 2 starts at x =
    // 16, right after the first.
    set.Images()->Add(); // an empty item
    AddPicture(set, 32, 24, qRgb(0, 255, 0));
    AddPicture(set, 8, 40, qRgb(0, 0, 255));
    set.SetCached(true);
    EXPECT_EQ(set.StripRect(0), QRect(0, 0, 16, 16));
    EXPECT_TRUE(set.StripRect(1).isEmpty());
    EXPECT_EQ(set.StripRect(2), QRect(16, 0, 32, 24));
    EXPECT_EQ(set.StripRect(3), QRect(48, 0, 8, 40));
    // The width is the sum 16 + 32 + 8 = 56, and the height is that of the tallest picture, 40.
    EXPECT_EQ(set.Strip().size(), QSize(56, 40));
    EXPECT_TRUE(set.Mask().isNull()); // no transparent colour: no mask

    QImage canvas(64, 64, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // Drawn at (4, 4), the 32 x 24 picture covers x 4 to 35 and y 4 to 27. The checks below take
    // its first and last pixel and the one diagonally beyond.
    EXPECT_TRUE(set.Draw(painter, 2, 4, 4));
    // An empty item, an index past the four items and a negative index all report false.
    EXPECT_FALSE(set.Draw(painter, 1, 0, 0));
    EXPECT_FALSE(set.Draw(painter, 9, 0, 0));
    EXPECT_FALSE(set.Draw(painter, -1, 0, 0));
    painter.end();
    EXPECT_EQ(canvas.pixel(4, 4), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(35, 27), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(36, 28), qRgb(255, 255, 255));
}

TEST(SkinImages, CachedAndDecodedDrawingAgreeAndTheMaskLeavesTheColourOut) {
    TXSkinImages set;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(255, 0, 255));
    ASSERT_TRUE(set.Images()->Add()->Data()->LoadFromImage(picture));
    set.SetTransparentColor(0x00FF00FF); // magenta as 0x00BBGGRR

    // Draws the same set from its strip or from the decoded picture. Each call starts on a new
    // white canvas, so a pixel that is left out shows as white.
    const auto draw = [&](bool cached) {
        set.SetCached(cached);
        QImage canvas(4, 4, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        EXPECT_TRUE(set.DrawTransparent(painter, 0, 0, 0));
        return canvas;
    };
    const QImage decoded = draw(false);
    const QImage cached = draw(true);
    // Checked while the set is still cached from the second call, with a transparent colour set.
    EXPECT_FALSE(set.Mask().isNull());
    EXPECT_EQ(decoded, cached);
    EXPECT_EQ(cached.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(cached.pixel(2, 2), qRgb(0, 0, 255));
}

// A 640 x 480 picture with detail on both axes.
QImage TestPicture() {
    // Red rises from left to right and green from top to bottom, while blue alternates in squares
    // of 40 pixels. Reduced to 48 x 48 a square is still 3 pixels wide and 4 high, so its edges
    // test the filter as well as the smooth ramps do.
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y,
                             qRgb((x * 255) / 639, (y * 255) / 479, ((x / 40 + y / 40) % 2) * 255));
    return picture;
}

// The kernels share a name but live in different namespaces. Their weights are compared first,
// then whole pictures, which tells a wrong kernel from a wrong use of it.
TEST(Resampling, InstallerKernelMatchesTheProgramsResampler) {
    host::Owned<TXLanczosKernel> ours(host::Construct<TXLanczosKernel>());
    host::Owned<XMedia::TXLanczosKernel> program(host::Construct<XMedia::TXLanczosKernel>());
    for (float x : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 2.75f, 3.0f})
        EXPECT_NEAR(ours->Evaluate(x), program->Evaluate(x), 1e-5) << x;

    const QImage picture = TestPicture();
    QImage viaInstaller(48, 48, QImage::Format_RGB32), viaProgram(48, 48, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so black gives the painter a known background.
    viaInstaller.fill(Qt::black);
    {
        QPainter painter(&viaInstaller);
        DrawGraphicResampled(painter, QRect(0, 0, 48, 48), picture, ours.get());
    }
    XMedia::ResampleBitmap(picture, viaProgram, 48, 48, program.get());
    // Holds the largest difference in any one colour channel over the whole picture; up to 2 steps
    // of 255 are accepted as rounding.
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb a = viaInstaller.pixel(x, y), b = viaProgram.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2);
    // EXPECT_LE does not end the test, so the picture is saved for viewing even when the
    // comparison fails.
    QDir().mkpath(CORVELLO_SCREENS_DIR);
    viaInstaller.save(CORVELLO_SCREENS_DIR "/setup_resampled_48.png");
}

// Averaging a single colour gives the same colour however often the picture is halved, so exact
// equality can be asked for. Opposite corners show that the target is filled to its edges with no
// black mixed in.
TEST(Resampling, SmoothDrawingHalvesUntilTheTargetIsAFifth) {
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(qRgb(40, 80, 120));
    QImage canvas(48, 48, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    DrawGraphicSmooth(painter, QRect(0, 0, 48, 48), picture);
    painter.end();
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(40, 80, 120));
    EXPECT_EQ(canvas.pixel(47, 47), qRgb(40, 80, 120));
}

TEST(Text, DrawTextWithFontMeasuresAndDrawsInTheFontsColour) {
    TXFont font;
    font.SetColor(Qt::red);
    const QRect area(0, 0, 60, 200);
    // A null painter only measures. Both calls have the same area and font, so six words can come
    // out taller than one only by wrapping within the 60 pixels.
    const QRect one = DrawTextWithFont(nullptr, area, "word", font, TXHAlign::Left, TXVAlign::Top,
                                       true, false, true);
    const QRect many = DrawTextWithFont(nullptr, area, "word word word word word word", font,
                                        TXHAlign::Left, TXVAlign::Top, true, false, true);
    EXPECT_GT(many.height(), one.height());
    QImage canvas(60, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    DrawTextWithFont(&painter, QRect(0, 0, 60, 40), "WWW", font, TXHAlign::Center, TXVAlign::Center,
                     false);
    painter.end();
    // Glyph positions depend on the fonts at hand, so any one strongly red pixel will do. The
    // green limit rules out the white background, whose red is also 255.
    bool red = false;
    for (int y = 0; y < canvas.height() && !red; ++y)
        for (int x = 0; x < canvas.width() && !red; ++x)
            red = qRed(canvas.pixel(x, y)) > 200 && qGreen(canvas.pixel(x, y)) < 80;
    EXPECT_TRUE(red);
}

} // namespace
