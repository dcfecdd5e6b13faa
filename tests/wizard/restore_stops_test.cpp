// A restore the user stops (Stop in the question Cancel asks) at each place its end can fall:
// before it has written a checked file, while the first of them is written (the stop then
// lands between it and the next) and while the last is written. What was written stays
// whole and nothing else is in the folder; the record says stopped (code 1) each time; the
// finish page tells of a full restore only when every checked file was written.
#include "appframe/controls/buttons.h"
#include "appframe/wizard/wiz_top_panel.h"
#include "recovery/files/file_item.h"
#include "recovery/sources/disk_io.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/test_files.h"
#include "tests/wizard/road_rig.h"
#include "wizard/flow/flow_texts.h"
#include "wizard/window/kvt_frm.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

enum class StopAt { BeforeTheFirst, DuringTheFirst, DuringTheLast };

struct StopCase {
    const char* name;
    StopAt at;
    int written; // the checked files written whole; -1: all of them
    uint32_t header;
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreStops : public RoadTest, public testing::WithParamInterface<StopCase> {
protected:
    // A card of three photos, each larger than the window the restore reads the card in, so
    // that a read at a window's start inside one of them comes while that photo is written.
    bool InsertCardOfLargePhotos() {
        image_ = std::make_unique<fattest::FatImage>(16, 16 * 1024);
        if (!image_->Ok() || !image_->MakeDir("/DCIM"))
            return false;
        for (int i = 0; i < 3; ++i) {
            fixtures::JpegPicture picture;
            picture.Width = 1200 + 80 * i;
            picture.Height = 900;
            picture.Pattern = fixtures::JpegPattern::Texture;
            photos_ << fixtures::CompressJpeg(picture);
            if (photos_.back().size() <= 2 * TXDiskIO::BufferSize ||
                !image_->Copy(
                    QStringLiteral("/DCIM/IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')),
                    photos_.back(), "2021-03-04 05:06:08"))
                return false;
        }
        cardBytes_ = testing_support::ReadWholeFile(image_->Path());
        medium_ = volumes_.Add(Card(), cardBytes_);
        return true;
    }

    // The offset of the first window the restore reads inside Item past its first one;
    // -1 when the item lies within one window.
    static int64_t WindowInside(const TXQVFileItem& item) {
        const int64_t start = item.Blocks().Items(0).Start;
        const int64_t next = (start / TXDiskIO::BufferSize + 1) * TXDiskIO::BufferSize;
        return next < start + item.Blocks().Items(0).Count ? next : -1;
    }

    std::unique_ptr<fattest::FatImage> image_;
    QList<QByteArray> photos_;
};

TEST_P(RestoreStops, TellAFullRestoreOnlyWhenEveryCheckedFileWasWritten) {
    ASSERT_TRUE(InsertCardOfLargePhotos());
    ReadGate gate;
    gate.Attach(Medium());
    FlowRig rig({nullptr, true, true});
    Start(rig);
    ASSERT_NO_FATAL_FAILURE(ScanTheCard(rig));
    // The checked files in the order the restore writes them: the card's photos.
    QList<const TXQVFileItem*> checked;
    TXQVFileCollection* files = rig.Data()->FoundFiles();
    for (int i = 0; i < files->Count(); ++i)
        if (files->Items(i)->Checked)
            checked << files->Items(i);
    ASSERT_EQ(checked.size(), photos_.size());
    const int written = GetParam().written < 0 ? int(checked.size()) : GetParam().written;

    // Where the work is held: at the restore's first read of the card, or at a read inside
    // the first or the last checked file, after every file before it has been read whole.
    int64_t hold = 0;
    if (GetParam().at != StopAt::BeforeTheFirst) {
        const int target = GetParam().at == StopAt::DuringTheFirst ? 0 : int(checked.size()) - 1;
        hold = WindowInside(*checked[target]);
        ASSERT_GE(hold, 0);
        for (int i = 0; i < target; ++i)
            ASSERT_LE(checked[i]->Blocks().Items(0).Start + checked[i]->Size(), hold);
    }
    const QString folder = out_.filePath("restored");
    rig.ChosenFolder = folder;
    gate.HoldFrom(hold);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpRestoring);
    ASSERT_TRUE(gate.Reached());
    // Held before the first checked file: none has been made yet.
    if (GetParam().at == StopAt::BeforeTheFirst) {
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
    rig.Answers = {6};
    rig.Window()->CancelBtn()->click();
    gate.Release();
    ASSERT_TRUE(WorkEnds(rig, wpRestoring));

    EXPECT_EQ(rig.Page(), wpFinish);
    EXPECT_EQ(rig.Data()->RestoreError.Code, XCore::xecTerminated);
    EXPECT_TRUE(rig.Window()->TopPanel()->PageCaption().startsWith(Text(GetParam().header)))
        << rig.Window()->TopPanel()->PageCaption().toStdString();
    QList<QByteArray> restored;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        restored << testing_support::ReadWholeFile(folder + QLatin1Char('/') + name);
    EXPECT_EQ(restored, photos_.mid(0, written));
    EXPECT_EQ(Medium().Data, cardBytes_);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RestoreStops,
    testing::Values(StopCase{"BeforeTheFirstFile", StopAt::BeforeTheFirst, 0,
                             ftRestoreFailedHeader},
                    StopCase{"BetweenTwoFiles", StopAt::DuringTheFirst, 1, ftRestoreFailedHeader},
                    StopCase{"DuringTheLastFile", StopAt::DuringTheLast, -1, ftRestoredHeader}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
