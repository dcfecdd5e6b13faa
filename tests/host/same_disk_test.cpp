// Whether a path lies on the disk of a device: the check that keeps recovered files and
// disk images off the medium they come from.
#include "host/same_disk.h"
#include "tests/support/device_node.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


TEST(SameDisk, PathsOnTheDeviceAreRecognisedAndImagesAreNot) {
    QTemporaryDir dir;
    const QString device = testing_support::DeviceNodeOf(dir.path());
    if (device.isEmpty())
        GTEST_SKIP() << "the temporary folder lies on no block device with a node in /dev";
    EXPECT_TRUE(host::LiesOnDevice(dir.path(), device));
    // A folder that does not exist yet is judged by its nearest existing parent.
    EXPECT_TRUE(host::LiesOnDevice(dir.filePath("new/deeper"), device));

    const QString image = dir.filePath("card.img");
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\0'));
    f.close();
    // An image file is no device: writing beside it is the caller's own check.
    EXPECT_FALSE(host::LiesOnDevice(dir.path(), image));
    EXPECT_FALSE(host::LiesOnDevice(dir.path(), dir.filePath("missing.img")));
}
