// Restores that fail, driven through the wizard as a user would: into a folder the user may
// not write, and onto a small disk that fills up. The message names the reason and the path
// and says how many files were restored; no file is left cut short, and the wizard goes back
// to the found files.
#include "appframe/controls/buttons.h"
#include "recovery/files/file_item.h"
#include "tests/recovery/mount_lab.h"
#include "tests/support/test_files.h"
#include "tests/wizard/road_rig.h"
#include "wizard/window/kvt_frm.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace XQV;

namespace {

class RestoreFailures : public RoadTest {
protected:
    void TearDown() override {
        for (const QString& mountPoint : mounted_)
            testing_support::RunTool("umount", {"-l", mountPoint});
        for (const QString& folder : locked_)
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        RoadTest::TearDown();
    }

    // A small tmpfs with Options at Folder; False where nothing can be mounted.
    bool MountTmpfs(const QString& folder, const QString& options) {
        if (::geteuid() != 0 || !QDir().mkpath(folder) ||
            !testing_support::RunTool("mount", {"-t", "tmpfs", "-o", options, "tmpfs", folder}))
            return false;
        mounted_ << folder;
        return true;
    }
    // A folder the user may not write: a read-only file system for root, else a folder
    // without write permission. The reason the message gives for it.
    QString UnwritableFolder(QString& reason) {
        const QString folder = out_.filePath("locked");
        if (::geteuid() == 0) {
            reason = QStringLiteral("the disk is read-only");
            return MountTmpfs(folder, "ro,size=64k") ? folder : QString();
        }
        reason = QStringLiteral("permission denied");
        if (!QDir().mkpath(folder) ||
            !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
            return QString();
        locked_ << folder;
        return folder;
    }

    // The card inserted and scanned in typical mode, up to its found files.
    void InsertAndScanTheCard(FlowRig& rig) {
        ASSERT_TRUE(InsertLostCard(16));
        Start(rig);
        ASSERT_NO_FATAL_FAILURE(ScanTheCard(rig));
        ASSERT_GT(rig.Data()->FoundFiles()->CheckedCount(), 1);
    }
    // Restores into Folder, which fails: the wizard is back on the found files.
    static void FailingRestore(FlowRig& rig, const QString& folder) {
        rig.ChosenFolder = folder;
        rig.Told.clear();
        rig.Window()->NextBtn()->click();
        ASSERT_EQ(rig.Page(), wpRestoring);
        ASSERT_TRUE(WorkEnds(rig, wpRestoring));
        EXPECT_EQ(rig.Page(), wpImages);
        EXPECT_GT(rig.Data()->RestoreError.Code, 1);
        ASSERT_EQ(rig.Told.size(), 1);
    }
    // What the message says about the count: "N of M checked files were restored into F."
    static QString Count(int restored, int checked, const QString& folder) {
        return QStringLiteral("%1 of the %2 checked files were restored into %3.")
            .arg(restored)
            .arg(checked)
            .arg(folder);
    }

private:
    QStringList mounted_;
    QStringList locked_;
};

} // namespace

TEST_F(RestoreFailures, IntoAFolderThatMayNotBeWritten) {
    FlowRig rig({nullptr, true, true});
    ASSERT_NO_FATAL_FAILURE(InsertAndScanTheCard(rig));
    QString reason;
    const QString folder = UnwritableFolder(reason);
    if (folder.isEmpty())
        GTEST_SKIP() << "no read-only tmpfs can be mounted here (it needs root)";
    FailingRestore(rig, folder);
    const QString told = rig.Told.value(0);
    EXPECT_TRUE(told.contains(folder + QLatin1Char('/'))) << told.toStdString();
    EXPECT_TRUE(told.contains(reason)) << told.toStdString();
    EXPECT_TRUE(told.endsWith(Count(0, rig.Data()->FoundFiles()->CheckedCount(), folder)))
        << told.toStdString();
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(Medium().Data, cardBytes_);
}

TEST_F(RestoreFailures, OntoADiskThatFillsUp) {
    FlowRig rig({nullptr, true, true});
    ASSERT_NO_FATAL_FAILURE(InsertAndScanTheCard(rig));
    // Room for the first file only, counted in the memory pages the file system hands out.
    const int64_t first = rig.Data()->FoundFiles()->Items(0)->Size();
    const int64_t room = (first + 4095) / 4096 * 4096;
    const QString folder = out_.filePath("small");
    if (!MountTmpfs(folder, QStringLiteral("size=%1").arg(room)))
        GTEST_SKIP() << "no small tmpfs can be mounted here (it needs root)";
    FailingRestore(rig, folder);
    const QString told = rig.Told.value(0);
    const QStringList written = QDir(folder).entryList(QDir::Files);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_LT(written.size(), rig.Data()->FoundFiles()->CheckedCount());
    EXPECT_TRUE(told.contains("the disk is full")) << told.toStdString();
    EXPECT_TRUE(told.contains(folder + QLatin1Char('/'))) << told.toStdString();
    EXPECT_TRUE(
        told.endsWith(Count(int(written.size()), rig.Data()->FoundFiles()->CheckedCount(), folder)))
        << told.toStdString();
    // What is there is whole: every file is one of the card's photos.
    for (const QString& name : written)
        EXPECT_TRUE(card_->photos.contains(testing_support::ReadWholeFile(folder + '/' + name)))
            << name.toStdString();
}
