// The recovery engine's work threads reach the gears' observers on the main thread only: a
// scan, a restore and an imaging run with its read-error question notify through the
// engine, and the question is asked on the main thread.
#include "host/thread_id.h"
#include "tests/recovery/fat_image.h"
#include "tests/recovery/fixtures/jpeg_writer.h"
#include "tests/recovery/scan_session.h"
#include "tests/recovery/scripted_cluster_dialog.h"
#include "tests/support/fault_volume.h"
#include "tests/support/thread_rule_watch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace scantest;
using testing_support::ThreadRuleRecorder;

TEST(RecoveryThreads, AScanAndARestoreNotifyOnlyThroughTheEngine) {
    fattest::FatImage fat(32, 40 * 1024);
    ASSERT_TRUE(fat.Ok());
    ASSERT_TRUE(fat.Copy("/KEPT.JPG", fixtures::JpegFile({300, 200}), "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/GONE.JPG", fixtures::JpegFile({120, 80}), "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Delete("/GONE.JPG"));
    QTemporaryDir out;
    ThreadRuleRecorder recorder;

    ScanOutcome scan;
    // The scan's outcome is filled in through the last argument while the restore's is the return
    // value, so one call gives both.
    const ScanOutcome restore = RunScanAndRestore({ImageScan(fat.Path()), out.path(), {}}, scan);
    const ScanOutcome* const outcomes[] = {&scan, &restore};
    for (const ScanOutcome* o : outcomes) {
        SCOPED_TRACE(o->Operation.toStdString());
        ASSERT_TRUE(o->Ended);
        EXPECT_EQ(o->Error.Code, 0);
        // Without this, the zero below would also hold for an observer that heard nothing.
        EXPECT_GT(o->ProgressMessages, 0);
        EXPECT_EQ(o->HeardOffMainThread, 0);
    }
    // The scan has to find the deleted picture as well as the kept one; more finds are allowed.
    EXPECT_GE(scan.Files.size(), 2u);
    EXPECT_TRUE(recorder.Breaches().empty());
}

TEST(RecoveryThreads, ImagingAsksItsQuestionOnTheMainThreadAndNotifiesOnlyThroughTheEngine) {
    constexpr int64_t cluster = 512;
    testing_support::FaultVolumeScope volumes;
    auto medium = volumes.Add("/dev/fault-card", QByteArray(int(8 * cluster), '\x5a'));
    // Clusters are counted from 0 here, so 2 covers bytes 1024 to 1535 and 5 covers 2560 to 3071.
    // The questions name them as 3 and 6, one higher.
    medium->AddBad(2 * cluster, cluster);
    medium->AddBad(5 * cluster, cluster);
    // One skip answer for each of the two bad clusters; askedAt and askedOn start empty and are
    // filled as the questions come.
    ScriptedAnswers script{{{XQV::cecSkipCluster, 1}, {XQV::cecSkipCluster, 1}}, {}, {}};
    ScriptedDialogScope dialog(script);
    QTemporaryDir dir;
    ThreadRuleRecorder recorder;

    const ScanOutcome o = RunImaging("/dev/fault-card", dir.filePath("card.bin"));
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(o.Operation, "ImageFile");
    EXPECT_EQ(script.askedAt, (std::vector<int64_t>{3, 6}));
    // Expects exactly two entries, so both questions must have come on the main thread with none
    // beyond them.
    EXPECT_EQ(script.askedOn, (std::vector<uint32_t>(2, host::MainThreadId())));
    EXPECT_FALSE(o.Log.isEmpty());
    EXPECT_EQ(o.HeardOffMainThread, 0);
    EXPECT_TRUE(recorder.Breaches().empty());
}
