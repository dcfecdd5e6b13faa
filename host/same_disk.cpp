#include "host/same_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace host {

namespace {

// The whole disk of a block device number: its parent in sysfs when it is a partition.
QString diskOf(dev_t device) {
    const QString node = QStringLiteral("/sys/dev/block/%1:%2").arg(major(device)).arg(minor(device));
    QFileInfo info(node);
    if (!info.exists())
        return QString();
    const QString real = info.canonicalFilePath();
    if (QFileInfo::exists(real + QStringLiteral("/partition")))
        return QFileInfo(real).dir().canonicalPath();
    return real;
}

} // namespace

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
    const QString a = diskOf(dev.st_rdev), b = diskOf(target.st_dev);
    return target.st_dev == dev.st_rdev || (!a.isEmpty() && a == b);
}

} // namespace host
