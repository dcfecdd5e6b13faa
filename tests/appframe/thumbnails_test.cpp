// Thumbnails and previews made on a scan thread, fitting sizes, and the preview's errors.
#include "appframe/images/drawing.h"
#include "appframe/images/graphics_stock.h"
#include "appframe/images/resample.h"
#include "appframe/images/thumbnails.h"
#include "core/errors/thread_errors.h"
#include "host/owned.h"
#include "host/thread_id.h"
#include "jpeg_fixtures.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace XMedia;
using fixtures::JpegRecipe;
using fixtures::WriteJpeg;

namespace {

using host::Owned;

// Holds copies of all that is checked later, as the stream and the image end with the thread.
// OnMainThread starts as true, so the check on it passes only if the thread wrote its own answer.
struct PreviewResult {
    bool Ok = false;
    bool OnMainThread = true;
    TXSize Info;
    QString DataClass;
    TXSize Stored;
    QImage Picture;
};

// Runs MakeJpegPreview on a thread of its own, as the scan does.
PreviewResult PreviewOnThread(const QByteArray& data, TXSize size, qint64 offset = 0) {
    PreviewResult r;
    // The thread writes to the locals of this function by reference, so it must be joined before
    // the result is returned.
    std::thread scan([&] {
        r.OnMainThread = host::IsMainThread();
        // The stream and the image are made, used and released on the scan thread, so the whole
        // life of both is tried away from the main thread.
        Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(data));
        Owned<TXImageObject> image(host::Construct<TXImageObject>());
        r.Ok = MakeJpegPreview(size, r.Info, image.get(), stream.get(), offset);
        r.DataClass = image->DataClass();
        r.Stored = TXSize{image->Width(), image->Height()};
        r.Picture = image->ToImage();
    });
    scan.join();
    return r;
}

// The recipe describes the JPEG to write, size is the box it has to fit, and fitted is the size
// expected from that.
struct PreviewCase {
    const char* name;
    JpegRecipe recipe;
    TXSize size;
    TXSize fitted;
};
void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << c.name;
}

class ScanThreadPreview : public ::testing::TestWithParam<PreviewCase> {};

} // namespace

TEST_P(ScanThreadPreview, IsFittedStoredAsBitmapAndReportsTheFullSize) {
    const PreviewCase& c = GetParam();
    const PreviewResult r = PreviewOnThread(WriteJpeg(c.recipe), c.size);
    ASSERT_TRUE(r.Ok);
    EXPECT_FALSE(r.OnMainThread);
    // Info reports the full size of the source, not that of the preview made from it.
    EXPECT_EQ(r.Info, (TXSize{c.recipe.Width, c.recipe.Height}));
    EXPECT_EQ(r.DataClass, QStringLiteral("TBitmap"));
    EXPECT_EQ(r.Stored, c.fitted);
    // Asserted before any pixel is read, because the positions below are worked out from the
    // fitted size.
    ASSERT_EQ(r.Picture.size(), QSize(c.fitted.Width, c.fitted.Height));
    // The samples lie an eighth of the width in from each side, well away from the change of
    // colour: for 72 by 54 they are at x = 9 and x = 63, with y = 27. JPEG loses some accuracy, so
    // the colours are checked against limits and not exact values.
    const QRgb left = r.Picture.pixel(c.fitted.Width / 8, c.fitted.Height / 2);
    const QRgb right = r.Picture.pixel(c.fitted.Width * 7 / 8, c.fitted.Height / 2);
    EXPECT_GT(qRed(left), 200);
    EXPECT_LT(qBlue(left), 60);
    EXPECT_GT(qBlue(right), 200);
    EXPECT_LT(qRed(right), 60);
}

// The longer side fills the box and the other follows: 1600 by 1200 in a box of 72 gives 1200 * 72
// / 1600 = 54. Upright pictures swap the two results, and one of 64 by 48 is not enlarged to 600.
INSTANTIATE_TEST_SUITE_P(
    Table, ScanThreadPreview,
    ::testing::Values(
        PreviewCase{"BaselineThumbnail", {1600, 1200}, {72, 72}, {72, 54}},
        PreviewCase{"BaselinePreview", {1600, 1200}, {600, 600}, {600, 450}},
        PreviewCase{"ProgressiveThumbnail", {1600, 1200, true}, {72, 72}, {72, 54}},
        PreviewCase{"ProgressivePreview", {1600, 1200, true}, {600, 600}, {600, 450}},
        PreviewCase{"ExifThumbnail", {1200, 1600, false, true}, {72, 72}, {54, 72}},
        PreviewCase{"ExifProgressivePreview", {1200, 1600, true, true}, {600, 600}, {450, 600}},
        PreviewCase{"SmallPictureKeepsItsSize", {64, 48}, {600, 600}, {64, 48}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegPreview, ReadsThePictureAtAnOffset) {
    const QByteArray jpeg = WriteJpeg({800, 600});
    // The 1000 filler bytes are not a JPEG, so the preview succeeds only if reading starts at the
    // offset.
    const PreviewResult r = PreviewOnThread(QByteArray(1000, '\x42') + jpeg, {72, 72}, 1000);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Stored, (TXSize{72, 54}));
}

TEST(JpegPreview, DamagedDataGivesFalseWithInfoZeroedAndImageCleared) {
    Owned<TXImageObject> image(host::Construct<TXImageObject>());
    // The image is filled and info is set to a size first, so that the checks can tell clearing
    // from never having been touched.
    ASSERT_TRUE(image->LoadFromImage(QImage(4, 4, QImage::Format_RGB32)));
    QByteArray data = WriteJpeg({640, 480});
    // Keeps the first third of the data, so the file starts properly and then breaks off.
    data.truncate(data.size() / 3);
    Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(data));
    TXSize info{1, 1};
    EXPECT_FALSE(MakeJpegPreview({72, 72}, info, image.get(), stream.get()));
    EXPECT_TRUE(info.IsEmpty());
    EXPECT_TRUE(image->IsEmpty());
    EXPECT_TRUE(image->DataClass().isEmpty());
}

namespace {

// Fails at the first read but otherwise acts as a memory stream. The thread error and the
// exception carry the same code, 11, which the policy tests below look for.
class VanishingStream : public host::MemoryStream {
    X_OBJECT(VanishingStream, host::MemoryStream)
public:
    explicit VanishingStream(QByteArray data) : host::MemoryStream(std::move(data)) {}
    qint64 Read(void*, qint64) override {
        XCore::SetThreadError(11);
        throw XCore::EXError(11);
    }
};
X_DEFINE_CLASS(VanishingStream)

class PreviewErrorPolicy : public ::testing::Test {
protected:
    void SetUp() override { XCore::ClearThreadError(); }
    void TearDown() override {
        // The policy outlasts a single test, so the default is put back here. Otherwise a later
        // test could get an exception where it expects false.
        XCore::SetThreadErrorPolicy(XCore::TXErrorPolicy());
        XCore::ClearThreadError();
    }
    bool preview() {
        // The data is a whole, valid JPEG, so a failure can come only from the stream's Read.
        Owned<VanishingStream> stream(host::Construct<VanishingStream>(WriteJpeg({64, 64})));
        Owned<TXImageObject> image(host::Construct<TXImageObject>());
        TXSize info;
        return MakeJpegPreview({72, 72}, info, image.get(), stream.get());
    }
};

} // namespace

TEST_F(PreviewErrorPolicy, DeviceGoneIsRaisedWhenThePolicyRaisesOnIt) {
    // With 11 in the policy, the exception leaves MakeJpegPreview instead of becoming a false
    // result.
    XCore::SetThreadErrorPolicy(XCore::TXErrorPolicy::Of({1, 11}));
    EXPECT_THROW(preview(), XCore::EXError);
}

TEST_F(PreviewErrorPolicy, OtherwiseTheFailureIsOnlyFalse) {
    XCore::SetThreadErrorPolicy(XCore::TXErrorPolicy::Of({1}));
    EXPECT_FALSE(preview());
    // The code of the swallowed error can still be read afterwards, so a caller who gets false can
    // find out why.
    EXPECT_EQ(XCore::GetThreadErrorCode(), 11);
}

struct FitCase {
    const char* name;
    TXSize source, box, fitted;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class FitSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitSize, KeepsTheAspectAndNeverEnlarges) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitSizeProportional(c.source.Width, c.source.Height, c.box.Width, c.box.Height),
              c.fitted);
}

// The tie comes from 50 * 5 / 100 = 2.5, which goes to the even 2 and not to 3. In HeightLimits
// the height is the tighter side: 100 * 20 / 90 is about 22.2, hence 22. Sizes without a positive
// width come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, FitSize,
    ::testing::Values(FitCase{"FitsAlready", {100, 50}, {400, 400}, {100, 50}},
                      FitCase{"Wide", {100, 50}, {40, 40}, {40, 20}},
                      FitCase{"Tall", {50, 100}, {40, 40}, {20, 40}},
                      FitCase{"TieRoundsToEven", {100, 50}, {5, 5}, {5, 2}},
                      FitCase{"HeightLimits", {100, 90}, {50, 20}, {22, 20}},
                      FitCase{"NoWidthPassesThrough", {0, 50}, {5, 5}, {0, 50}},
                      FitCase{"NegativePassesThrough", {-4, 50}, {5, 5}, {-4, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderThumbnail, StretchesWithoutKernelAndResamplesWithOne) {
    // The stock is started before the filters and shut down after them at the end of the test.
    StartupGraphicsStock();
    StartupGraphicsFilters();
    QImage source(200, 100, QImage::Format_RGB32);
    source.fill(Qt::black);
    for (int y = 0; y < 100; ++y)
        source.setPixel(101, y, qRgb(255, 255, 255)); // a one-pixel line
    QImage stretched, resampled;
    RenderPngThumbnail(stretched, 72, 72, source, nullptr);
    EXPECT_EQ(stretched.size(), QSize(72, 36));
    // A plain stretch needs no weights, so the cache stays empty. The resampling below leaves two
    // maps, in keeping with its two scalings, 200 to 72 across and 100 to 36 down.
    EXPECT_EQ(WeightMapCache()->Count(), 0);
    RenderPngThumbnail(resampled, 72, 72, source, LanczosKernel3());
    EXPECT_EQ(resampled.size(), QSize(72, 36));
    EXPECT_EQ(WeightMapCache()->Count(), 2);
    // Resampling spreads the thin line over its neighbours instead of dropping or keeping it whole.
    int brightest = 0;
    // The line at x = 101 lands near 101 * 72 / 200 = 36, so columns 30 to 41 cover it and its
    // surroundings. Row 18 is the middle of the 36 rows.
    for (int x = 30; x < 42; ++x)
        brightest = std::max(brightest, qRed(resampled.pixel(x, 18)));
    // One source pixel covers 72 / 200 = 0.36 of a target pixel, so a value around 255 * 0.36, or
    // 92, is to be expected. The limits leave room for the shape of the kernel.
    EXPECT_GT(brightest, 40);
    EXPECT_LT(brightest, 200);
    // A rectangle of the picture's own size is drawn as it is.
    QImage same(200, 100, QImage::Format_RGB32);
    QPainter painter(&same);
    DrawGraphicResampled(painter, QRect(0, 0, 200, 100), source, LanczosKernel3());
    // Painting has to end before the image is compared.
    painter.end();
    EXPECT_EQ(same, source);
    ShutdownGraphicsFilters();
    ShutdownGraphicsStock();
}

namespace {

// A medium with a JPEG stored in two extents, the second one first on the medium.
struct SplitFile {
    QByteArray Medium;
    // The extents in the order of the file, whatever their order on the medium.
    XCore::TXBlocks Blocks;
    qsizetype Size = 0;
};

SplitFile SplitJpeg(const QByteArray& jpeg, qsizetype lead = 0) {
    const QByteArray file = QByteArray(lead, '\x11') + jpeg;
    // Rounds down, so with an odd size the second part is one byte longer: 10001 bytes split into
    // 5000 and 5001.
    const qsizetype half = file.size() / 2;
    SplitFile s;
    s.Medium = QByteArray(4096, '\0') + file.mid(half) + QByteArray(4096, '\0') + file.left(half);
    const int64_t secondAt = 4096;
    // The first half follows the gap, the second half and another gap. For a file of 10001 bytes
    // that is 4096 + 5001 + 4096 = 13193.
    const int64_t firstAt = 4096 + (file.size() - half) + 4096;
    // The extent further along the medium is added first because it holds the start of the file.
    // Reading in the order of the medium would give the halves the wrong way round.
    s.Blocks.Add(firstAt, half);
    s.Blocks.Add(secondAt, file.size() - half);
    s.Size = file.size();
    return s;
}

} // namespace

TEST(BlocksJpegPreview, ReadsAFileSplitAcrossExtentsOutOfOrder) {
    const SplitFile f = SplitJpeg(WriteJpeg({800, 600, true}));
    Owned<host::MemoryStream> medium(host::Construct<host::MemoryStream>(f.Medium));
    Owned<TXImageObject> image(host::Construct<TXImageObject>());
    TXSize info;
    ASSERT_TRUE(MakeBlocksJpegPreview({72, 72}, info, image.get(), medium.get(), f.Blocks));
    EXPECT_EQ(info, (TXSize{800, 600}));
    EXPECT_EQ(image->Width(), 72);
    EXPECT_EQ(image->Height(), 54);
}

TEST(BlocksJpegPreview, ReadsAnEmbeddedPictureAtAnOffsetInTheFile) {
    const SplitFile f = SplitJpeg(WriteJpeg({640, 480}), 3000);
    Owned<host::MemoryStream> medium(host::Construct<host::MemoryStream>(f.Medium));
    Owned<TXImageObject> image(host::Construct<TXImageObject>());
    TXSize info;
    // The offset counts from the start of the file, across its extents, and not from the start of
    // the medium. It equals the 3000 bytes of lead, so it points at the first byte of the JPEG.
    ASSERT_TRUE(MakeBlocksJpegPreview({600, 600}, info, image.get(), medium.get(), f.Blocks, 3000));
    EXPECT_EQ(image->Width(), 600);
    EXPECT_EQ(image->Height(), 450);
    // One byte too early hits the lead, and an offset of the full file size leaves nothing to
    // read. Both give false, and the image, 600 by 450 until then, ends up empty.
    EXPECT_FALSE(MakeBlocksJpegPreview({72, 72}, info, image.get(), medium.get(), f.Blocks, 2999));
    EXPECT_FALSE(
        MakeBlocksJpegPreview({72, 72}, info, image.get(), medium.get(), f.Blocks, f.Size));
    EXPECT_TRUE(image->IsEmpty());
}

TEST(BlocksJpegPreview, ExtentsBeyondTheMediumGiveFalse) {
    const QByteArray jpeg = WriteJpeg({64, 64});
    // The medium holds just the first 100 bytes, while the extent below claims the whole JPEG.
    Owned<host::MemoryStream> medium(host::Construct<host::MemoryStream>(jpeg.left(100)));
    XCore::TXBlocks blocks;
    blocks.Add(0, jpeg.size());
    Owned<TXImageObject> image(host::Construct<TXImageObject>());
    TXSize info;
    EXPECT_FALSE(MakeBlocksJpegPreview({72, 72}, info, image.get(), medium.get(), blocks));
    // The failed read may leave an error code on this thread, which is cleared so that it does not
    // carry over into later tests.
    XCore::ClearThreadError();
}
