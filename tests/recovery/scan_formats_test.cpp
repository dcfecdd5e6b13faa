// The end finders of the JPEG, MRW, AVI and MOV/MP4 formats over files built by the tests:
// found at their signature, ended at exactly their last byte (also when scattered over
// extents), with the right extension; damaged variants are refused.
#include "recovery/formats/jpeg_format.h"
#include "recovery/formats/mrw_format.h"
#include "tests/recovery/fixtures/format_harness.h"
#include "tests/recovery/fixtures/jpeg_writer.h"
#include "tests/recovery/fixtures/media_writer.h"

#include <functional>
#include <gtest/gtest.h>

using namespace XQV;
using namespace fixtures;

namespace {

constexpr int64_t lead = 512;

QByteArray jpeg(bool progressive, bool exif, bool jfif = true) {
    JpegOptions o;
    o.Progressive = progressive;
    o.ExifThumbnail = exif;
    o.Jfif = jfif;
    return JpegFile(o);
}

QByteArray cut(const QByteArray& file, int64_t bytes) {
    return file.left(file.size() - qsizetype(bytes));
}

QByteArray withSize32At(QByteArray file, int64_t at, uint32_t size) {
    file.replace(qsizetype(at), 4, BigEndian32(size));
    return file;
}

QByteArray ftypMoov() {
    return FtypAtom(24, "qt  ") + Atom("moov", Filler(50, 0));
}

struct EndCase {
    const char* name;
    int formatId;
    std::function<QByteArray()> file;
    // The file's length as its end finder must see it (0 for the whole file), or -1 when
    // it must not be found.
    int64_t length;
    const char* extension;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

const EndCase endCases[] = {
    {"JpegBaseline", sfJPG, [] { return jpeg(false, false); }, 0, ".jpg"},
    {"JpegProgressive", sfJPG, [] { return jpeg(true, false); }, 0, ".jpg"},
    {"JpegExifThumbnailFirst", sfJPG, [] { return jpeg(false, true, false); }, 0, ".jpg"},
    {"JpegProgressiveExifAfterJfif", sfJPG, [] { return jpeg(true, true); }, 0, ".jpg"},
    {"JpegFirstSegmentNotApplication", sfJPG,
     [] { return QByteArray("\xFF\xD8\xFF\xDB\x00\x43", 6) + Filler(100, 0) + "\xFF\xD9"; }, -1,
     ".jpg"},
    {"JpegWithoutEndMarker", sfJPG, [] { return cut(jpeg(false, false), 2); }, -1, ".jpg"},
    {"JpegCutInItsHeaders", sfJPG, [] { return jpeg(false, true).left(400); }, -1, ".jpg"},
    {"Mrw12Bit", sfMRW, [] { return MrwFile(40, 20, 10, 12); }, 0, ".mrw"},
    {"Mrw16Bit", sfMRW, [] { return MrwFile(64, 30, 10, 16); }, 0, ".mrw"},
    {"MrwWithoutRows", sfMRW, [] { return MrwFile(40, 0, 10, 12); }, -1, ".mrw"},
    {"MrwTruncated", sfMRW, [] { return cut(MrwFile(40, 20, 10, 12), 1); }, -1, ".mrw"},
    {"Avi", sfAVI, [] { return AviFile(1000); }, 0, ".avi"},
    {"AviOfSizeZero", sfAVI, [] { return withSize32At(AviFile(100), 4, 0); }, -1, ".avi"},
    {"RiffThatIsNoAvi", sfAVI, [] { return AviFile(100).replace(8, 4, "WAVE"); }, -1, ".avi"},
    {"AviTruncated", sfAVI, [] { return cut(AviFile(1000), 1); }, -1, ".avi"},
    {"MovMoovFirst", sfMOV, [] { return MovFile(MovLayout::MoovFirst, false); }, 0, ".mov"},
    {"Mp4MdatFirst", sfMOV, [] { return MovFile(MovLayout::MdatFirst, true); }, 0, ".mp4"},
    {"MovWideBeforeMdat", sfMOV, [] { return MovFile(MovLayout::WideBeforeMdat, false); }, 0,
     ".mov"},
    {"Mp4StartingWithSkip", sfMOV, [] { return MovFile(MovLayout::SkipStart, true); }, 0, ".mp4"},
    {"Mp4With64BitMdat", sfMOV, [] { return MovFile(MovLayout::LongMdat, true); }, 0, ".mp4"},
    {"Mp4FoundAsMp4Class", sfMP4, [] { return MovFile(MovLayout::MoovFirst, false); }, 0, ".mov"},
    {"MovMdatOfSizeZeroEndsBeforeIt", sfMOV,
     [] { return ftypMoov() + BigEndian32(0) + "mdat" + Filler(100, 1); }, 24 + 58, ".mov"},
    {"MovAtomSmallerThanItsHeader", sfMOV, [] { return ftypMoov() + BigEndian32(3) + "free"; },
     24 + 58, ".mov"},
    {"MovHuge64BitSize", sfMOV,
     [] { return ftypMoov() + BigEndian32(1) + "mdat" + BigEndian64(~0ull >> 1) + Filler(8, 1); },
     -1, ".mov"},
    {"MovNegative64BitSize", sfMOV,
     [] { return ftypMoov() + BigEndian32(1) + "mdat" + BigEndian64(~0ull) + Filler(8, 1); },
     24 + 58, ".mov"},
    {"MovMdatTruncated", sfMOV, [] { return cut(MovFile(MovLayout::MoovFirst, false), 1); }, -1,
     ".mov"},
    {"MovWithShortestFtyp", sfMOV,
     [] {
         return FtypAtom(20, QByteArray("qt  \0\0\x02\0qt  ", 12)) + Atom("wide", {}) +
                Atom("mdat", Filler(700, 3)) + Atom("moov", Filler(90, 0));
     },
     0, ".mov"},
    {"MovWrongFirstAtomSize", sfMOV, [] { return withSize32At(ftypMoov(), 0, 40); }, -1, ".mov"},
};

class FormatEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(FormatEnd, EndsAtTheFilesLastByte) {
    const EndCase& c = GetParam();
    const QByteArray file = c.file();
    const int64_t length = c.length == 0 ? file.size() : c.length;
    // Filler around the file holds no end marker and no atom type; a damaged file ends
    // the data, so that a truncated one is truncated.
    const QByteArray trail = length < 0 ? QByteArray() : Filler(300);
    const EndResult r = FindEndAt(c.formatId, Filler(lead) + file + trail, lead);
    EXPECT_EQ(r.End, length < 0 ? -1 : lead + length - 1);
    if (length >= 0) {
        EXPECT_EQ(r.Extension, QLatin1String(c.extension));
    }
    Owned<host::Stream> stream = MemoryOver(Filler(lead) + file + trail);
    Owned<TXSearch> search = SearchOver(stream.get());
    Owned<TXQVScanFormat> format(NewScanFormat(c.formatId));
    // A JPEG's check is its segment walk, which a file without its end marker passes.
    if (c.formatId != sfJPG) {
        EXPECT_EQ(format->Check(search.get(), lead), length >= 0);
    }

    const EndResult split = FindEndScattered(c.formatId, file + trail, 3, lead);
    EXPECT_EQ(split.End, r.End) << "scattered over extents";
    EXPECT_EQ(split.Extension, r.Extension);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatEnd, ::testing::ValuesIn(endCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(JpegFormat, CheckWalksTheSegmentsOnly) {
    const QByteArray file = cut(jpeg(false, true), 2);
    Owned<host::Stream> stream = MemoryOver(file);
    Owned<TXSearch> search = SearchOver(stream.get());
    Owned<TXQVScanFormat> format(NewScanFormat(sfJPG));
    EXPECT_TRUE(format->Check(search.get(), 0));
    EXPECT_EQ(format->FindEnd(search.get(), 0), -1);
    EXPECT_FALSE(format->Check(search.get(), 1));
}

TEST(JpegFormat, EmbeddedThumbnailEndMarkerDoesNotEndTheFile) {
    const QByteArray file = jpeg(false, true, false);
    const qsizetype thumbnailEnd = file.indexOf(QByteArray("\xFF\xD9", 2));
    ASSERT_GT(thumbnailEnd, 0);
    ASSERT_LT(thumbnailEnd, file.size() - 2) << "the thumbnail's end marker comes first";
    EXPECT_EQ(FindEndAt(sfJPG, file, 0).End, file.size() - 1);
}

TEST(MrwFormat, LargeSensorEndAndSizeValues) {
    const QByteArray file = MrwFile(1000, 2000, 3000, 16);
    ASSERT_EQ(file.size(), 8 + 1000 + 12000000);
    const QByteArray data = Filler(lead) + file;
    Owned<host::Stream> stream = MemoryOver(data);
    Owned<TXSearch> search = SearchOver(stream.get());
    Owned<TXQVScanFormat> format(NewScanFormat(sfMRW));
    EXPECT_EQ(format->FindEnd(search.get(), lead), lead + 8 + 1000 + 12000000 - 1);
    EXPECT_EQ(format->FirstSize(), 2000);
    EXPECT_EQ(format->SecondSize(), 3000);
}

TEST(MovFormat, NextFileRightAfterItIsNotTakenIn) {
    const QByteArray mp4 = MovFile(MovLayout::MdatFirst, true);
    const QByteArray mov = MovFile(MovLayout::MoovFirst, false);
    Owned<host::Stream> stream = MemoryOver(mp4 + mov);
    Owned<TXSearch> search = SearchOver(stream.get());
    Owned<TXQVScanFormat> format(NewScanFormat(sfMOV));
    EXPECT_EQ(format->FindEnd(search.get(), 0), mp4.size() - 1);
    EXPECT_EQ(format->GetExtension(), ".mp4");
    EXPECT_EQ(format->FindEnd(search.get(), mp4.size()), mp4.size() + mov.size() - 1);
    EXPECT_EQ(format->GetExtension(), ".mov");
}

TEST(ScanFormats, CancelledSearchFindsNoEnd) {
    const std::pair<int, QByteArray> files[] = {
        {sfJPG, jpeg(true, true)},
        {sfMRW, MrwFile(40, 20, 10, 12)},
        {sfAVI, AviFile(100)},
        {sfMOV, MovFile(MovLayout::WideBeforeMdat, true)},
    };
    for (const auto& [id, file] : files) {
        Owned<host::Stream> stream = MemoryOver(file);
        Owned<TXSearch> search = SearchOver(stream.get());
        search->Worker->Terminate(XCore::TXErrorData::CreateCode(XCore::xecTerminated));
        Owned<TXQVScanFormat> format(NewScanFormat(id));
        EXPECT_EQ(format->FindEnd(search.get(), 0), -1) << int(id);
        EXPECT_FALSE(format->Check(search.get(), 0)) << int(id);
    }
}
