// Raw volumes on real files and block devices: an image file opened as a volume, and, where
// the machine allows attaching loop devices, the same image as a block device in the drive list.
#include "core/errors/thread_errors.h"
#include "core/volume/buf_disk_stream.h"
#include "core/volume/drive_list.h"
#include "host/drive_list.h"
#include "host/owned.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace XCore;

namespace {

using DiskStream = host::Owned<TXBufDiskStream>;

// Builds a new FAT32 image for each test and keeps a copy of its bytes in memory, against which
// reads through the volume stream are compared.
class ImageVolume : public ::testing::Test {
protected:
    void SetUp() override {
        ClearThreadError();
        image = dir.filePath(QStringLiteral("card.img"));
        QProcess mkfs;
        // The -C option creates the file, with its size given in 1024-byte blocks: 70000 blocks
        // are 71,680,000 bytes. Label and serial are fixed because checkStream compares them.
        mkfs.start(QStringLiteral("mkfs.fat"),
                   {QStringLiteral("-C"), QStringLiteral("-F"), QStringLiteral("32"),
                    QStringLiteral("-n"), QStringLiteral("CARD"), QStringLiteral("-i"),
                    QStringLiteral("1234ABCD"), image, QStringLiteral("70000")});
        // Also false when the program cannot be started, so a machine without mkfs.fat fails here
        // and does not skip.
        ASSERT_TRUE(mkfs.waitForFinished(60000));
        ASSERT_EQ(mkfs.exitCode(), 0);
        QFile f(image);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    void checkStream(const QString& volume) {
        DiskStream s(
            host::Construct<TXBufDiskStream>(volume, TXBufDiskStream::OptionRead, 0x40000));
        EXPECT_EQ(s->Size(), bytes.size());
        EXPECT_EQ(s->DiskInfo().FileSystemName, QStringLiteral("FAT32"));
        EXPECT_EQ(s->DiskInfo().VolumeName, QStringLiteral("CARD"));
        EXPECT_EQ(s->DiskInfo().VolumeSerial, 0x1234ABCDu);
        // The second offset is 16 bytes below 0x40000, the number given to the constructor, so its
        // 40-byte read takes 16 bytes before that mark and 24 after it. The last starts 3 bytes
        // before the end and must return just those 3.
        for (int64_t offset : {int64_t(0), int64_t(0x3FFF0), int64_t(bytes.size() - 3)}) {
            QByteArray got(40, '\0');
            s->Seek(offset, host::SeekOrigin::Beginning);
            // Cut to the count actually read; mid() shortens the expected bytes in the same way at
            // the end.
            got.resize(int(s->Read(got.data(), got.size())));
            EXPECT_EQ(got, bytes.mid(int(offset), 40)) << offset;
        }
        // SetUp cleared the code, so an error found here was raised during this test.
        EXPECT_EQ(GetThreadErrorCode(), xecNone);
    }
    // Deletes the directory and the image with the fixture, after the test body and its local
    // objects are gone.
    QTemporaryDir dir;
    QString image;
    QByteArray bytes;
};

} // namespace

TEST_F(ImageVolume, AnImageFileOpensAsAVolume) {
    checkStream(image);
}

TEST_F(ImageVolume, ALoopDeviceIsAVolumeInTheDriveList) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "loop devices can be attached by root only";
    QProcess attach;
    // With --show, losetup prints the chosen device path, whose line end is trimmed below.
    // Attaching read-only keeps the image equal to the bytes in memory.
    attach.start(QStringLiteral("losetup"), {QStringLiteral("--find"), QStringLiteral("--show"),
                                             QStringLiteral("--read-only"), image});
    attach.waitForFinished(30000);
    const QString device = QString::fromLocal8Bit(attach.readAllStandardOutput()).trimmed();
    if (attach.exitCode() != 0 || !device.startsWith(QLatin1String("/dev/")))
        GTEST_SKIP() << "loop devices cannot be attached here";
    // Declared right after attaching, so the device is released even when the ASSERT_NE below
    // leaves the test early, and before the image is deleted.
    struct Detach {
        QString device;
        ~Detach() { QProcess::execute(QStringLiteral("losetup"), {QStringLiteral("-d"), device}); }
    } detach{device};

    // The image is exactly 140000 sectors of 512 bytes, so the device has the same size as the
    // file and the same checks apply.
    checkStream(device);
    const std::vector<host::DriveInfo> drives = host::ListDrives();
    auto it = std::find_if(drives.begin(), drives.end(),
                           [&](const host::DriveInfo& d) { return d.Device == device; });
    // Must stop the test, because the iterator is dereferenced next.
    ASSERT_NE(it, drives.end());
    EXPECT_EQ(it->Size, bytes.size());
    EXPECT_EQ(it->FileSystemName, QStringLiteral("FAT32"));
    EXPECT_EQ(it->Label, QStringLiteral("CARD"));
    // The made-up entry shows that the call replaces the list's content and does not append to it.
    QStringList roots{QStringLiteral("stale")};
    GetLogicalDriveList(roots);
    EXPECT_TRUE(roots.contains(device));
    EXPECT_FALSE(roots.contains(QStringLiteral("stale")));
}
