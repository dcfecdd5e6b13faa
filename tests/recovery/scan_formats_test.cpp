// The end finders of the JPEG, MRW, AVI and MOV/MP4 formats over files built by the tests:
// found at their signature, ended at exactly their last byte (also when scattered over
// extents), with the right extension; damaged variants are refused.
#include "core/app/core_app.h"
#include "recovery/formats/jpeg_format.h"
#include "recovery/formats/mrw_format.h"
#include "tests/recovery/fixtures/format_harness.h"
#include "tests/recovery/fixtures/jpeg_writer.h"
#include "tests/recovery/fixtures/media_writer.h"
#include "tests/recovery/fixtures/tiff_writer.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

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
    // Bytes of the file that lie past the end of the data: it is cut off there and keeps
    // its whole length.
    int64_t cutOff = 0;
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
    {"MrwCutOffByTheEndOfTheData", sfMRW, [] { return MrwFile(40, 20, 10, 12); }, 0, ".mrw", 150},
    {"MrwCutInItsHeader", sfMRW, [] { return MrwFile(40, 20, 10, 12).left(30); }, -1, ".mrw"},
    {"Avi", sfAVI, [] { return AviFile(1000); }, 0, ".avi"},
    {"AviOfSizeZero", sfAVI, [] { return withSize32At(AviFile(100), 4, 0); }, -1, ".avi"},
    {"RiffThatIsNoAvi", sfAVI, [] { return AviFile(100).replace(8, 4, "WAVE"); }, -1, ".avi"},
    {"AviCutOffByTheEndOfTheData", sfAVI, [] { return AviFile(1000); }, 0, ".avi", 600},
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
    {"MovHuge64BitSizeRunsToTheLastPosition", sfMOV,
     [] { return ftypMoov() + BigEndian32(1) + "mdat" + BigEndian64(~0ull >> 1) + Filler(8, 1); },
     std::numeric_limits<int64_t>::max() - lead + 1, ".mov"},
    {"MovNegative64BitSize", sfMOV,
     [] { return ftypMoov() + BigEndian32(1) + "mdat" + BigEndian64(~0ull) + Filler(8, 1); },
     24 + 58, ".mov"},
    {"MovCutOffInItsMdat", sfMOV, [] { return MovFile(MovLayout::MoovFirst, false); }, 0, ".mov",
     1},
    // Cut off in its mdat, which its moov followed: it ends where the mdat would.
    {"Mp4With64BitMdatCutOff", sfMOV, [] { return MovFile(MovLayout::LongMdat, true); },
     24 + 16 + 3000, ".mp4", 2000},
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
    const QByteArray whole = c.file();
    const QByteArray file = cut(whole, c.cutOff);
    const int64_t length = c.length == 0 ? whole.size() : c.length;
    // Filler around the file holds no end marker and no atom type; a damaged file, and one
    // cut off, ends the data, so that a truncated one is truncated.
    const QByteArray trail = length < 0 || c.cutOff > 0 ? QByteArray() : Filler(300);
    const EndResult r = FindEndAt(c.formatId, Filler(lead) + file + trail, lead);
    EXPECT_EQ(r.End, length < 0 ? -1 : lead + (length - 1));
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

namespace {

QByteArray smallTiff() {
    TiffWriter w(false);
    w.SetFirstIfd(8);
    w.Ifd(8, {TiffField::Long(273, 100), TiffField::Long(279, 50)});
    w.Extend(150);
    return w.Data();
}

// A core application terminated for the scope. Starting one again afterwards clears the
// process's terminated flag, which outlives the application, for the tests that follow.
struct TerminatedApplication {
    TerminatedApplication() {
        XCore::StartupCoreApp();
        XCore::KWCoreApp()->Terminate();
    }
    ~TerminatedApplication() {
        XCore::ShutdownCoreApp();
        XCore::StartupCoreApp();
        XCore::ShutdownCoreApp();
    }
};

} // namespace

// Every walk stops, and finds nothing, when the scan's worker is terminated and when the
// application is, whichever comes first.
TEST(ScanFormats, StoppedSearchFindsNoEnd) {
    const std::pair<int, QByteArray> files[] = {
        {sfJPG, jpeg(true, true)}, {sfMRW, MrwFile(40, 20, 10, 12)},
        {sfAVI, AviFile(100)},     {sfMOV, MovFile(MovLayout::WideBeforeMdat, true)},
        {sfTIF, smallTiff()},
    };
    for (const bool application : {false, true}) {
        for (const auto& [id, file] : files) {
            Owned<host::Stream> stream = MemoryOver(file);
            Owned<TXSearch> search = SearchOver(stream.get());
            Owned<TXQVScanFormat> format(NewScanFormat(id));
            ASSERT_EQ(format->FindEnd(search.get(), 0), file.size() - 1) << int(id);
            std::optional<TerminatedApplication> terminated;
            if (application)
                terminated.emplace();
            else
                search->Worker->Terminate(XCore::TXErrorData::CreateCode(XCore::xecTerminated));
            EXPECT_EQ(format->FindEnd(search.get(), 0), -1) << int(id) << " " << application;
            EXPECT_FALSE(format->Check(search.get(), 0)) << int(id) << " " << application;
        }
    }
}
