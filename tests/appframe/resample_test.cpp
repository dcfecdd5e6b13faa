// Lanczos kernels, weight maps, the two resampling routines and the weight-map cache.
#include "appframe/images/graphics_stock.h"
#include "appframe/images/resample.h"
#include "host/owned.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace XMedia;

namespace {

using host::Owned;
template <typename T> Owned<T> Make() {
    return Owned<T>(host::Construct<T>());
}

// Starts the stock before the filters and stops them in the reverse order around each test. The
// cache tests below expect exact counts (0, 2, 4), so they depend on beginning with an empty
// cache.
class Resampling : public ::testing::Test {
protected:
    void SetUp() override {
        StartupGraphicsStock();
        StartupGraphicsFilters();
    }
    void TearDown() override {
        ShutdownGraphicsFilters();
        ShutdownGraphicsStock();
    }
    const TXFilterKernel* kernel() const { return LanczosKernel3(); }
};

// A kernel that only has the base class's radius behaviour.
class TXBoxKernel : public TXFilterKernel {
    X_OBJECT(TXBoxKernel, TXFilterKernel)
public:
    // The comparison is strict, so the value at a distance of exactly the radius is already 0.
    float Evaluate(float x) const override { return std::fabs(x) < Radius() ? 1.0f : 0.0f; }

protected:
    TXBoxKernel() = default;
};
X_DEFINE_CLASS(TXBoxKernel)

float WeightSum(const TXPixWeightMap& map, int32_t pixel) {
    float sum = 0;
    // Contributors of a pixel occupy the places 0 to Count - 1; a pixel without them sums to 0.
    for (int32_t k = 0; k < map.Count(pixel); ++k)
        sum += map.At(k, pixel).Weight;
    return sum;
}

// A source pixel can be listed more than once for the same destination pixel, since an index
// mirrored at an edge is added beside the direct one.
int CountOfSource(const TXPixWeightMap& map, int32_t pixel, int32_t source) {
    int n = 0;
    for (int32_t k = 0; k < map.Count(pixel); ++k)
        n += map.At(k, pixel).SourceIndex == source;
    return n;
}

QImage Uniform(int w, int h, QRgb colour, QImage::Format format = QImage::Format_ARGB32) {
    QImage image(w, h, format);
    // An indexed image holds palette positions, not colours, so it gets a palette of one colour
    // and is filled with position 0.
    if (format == QImage::Format_Indexed8) {
        image.setColorTable({colour});
        image.fill(0);
    } else {
        image.fill(QColor::fromRgba(colour));
    }
    return image;
}

} // namespace

TEST_F(Resampling, LanczosValues) {
    auto k = Make<TXLanczosKernel>();
    EXPECT_EQ(k->Radius(), 3.0f);
    EXPECT_EQ(k->Evaluate(0), 1.0f);
    EXPECT_EQ(k->Evaluate(3), 0.0f);
    EXPECT_EQ(k->Evaluate(-4), 0.0f);
    EXPECT_EQ(k->Evaluate(-1.5f), k->Evaluate(1.5f));
    // Beyond distance 1 the kernel dips below zero: sinc(1.5) * sinc(0.5) is about -0.212 * 0.637
    // = -0.135. These negative weights cause the overshoot that the hard-edge test looks at.
    EXPECT_LT(k->Evaluate(1.5f), 0.0f);
    EXPECT_GT(k->Evaluate(0.5f), 0.5f);
    // At whole distances single precision leaves tiny values that are not exactly 0.
    EXPECT_NE(k->Evaluate(1), 0.0f);
    EXPECT_LT(std::fabs(k->Evaluate(1)), 1e-6f);
    EXPECT_NE(k->Evaluate(2), 0.0f);
    EXPECT_LT(std::fabs(k->Evaluate(2)), 1e-6f);
}

struct RadiusCase {
    const char* name;
    float value;
    float expected;
};
// GoogleTest finds this by argument-dependent lookup and names the case in its messages instead of
// dumping its bytes.
void PrintTo(const RadiusCase& c, std::ostream* os) {
    *os << c.name;
}

class KernelRadius : public ::testing::TestWithParam<RadiusCase> {};

// The radius is held between 1 and 4: 5 becomes 4, 0 and -2 become 1, and 2.5 stays. NaN, which
// fails every ordered comparison, must also end at 1. Assign has to carry the limited value over
// to the copy.
TEST_P(KernelRadius, SizableKernelLimitsTheRadius) {
    auto k = Make<TXLanczosKernel>();
    k->SetRadius(GetParam().value);
    EXPECT_EQ(k->Radius(), GetParam().expected);
    auto copy = Make<TXLanczosKernel>();
    copy->Assign(k.get());
    EXPECT_EQ(copy->Radius(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, KernelRadius,
                         ::testing::Values(RadiusCase{"Five", 5, 4}, RadiusCase{"Four", 4, 4},
                                           RadiusCase{"TwoAndHalf", 2.5f, 2.5f},
                                           RadiusCase{"Zero", 0, 1}, RadiusCase{"Negative", -2, 1},
                                           RadiusCase{"NotANumber", NAN, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Resampling, BaseKernelIgnoresSetRadiusAndSizableOnesClearToThree) {
    auto box = Make<TXBoxKernel>();
    box->SetRadius(3);
    EXPECT_EQ(box->Radius(), 1.0f);
    auto k = Make<TXLanczosKernel>();
    // Moves the radius off its default first, so that the 3 read after Clear shows a real reset.
    k->SetRadius(2);
    k->Clear();
    EXPECT_EQ(k->Radius(), 3.0f);
    // A base kernel assigned from a sizable one keeps its own radius.
    box->Assign(k.get());
    EXPECT_EQ(box->Radius(), 1.0f);
    EXPECT_EQ(LanczosKernel3()->Radius(), 3.0f);
}

TEST_F(Resampling, ReducingHundredToTenMirrorsAtBothEdges) {
    auto map = Make<TXPixWeightMap>();
    BuildWeightMap(map.get(), 10, 100, kernel(), false);
    EXPECT_EQ(map->Width(), 10);
    // The map has room for the centre and 33 pixels on each side: 2 * 33 + 1 = 67.
    EXPECT_EQ(map->Height(), 67); // r = 3 * 99 / 9 = 33
    // Index -2 reads pixel 2 (and 2 itself too); index 100 reads pixel 99 (and 99 itself).
    EXPECT_EQ(CountOfSource(*map, 0, 2), 2);
    // The two edges fold differently: -2 lands two pixels inside, while 100, one past the end,
    // lands on the last pixel and not on 98.
    EXPECT_EQ(CountOfSource(*map, 9, 99), 2);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(WeightSum(*map, i), 1.0f, 1e-5f) << i;
        EXPECT_LE(map->Count(i), map->Height());
    }
}

TEST_F(Resampling, EqualSizesListFiveContributorsInAMapOfSeven) {
    auto map = Make<TXPixWeightMap>();
    BuildWeightMap(map.get(), 50, 50, kernel(), false);
    EXPECT_EQ(map->Height(), 7);
    // With a scale of 1 the window spans distances -3 to 3. The two ends weigh exactly 0 and drop
    // out, while the tiny values at whole distances 1 and 2 still count, which leaves five. The
    // loop skips three pixels at each end, whose windows touch mirrored indexes.
    for (int32_t i = 3; i < 47; ++i) {
        EXPECT_EQ(map->Count(i), 5) << i;
        EXPECT_NEAR(WeightSum(*map, i), 1.0f, 1e-6f);
    }
}

// The scale comes from the last indexes, as in 99 / 9 above, and such a ratio has no use when one
// side has a single pixel. Either side being 1 must give the empty map.
TEST_F(Resampling, FewerThanTwoPixelsGiveAnEmptyMap) {
    auto map = Make<TXPixWeightMap>();
    BuildWeightMap(map.get(), 1, 50, kernel(), false);
    EXPECT_TRUE(map->IsEmpty());
    BuildWeightMap(map.get(), 50, 1, kernel(), false);
    EXPECT_TRUE(map->IsEmpty());
}

TEST_F(Resampling, WeightMapColumnRefusesContributorsBeyondItsHeight) {
    auto map = Make<TXPixWeightMap>();
    map->SetSize(2, 2);
    EXPECT_TRUE(map->Add(0, 5, 0.5f));
    EXPECT_TRUE(map->Add(0, 6, 0.5f));
    // The height is the capacity of a column. A refused contributor leaves the count at 2 and does
    // not spill into the next column.
    EXPECT_FALSE(map->Add(0, 7, 0.1f));
    EXPECT_EQ(map->Count(0), 2);
    EXPECT_EQ(map->Count(1), 0);
    // Resizing also empties the columns, so a map can be reused without old contributors.
    map->SetSize(3, 2);
    EXPECT_EQ(map->Count(0), 0);
}

TEST_F(Resampling, ProportionalScaleUsesTheSizeRatio) {
    auto map = Make<TXPixWeightMap>();
    BuildWeightMap(map.get(), 10, 20, kernel(), true); // s = 0.5, r = 6
    // The ratio is 10 / 20 here, not 9 / 19, so the radius is 3 / 0.5 = 6 and the height 2 * 6 + 1
    // = 13.
    EXPECT_EQ(map->Height(), 13);
}

// Every pair of sizes 4..300 with the kernel of radius 3 (4..100 with the widest, 4): no column
// holds more contributors than the map's height, every index lies in the source, and the
// weights of every pixel sum to 1.
TEST_F(Resampling, WeightMapSweepNeverOverfillsAColumn) {
    auto wide = Make<TXLanczosKernel>();
    wide->SetRadius(4);
    // One map serves all the pairs, so each build must also replace whatever the previous size
    // left in it.
    auto map = Make<TXPixWeightMap>();
    const auto sound = [&](int32_t n, int32_t m) {
        if (map->Width() != n)
            return false;
        for (int32_t i = 0; i < n; ++i) {
            if (map->Count(i) < 1 || map->Count(i) > map->Height())
                return false;
            float sum = 0;
            for (int32_t c = 0; c < map->Count(i); ++c) {
                const TXPixWeight& w = map->At(c, i);
                if (w.SourceIndex < 0 || w.SourceIndex >= m)
                    return false;
                sum += w.Weight;
            }
            // The tolerance is wider than in the single cases because long columns add up rounding
            // errors: 4 pixels from 300 have a radius of 3 * 299 / 3 = 299.
            if (std::fabs(sum - 1) > 1e-4f)
                return false;
        }
        return true;
    };
    // A failed ASSERT_TRUE returns from this lambda and not from the test, so the second sweep
    // still runs after a failure in the first.
    const auto sweep = [&](const TXFilterKernel* k, int32_t largest) {
        for (int32_t n = 4; n <= largest; ++n)
            for (int32_t m = 4; m <= largest; ++m) {
                BuildWeightMap(map.get(), n, m, k, false);
                ASSERT_TRUE(sound(n, m)) << n << " from " << m << ", radius " << k->Radius();
            }
    };
    sweep(kernel(), 300);
    // The widest kernel reaches past both edges of small sources.
    sweep(wide.get(), 100);
}

struct UniformCase {
    const char* name;
    int sw, sh, w, h;
    QImage::Format format;
};
void PrintTo(const UniformCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through the interface class so that the test keeps the start and stop of
// Resampling and its kernel.
class UniformResample : public Resampling, public ::testing::WithParamInterface<UniformCase> {};

// Normalized weights keep a uniform picture uniform, colour and alpha, whatever the sizes.
TEST_P(UniformResample, StaysUniform) {
    const UniformCase& c = GetParam();
    const QRgb colour = qRgba(200, 100, 30, 128);
    const QImage source = Uniform(c.sw, c.sh, colour, c.format);
    // The expected colour is read back from the source, since the format may have changed it: grey
    // drops the hue and the alpha, and premultiplied storage can round the channels.
    const QRgb expected = source.convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
    QImage bitmap, png;
    ResampleBitmap(source, bitmap, c.w, c.h, kernel());
    ResamplePng(source, png, c.w, c.h, kernel());
    ASSERT_EQ(bitmap.size(), QSize(c.w, c.h));
    ASSERT_EQ(png.size(), QSize(c.w, c.h));
    EXPECT_TRUE(png.hasAlphaChannel());
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            ASSERT_EQ(png.pixel(x, y), expected) << x << "," << y;
            // The bitmap's alpha is left out here because its fourth byte is not a weighted sum; a
            // test of its own covers it.
            ASSERT_EQ(qRed(bitmap.pixel(x, y)), qRed(expected));
            ASSERT_EQ(qBlue(bitmap.pixel(x, y)), qBlue(expected));
        }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UniformResample,
    ::testing::Values(UniformCase{"Reduce", 64, 48, 20, 15, QImage::Format_ARGB32},
                      UniformCase{"Enlarge", 10, 8, 37, 29, QImage::Format_ARGB32},
                      UniformCase{"WiderAndLower", 10, 60, 50, 12, QImage::Format_ARGB32},
                      UniformCase{"Premultiplied", 30, 30, 11, 11,
                                  QImage::Format_ARGB32_Premultiplied},
                      UniformCase{"Grey", 30, 20, 12, 9, QImage::Format_Grayscale8},
                      UniformCase{"Palette", 30, 20, 45, 9, QImage::Format_Indexed8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Resampling, PngColourIsNotPremultipliedAndAlphaIsKept) {
    QImage source(20, 20, QImage::Format_ARGB32);
    // The left half is red with alpha 0. If colour were weighted by alpha, that red would be lost
    // and the left pixels would turn dark.
    source.fill(QColor(255, 0, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            source.setPixel(x, y, qRgba(255, 0, 0, 255));
    QImage png;
    ResamplePng(source, png, 8, 8, kernel());
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(qRed(png.pixel(x, 4)), 255) << x; // transparent red stays red
        EXPECT_EQ(qGreen(png.pixel(x, 4)), 0);
    }
    // The outermost pixels lie so far from the middle that the other half adds nothing to their
    // alpha.
    EXPECT_EQ(qAlpha(png.pixel(0, 4)), 0);
    EXPECT_EQ(qAlpha(png.pixel(7, 4)), 255);
}

TEST_F(Resampling, RingingAtAHardEdgeIsHeldWithinTheByteRange) {
    QImage source(8, 8, QImage::Format_RGB32);
    source.fill(Qt::black);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            source.setPixel(x, y, qRgb(255, 255, 255));
    QImage bitmap;
    // The height stays 8 and the rows are equal, so what row 3 shows comes from the widening
    // alone.
    ResampleBitmap(source, bitmap, 40, 8, kernel());
    // Lanczos overshoots on both sides of the edge; the overshoot is clamped, not wrapped.
    int darkest = 255, brightest = 0;
    for (int x = 0; x < 40; ++x) {
        darkest = std::min(darkest, qRed(bitmap.pixel(x, 3)));
        brightest = std::max(brightest, qRed(bitmap.pixel(x, 3)));
    }
    EXPECT_EQ(darkest, 0);
    EXPECT_EQ(brightest, 255);
    // The extremes alone would not reveal wrapping, since a wrapped byte also stays within 0 to
    // 255. Away from the edge a small undershoot such as -3 would wrap to 253, and an overshoot of
    // 258 to 2, so these two pixels must stay near black and near white.
    EXPECT_LT(qRed(bitmap.pixel(2, 3)), 16);
    EXPECT_GT(qRed(bitmap.pixel(37, 3)), 239);
}

TEST_F(Resampling, FourthByteComesFromTheLastContributor) {
    QImage source = Uniform(10, 10, qRgba(10, 20, 30, 77));
    QImage bitmap;
    ResampleBitmap(source, bitmap, 5, 5, kernel());
    // Every source pixel has the fourth byte 77, so it must come out unchanged whichever
    // contributor supplies it.
    EXPECT_EQ(qAlpha(bitmap.pixel(2, 2)), 77);
}

TEST_F(Resampling, ThreePixelSidesAreStretchedWithoutTouchingTheCache) {
    QImage source(3, 6, QImage::Format_ARGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x)
            source.setPixel(x, y, qRgba(x * 100, y * 40, 0, 255));
    QImage bitmap, png;
    ResampleBitmap(source, bitmap, 6, 12, kernel());
    ResamplePng(source, png, 6, 12, kernel());
    // The first two calls have a source side of 3, this one a destination side of 3; both must
    // take the path without weight maps.
    ResampleBitmap(Uniform(20, 20, qRgb(1, 2, 3)), bitmap, 3, 10, kernel());
    EXPECT_EQ(WeightMapCache()->Count(), 0);
    // A plain stretch takes the last pixel from the last one: 5 * 3 / 6 = 2 and 11 * 6 / 12 = 5.
    EXPECT_EQ(png.pixel(5, 11), source.pixel(2, 5));
    EXPECT_EQ(bitmap.size(), QSize(3, 10));
}

TEST_F(Resampling, MapsComeFromTheCacheByBothSizesAndTheKernel) {
    QImage out;
    ResampleBitmap(Uniform(100, 80, qRgb(9, 9, 9)), out, 40, 30, kernel());
    // One map for each direction: 40 from 100 across and 30 from 80 down. The key names the
    // destination size first, as BuildWeightMap does.
    EXPECT_EQ(WeightMapCache()->Count(), 2);
    XCore::TXCacheAlgorithm a;
    ASSERT_TRUE(WeightMapCache()->FindAlgorithm(WeightMapKey(40, 100, kernel()), a));
    EXPECT_EQ(a.HitCount, 1);
    ResampleBitmap(Uniform(100, 80, qRgb(9, 9, 9)), out, 40, 30, kernel());
    ASSERT_TRUE(WeightMapCache()->FindAlgorithm(WeightMapKey(30, 80, kernel()), a));
    EXPECT_EQ(a.HitCount, 2);
    // A kernel of the same kind and radius shares the maps; another radius has its own.
    auto same = Make<TXLanczosKernel>();
    // A separate object with equal settings must find the same two maps, so the key cannot rest on
    // the kernel's address.
    same->SetRadius(kernel()->Radius());
    ResampleBitmap(Uniform(100, 80, qRgb(9, 9, 9)), out, 40, 30, same.get());
    EXPECT_EQ(WeightMapCache()->Count(), 2);
    auto other = Make<TXLanczosKernel>();
    other->SetRadius(2);
    ResampleBitmap(Uniform(100, 80, qRgb(9, 9, 9)), out, 40, 30, other.get());
    // Radius 2 needs a map of its own for each direction, and the two of radius 3 stay: 2 + 2 = 4.
    EXPECT_EQ(WeightMapCache()->Count(), 4);
}

TEST_F(Resampling, EmptyOrNegativeDestinationGivesANullImage) {
    // Starts with a valid picture, so a null result shows that the old one was dropped and not
    // left in place. One unusable side is enough: 0 x 10 here, 10 x -3 below.
    QImage out(5, 5, QImage::Format_ARGB32);
    ResampleBitmap(Uniform(10, 10, qRgb(1, 1, 1)), out, 0, 10, kernel());
    EXPECT_TRUE(out.isNull());
    ResamplePng(Uniform(10, 10, qRgb(1, 1, 1)), out, 10, -3, kernel());
    EXPECT_TRUE(out.isNull());
}
