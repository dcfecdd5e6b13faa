/*
 * Builds a device tree and a dev folder under one temporary directory and hands their paths to the
 * drive list. Disk must run before Partition, since it creates the class/block folder that the
 * partition's link goes into. The links are relative, so they resolve inside the temporary
 * directory.
 */
#include "tests/support/fake_drives.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/sysmacros.h>

namespace testing_support {

namespace {

void Write(const QString& path, const QByteArray& data) {
    QFile f(path);
    // A failed assertion leaves only this function; the caller goes on building the tree.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

FakeDrives::FakeDrives() {
    // A disk of zero sectors gets no node file, so of these devices only sda2 and sdc1 can be
    // opened.
    Disk("sda", false, 0, 8, 0);
    Partition("sda", "sda1", 2048, 8, 1, false);
    Partition("sda", "sda2", 8192, 8, 2, true);
    Disk("sdb", true, 0, 8, 16);
    Disk("sdc", true, 0, 8, 32);
    Partition("sdc", "sdc1", 4096, 8, 33, true);
    Label("CARD", "sdc1");
    Disk("sr0", false, 0, 11, 0);
    Disk("loop0", false, 0, 7, 0);
}

host::DriveListSource FakeDrives::Source() const {
    // The source carries paths, not contents, so this object must outlive its use: the temporary
    // folder is removed with it.
    host::DriveListSource source;
    source.BlockClass = dir_.filePath("class/block");
    source.DeviceFolder = dir_.filePath("dev");
    source.LabelFolder = dir_.filePath("dev/disk/by-label");
    source.Mounts = [] { return std::vector<host::MountEntry>(); };
    // The same number as the 8:2 in sda2's dev file, which makes sda2 the root partition.
    source.RootDevice = [] { return makedev(8, 2); };
    return source;
}

QString FakeDrives::Dev(const QString& name) const {
    return dir_.filePath("dev/" + name);
}

void FakeDrives::Disk(const QString& name, bool removable, qint64 sectors, int major, int minor) {
    const QString path = dir_.filePath("devices/" + name);
    QDir().mkpath(path);
    Write(path + "/removable", removable ? "1" : "0");
    Write(path + "/size", QByteArray::number(sectors));
    Write(path + "/dev", QString("%1:%2").arg(major).arg(minor).toUtf8());
    QDir().mkpath(dir_.filePath("class/block"));
    QFile::link("../../devices/" + name, dir_.filePath("class/block/" + name));
    if (sectors > 0)
        node(name);
}

void FakeDrives::Partition(const QString& disk, const QString& name, qint64 sectors, int major,
                           int minor, bool node) {
    const QString path = dir_.filePath("devices/" + disk + "/" + name);
    QDir().mkpath(path);
    Write(path + "/partition", "1");
    Write(path + "/size", QByteArray::number(sectors));
    Write(path + "/dev", QString("%1:%2").arg(major).arg(minor).toUtf8());
    QFile::link("../../devices/" + disk + "/" + name, dir_.filePath("class/block/" + name));
    if (node)
        this->node(name);
}

void FakeDrives::Label(const QString& label, const QString& name) {
    QDir().mkpath(dir_.filePath("dev/disk/by-label"));
    // Two levels up from dev/disk/by-label is dev, so CARD leads to dev/sdc1.
    QFile::link("../../" + name, dir_.filePath("dev/disk/by-label/" + label));
}

void FakeDrives::node(const QString& name) {
    QDir().mkpath(dir_.filePath("dev"));
    // The node holds 512 bytes whatever sector count the size file states.
    Write(dir_.filePath("dev/" + name), QByteArray(512, '\0'));
}

} // namespace testing_support
