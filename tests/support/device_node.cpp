/*
 * Finds the device by number, not by name: stat gives the file system's major:minor, the uevent
 * entry in /sys for that pair gives the kernel's name, and a second stat checks the node in /dev.
 */
#include "tests/support/device_node.h"

#include <QFile>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace testing_support {

QString DeviceNodeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QFile uevent(
        QStringLiteral("/sys/dev/block/%1:%2/uevent").arg(major(st.st_dev)).arg(minor(st.st_dev)));
    if (!uevent.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : uevent.readAll().split('\n')) {
        if (!line.startsWith("DEVNAME="))
            continue;
        const QString node = QStringLiteral("/dev/") + QString::fromLocal8Bit(line.mid(8));
        struct stat dev {};
        // The name alone proves nothing about this /dev, so the node must be a block device with
        // the same number.
        if (::stat(QFile::encodeName(node).constData(), &dev) == 0 && S_ISBLK(dev.st_mode) &&
            dev.st_rdev == st.st_dev)
            return node;
    }
    return {};
}

} // namespace testing_support
