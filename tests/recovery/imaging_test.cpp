// Disk imaging on a volume that misbehaves: the question at unreadable clusters, what each
// answer writes and logs, the trailer after the raw bytes, and a removed device.
#include "core/text/format_safe.h"
#include "recovery/imaging/cluster_error_dialog.h"
#include "recovery/imaging/imaging_texts.h"
#include "tests/recovery/mount_lab.h"
#include "tests/recovery/qvscan_run.h"
#include "tests/recovery/scan_session.h"
#include "tests/recovery/scripted_cluster_dialog.h"
#include "tests/support/fault_volume.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace scantest;
using namespace XQV;
using testing_support::MountLab;

namespace {

constexpr int64_t cluster = 512; // a volume without file system facts counts sectors as clusters

QByteArray volumeBytes(int clusters) {
    QByteArray data(int(clusters * cluster), '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(1 + (i / 7) % 250);
    return data;
}

QByteArray withZeros(QByteArray data, int64_t first, int64_t last) {
    for (int64_t c = first; c <= last; ++c)
        data.replace(int(c * cluster), int(cluster), QByteArray(int(cluster), '\0'));
    return data;
}

} // namespace

TEST(Imaging, SkippingSingleClustersZeroesOnlyThemAndLogsTheRangeOnce) {
    testing_support::FaultVolumeScope volumes;
    const QByteArray data = volumeBytes(10);
    auto medium = volumes.Add("/dev/fault-card", data);
    medium->AddBad(3 * cluster, 2 * cluster);
    ScriptedAnswers script{{{cecSkipCluster, 10}, {cecSkipCluster, 10}}, {}, {}};
    ScriptedDialogScope dialog(script);
    QTemporaryDir dir;
    const QString image = dir.filePath("card.bin");

    const ScanOutcome o = RunImaging("/dev/fault-card", image);
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(o.Operation, "ImageFile");
    EXPECT_EQ(o.Error.Code, 44); // a run that zero-filled clusters is not a success
    EXPECT_EQ(script.askedAt, (std::vector<int64_t>{4, 5}));
    const QByteArray copy = testing_support::ReadWholeFile(image);
    ASSERT_GT(copy.size(), data.size());
    EXPECT_EQ(copy.left(data.size()), withZeros(data, 3, 4));
    EXPECT_TRUE(copy.mid(data.size()).startsWith("<xml>\r\n"));
    EXPECT_TRUE(copy.endsWith("</xml>"));
    EXPECT_EQ(o.Log.filter(ImagingText(itUnreadableRange)),
              QStringList{ImagingText(itUnreadableRange) + ": 3-4"});
}

TEST(Imaging, SkippingSeveralClustersWritesZerosWithoutReadingThem) {
    testing_support::FaultVolumeScope volumes;
    const QByteArray data = volumeBytes(12);
    auto medium = volumes.Add("/dev/fault-card", data);
    medium->AddBad(3 * cluster, cluster);
    medium->AddBad(9 * cluster, cluster);
    ScriptedAnswers script{{{cecSkipClusters, 5}, {cecSkipCluster, 5}}, {}, {}};
    ScriptedDialogScope dialog(script);
    QTemporaryDir dir;
    const QString image = dir.filePath("card.bin");

    const ScanOutcome o = RunImaging("/dev/fault-card", image);
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(script.askedAt, (std::vector<int64_t>{4, 10}));
    EXPECT_EQ(testing_support::ReadWholeFile(image).left(data.size()),
              withZeros(withZeros(data, 3, 7), 9, 9));
    EXPECT_TRUE(o.Log.contains(ImagingText(itUnreadableCluster) + ": 3"));
    EXPECT_TRUE(o.Log.contains(ImagingText(itSkipped) + ": 3-7"));
    EXPECT_TRUE(o.Log.contains(ImagingText(itUnreadableCluster) + ": 9"));
}

TEST(Imaging, ACleanCopyIsByteExactAndSucceeds) {
    testing_support::FaultVolumeScope volumes;
    const QByteArray data =
        volumeBytes(5).left(int(4 * cluster + 100)); // smaller than a whole cluster at the end
    volumes.Add("/dev/fault-card", data);
    QTemporaryDir dir;
    const QString image = dir.filePath("card.bin");
    const ScanOutcome o = RunImaging("/dev/fault-card", image);
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(o.Error.Code, 0);
    EXPECT_EQ(testing_support::ReadWholeFile(image).left(data.size()), data);
    EXPECT_EQ(o.Log.last(), ImagingText(itFinished));
}

// A copy that the source ended early never stands under the image's name: it is kept,
// with the trailer, under its own name, and the log names it.
TEST(Imaging, AStoppedOrBrokenOffCopyIsKeptUnderItsOwnName) {
    struct Case {
        const char* name;
        int64_t badAt;   // -1: none
        int vanishAfter; // reads before the device goes; 0: never
        int32_t code;
        int64_t kept; // clusters the kept copy starts with
    };
    const Case cases[] = {{"StopAtAnUnreadableCluster", 5, 0, 44, 5},
                          {"DeviceRemoved", -1, 3, 11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FaultVolumeScope volumes;
        const QByteArray data = volumeBytes(c.vanishAfter ? 8192 : 8);
        auto medium = volumes.Add("/dev/fault-card", data);
        if (c.badAt >= 0)
            medium->AddBad(c.badAt * cluster, 512);
        if (c.vanishAfter)
            medium->VanishAfter = c.vanishAfter;
        ScriptedAnswers script{{{cecStop, 1}}, {}, {}};
        ScriptedDialogScope dialog(script);
        QTemporaryDir dir;
        const QString image = dir.filePath("card.bin");
        const ScanOutcome o = RunImaging("/dev/fault-card", image);
        ASSERT_TRUE(o.Ended);
        EXPECT_EQ(o.Error.Code, c.code);
        EXPECT_FALSE(QFileInfo::exists(image));
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        ASSERT_EQ(left.size(), 1);
        EXPECT_TRUE(
            o.Log.contains(XCore::FormatSafe(ImagingText(itPartialKept), {dir.filePath(left[0])})))
            << o.Log.join('\n').toStdString();
        const QByteArray copy = testing_support::ReadWholeFile(dir.filePath(left[0]));
        EXPECT_EQ(copy.left(int(c.kept * cluster)), data.left(int(c.kept * cluster)));
        EXPECT_TRUE(copy.endsWith("</xml>"));
    }
}

TEST(Imaging, AnExistingFileOrFolderIsNeverReplaced) {
    testing_support::FaultVolumeScope volumes;
    volumes.Add("/dev/fault-card", volumeBytes(3));
    QTemporaryDir dir;
    const QString file = dir.filePath("notes.txt"), folder = dir.filePath("folder");
    ASSERT_TRUE(testing_support::WriteWholeFile(file, "unrelated"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    for (const QString& target : {file, folder}) {
        const ScanOutcome o = RunImaging("/dev/fault-card", target);
        ASSERT_TRUE(o.Ended);
        EXPECT_EQ(o.Error.Code, 45);
        EXPECT_EQ(o.Error.SysCode, EEXIST);
    }
    EXPECT_EQ(testing_support::ReadWholeFile(file), "unrelated");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"folder", "notes.txt"}));
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// A copy onto a disk that fills up says so in its log, naming the image file, and leaves
// nothing of itself behind.
TEST_F(MountLab, ACopyOntoAFullDiskTellsWhyInItsLog) {
    testing_support::FaultVolumeScope volumes;
    volumes.Add("/dev/fault-card", volumeBytes(400));
    const QString full = Folder("full");
    if (!Mount({"-t", "tmpfs", "-o", "size=64k", "tmpfs"}, full))
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString image = full + "/card.bin";
    const ScanOutcome o = RunImaging("/dev/fault-card", image);
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(o.Error.Code, 45);
    EXPECT_TRUE(o.Log.contains(image + " cannot be written: the disk is full."))
        << o.Log.join('\n').toStdString();
    EXPECT_TRUE(QDir(full).entryList(QDir::Files).isEmpty());
}

// A real device with one unreadable sector: a loop device over a file whose reads fail there.
// After the failed window read, the sectors around the bad one are read again from the device
// itself, so the copy zeroes that sector only and keeps every other byte.
TEST_F(MountLab, ImagingADeviceZeroesOnlyItsUnreadableSector) {
    const QByteArray data = volumeBytes(2048);
    const QString backing = Path("backing.img");
    ASSERT_TRUE(testing_support::WriteWholeFile(backing, data));
    const int64_t bad = 700; // inside the second 256 KiB window
    const QString faulty = Folder("faulty");
    if (!FaultyDisk(backing, bad * cluster, cluster, faulty))
        GTEST_SKIP() << "the faulty-disk file system cannot be mounted here (no libfuse or FUSE)";
    const QString device = Loop(faulty + "/disk.img", true);
    if (device.isEmpty())
        GTEST_SKIP() << "no loop device can be set up over a FUSE file here";

    const QString image = Path("copy.bin");
    const QvscanRun run = RunQvscan({"image", device, image, "--on-error", "skip"});
    EXPECT_EQ(run.exitCode, 1) << run.err.constData(); // the copy met an unreadable cluster
    const QByteArray copy = testing_support::ReadWholeFile(image);
    ASSERT_GT(copy.size(), data.size()) << run.err.constData();
    EXPECT_EQ(copy.left(data.size()), withZeros(data, bad, bad));
}
