// Decoding JPEG pictures: DCT reduction by the box, colour spaces, refusal of damaged,
// truncated and oversized data, progressive thumbnails from the DC scans, and the shared
// budget of decoder memory.
#include "appframe/images/jpeg_image.h"
#include "core/errors/thread_errors.h"
#include "host/exceptions.h"
#include "host/owned.h"
#include "jpeg_fixtures.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include <jpeglib.h>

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

namespace {

// Libjpeg's own decode of the whole file at 1/8, every scan read: the picture the
// thumbnail of a progressive file is held to.
QImage DecodeWholeAtEighth(const QByteArray& jpeg) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    QImage out(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// The mean and the largest difference of the colour channels of two pictures of one size.
struct Difference {
    double Mean = 0;
    int Largest = 0;
};
Difference ChannelDifference(const QImage& a, const QImage& b) {
    Difference d;
    int64_t sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int delta : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))}) {
                sum += delta;
                d.Largest = std::max(d.Largest, delta);
            }
        }
    d.Mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}

// Where the scans of a file start (FF DA markers after the headers).
std::vector<qsizetype> ScanStarts(const QByteArray& jpeg) {
    std::vector<qsizetype> starts;
    for (qsizetype at = jpeg.indexOf(QByteArray("\xFF\xDA", 2)); at >= 0;
         at = jpeg.indexOf(QByteArray("\xFF\xDA", 2), at + 2))
        starts.push_back(at);
    return starts;
}

struct DcCase {
    const char* name;
    JpegRecipe recipe;
    // Whether the coefficients kept are the DC ones alone: every component is drawn from its
    // DC and the scans send every DC before any detail.
    bool dcOnly;
};
void PrintTo(const DcCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressiveThumbnail : public ::testing::TestWithParam<DcCase> {};

} // namespace

// At 1/8 a progressive picture comes from its first scans: the same picture as the decode
// of every scan, within the low bits that the refinement scans add, whether it kept only
// the DC coefficients or whole blocks.
TEST_P(ProgressiveThumbnail, FirstScansGiveTheWholeDecodesEighth) {
    const DcCase& c = GetParam();
    const QByteArray jpeg = WriteJpeg(c.recipe);
    DropCachedDecoderMemory();
    auto picture = MakePicture();
    ASSERT_TRUE(picture->LoadFromData(jpeg, {72, 72}));
    ASSERT_EQ(picture->Scale(), TXJPEGScale::Eighth);
    const QImage whole = DecodeWholeAtEighth(jpeg);
    ASSERT_EQ(picture->Bitmap().size(), whole.size());
    const Difference d = ChannelDifference(picture->Bitmap(), whole);
    EXPECT_LE(d.Mean, 2.0);
    EXPECT_LE(d.Largest, 12);
    // Whole blocks of every component at full resolution, against what the decode kept.
    const int64_t components = c.recipe.Colours == JpegColours::Grey ? 1 : 3;
    const int64_t wholeBlocks = int64_t((c.recipe.Width + 7) / 8) * ((c.recipe.Height + 7) / 8) *
                                components * int64_t(sizeof(JBLOCK));
    EXPECT_EQ(PeakCoefficientMemory() < wholeBlocks / 16, c.dcOnly);
    DropCachedDecoderMemory();
}

// Detail first: the luma's AC coefficients come before the chroma's DC, so the decode
// keeps whole blocks.
const std::vector<fixtures::JpegScan> kDetailBeforeChromaDc = {{{0}, 0, 0, 0, 0},
                                                               {{0}, 1, 63, 0, 0},
                                                               {{1, 2}, 0, 0, 0, 0},
                                                               {{1}, 1, 63, 0, 0},
                                                               {{2}, 1, 63, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Pictures, ProgressiveThumbnail,
    ::testing::Values(
        DcCase{"Colour", {800, 600, true, false, JpegColours::Rgb, true}, false},
        DcCase{"Grey", {800, 600, true, false, JpegColours::Grey, true}, true},
        DcCase{"OddSize", {803, 597, true, false, JpegColours::Rgb, true}, false},
        DcCase{"FullChroma", {800, 600, true, false, JpegColours::Rgb, true, true}, true},
        DcCase{"FullChromaOddSize", {803, 597, true, false, JpegColours::Rgb, true, true}, true},
        DcCase{"FullChromaDetailBeforeChromaDc",
               {800, 600, true, false, JpegColours::Rgb, true, true, kDetailBeforeChromaDc},
               false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct CutCase {
    const char* name;
    JpegColours colours;
    // Where the file ends: at this scan's start plus Offset (scan -1: the last one).
    int scan;
    qsizetype offset;
    bool decodes;
};
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressiveCut : public ::testing::TestWithParam<CutCase> {};

} // namespace

// A thumbnail needs the first scans only: a file cut after them still gives one, a file cut
// before they are complete fails cleanly.
TEST_P(ProgressiveCut, ThumbnailOrCleanFailure) {
    const CutCase& c = GetParam();
    const QByteArray jpeg = WriteJpeg({800, 600, true, false, c.colours, true});
    const std::vector<qsizetype> scans = ScanStarts(jpeg);
    ASSERT_GT(scans.size(), 5u);
    const qsizetype scan = c.scan < 0 ? scans.back() : scans[size_t(c.scan)];
    const qsizetype end = std::clamp<qsizetype>(scan + c.offset, 0, jpeg.size());
    auto picture = MakePicture();
    EXPECT_EQ(picture->LoadFromData(jpeg.left(end), {72, 72}), c.decodes);
    EXPECT_EQ(picture->Empty(), !c.decodes);
    if (c.decodes) {
        EXPECT_EQ(picture->Bitmap().size(), QSize(100, 75));
    }
    EXPECT_EQ(TXDecodeBudget::Shared().InUse(), 0);
}

// Grey: the DC scan comes first. Colour (half-resolution chroma): the DC scan, the first luma
// AC scan, then one AC scan per chroma component, whose coefficients are drawn too.
INSTANTIATE_TEST_SUITE_P(
    Cuts, ProgressiveCut,
    ::testing::Values(CutCase{"InTheHeaders", JpegColours::Grey, 0, -20, false},
                      CutCase{"InTheDcScan", JpegColours::Grey, 0, 200, false},
                      CutCase{"AfterTheDcScan", JpegColours::Grey, 1, 2, true},
                      CutCase{"InTheLastScan", JpegColours::Grey, -1, 40, true},
                      CutCase{"ColourBeforeItsLastChromaScan", JpegColours::Rgb, 3, 2, false},
                      CutCase{"ColourAfterItsChromaScans", JpegColours::Rgb, 4, 2, true},
                      CutCase{"ColourInTheLastScan", JpegColours::Rgb, -1, 40, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Many large progressive pictures decoded at once share one budget: never more is held
// than it allows, every picture is drawn, and nothing stays reserved.
TEST(DecodeBudget, HoldsUnderManyLargePicturesAtOnce) {
    const QByteArray jpeg = WriteJpeg({1600, 1200, true, false, JpegColours::Rgb, true});
    TXDecodeBudget measure(int64_t(1) << 30);
    {
        auto picture = MakePicture();
        picture->SetBudget(&measure);
        ASSERT_TRUE(picture->LoadFromData(jpeg, {72, 72}));
    }
    const int64_t need = measure.Peak();
    // The coefficients of every block of the picture are part of what it needs.
    EXPECT_GT(need, int64_t(1600) * 1200 * 3);

    TXDecodeBudget budget(need * 2 + need / 2);
    std::atomic<int> drawn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 3; ++i) {
                auto picture = MakePicture();
                picture->SetBudget(&budget);
                if (picture->LoadFromData(jpeg, {72, 72}))
                    ++drawn;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(drawn.load(), 24);
    EXPECT_LE(budget.Peak(), budget.Limit());
    EXPECT_EQ(budget.InUse(), 0);
}

// A picture's bytes that stop at Gate until Open is called: its decode then holds its
// working memory while the test starts another.
class GatedStream : public host::MemoryStream {
public:
    GatedStream(QByteArray data, qint64 gate) : host::MemoryStream(std::move(data)), gate_(gate) {}
    qint64 Read(void* buffer, qint64 count) override {
        count = std::min<qint64>(count, 1024); // small reads, so the gate is met in the data
        if (!passed_ && Position() + count > gate_) {
            Pass();
            opened_.wait();
        }
        return host::MemoryStream::Read(buffer, count);
    }
    // Called by the reader when it is done, so that a decode that failed before the gate
    // does not leave the test waiting.
    void Pass() {
        if (!passed_) {
            passed_ = true;
            reached_.set_value();
        }
    }
    void WaitUntilReached() { reached_.get_future().wait(); }
    void Open() { open_.set_value(); }

private:
    const qint64 gate_;
    bool passed_ = false;
    std::promise<void> reached_;
    std::promise<void> open_;
    std::shared_future<void> opened_ = open_.get_future().share();
};

// A small picture may draw in the memory a larger one left, but only with the budget's
// room for all of it: a larger picture started meanwhile waits instead of taking memory
// beyond the budget.
TEST(DecodeBudget, MemoryLeftByALargerPictureCountsInFull) {
    const QByteArray large = WriteJpeg({1600, 1200, true, false, JpegColours::Rgb, true});
    const QByteArray small = WriteJpeg({800, 600, true, false, JpegColours::Rgb, true});
    auto need = [](const QByteArray& jpeg) {
        DropCachedDecoderMemory(); // else a larger buffer kept by an earlier decode counts
        TXDecodeBudget measure(int64_t(1) << 30);
        auto picture = MakePicture();
        picture->SetBudget(&measure);
        EXPECT_TRUE(picture->LoadFromData(jpeg, {72, 72}));
        return measure.Peak();
    };
    const int64_t needSmall = need(small);
    const int64_t needLarge = need(large);
    // Room for one of each, not for two large ones.
    TXDecodeBudget budget(needLarge + needSmall + needSmall / 4);
    ASSERT_LT(budget.Limit(), 2 * needLarge);

    DropCachedDecoderMemory();
    {
        auto picture = MakePicture(); // leaves its memory for the next decodes
        picture->SetBudget(&budget);
        ASSERT_TRUE(picture->LoadFromData(large, {72, 72}));
    }
    GatedStream gated(small, 2048); // past the headers, inside the first scan
    std::atomic<bool> smallDrawn{false};
    std::thread first([&] {
        auto picture = MakePicture();
        picture->SetBudget(&budget);
        smallDrawn = picture->LoadFromStream(&gated, {72, 72}, gated.GetSize());
        gated.Pass();
    });
    gated.WaitUntilReached();
    std::atomic<bool> largeDrawn{false};
    std::thread second([&] {
        auto picture = MakePicture();
        picture->SetBudget(&budget);
        largeDrawn = picture->LoadFromData(large, {72, 72});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    gated.Open();
    first.join();
    second.join();
    EXPECT_TRUE(smallDrawn);
    EXPECT_TRUE(largeDrawn);
    EXPECT_LE(PeakCoefficientMemory(), budget.Limit());
    EXPECT_EQ(budget.InUse(), 0);
    DropCachedDecoderMemory();
}

// A picture that cannot fit even alone is refused at once, without waiting.
TEST(DecodeBudget, PictureBeyondTheWholeBudgetIsRefused) {
    const QByteArray jpeg = WriteJpeg({1600, 1200, true, false, JpegColours::Rgb, true});
    TXDecodeBudget budget(int64_t(4) << 20);
    auto picture = MakePicture();
    picture->SetBudget(&budget);
    EXPECT_FALSE(picture->LoadFromData(jpeg, {72, 72}));
    EXPECT_TRUE(picture->Empty());
    EXPECT_EQ(budget.Peak(), 0);
}
