// The TIFF directory walk in both byte orders: the file's extent (its directories count),
// the raw kind recognised from maker and model, and where the embedded preview lies.
#include "recovery/formats/raw_formats.h"
#include "tests/recovery/fixtures/format_harness.h"
#include "tests/recovery/fixtures/media_writer.h"
#include "tests/recovery/fixtures/tiff_writer.h"

#include <functional>
#include <gtest/gtest.h>

using namespace XQV;
using namespace fixtures;

namespace {

using F = TiffField;
// Bytes put in front of the file, so that an offset counted from the file's start differs from one
// counted from the stream's start.
constexpr int64_t lead = 1024;

// What a builder returns: the file's bytes and what the walk must find in them. Length and Preview
// count from the file's own start, and Length may exceed the size of File when data is missing.
struct Expected {
    QByteArray File;
    int64_t Length = -1; // -1: not found
    uint8_t Id = sfTIF;
    int64_t Preview = 0;
};

// Strips 8..1007, then the directory.
Expected stripsThenIfd(bool be) {
    TiffWriter w(be);
    w.Put(8, Filler(1000, char(0x66)));
    w.SetFirstIfd(1008);
    w.Ifd(1008, {F::Long(273, 8), F::Long(279, 1000)});
    // The directory is 2 bytes of count, two entries of 12 bytes and 4 bytes of next offset, so
    // the file ends at 1038, past the strip's end at 1008.
    return {w.Data(), 1008 + 2 + 24 + 4};
}

Expected stripsAndMakeText(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    // The text ends furthest: 19 letters and a closing NUL from 2000 reach 2020, while the strip
    // ends at 1100.
    w.Ifd(8, {w.Text(271, 2000, "ABCDEFGHIJKLMNOPQRS"), F::Long(273, 100), F::Long(279, 1000)});
    return {w.Data(), 2020, sfTIF};
}

// Builds the two-directory file that the maker cases share. The furthest point is the second
// directory's strip, 5000 + 2000 = 7000, beyond the first strip's end at 4500 and the JPEG's at
// 3600, so a walk that leaves out the chained directory comes out short. Preview stays 0 for the
// caller to set.
Expected maker(bool be, const QByteArray& make, const QByteArray& model, uint8_t id, bool jpegTag) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    std::vector<F> fields = {w.Text(271, 200, make), w.Text(272, 240, model), F::Long(273, 4000),
                             F::Long(279, 500)};
    if (jpegTag)
        fields.insert(fields.begin(), {F::Long(513, 3000), F::Long(514, 600)});
    // The second directory holds the full-size strip further on.
    w.Ifd(8, fields, 300);
    w.Ifd(300, {F::Long(273, 5000), F::Long(279, 2000)});
    w.Extend(7000);
    Expected e{w.Data(), 7000, id, 0};
    return e;
}

// The preview is the JPEG that tag 513 points to, at 3000, and not the first strip at 4000.
Expected nef(bool be) {
    Expected e = maker(be, "NIKON CORPORATION", "NIKON D90", sfNEF, true);
    e.Preview = 3000;
    return e;
}
Expected pef(bool be) {
    Expected e = maker(be, "PENTAX Corporation", "PENTAX K10D", sfPEF, true);
    e.Preview = 3000;
    return e;
}
Expected cr2(bool be) {
    Expected e = maker(be, "Canon", "Canon EOS 40D", sfCR2, false);
    e.Preview = 4000; // the first StripOffsets value
    return e;
}
// Shares its make with sr2 below, so the model text alone has to tell the two kinds apart.
Expected arwTif(bool be) {
    Expected e = maker(be, "SONY", "DSLR-A700", sfARWTIF, false);
    e.Preview = 4000;
    return e;
}
Expected sr2(bool be) {
    Expected e = maker(be, "SONY", "DSC-R1", sfSR2, false);
    e.Preview = 4000;
    return e;
}
// The JPEG tags are present here too, yet the expected preview stays 0: without a recognised maker
// the file remains a plain TIFF.
Expected unknownMaker(bool be) {
    return maker(be, "Some Maker", "Some Model", sfTIF, true);
}

Expected dng(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    // Tag 50706 decides the kind although the make says NIKON. Its value is the four bytes 1, 4,
    // 0, 0 packed into one number, so each byte order needs its own constant to put the same bytes
    // in the file. The JPEG ends furthest, at 600 + 100 = 700.
    w.Ifd(8, {w.Text(271, 200, "NIKON"), F::Long(273, 400), F::Long(279, 100), F::Long(513, 600),
              F::Long(514, 100), F::At(50706, 1, 4, be ? 0x01040000u : 0x00000401u)});
    w.Extend(700);
    return {w.Data(), 700, sfDNG, 0};
}

// A Sony file without strip offsets: its raw data follows the computed end.
Expected srf(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    w.Ifd(8, {w.Text(271, 100, "SONY"), w.Text(272, 120, "DSC-F828"), F::Long(279, 5000)});
    // The computed end is the Model text's end, 129; the strip-less data follows it.
    w.Extend(129 + 5000);
    return {w.Data(), 129 + 5000, sfSRF, 0};
}

// No strip is given here. The file is far above 100000 bytes, so TiffEnd leaves out its scattered
// run.
Expected a100(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    w.Ifd(8, {w.Text(271, 100, "SONY"), w.Text(272, 120, "DSLR-A100"), F::Long(330, 900000)});
    w.Extend(20534752);
    return {w.Data(), 20534752, sfARW, 0};
}

// Directories in the EXIF, GPS and interoperability IFDs and in a sub-IFD point furthest.
Expected subDirectories(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    // The furthest end is two steps away: tag 34665 leads to the directory at 500, whose tag 40965
    // leads to the one at 700, whose value ends at 3400 + 100 = 3500. The other branches end
    // earlier: 2100 for the sub-IFD's strip, 3300 for tag 37500 and 1024 for the three 8-byte
    // rationals at 1000.
    w.Ifd(8, {F::Long(273, 100), F::Long(279, 50), F::Long(330, 400), F::Long(34665, 500),
              F::Long(34853, 600)});
    w.Ifd(400, {F::Long(273, 2000), F::Long(279, 100)});
    w.Ifd(500, {F::At(37500, 7, 300, 3000), F::Long(40965, 700)});
    w.Ifd(600, {F::At(2, 5, 3, 1000)});
    w.Ifd(700, {F::At(2, 7, 100, 3400)});
    w.Extend(3500);
    return {w.Data(), 3500, sfTIF, 0};
}

Expected tiles(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    // Offsets and sizes pair up by index, here with different integer types: 200 + 1000 = 1200,
    // 1200 + 800 = 2000 and 1500 + 500 = 2000.
    w.Ifd(8, {w.Longs(324, 100, {200, 1200, 1500}), w.Shorts(325, 120, {1000, 800, 500})});
    w.Extend(2000);
    return {w.Data(), 2000, sfTIF, 0};
}

Expected stripArrays(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    // The strip with the highest offset does not end furthest: 900 + 100 = 1000, but 600 + 650 =
    // 1250. Each pair has to be compared.
    w.Ifd(8, {w.Longs(273, 100, {300, 900, 600}), w.Shorts(279, 120, {100, 100, 650})});
    w.Extend(1250);
    return {w.Data(), 1250, sfTIF, 0};
}

// ORF and RW2 exist in Intel byte order only: their signatures say so.
Expected orf(bool) {
    TiffWriter w(false, "IIRO");
    w.SetFirstIfd(8);
    w.Ifd(8, {F::Long(273, 64), F::Long(279, 1000)});
    w.Extend(1064);
    return {w.Data(), 1064, sfORF, 64};
}

Expected rw2(bool) {
    // The length is given because the signature ends in a NUL, which a plain string literal would
    // lose.
    TiffWriter w(false, QByteArray("IIU\0", 4));
    w.SetFirstIfd(8);
    // No entry holds a byte count. The 10000 bytes are 100 * 50 from tags 2 and 3 at two bytes
    // each, counted from the 4096 in tag 280; tag 46 gives the preview's offset.
    w.Ifd(8, {F::Short(2, 100), F::Short(3, 50), F::Long(46, 300), F::Long(280, 4096)});
    w.Extend(4096 + 10000);
    return {w.Data(), 4096 + 10000, sfRW2, 300};
}

// The header points to 100000 in a file of 200 bytes, so there is no directory to read and nothing
// is found.
Expected firstIfdBeyondData(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(100000);
    w.Extend(200);
    return {w.Data(), -1};
}

// Strips that run past the end of the data: the file is cut off there and keeps its end.
Expected stripBeyondData(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    w.Ifd(8, {F::Long(273, 100), F::Long(279, 100000)});
    // The end comes from the entries, 100 + 100000, and not from the few bytes that are there.
    return {w.Data(), 100100, sfTIF, 0};
}

// The directories at 8 and 200 name each other as the next one. The walk must stop by itself and
// still count both strips: 300 + 50 = 350.
Expected loopingChain(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    w.Ifd(8, {F::Long(273, 100), F::Long(279, 50)}, 200);
    w.Ifd(200, {F::Long(273, 300), F::Long(279, 50)}, 8);
    w.Extend(350);
    return {w.Data(), 350, sfTIF, 0};
}

// The directory at 8 is its own successor, its own sub-IFD and its own EXIF directory, so each way
// of following an offset has to notice the repeat.
Expected selfNestedSubIfd(bool be) {
    TiffWriter w(be);
    w.SetFirstIfd(8);
    w.Ifd(8, {F::Long(273, 100), F::Long(279, 50), F::Long(330, 8), F::Long(34665, 8)}, 8);
    w.Extend(150);
    return {w.Data(), 150, sfTIF, 0};
}

Expected notTiff(bool be) {
    TiffWriter w(be, "XX*\0");
    w.SetFirstIfd(8);
    w.Ifd(8, {F::Long(273, 100), F::Long(279, 50)});
    return {w.Data(), -1};
}

// One row of the table. build takes true for big-endian; the id it expects may differ from
// carverClass, since the exact kind is known only after the walk.
struct TiffCase {
    const char* name;
    int carverClass; // the class the carver makes for the file's signature
    std::function<Expected(bool)> build;
};
// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const TiffCase& c, std::ostream* os) {
    *os << c.name;
}

const TiffCase tiffCases[] = {
    {"StripsThenDirectory", sfTIF, stripsThenIfd},
    {"MakeTextFurthest", sfTIF, stripsAndMakeText},
    {"Nef", sfTIF, nef},
    {"Pef", sfTIF, pef},
    {"Cr2", sfTIF, cr2},
    {"SonyArwTif", sfTIF, arwTif},
    {"SonySr2", sfTIF, sr2},
    {"SonySrf", sfTIF, srf},
    {"SonyA100", sfTIF, a100},
    {"UnknownMaker", sfTIF, unknownMaker},
    {"DngWhateverItsMake", sfTIF, dng},
    {"SubDirectories", sfTIF, subDirectories},
    {"Tiles", sfTIF, tiles},
    {"StripArrays", sfTIF, stripArrays},
    {"FirstIfdBeyondData", sfTIF, firstIfdBeyondData},
    {"StripBeyondData", sfTIF, stripBeyondData},
    {"LoopingChainStops", sfTIF, loopingChain},
    {"SelfNestedDirectoriesStop", sfTIF, selfNestedSubIfd},
    {"NoByteOrderMark", sfTIF, notTiff},
};

const TiffCase intelOnlyCases[] = {
    {"Orf", sfORF, orf},
    {"Rw2", sfRW2, rw2},
};

class TiffEnd : public ::testing::TestWithParam<std::tuple<TiffCase, bool>> {};

TEST_P(TiffEnd, ExtentKindAndPreview) {
    const auto& [c, bigEndian] = GetParam();
    const Expected e = c.build(bigEndian);
    const QByteArray data = Filler(lead, 0) + e.File;
    // The search is made over the stream's raw pointer. Locals are destroyed in reverse order, so
    // the stream has to be declared before the search.
    Owned<host::Stream> stream = MemoryOver(data);
    Owned<TXSearch> search = SearchOver(stream.get());
    Owned<TXQVScanFormat> format(NewScanFormat(c.carverClass));
    const int64_t end = format->FindEnd(search.get(), lead);
    auto* tif = dynamic_cast<TXQVScanFormatTIF*>(format.get());
    ASSERT_NE(tif, nullptr);
    // A failed walk must also leave no preview behind; the kind is not checked in that case.
    if (e.Length < 0) {
        EXPECT_EQ(end, -1);
        EXPECT_EQ(tif->PreviewOffset(), 0);
        return;
    }
    // FindEnd gives the stream offset of the last byte, not the one after it: a length of 1038
    // after 1024 leading bytes ends at 2061.
    EXPECT_EQ(end, lead + e.Length - 1);
    EXPECT_EQ(format->FormatId(), e.Id);
    EXPECT_EQ(format->GetExtension(), QLatin1String(ScanFormatClassById(e.Id).Extension));
    EXPECT_EQ(tif->PreviewOffset(), e.Preview);
    EXPECT_EQ(format->Check(search.get(), lead), true);
    if (e.File.size() < 100000) {
        // The same file again in pieces, this time starting at 512. The test is on the bytes
        // present, so StripBeyondData runs here as well.
        const EndResult split = FindEndScattered(c.carverClass, e.File, 4, 512);
        EXPECT_EQ(split.End, 512 + e.Length - 1) << "scattered over extents";
        EXPECT_EQ(split.FormatId, e.Id);
    }
}

std::string tiffCaseName(const ::testing::TestParamInfo<std::tuple<TiffCase, bool>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) ? "_BigEndian" : "_LittleEndian");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TiffEnd,
                         ::testing::Combine(::testing::ValuesIn(tiffCases), ::testing::Bool()),
                         tiffCaseName);
INSTANTIATE_TEST_SUITE_P(IntelOnly, TiffEnd,
                         ::testing::Combine(::testing::ValuesIn(intelOnlyCases),
                                            ::testing::Values(false)),
                         tiffCaseName);

} // namespace

TEST(TiffFormat, NefGetsItsExtensionAfterFindEnd) {
    const Expected e = nef(false);
    const EndResult r = FindEndAt(sfTIF, e.File, 0);
    EXPECT_EQ(r.End, e.File.size() - 1);
    EXPECT_EQ(r.Extension, ".nef");
}

// A file cut off anywhere is not found while its directories are cut, and keeps its whole
// extent once they are all there and only data is missing.
TEST(TiffFormat, CutAnywhereFindsNothingOrTheWholeExtent) {
    for (bool be : {false, true}) {
        const QByteArray file = subDirectories(be).File;
        bool found = false;
        for (qsizetype n = 0; n < file.size(); n += 7) {
            const EndResult r = FindEndAt(sfTIF, file.left(n), 0);
            if (r.End != -1) {
                EXPECT_EQ(r.End, file.size() - 1) << "cut at " << n;
            }
            // Once found, more of the file changes nothing.
            EXPECT_TRUE(!found || r.End != -1) << "cut at " << n;
            // Holds the result of the cut 7 bytes shorter when the check above runs, so it is
            // updated last.
            found = r.End != -1;
        }
        EXPECT_TRUE(found);
        // The directory at 700 is missing completely, though the ones before it are whole.
        EXPECT_EQ(FindEndAt(sfTIF, file.left(700), 0).End, -1) << "a directory is cut";
    }
}

TEST(TiffFormat, CancelledWalkFindsNoEndAndNoPreview) {
    const QByteArray file = nef(true).File;
    Owned<host::Stream> stream = MemoryOver(file);
    Owned<TXSearch> search = SearchOver(stream.get());
    Owned<TXQVScanFormat> format(NewScanFormat(sfTIF));
    // The first walk has to succeed, so that a preview offset is set which the cancelled walk on
    // the same format must clear again.
    ASSERT_EQ(format->FindEnd(search.get(), 0), file.size() - 1);
    search->Worker->Terminate(XCore::TXErrorData::CreateCode(XCore::xecTerminated));
    EXPECT_EQ(format->FindEnd(search.get(), 0), -1);
    EXPECT_EQ(dynamic_cast<TXQVScanFormatTIF*>(format.get())->PreviewOffset(), 0);
}
