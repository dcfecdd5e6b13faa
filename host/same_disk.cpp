#include "host/same_disk.h"

#include "host/mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace host {

namespace {

void addDisksOf(const QString& sysNode, const QString& sysRoot, QSet<QString>& disks, int depth) {
    const QString real = QFileInfo(sysNode).canonicalFilePath();
    // Device stacks are shallow; the bound only guards against a looping tree.
    if (real.isEmpty() || depth > 16)
        return;
    if (QFileInfo::exists(real + QStringLiteral("/partition"))) {
        addDisksOf(QFileInfo(real).dir().path(), sysRoot, disks, depth + 1);
        return;
    }
    const QStringList below =
        QDir(real + QStringLiteral("/slaves")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (below.isEmpty()) {
        disks.insert(real);
        return;
    }
    for (const QString& name : below)
        addDisksOf(sysRoot + QStringLiteral("/class/block/") + name, sysRoot, disks, depth + 1);
}

QSet<QString> disksOfDevice(dev_t device) {
    return WholeDisksOf(
        QStringLiteral("/sys/dev/block/%1:%2").arg(major(device)).arg(minor(device)));
}

// The disks that hold the file system of a path. A file system without a block device of
// its own (btrfs subvolumes, for one) is followed to the device its mount names.
QSet<QString> disksOfFileSystem(dev_t device) {
    QSet<QString> disks = disksOfDevice(device);
    MountEntry mount;
    if (disks.isEmpty() && FindMount(uint64_t(device), mount)) {
        struct stat source {};
        if (::stat(QFile::encodeName(mount.Source).constData(), &source) == 0 &&
            S_ISBLK(source.st_mode))
            disks = disksOfDevice(source.st_rdev);
    }
    return disks;
}

} // namespace

QSet<QString> WholeDisksOf(const QString& sysNode, const QString& sysRoot) {
    QSet<QString> disks;
    addDisksOf(sysNode, sysRoot, disks, 0);
    return disks;
}

bool LiesOnDevice(const QString& path, const QString& devicePath) {
    struct stat dev {};
    if (::stat(QFile::encodeName(devicePath).constData(), &dev) != 0 || !S_ISBLK(dev.st_mode))
        return false;
    QString existing = QFileInfo(path).absoluteFilePath();
    struct stat target {};
    while (::stat(QFile::encodeName(existing).constData(), &target) != 0) {
        const QString parent = QFileInfo(existing).dir().absolutePath();
        if (parent == existing)
            return false;
        existing = parent;
    }
    return target.st_dev == dev.st_rdev ||
           disksOfDevice(dev.st_rdev).intersects(disksOfFileSystem(target.st_dev));
}

} // namespace host
