// Decoding JPEG pictures: DCT reduction by the box, colour spaces, and refusal of damaged,
// truncated and oversized data.
#include "appframe/images/jpeg_image.h"
#include "core/errors/thread_errors.h"
#include "host/exceptions.h"
#include "host/owned.h"
#include "jpeg_fixtures.h"

#include <gtest/gtest.h>
#include <memory>

using namespace XMedia;
using fixtures::JpegColours;
using fixtures::JpegRecipe;
using fixtures::WriteJpeg;

namespace {

using host::Owned;
using Picture = Owned<TXJPEGImage>;
Picture MakePicture() {
    return Picture(host::Construct<TXJPEGImage>());
}

struct DecodeCase {
    const char* name;
    JpegRecipe recipe;
    TXSize box;
    TXJPEGScale scale;
    QSize decoded;
};
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class JpegDecode : public ::testing::TestWithParam<DecodeCase> {};

} // namespace

TEST_P(JpegDecode, ReducesAsFarAsTheFittedSizeAllows) {
    const DecodeCase& c = GetParam();
    auto picture = MakePicture();
    ASSERT_TRUE(picture->LoadFromData(WriteJpeg(c.recipe), c.box));
    EXPECT_EQ(picture->ImageSize(), (TXSize{c.recipe.Width, c.recipe.Height}));
    EXPECT_EQ(picture->Scale(), c.scale);
    EXPECT_EQ(picture->Bitmap().size(), c.decoded);
    const QImage& b = picture->Bitmap();
    const QRgb left = b.pixel(b.width() / 8, b.height() / 2);
    const QRgb right = b.pixel(b.width() * 7 / 8, b.height() / 2);
    switch (c.recipe.Colours) {
    case JpegColours::Rgb:
        EXPECT_GT(qRed(left), 200);
        EXPECT_LT(qBlue(left), 60);
        EXPECT_GT(qBlue(right), 200);
        EXPECT_LT(qRed(right), 60);
        break;
    case JpegColours::Grey:
        EXPECT_NEAR(qRed(left), 128, 3);
        EXPECT_NEAR(qBlue(right), 128, 3);
        break;
    case JpegColours::AdobeCmyk:
        EXPECT_LT(qRed(left), 16);
        EXPECT_GT(qGreen(left), 240);
        EXPECT_GT(qBlue(left), 240);
        break;
    }
    EXPECT_EQ(qAlpha(left), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JpegDecode,
    ::testing::Values(
        DecodeCase{"ThumbnailOfLargePhotoAtOneEighth",
                   {1600, 1200},
                   {72, 72},
                   TXJPEGScale::Eighth,
                   {200, 150}},
        DecodeCase{"PreviewOfLargePhotoAtOneHalf",
                   {1600, 1200},
                   {600, 600},
                   TXJPEGScale::Half,
                   {800, 600}},
        DecodeCase{"ProgressiveWithExifThumbnail",
                   {1600, 1200, true, true},
                   {600, 600},
                   TXJPEGScale::Half,
                   {800, 600}},
        DecodeCase{"BaselineWithExifThumbnail",
                   {640, 480, false, true},
                   {72, 72},
                   TXJPEGScale::Eighth,
                   {80, 60}},
        DecodeCase{"OddSidesRoundUp", {641, 479}, {72, 72}, TXJPEGScale::Eighth, {81, 60}},
        DecodeCase{"SmallPictureIsNotEnlargedSoFullSize",
                   {100, 50},
                   {600, 600},
                   TXJPEGScale::FullSize,
                   {100, 50}},
        DecodeCase{"PanoramaReducesByItsFittedHeight",
                   {4000, 400},
                   {600, 600},
                   TXJPEGScale::Quarter,
                   {1000, 100}},
        DecodeCase{"EmptyBoxIsFullSize", {64, 48}, {0, 0}, TXJPEGScale::FullSize, {64, 48}},
        DecodeCase{"Grey",
                   {256, 256, false, false, JpegColours::Grey},
                   {72, 72},
                   TXJPEGScale::Half,
                   {128, 128}},
        DecodeCase{"AdobeCmyk",
                   {128, 64, false, false, JpegColours::AdobeCmyk},
                   {72, 72},
                   TXJPEGScale::FullSize,
                   {128, 64}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegScale, DenominatorCoversTheFittedSize) {
    EXPECT_EQ(JpegScaleDenominator({4000, 3000}, {72, 72}), 8);
    EXPECT_EQ(JpegScaleDenominator({4000, 3000}, {600, 600}), 4);
    EXPECT_EQ(JpegScaleDenominator({1200, 900}, {600, 600}), 2);
    EXPECT_EQ(JpegScaleDenominator({600, 450}, {600, 600}), 1);
    EXPECT_EQ(JpegScaleDenominator({4000, 3000}, {0, 600}), 1);
}

struct RefusalCase {
    const char* name;
    QByteArray data;
    TXSize box;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class JpegRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(JpegRefusal, GivesFalseAndAnEmptyPicture) {
    auto picture = MakePicture();
    ASSERT_TRUE(picture->LoadFromData(WriteJpeg({32, 32}), {}));
    EXPECT_FALSE(picture->LoadFromData(GetParam().data, GetParam().box));
    EXPECT_TRUE(picture->Empty());
    EXPECT_TRUE(picture->ImageSize().IsEmpty());
}

namespace {

QByteArray Truncated(const JpegRecipe& recipe, double part) {
    const QByteArray whole = WriteJpeg(recipe);
    return whole.left(qsizetype(whole.size() * part));
}

QByteArray Garbage() {
    QByteArray g(4096, '\0');
    for (int i = 0; i < g.size(); ++i)
        g[i] = char((i * 7919 + 13) & 0xFF);
    return g;
}

QByteArray JpegHead(const JpegRecipe& recipe) {
    // Everything up to the first start of scan: valid headers and no image data.
    const QByteArray whole = WriteJpeg(recipe);
    return whole.left(whole.indexOf(QByteArray("\xFF\xDA", 2)));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, JpegRefusal,
    ::testing::Values(
        RefusalCase{"Empty", QByteArray(), {72, 72}}, RefusalCase{"Garbage", Garbage(), {72, 72}},
        RefusalCase{"OnlyTheImageStart", QByteArray("\xFF\xD8", 2), {72, 72}},
        RefusalCase{"HeadersWithoutScan", JpegHead({256, 256}), {72, 72}},
        RefusalCase{"BaselineCutInHalf", Truncated({512, 512}, 0.5), {72, 72}},
        RefusalCase{"ProgressiveCutInHalf", Truncated({512, 512, true}, 0.5), {600, 600}},
        RefusalCase{
            "ExifCutInsideItsThumbnail", Truncated({512, 512, false, true}, 0.05), {72, 72}},
        // 65535 x 65535 is over the pixel cap even at 1/8: refused before any allocation.
        RefusalCase{"HugeBaselineHeader",
                    fixtures::WithFrameSize(WriteJpeg({16, 16}), 65535, 65535),
                    {600, 600}},
        RefusalCase{"HugeProgressiveHeader",
                    fixtures::WithFrameSize(WriteJpeg({16, 16, true}), 65535, 65535),
                    {600, 600}},
        // Small enough at 1/8, but its full-size coefficients exceed the decoder's memory cap.
        RefusalCase{"LargeProgressiveHeader",
                    fixtures::WithFrameSize(WriteJpeg({16, 16, true}), 40000, 40000),
                    {72, 72}},
        // Decodable at 1/8, but the data runs out long before the last row.
        RefusalCase{"LargeBaselineHeaderWithoutEnd",
                    fixtures::WithFrameSize(WriteJpeg({16, 16}), 20000, 20000).chopped(2),
                    {72, 72}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegImage, CorruptEntropyDataStillDecodes) {
    QByteArray data = WriteJpeg({256, 256});
    const qsizetype scan = data.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    for (qsizetype i = scan + 40; i < scan + 120; i += 3)
        data[i] = char(0x5A);
    auto picture = MakePicture();
    EXPECT_TRUE(picture->LoadFromData(data, {72, 72}));
    EXPECT_EQ(picture->Bitmap().size(), QSize(128, 128));
}

// The end marker comes early: the decoder fills the missing rows, as it does for a picture
// whose data was partly overwritten, and the size stays within the caps.
TEST(JpegImage, DeclaredSizeBeyondItsDataDecodesReduced) {
    auto picture = MakePicture();
    EXPECT_TRUE(picture->LoadFromData(fixtures::WithFrameSize(WriteJpeg({16, 16}), 20000, 20000),
                                      {72, 72}));
    EXPECT_EQ(picture->Scale(), TXJPEGScale::Eighth);
    EXPECT_EQ(picture->Bitmap().size(), QSize(2500, 2500));
}

TEST(JpegImage, StreamPrefixLimitsWhatIsRead) {
    const QByteArray jpeg = WriteJpeg({64, 64});
    host::MemoryStream* stream = host::Construct<host::MemoryStream>(jpeg + QByteArray(100, 'x'));
    auto picture = MakePicture();
    stream->SetPosition(0);
    EXPECT_TRUE(picture->LoadFromStream(stream, {}, jpeg.size()));
    stream->SetPosition(0);
    EXPECT_FALSE(picture->LoadFromStream(stream, {}, jpeg.size() / 2));
    stream->Free();
}

namespace {

// A stream over bytes that raises once a read reaches Fail.
class FailingStream : public host::MemoryStream {
    X_OBJECT(FailingStream, host::MemoryStream)
public:
    FailingStream(QByteArray data, qint64 fail)
        : host::MemoryStream(std::move(data)), fail_(fail) {}
    qint64 Read(void* buffer, qint64 count) override {
        if (Position() + count > fail_) {
            XCore::SetThreadError(11);
            throw XCore::EXError(11);
        }
        return host::MemoryStream::Read(buffer, count);
    }

private:
    qint64 fail_;
};
X_DEFINE_CLASS(FailingStream)

} // namespace

TEST(JpegImage, StreamExceptionPassesThroughAfterTheDecoderIsReleased) {
    const QByteArray jpeg = WriteJpeg({1024, 1024, true});
    FailingStream* stream = host::Construct<FailingStream>(jpeg, 0);
    auto picture = MakePicture();
    EXPECT_THROW(picture->LoadFromStream(stream, {72, 72}), XCore::EXError);
    EXPECT_TRUE(picture->Empty());
    stream->Free();
    XCore::ClearThreadError();
}
