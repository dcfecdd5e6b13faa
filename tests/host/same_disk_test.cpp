// Whether a path lies on the disk of a device: the check that keeps recovered files and
// disk images off the medium they come from.
#include "host/same_disk.h"
#include "tests/support/device_node.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    ASSERT_TRUE(testing_support::WriteWholeFile(image, QByteArray(4096, '\0')));
    // An image file is no device: writing beside it is the caller's own check.
    EXPECT_FALSE(host::LiesOnDevice(dir.path(), image));
    EXPECT_FALSE(host::LiesOnDevice(dir.path(), dir.filePath("missing.img")));
}

namespace {

// A small sysfs tree: disk sda with partition sda2, disk sdb, a mapped volume dm-0 over
// sda2, and a RAID md0 over dm-0 and sdb.
struct FakeSysfs {
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
    QString node(const QString& relative) const { return dir.filePath(relative); }
    bool make() {
        QDir r(root());
        const bool made =
            r.mkpath("devices/pci/sda/sda2") && r.mkpath("devices/pci/sdb") &&
            r.mkpath("devices/virtual/dm-0/slaves") && r.mkpath("devices/virtual/md0/slaves") &&
            r.mkpath("class/block") &&
            testing_support::WriteWholeFile(node("devices/pci/sda/sda2/partition"), "2\n");
        return made && link("devices/pci/sda", "class/block/sda") &&
               link("devices/pci/sda/sda2", "class/block/sda2") &&
               link("devices/pci/sdb", "class/block/sdb") &&
               link("devices/virtual/dm-0", "class/block/dm-0") &&
               link("devices/pci/sda/sda2", "devices/virtual/dm-0/slaves/sda2") &&
               link("devices/virtual/dm-0", "devices/virtual/md0/slaves/dm-0") &&
               link("devices/pci/sdb", "devices/virtual/md0/slaves/sdb");
    }
    bool link(const QString& target, const QString& name) {
        return QFile::link(node(target), node(name));
    }
    QString disk(const char* name) const {
        return QFileInfo(node(QStringLiteral("devices/pci/") + QLatin1String(name)))
            .canonicalFilePath();
    }
};

} // namespace

TEST(SameDisk, VolumesBuiltOnDisksLeadToThoseDisks) {
    FakeSysfs sys;
    ASSERT_TRUE(sys.make());
    const struct {
        const char* node;
        QSet<QString> disks;
    } cases[] = {
        {"class/block/sda", {sys.disk("sda")}},
        {"class/block/sda2", {sys.disk("sda")}},
        {"devices/virtual/dm-0", {sys.disk("sda")}},
        {"devices/virtual/md0", {sys.disk("sda"), sys.disk("sdb")}},
        {"class/block/missing", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::WholeDisksOf(sys.node(QLatin1String(c.node)), sys.root()), c.disks)
            << c.node;
}
