// Thumbnails and previews of found files, made off the main thread from the file's extents
// as the carver and the found-files page make them.
#include "appframe/images/image_object.h"
#include "appframe/images/media_types.h"
#include "recovery/formats/raw_formats.h"
#include "tests/recovery/fixtures/format_harness.h"
#include "tests/recovery/fixtures/jpeg_writer.h"
#include "tests/recovery/fixtures/media_writer.h"
#include "tests/recovery/fixtures/tiff_writer.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace XQV;
using namespace fixtures;
using XMedia::TXSize;

namespace {

// Info is the size the format reports for the picture, while Width and Height are taken from the
// image it made; the two differ when the picture is scaled down.
struct Picture {
    bool Result = false;
    TXSize Info;
    int32_t Width = 0;
    int32_t Height = 0;
};

// Checks the scattered file with a fresh format of class Id, then makes its thumbnail
// (or, with Preview, its preview) on a thread of its own.
Picture MakeOnThread(int formatId, const QByteArray& file, bool preview) {
    const ScatteredFile s = Scatter(file, 3);
    Picture p;
    std::thread worker([&] {
        // Stream, format and image are created, used and destroyed on this thread, so nothing here
        // leans on the main thread.
        Owned<host::Stream> disk = MemoryOver(s.Disk);
        Owned<TXQVScanFormat> format(NewScanFormat(formatId));
        Owned<XMedia::TXImageObject> image(host::Construct<XMedia::TXImageObject>());
        // Prepares the format with the same extents that the picture is made from. Its result is
        // not looked at, so a damaged file still reaches the picture call.
        format->CheckBlocks(disk.get(), s.Blocks);
        p.Result = preview ? format->MakeBlocksPreview(p.Info, image.get(), disk.get(), s.Blocks)
                           : format->MakeBlocksThumbnail(p.Info, image.get(), disk.get(), s.Blocks);
        // Read here because the image is gone when the lambda ends.
        p.Width = image->Width();
        p.Height = image->Height();
    });
    // The thread writes to p by reference, so p may be returned only after the join.
    worker.join();
    return p;
}

QByteArray jpeg(int width, int height, bool progressive) {
    JpegOptions o;
    o.Width = width;
    o.Height = height;
    o.Progressive = progressive;
    return JpegFile(o);
}

// A raw file whose embedded JPEG preview lies after the directory.
QByteArray nefWithPreview(const QByteArray& preview) {
    TiffWriter w(true);
    w.SetFirstIfd(8);
    // Tags 513 and 514 give the offset and length of the embedded JPEG. The directory starts at 8
    // and ends at 50 (2 + 3 * 12 + 4), well before the JPEG at 512, and the offset in the tag has
    // to match the Put below.
    w.Ifd(8, {w.Text(271, 200, "NIKON CORPORATION"), TiffField::Long(513, 512),
              TiffField::Long(514, uint32_t(preview.size()))});
    w.Put(512, preview);
    return w.Data();
}

struct PictureCase {
    const char* name;
    int formatId;
    // A function, so that a file is built when its test runs and not while the table is set up at
    // program start.
    std::function<QByteArray()> file;
    bool preview;
    bool result;
    TXSize info;
    TXSize image;
};
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// Pictures keep their shape and fit a square, 72 for thumbnails and 600 for previews: 640 x 480
// gives 72 x 54, and 1600 x 1200 gives 600 x 450. Raw files report no size of their own, hence 0 x
// 0 beside a real image. AVI, MOV and MRW succeed with an empty image.
const PictureCase pictureCases[] = {
    {"JpegThumbnail",
     sfJPG,
     [] { return jpeg(640, 480, false); },
     false,
     true,
     {640, 480},
     {72, 54}},
    {"ProgressiveJpegThumbnail",
     sfJPG,
     [] { return jpeg(480, 640, true); },
     false,
     true,
     {480, 640},
     {54, 72}},
    {"JpegPreview",
     sfJPG,
     [] { return jpeg(1600, 1200, false); },
     true,
     true,
     {1600, 1200},
     {600, 450}},
    {"SmallJpegPreviewIsNotEnlarged",
     sfJPG,
     [] { return jpeg(320, 240, true); },
     true,
     true,
     {320, 240},
     {320, 240}},
    {"NefThumbnailFromItsPreview",
     sfTIF,
     [] { return nefWithPreview(jpeg(640, 480, false)); },
     false,
     true,
     {0, 0},
     {72, 54}},
    {"NefPreview",
     sfTIF,
     [] { return nefWithPreview(jpeg(1200, 900, true)); },
     true,
     true,
     {0, 0},
     {600, 450}},
    {"PlainTiffHasNoPreview",
     sfTIF,
     [] {
         TiffWriter w(false);
         w.SetFirstIfd(8);
         // Tags 273 and 279 place a strip of 100 bytes at offset 100. There is no embedded JPEG,
         // so the call fails.
         w.Ifd(8, {TiffField::Long(273, 100), TiffField::Long(279, 100)});
         w.Extend(200);
         return w.Data();
     },
     false,
     false,
     {0, 0},
     {0, 0}},
    {"AviNeedsNoPicture", sfAVI, [] { return AviFile(1000); }, false, true, {0, 0}, {0, 0}},
    {"MovNeedsNoPicture",
     sfMOV,
     [] { return MovFile(MovLayout::MoovFirst, false); },
     true,
     true,
     {0, 0},
     {0, 0}},
    {"MrwNeedsNoPicture",
     sfMRW,
     [] { return MrwFile(40, 20, 10, 12); },
     false,
     true,
     {0, 0},
     {0, 0}},
    {"DamagedJpeg",
     sfJPG,
     [] {
         // A frame of a sample precision the decoder cannot handle.
         QByteArray f = jpeg(640, 480, false);
         // The marker and the segment length take two bytes each, so the precision is the byte at
         // offset 4.
         f[f.indexOf(QByteArray("\xFF\xC0", 2)) + 4] = char(3);
         return f;
     },
     false,
     false,
     {0, 0},
     {0, 0}},
};

class FormatPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatPicture, MadeFromTheExtentsOffTheMainThread) {
    const PictureCase& c = GetParam();
    const Picture p = MakeOnThread(c.formatId, c.file(), c.preview);
    EXPECT_EQ(p.Result, c.result);
    EXPECT_EQ(p.Info, c.info);
    // TXSize is packed: its fields are copied before they are compared.
    const int32_t width = c.image.Width, height = c.image.Height;
    EXPECT_EQ(p.Width, width);
    EXPECT_EQ(p.Height, height);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatPicture, ::testing::ValuesIn(pictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(JpegPicture, HugeDeclaredSizeIsRefusedWithoutExhaustingMemory) {
    QByteArray file = jpeg(64, 64, false);
    const qsizetype frame = file.indexOf(QByteArray("\xFF\xC0", 2));
    // indexOf gives -1 when the marker is missing, and the replacement would then hit the wrong
    // bytes.
    ASSERT_GT(frame, 0);
    // Height and width follow the precision with two bytes each, so the header now claims 65535 x
    // 65535, over four billion pixels.
    file.replace(frame + 5, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
    const Picture p = MakeOnThread(sfJPG, file, true);
    EXPECT_FALSE(p.Result);
    EXPECT_EQ(p.Width, 0);
}
