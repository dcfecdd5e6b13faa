// Thumbnails drawn on the pool while the walk reads on: the files still come out in the
// order they were found, each with the thumbnail and status it would have had at once.
#include "host/stream.h"
#include "recovery/formats/format_registry.h"
#include "recovery/formats/scan_format.h"
#include "recovery/thumbnails/thumbnail_pipeline.h"
#include "tests/recovery/fixtures/jpeg_writer.h"

#include <gtest/gtest.h>

using namespace XQV;

namespace {

// With withFormat false the pipeline is handed a null format, which stands for a file kind that
// has no thumbnail to draw.
struct Placed {
    QString name;
    QByteArray bytes;
    bool withFormat = true;
};

// What the callback copies out of an item while it is being announced, so that the checks can run
// after the pipeline is gone.
struct Announced {
    QString name;
    bool thumbOk = false;
    bool thumbError = false;
    QSize thumbnail;
    int32_t infoWidth = 0;
    bool made = false;
};

} // namespace

TEST(ThumbnailPipeline, AnnouncesInOrderWithTheStatusOfEachDrawing) {
    QByteArray damaged = fixtures::JpegFile({300, 200});
    // Only the first 300 bytes are kept: the file still begins as a JPEG, but its picture cannot
    // be drawn.
    damaged.truncate(300);
    const std::vector<Placed> files = {
        {"big.jpg", fixtures::JpegFile({2400, 1800})}, // drawn last, announced first
        {"small.jpg", fixtures::JpegFile({64, 48})},
        {"notes.txt", QByteArray(500, 'x'), false},
        {"damaged.jpg", damaged},
        {"wide.jpg", fixtures::JpegFile({640, 120})},
    };
    QByteArray volume;
    std::vector<XCore::TXBlocks> extents(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        // The extent starts at the volume's size before the file is appended, so this line has to
        // come before the append: big.jpg lies at 0 and small.jpg at big.jpg's length.
        extents[i].Add(volume.size(), files[i].bytes.size());
        volume += files[i].bytes;
    }
    auto* source = host::Construct<host::MemoryStream>(volume);

    std::vector<Announced> announced;
    {
        // The inner block ends the pipeline before the stream is freed and before the
        // announcements are read.
        TXThumbnailPipeline pipeline(
            [&](const TXFoundFile& n, const XMedia::TXSize& info, bool made) {
                const TXQVFileItem* item = n->Aspect()->Item;
                announced.push_back({item->Name,
                                     item->Status.Contains(TXQVFileStatusValue::qvThnValidated),
                                     item->Status.Contains(TXQVFileStatusValue::qvThnError),
                                     item->Thumbnail.size(), info.Width, made});
            });
        for (size_t i = 0; i < files.size(); ++i) {
            TXFoundFile n = XCore::CreateNotification(host::Construct<TXQVFoundFileAspect>());
            n->Aspect()->Item->Name = files[i].name;
            n->Aspect()->Item->Blocks().Add(extents[i].Items(0));
            pipeline.Add(n, files[i].withFormat ? NewScanFormat(sfJPG) : nullptr, source);
        }
        // One announcement for each file is expected below, so the drawings still pending have to
        // come out by the end of this block.
        pipeline.Flush();
    }
    // Each Add was given this pointer, so it is freed only once the pipeline has been destroyed.
    source->Free();

    ASSERT_EQ(announced.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(announced[i].name, files[i].name);
        // The verdict handed to the announcement is the one the item's status records.
        EXPECT_EQ(announced[i].made, announced[i].thumbOk);
    }
    EXPECT_TRUE(announced[0].thumbOk);
    EXPECT_EQ(announced[0].infoWidth, 2400);
    // The longer side becomes 72: 2400 shrinks by 0.03, and 1800 * 0.03 = 54.
    EXPECT_EQ(announced[0].thumbnail, QSize(72, 54));
    EXPECT_TRUE(announced[1].thumbOk);
    EXPECT_FALSE(announced[2].thumbOk || announced[2].thumbError); // no format: no thumbnail status
    EXPECT_TRUE(announced[3].thumbError);
    EXPECT_TRUE(announced[4].thumbOk);
    // 72 / 640 = 0.1125, and 120 * 0.1125 = 13.5, which is expected rounded up to 14.
    EXPECT_EQ(announced[4].thumbnail, QSize(72, 14));
}
