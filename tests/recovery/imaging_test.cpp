// Disk imaging on a volume that misbehaves: the question at unreadable clusters, what each
// answer writes and logs, the trailer after the raw bytes, and a removed device.
#include "recovery/imaging/cluster_error_dialog.h"
#include "recovery/imaging/imaging_texts.h"
#include "tests/recovery/scan_session.h"
#include "tests/support/fault_volume.h"
#include "tests/support/test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace scantest;
using namespace XQV;

namespace {

constexpr int64_t cluster = 512; // a volume without file system facts counts sectors as clusters

// Answers the read-error question from a script and counts how often it was asked.
struct ScriptedAnswers {
    std::vector<std::pair<uint8_t, int64_t>> answers; // (choice, skip count)
    std::vector<int64_t> askedAt;                     // cluster numbers, counted from 1
};

class ScriptedDialog : public IXQVClusterErrorDialog {
public:
    explicit ScriptedDialog(ScriptedAnswers& script) : script_(script) {}
    void Execute(TXQVClusterErrorState& state) override {
        const size_t i = script_.askedAt.size();
        script_.askedAt.push_back(state.ClusterNumber);
        const auto answer = i < script_.answers.size()
                                ? script_.answers[i]
                                : std::make_pair(uint8_t(cecStop), int64_t(1));
        state.Choice = answer.first;
        state.SkipCount = answer.second;
    }

private:
    ScriptedAnswers& script_;
};

class DialogScope {
public:
    explicit DialogScope(ScriptedAnswers& script) {
        SetClusterErrorDialogFactory(
            [&script] { return std::make_unique<ScriptedDialog>(script); });
    }
    ~DialogScope() { SetClusterErrorDialogFactory({}); }
};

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
    ScriptedAnswers script{{{cecSkipCluster, 10}, {cecSkipCluster, 10}}, {}};
    DialogScope dialog(script);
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
    ScriptedAnswers script{{{cecSkipClusters, 5}, {cecSkipCluster, 5}}, {}};
    DialogScope dialog(script);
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

TEST(Imaging, StopKeepsTheClustersSoFarAndTheTrailer) {
    testing_support::FaultVolumeScope volumes;
    const QByteArray data = volumeBytes(8);
    volumes.Add("/dev/fault-card", data)->AddBad(5 * cluster, 512);
    ScriptedAnswers script{{{cecStop, 1}}, {}};
    DialogScope dialog(script);
    QTemporaryDir dir;
    const QString image = dir.filePath("card.bin");
    const ScanOutcome o = RunImaging("/dev/fault-card", image);
    EXPECT_EQ(o.Error.Code, 44);
    const QByteArray copy = testing_support::ReadWholeFile(image);
    EXPECT_EQ(copy.left(int(5 * cluster)), data.left(int(5 * cluster)));
    EXPECT_TRUE(copy.mid(int(5 * cluster)).startsWith("<xml>"));
}

TEST(Imaging, ARemovedDeviceEndsWithElevenAndTheImageKeepsItsTrailer) {
    testing_support::FaultVolumeScope volumes;
    auto medium = volumes.Add("/dev/fault-card", volumeBytes(8192));
    medium->VanishAfter = 3;
    QTemporaryDir dir;
    const QString image = dir.filePath("card.bin");
    const ScanOutcome o = RunImaging("/dev/fault-card", image);
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(o.Error.Code, 11);
    EXPECT_TRUE(testing_support::ReadWholeFile(image).endsWith("</xml>"));
    EXPECT_TRUE(o.Log.contains(ImagingText(itDiskDisconnected)));
}

TEST(Imaging, AnExistingImageIsOnlyReplacedByAFinishedCopy) {
    testing_support::FaultVolumeScope volumes;
    const QByteArray data = volumeBytes(3);
    volumes.Add("/dev/fault-card", data);
    QTemporaryDir dir;
    const QString image = dir.filePath("card.bin");
    ASSERT_TRUE(testing_support::WriteWholeFile(image, "old image"));
    const ScanOutcome o = RunImaging("/dev/fault-card", image);
    EXPECT_EQ(o.Error.Code, 0);
    EXPECT_EQ(testing_support::ReadWholeFile(image).left(data.size()), data);
    EXPECT_FALSE(QFile::exists(image + ".part"));
}
